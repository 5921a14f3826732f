/*
 * Runs the print views and the export on the Printout that views::build_printout makes from a
 * loaded KDS. run_print_view builds one printout and turns --station and --trunk values into
 * Wanted entities. It then writes either their sheets or the printout's lines (all of them, or
 * only the used ones), with an optional menu legend after them. run_export builds one printout per
 * operand and appends its records after one header. Load and lookup failures return kUsage, and a
 * failed walk returns kWriteFailed.
 */
#include "views/commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "kdsprint.h"
#include "views/export.h"
#include "views/model.h"
#include "views/text_views.h"

namespace {

// ORDER FORMAT: the --format names, as views::Format counts them.
constexpr const char* kFormats[] = {"jsonl", "csv"};

// Mode 1 walks the short script (--short), 0 the main one; build_printout fails only when the walk
// does, hence the out-of-memory message.
bool build(const Options& o, const char* file, void* kds, views::Printout& printout) {
    if (views::build_printout(o.has("--short") ? 1 : 0, kds, printout)) return true;
    std::fprintf(stderr, "kdsprint: cannot walk the printout of %s: out of memory\n",
                 shown_name(file).c_str());
    return false;
}

// An entity --station or --trunk asks for; kind 0 when neither is given.
struct Wanted {
    views::EntityKind kind = KDS_ENTITY_NONE;
    std::string number;
    const char* option = nullptr;
};

// The stations whose name (column [1412]) is name: those named so exactly, else those whose name
// holds it, ignoring case. Each as "NUMBER (NAME)".
std::vector<std::pair<std::string, std::string>> stations_named(const views::Printout& p,
                                                                std::string_view name) {
    const auto lower = [](std::string_view text) {
        std::string l(text);
        for (char& c : l) c = char(std::tolower(uint8_t(c)));
        return l;
    };
    // Exact matches are case-sensitive and win over any near ones: with stations "Ann" and
    // "Joanne", "Ann" gives only the first, while "ann" gives both as near matches.
    std::vector<std::pair<std::string, std::string>> exact, near;
    for (const views::Section& section : p.sections)
        for (const views::Entry& entry : section.entries)
            for (const views::Cell& cell : entry.cells) {
                if (entry.entity_kind != KDS_ENTITY_STATION || entry.entity.empty() ||
                    cell.menu_path != "1412")
                    continue;
                const std::string& value = cell.value;
                const bool same = value == name;
                if (!same && lower(value).find(lower(name)) == std::string::npos) continue;
                auto& list = same ? exact : near;
                const std::pair<std::string, std::string> station{entry.entity, value};
                // A station can carry its name on more than one entry, so a pair already listed is
                // not added again.
                if (std::find(list.begin(), list.end(), station) == list.end()) list.push_back(station);
            }
    return exact.empty() ? near : exact;
}

// The entities asked for, stations first; false after a message when a name finds none or several.
bool wanted_entities(const Options& o, const views::Printout& p, std::vector<Wanted>& wanted) {
    // A value counts as a station number when entries with that number exist or when it holds only
    // digits (an empty value too); entity_sheets reports a number that finds no entries.
    for (const char* given : o.values("--station")) {
        if (!views::entries_of(p, KDS_ENTITY_STATION, given).empty() ||
            std::string_view(given).find_first_not_of("0123456789") == std::string_view::npos) {
            wanted.push_back({KDS_ENTITY_STATION, given, "station"});
            continue;
        }
        const auto named = stations_named(p, given);
        // Exactly one match stands for its number; none or several end the command with the
        // candidates listed.
        if (named.size() == 1) {
            wanted.push_back({KDS_ENTITY_STATION, named[0].first, "station"});
            continue;
        }
        std::string list;
        for (const auto& [number, name] : named)
            list += (list.empty() ? "" : ", ") + number + " (" + name + ")";
        std::fprintf(stderr, "kdsprint: %s has %s\n", shown_name(o.operands[0]).c_str(),
                     named.empty() ? ("no station named " + shown_name(given)).c_str()
                                   : ("several stations named " + shown_name(given) + ": " + list +
                                      "; give one by its number")
                                         .c_str());
        return false;
    }
    // Trunks are taken as given and come after all stations, whatever their order on the command
    // line.
    for (const char* given : o.values("--trunk")) wanted.push_back({KDS_ENTITY_TRUNK, given, "trunk"});
    return true;
}

// The sheets of the entities asked for, one after another; each under a line that names it when
// there are several. False after a message when one is not in the printout.
bool entity_sheets(const Options& o, const views::Printout& p, const std::vector<Wanted>& wanted,
                   std::string& shown, std::vector<std::string>& paths) {
    const std::string end = p.line_end;
    for (const Wanted& w : wanted) {
        const auto entries = views::entries_of(p, w.kind, w.number);
        if (entries.empty()) {
            std::fprintf(stderr, "kdsprint: %s has no %s %s\n", shown_name(o.operands[0]).c_str(), w.option,
                         shown_name(w.number).c_str());
            return false;
        }
        // With several entities, each sheet gets a title line such as "Station 102" and a blank
        // line; every title but the first gets a line end before it, parting it from the sheet
        // before.
        if (wanted.size() > 1) {
            std::string title = w.option;
            title[0] = char(std::toupper(uint8_t(title[0])));
            shown += (shown.empty() ? "" : end) + title + " " + w.number + end + end;
        }
        shown += views::entity_sheet(p, entries, o.has("--used-only"));
        // The sheets' menu paths are gathered in sheet order for the legend.
        const std::vector<std::string> more = views::sheet_menu_paths(entries, o.has("--used-only"));
        paths.insert(paths.end(), more.begin(), more.end());
    }
    return true;
}

}  // namespace

bool wants_print_view(const Options& o) {
    return o.has("--used-only") || o.has("--station") || o.has("--trunk") || o.has("--menu-names");
}

int run_print_view(const Options& o) {
    LoadedKds kds;
    if (!load_kds(o, o.operands[0], kds)) return kUsage;
    // utf8 is true when output_code_page returns non-null; the UTF-8 texts are then written and
    // the code-page conversions below are skipped.
    const bool utf8 = output_code_page(o, kds.kds) != nullptr;
    views::Printout printout;
    if (!build(o, o.operands[0], kds.kds, printout)) return kWriteFailed;
    std::vector<Wanted> wanted;
    if (!wanted_entities(o, printout, wanted)) return kUsage;
    std::string shown, text;         // shown: UTF-8; text: as written
    std::vector<std::string> paths;  // the menu paths shown, for the legend
    if (!wanted.empty()) {
        if (!entity_sheets(o, printout, wanted, shown, paths)) return kUsage;
        // Sheets exist only in UTF-8, so without UTF-8 output they are converted back to the
        // printout's code page.
        text = utf8 ? shown : views::to_code_page(printout, shown);
    } else {
        // Without entities the view is every line index in order, or only the used lines with
        // --used-only.
        std::vector<size_t> lines(printout.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) lines[i] = i;
        if (o.has("--used-only")) lines = views::used_lines(printout);
        shown = views::join_lines(printout, lines, true);
        paths = views::line_menu_paths(printout, lines);
        // Without UTF-8 output the lines are joined again as written (false) instead of converting
        // shown back.
        text = utf8 ? shown : views::join_lines(printout, lines, false);
    }
    if (o.has("--menu-names")) {
        const std::string legend = views::menu_legend(printout, paths);
        text += utf8 ? legend : views::to_code_page(printout, legend);
    }
    // Only UTF-8 text goes through one_line_end with the KDS's line end; code page text is written
    // as built.
    return write_text(o.value("-o"), utf8 ? one_line_end(text, kds_line_end(kds.kds)) : text);
}

// Every KDS given, one after the other, into one stream of records.
int run_export(const Options& o) {
    const char* format = o.value("--format");
    // No --format, or any value but kFormats[1] ("csv"), gives JSON Lines.
    const auto f = format != nullptr && std::strcmp(format, kFormats[1]) == 0 ? views::Format::Csv
                                                                              : views::Format::JsonLines;
    std::string out = views::export_header(f);
    // Records for all files are gathered before anything is written, so a file that fails to load
    // or build ends the export with no output.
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
    // An empty string means the value names one of kFormats exactly, case included.
    for (const char* name : kFormats)
        if (std::strcmp(value, name) == 0) return "";
    return "unknown format " + shown_name(value) + " for --format; the formats are jsonl and csv";
}
