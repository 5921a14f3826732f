#include "views/text_views.h"

#include <algorithm>
#include <map>
#include <set>

#include "languages.h"

namespace views {
namespace {

bool kept(const Printout& printout, const Line& line) {
    if (line.section == kNone) return true;
    const Section& section = printout.sections[line.section];
    if (!section.used()) return false;
    return line.entry == kNone || section.entries[line.entry].used();
}

// "  title [path]  value", without the parts that are empty.
std::string setting_line(const Cell& cell, const std::string& value) {
    std::string line = "  " + cell.title;
    if (!cell.menu_path.empty()) line += (cell.title.empty() ? "[" : " [") + cell.menu_path + "]";
    return value.empty() ? line : line + "  " + value;
}

// The entry's value cells as setting lines: what each setting holds. Keys (the entity's number, a
// fixed label printed before a value) are no setting.
void put_settings(const Entry& entry, bool used_only, const std::string& end, std::string& out) {
    for (const Cell& cell : entry.cells)
        if (!cell.key && !(used_only && cell.empty())) out += setting_line(cell, cell.value) + end;
}

// The names of every menu path the printout's cells carry.
std::map<std::string, std::string, std::less<>> menu_names(const Printout& printout) {
    std::map<std::string, std::string, std::less<>> names;
    for (const Section& section : printout.sections)
        for (const Entry& entry : section.entries)
            for (const Cell& cell : entry.cells)
                if (!cell.menu_names.empty()) names.emplace(cell.menu_path, cell.names());
    return names;
}

}  // namespace

// An empty line that stands between sections or entries (no heading's, no entry's) stays whatever
// is left out around it, but never two in a row: what is left out leaves no run of them.
std::vector<size_t> used_lines(const Printout& printout) {
    std::vector<size_t> lines;
    bool after_empty = false;
    for (size_t i = 0; i < printout.lines.size(); ++i) {
        const Line& line = printout.lines[i];
        const bool empty = line.bytes.find_first_not_of("\r\n") == std::string::npos;
        if (empty && line.kind == LineKind::Other ? after_empty : !kept(printout, line)) continue;
        lines.push_back(i);
        after_empty = empty;
    }
    return lines;
}

std::string join_lines(const Printout& printout, const std::vector<size_t>& lines, bool utf8) {
    std::string out;
    for (size_t i : lines) out += utf8 ? printout.lines[i].text : printout.lines[i].bytes;
    return out;
}

std::string entity_sheet(const Printout& printout, const std::vector<EntityEntry>& entries, bool used_only) {
    const std::string end = printout.line_end;
    std::string out;
    const Section* section = nullptr;
    for (const EntityEntry& e : entries) {
        if (used_only && !e.entry->used()) continue;
        if (e.section != section) {
            section = e.section;
            out += (out.empty() ? "" : end) + section->title + end;
        }
        put_settings(*e.entry, used_only, end, out);
    }
    return out;
}

std::vector<std::string> line_menu_paths(const Printout& printout, const std::vector<size_t>& lines) {
    std::vector<std::string> paths;
    for (size_t i : lines)
        for (const std::string& path : printout.lines[i].menu_paths) paths.push_back(path);
    return paths;
}

std::vector<std::string> sheet_menu_paths(const std::vector<EntityEntry>& entries, bool used_only) {
    std::vector<std::string> paths;
    for (const EntityEntry& e : entries) {
        if (used_only && !e.entry->used()) continue;
        for (const Cell& cell : e.entry->cells)
            if (!cell.key && !cell.menu_path.empty() && !(used_only && cell.empty()))
                paths.push_back(cell.menu_path);
    }
    return paths;
}

std::string menu_legend(const Printout& printout, const std::vector<std::string>& paths) {
    const auto names = menu_names(printout);
    const std::string end = printout.line_end;
    std::string out = end;
    std::set<std::string_view> seen;
    for (const std::string& path : paths) {
        if (!seen.insert(path).second) continue;
        const auto it = names.find(path);
        out += "[" + path + "]" + (it != names.end() ? "  " + it->second : "") + end;
    }
    return out;
}

std::string to_code_page(const Printout& printout, std::string_view utf8) {
    // A character the code page lacks: '?' in its place.
    const std::string target = std::string(printout.code_page) + "//TRANSLIT";
    return convert_text(utf8, "UTF-8", target.c_str(), "?");
}

}  // namespace views
