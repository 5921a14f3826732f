#include "views/commands.h"

#include <cstdio>
#include <cstring>

#include "kdsprint.h"
#include "views/export.h"
#include "views/model.h"
#include "views/text_views.h"

namespace {

// ORDER FORMAT: the --format names, as views::Format counts them.
constexpr const char* kFormats[] = {"jsonl", "csv"};

bool build(const Options& o, const char* file, void* kds, views::Printout& printout) {
    if (views::build_printout(o.has("--short") ? 1 : 0, kds, printout)) return true;
    std::fprintf(stderr, "kdsprint: cannot walk the printout of %s: out of memory\n",
                 shown_name(file).c_str());
    return false;
}

// The entity --station or --trunk names (the later of the two); kind 0 when neither is given.
struct Wanted {
    views::EntityKind kind = KDS_ENTITY_NONE;
    const char* number = nullptr;
    const char* option = nullptr;
};

Wanted wanted_entity(const Options& o) {
    const bool trunk = o.has("--trunk") && o.later("--trunk", "--station");
    if (trunk) return {KDS_ENTITY_TRUNK, o.value("--trunk"), "trunk"};
    if (o.has("--station")) return {KDS_ENTITY_STATION, o.value("--station"), "station"};
    return {};
}

}  // namespace

bool wants_print_view(const Options& o) {
    return o.has("--used-only") || o.has("--station") || o.has("--trunk") || o.has("--menu-names");
}

int run_print_view(const Options& o) {
    LoadedKds kds;
    if (!load_kds(o, o.operands[0], kds)) return kUsage;
    const bool utf8 = output_code_page(o, kds.kds) != nullptr;
    views::Printout printout;
    if (!build(o, o.operands[0], kds.kds, printout)) return kWriteFailed;
    const Wanted entity = wanted_entity(o);
    std::string shown, text;         // shown: UTF-8; text: as written
    std::vector<std::string> paths;  // the menu paths shown, for the legend
    if (entity.kind != KDS_ENTITY_NONE) {
        const auto entries = views::entries_of(printout, entity.kind, entity.number);
        if (entries.empty()) {
            std::fprintf(stderr, "kdsprint: %s has no %s %s\n", shown_name(o.operands[0]).c_str(),
                         entity.option, shown_name(entity.number).c_str());
            return kUsage;
        }
        shown = views::entity_sheet(printout, entries, o.has("--used-only"));
        paths = views::sheet_menu_paths(entries, o.has("--used-only"));
        text = utf8 ? shown : views::to_code_page(printout, shown);
    } else {
        std::vector<size_t> lines(printout.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) lines[i] = i;
        if (o.has("--used-only")) lines = views::used_lines(printout);
        shown = views::join_lines(printout, lines, true);
        paths = views::line_menu_paths(printout, lines);
        text = utf8 ? shown : views::join_lines(printout, lines, false);
    }
    if (o.has("--menu-names")) {
        const std::string legend = views::menu_legend(printout, paths);
        text += utf8 ? legend : views::to_code_page(printout, legend);
    }
    return write_text(o.value("-o"), text);
}

// Every KDS given, one after the other, into one stream of records.
int run_export(const Options& o) {
    const char* format = o.value("--format");
    const auto f = format != nullptr && std::strcmp(format, kFormats[1]) == 0 ? views::Format::Csv
                                                                              : views::Format::JsonLines;
    std::string out = views::export_header(f);
    for (const char* file : o.operands) {
        LoadedKds kds;
        if (!load_kds(o, file, kds)) return kUsage;
        views::Printout printout;
        if (!build(o, file, kds.kds, printout)) return kWriteFailed;
        out += views::export_records(printout, {file, views::system_name(printout)}, f, o.has("--all"));
    }
    return write_text(o.value("-o"), out);
}

std::string format_fault(const char* value) {
    for (const char* name : kFormats)
        if (std::strcmp(value, name) == 0) return "";
    return "unknown format " + shown_name(value) + " for --format; the formats are jsonl and csv";
}
