/*
 * Derives the archive's facts from a single walk of a version's printout. visit feeds every line's
 * bytes into a 64-bit FNV-1a hash and a byte count, and passes entry and setting lines to
 * add_cells. add_cells gathers value cells, the system name and station names into the shared
 * Walk. Station names are complete only after the whole walk, so each cell holds its entity index
 * in name until printout_facts replaces it. printout_text makes its own separate walk that only
 * concatenates the bytes.
 */
#include "archive/printout_facts.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string_view>

#include "kdsprint.h"
#include "languages.h"

namespace archive {
namespace {

// The menu paths whose value names something: the installation, or an entity in its other lists.
// clang-format off
struct NamePath {
    int entity_kind;  // KDS_ENTITY_NONE: a setting that names the installation
    std::string_view menu_path;
};
constexpr NamePath kSystemName = {KDS_ENTITY_NONE,    "116"};
constexpr NamePath kEntityNames[] = {
    {KDS_ENTITY_STATION, "1412"},
};
// clang-format on

struct Walk {
    uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
    uint64_t size = 0;
    const char* code_page = nullptr;
    std::map<unsigned, std::string> station_names;  // by entity index
    PrintoutFacts* facts;
};

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    // Only leading spaces are removed: "  12 " gives "12 ".
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// A cell made only of spaces and dashes shows no value, so "--" and "" are skipped while "-5" is
// kept.
bool shows_value(std::string_view text) { return text.find_first_not_of(" -") != std::string_view::npos; }

void add_cells(Walk& w, const KdsLine& line) {
    for (unsigned i = 0; i < line.cell_count; ++i) {
        const KdsCell& c = line.cells[i];
        const std::string_view text(c.text, c.text_size);
        if (c.kind != KDS_CELL_VALUE || !shows_value(text)) continue;
        ValueCell v;
        v.place =
            std::to_string(line.position) + "/" + std::to_string(line.index) + "/" + std::to_string(c.offset);
        // Settings belong to no entity, so they get KDS_ENTITY_NONE whatever entity_kind the line
        // carries.
        v.entity_kind = line.kind == KDS_LINE_SETTING ? KDS_ENTITY_NONE : line.entity_kind;
        v.entity = to_utf8(line.entity, w.code_page);
        v.title = to_utf8(c.title, w.code_page);
        v.menu_path = c.menu_path;
        v.value = to_utf8(trimmed(text), w.code_page);
        // The first setting at the system-name path wins; later ones do not overwrite it.
        if (line.kind == KDS_LINE_SETTING && v.menu_path == kSystemName.menu_path &&
            w.facts->system_name.empty())
            w.facts->system_name = v.value;
        for (const NamePath& n : kEntityNames)
            if (n.entity_kind == line.entity_kind && n.menu_path == v.menu_path)
                w.station_names.emplace(line.entity_index, v.value);
        v.name = std::to_string(line.entity_index);  // the entity's index until the names are known
        w.facts->cells.push_back(std::move(v));
    }
}

int visit(void* user, const KdsLine* line) {
    Walk& w = *static_cast<Walk*>(user);
    // The code page comes from the first line's language and is used for every later line.
    if (w.code_page == nullptr) w.code_page = language_code_page(line->language);
    for (unsigned i = 0; i < line->size; ++i)
        w.hash = (w.hash ^ static_cast<unsigned char>(line->bytes[i])) * 0x100000001b3u;
    w.size += line->size;
    if (line->kind == KDS_LINE_ENTRY || line->kind == KDS_LINE_SETTING) add_cells(w, *line);
    return 0;
}

}  // namespace

bool printout_facts(void* kds, PrintoutFacts& facts) {
    facts = {};
    Walk w;
    w.facts = &facts;
    // The walk succeeds only when WalkKDS returns 1; any other value is a failure.
    if (WalkKDS(0, kds, visit, &w) != 1) return false;
    for (ValueCell& c : facts.cells) {
        const auto name = w.station_names.find(unsigned(std::stoul(c.name)));
        // Cells that are not stations, and stations with no name cell, get "".
        c.name = c.entity_kind == KDS_ENTITY_STATION && name != w.station_names.end() ? name->second : "";
    }
    char fingerprint[40];
    // A hash of 0x1f over 120 bytes gives "000000000000001f-120"; 16 hex digits, a dash and up to
    // 20 decimal digits fit in 40 bytes.
    std::snprintf(fingerprint, sizeof fingerprint, "%016llx-%llu", static_cast<unsigned long long>(w.hash),
                  static_cast<unsigned long long>(w.size));
    facts.fingerprint = fingerprint;
    return true;
}

std::string printout_text(void* kds) {
    std::string text;
    // The lambda captures nothing, so it converts to the plain KdsVisit function pointer.
    const KdsVisit append = [](void* user, const KdsLine* line) {
        static_cast<std::string*>(user)->append(line->bytes, line->size);
        return 0;
    };
    return WalkKDS(0, kds, append, &text) == 1 ? text : std::string();
}

}  // namespace archive
