#include "views/text_views.h"

#include <algorithm>
#include <map>
#include <set>

#include "languages.h"

namespace views {
namespace {

// The line end the printout uses: CR LF, or LF alone.
std::string line_end(const Printout& printout) {
    for (const Line& line : printout.lines)
        if (line.bytes.ends_with('\n')) return line.bytes.ends_with("\r\n") ? "\r\n" : "\n";
    return "\r\n";
}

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

// The entry's value cells as setting lines. A fixed label printed before a value ("Group 01") is
// part of it; the entity's own number is not.
void put_settings(const Entry& entry, bool used_only, const std::string& end, std::string& out) {
    std::string label;
    for (size_t c = 0; c < entry.cells.size(); ++c) {
        const Cell& cell = entry.cells[c];
        if (cell.key) {
            std::string_view key = cell.value();
            if (c == 0 && !entry.entity.empty() && key.starts_with(entry.entity))
                key.remove_prefix(entry.entity.size());
            key.remove_prefix(std::min(key.size(), key.find_first_not_of(' ')));
            if (!key.empty()) label += std::string(key) + " ";
            continue;
        }
        const std::string value =
            cell.empty() ? std::string(cell.value()) : label + std::string(cell.value());
        label.clear();
        if (!(used_only && cell.empty())) out += setting_line(cell, value) + end;
    }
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

// The digits of each "[digits]" in text, each once, in order.
std::vector<std::string_view> paths_in(std::string_view text) {
    std::vector<std::string_view> paths;
    std::set<std::string_view> seen;
    for (size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
        const size_t close = text.find(']', open);
        if (close == std::string_view::npos) break;
        const std::string_view digits = text.substr(open + 1, close - open - 1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
        if (seen.insert(digits).second) paths.push_back(digits);
    }
    return paths;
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
    const std::string end = line_end(printout);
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

std::string menu_legend(const Printout& printout, std::string_view shown) {
    const auto names = menu_names(printout);
    const std::string end = line_end(printout);
    std::string out = end;
    for (std::string_view path : paths_in(shown)) {
        const auto it = names.find(path);
        out += "[" + std::string(path) + "]" + (it != names.end() ? "  " + it->second : "") + end;
    }
    return out;
}

std::string to_code_page(const Printout& printout, std::string_view utf8) {
    // A character the code page lacks: '?' in its place.
    const std::string target = std::string(printout.code_page) + "//TRANSLIT";
    return convert_text(utf8, "UTF-8", target.c_str(), "?");
}

}  // namespace views
