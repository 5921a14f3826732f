#include "views/model.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <new>

#include "kdsprint.h"
#include "languages.h"

namespace views {
namespace {

// ORDER ENTITY: index = KdsEntityKind.
constexpr const char* kEntityNames[] = {"", "station", "trunk", "port", "slot", "row", "group"};

// One physical line of an item line: where it starts in the item line's bytes, and its size.
struct Span {
    unsigned offset, size;
};

std::vector<Span> physical_lines(const KdsLine& l) {
    std::vector<Span> spans;
    for (unsigned at = 0; at < l.size;) {
        const char* end = static_cast<const char*>(std::memchr(l.bytes + at, '\n', l.size - at));
        const unsigned next = end != nullptr ? unsigned(end - l.bytes) + 1 : l.size;
        spans.push_back({at, next - at});
        at = next;
    }
    return spans;
}

// What the header printed on the physical line but its menu paths, blanks collapsed, and the
// digits of those paths.
void put_header(const KdsLine& l, const Span& s, Line& line) {
    std::string bytes(l.bytes + s.offset, s.size);
    for (unsigned i = 0; i < l.span_count; ++i) {
        const KdsSpan& k = l.spans[i];
        if (k.offset < s.offset || k.offset >= s.offset + s.size || k.kind != KDS_SPAN_PATH) continue;
        const unsigned from = k.offset - s.offset;
        const size_t n = std::min<size_t>(k.size, bytes.size() - from);
        bytes.replace(from, n, n, ' ');
        if (k.menu_depth > 0) line.menu_paths.emplace_back(k.menu_path);
    }
    if (l.span_count == 0 && l.kind != KDS_LINE_HEADING) return;
    bool blank = false;
    for (const char c : bytes) {
        if (c == ' ' || c == '\r' || c == '\n') {
            blank = !line.titles.empty();
            continue;
        }
        if (blank) line.titles += ' ';
        blank = false;
        line.titles += c;
    }
}

bool holds_cell(const KdsLine& l, const Span& s) {
    for (unsigned c = 0; c < l.cell_count; ++c)
        if (l.cells[c].offset >= s.offset && l.cells[c].offset < s.offset + s.size) return true;
    return false;
}

bool only_line_end(const KdsLine& l, const Span& s) {
    return std::string_view(l.bytes + s.offset, s.size).find_first_not_of("\r\n") == std::string_view::npos;
}

Cell make_cell(const KdsCell& c) {
    Cell cell;
    cell.key = c.kind == KDS_CELL_KEY;
    cell.title = c.title;
    cell.menu_path = c.menu_path;
    cell.column = c.column;
    cell.width = c.width;
    cell.text.assign(c.text, c.text_size);
    cell.value = c.value;
    cell.stored = c.stored;
    return cell;
}

// Builds the printout from the walk's item lines, texts still in the code page.
class Builder {
  public:
    explicit Builder(Printout& p) : p_(p) {}

    // The names of each menu path the cells carry, still in the code page.
    std::map<std::string, std::vector<std::string>> menus;

    void add(const KdsLine& l) {
        p_.language = l.language;
        p_.line_end = l.line_end;
        switch (l.kind) {
            case KDS_LINE_HEADING: add_lines(l, heading_section(), false); return;
            case KDS_LINE_ENTRY: add_lines(l, list_section(l), true); return;
            case KDS_LINE_SETTING: add_lines(l, new_section(), true); return;
            default: add_lines(l, kNone, false); return;
        }
    }

  private:
    size_t new_section() {
        p_.sections.emplace_back();
        open_heading_ = in_list_ = false;
        key_.clear();
        return p_.sections.size() - 1;
    }

    // Heading lines that follow each other head one list.
    size_t heading_section() {
        if (open_heading_) return p_.sections.size() - 1;
        const size_t s = new_section();
        open_heading_ = true;
        return s;
    }

    // An entry belongs to the list before it when that list has the same heading lines, or to the
    // heading lines just printed.
    size_t list_section(const KdsLine& l) {
        std::string key;
        for (unsigned h = 0; h < l.heading_count; ++h) key.append(l.headings[h].bytes, l.headings[h].size);
        const bool same = !p_.sections.empty() && (open_heading_ || (in_list_ && key == key_));
        const size_t s = same ? p_.sections.size() - 1 : new_section();
        open_heading_ = false;
        in_list_ = true;
        key_ = std::move(key);
        return s;
    }

    // The physical lines of l; an entry or setting takes those that hold its cells (or the first
    // that prints more than a line end) and the lines between them.
    void add_lines(const KdsLine& l, size_t section, bool entry) {
        const std::vector<Span> spans = physical_lines(l);
        auto [first, last] = entry_spans(l, spans, entry);
        const size_t e = first < spans.size() ? add_entry(l, section) : kNone;
        for (size_t i = 0; i < spans.size(); ++i) {
            Line line;
            line.bytes.assign(l.bytes + spans[i].offset, spans[i].size);
            line.text = line.bytes;
            line.section = section;
            put_header(l, spans[i], line);
            if (l.kind == KDS_LINE_HEADING) {
                line.kind = LineKind::Heading;
                if (section != kNone) p_.sections[section].heading.push_back(p_.lines.size());
            } else if (e != kNone && i >= first && i <= last) {
                line.kind = l.kind == KDS_LINE_SETTING ? LineKind::Setting : LineKind::Entry;
                line.entry = e;
                Entry& into = p_.sections[section].entries[e];
                if (into.line == kNone) into.line = p_.lines.size();
                ++into.lines;
            }
            p_.lines.push_back(std::move(line));
        }
    }

    std::pair<size_t, size_t> entry_spans(const KdsLine& l, const std::vector<Span>& spans, bool entry) {
        size_t first = spans.size(), last = 0;
        if (!entry) return {first, last};
        for (size_t i = 0; i < spans.size(); ++i)
            if (holds_cell(l, spans[i])) first = std::min(first, i), last = i;
        if (first < spans.size()) return {first, last};
        for (size_t i = 0; i < spans.size(); ++i)
            if (!only_line_end(l, spans[i])) return {i, i};
        return {0, 0};
    }

    size_t add_entry(const KdsLine& l, size_t section) {
        Entry entry;
        entry.kind = l.kind == KDS_LINE_SETTING ? LineKind::Setting : LineKind::Entry;
        entry.position = l.position;
        entry.item = l.item;
        entry.index = l.index;
        entry.entity_kind = l.entity_kind;
        entry.entity = l.entity;
        entry.entity_name = l.entity_name;
        entry.entity_index = l.entity_index;
        entry.cells.reserve(l.cell_count);
        for (unsigned c = 0; c < l.cell_count; ++c) {
            entry.cells.push_back(make_cell(l.cells[c]));
            add_menu(l.cells[c]);
        }
        std::vector<Entry>& entries = p_.sections[section].entries;
        entries.push_back(std::move(entry));
        return entries.size() - 1;
    }

    void add_menu(const KdsCell& c) {
        if (c.menu_depth == 0 || menus.contains(c.menu_path)) return;
        std::vector<std::string>& names = menus[c.menu_path];
        for (unsigned d = 0; d < c.menu_depth; ++d) names.emplace_back(c.menu_names[d]);
    }

    Printout& p_;
    bool open_heading_ = false;  // the last section has heading lines and no entry yet
    bool in_list_ = false;       // the last section is a list that an entry may continue
    std::string key_;            // the heading lines of that list
};

int visit(void* user, const KdsLine* line) {
    try {
        static_cast<Builder*>(user)->add(*line);
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

// Every text of the printout that is converted to UTF-8, in one order. Menu names are converted
// once per path, in Printout-wide order too: the cells then take a copy.
template <typename F>
void for_each_text(Printout& p, std::map<std::string, std::vector<std::string>>& menus, F&& f) {
    for (Line& line : p.lines) {
        f(line.text);
        f(line.titles);
    }
    for (Section& section : p.sections)
        for (Entry& entry : section.entries) {
            f(entry.entity);
            f(entry.entity_name);
            for (Cell& cell : entry.cells) {
                f(cell.title);
                f(cell.text);
                f(cell.value);
            }
        }
    for (auto& [path, names] : menus)
        for (std::string& name : names) f(name);
}

bool ascii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x80; });
}

// One conversion of all texts that need it (ASCII stays as it is): joined by NUL, which every code
// page keeps as it is.
void convert_texts(Printout& p, std::map<std::string, std::vector<std::string>>& menus) {
    std::string joined;
    for_each_text(p, menus, [&](const std::string& t) {
        if (!ascii(t)) joined.append(t).push_back('\0');
    });
    const std::string utf8 = to_utf8(joined, p.code_page);
    size_t at = 0;
    for_each_text(p, menus, [&](std::string& t) {
        if (ascii(t)) return;
        const size_t end = std::min(utf8.find('\0', at), utf8.size());
        t.assign(utf8, at, end - at);
        at = end + 1;
    });
    for (Section& section : p.sections)
        for (Entry& entry : section.entries)
            for (Cell& cell : entry.cells)
                if (const auto it = menus.find(cell.menu_path); it != menus.end())
                    cell.menu_names = it->second;
}

void name_sections(Printout& p) {
    for (Section& section : p.sections) {
        for (size_t h : section.heading) {
            section.title = p.lines[h].titles;
            if (!section.title.empty()) break;
        }
        if (!section.title.empty() || section.entries.empty()) continue;
        const Entry& first = section.entries.front();
        for (const Cell& cell : first.cells)
            if (!cell.title.empty()) {
                section.title = cell.title;
                break;
            }
    }
}

}  // namespace

const char* entity_name(EntityKind kind) {
    return kind >= 0 && size_t(kind) < std::size(kEntityNames) ? kEntityNames[kind] : "";
}

std::string Cell::names(std::string_view separator) const {
    std::string joined;
    for (const std::string& name : menu_names)
        joined += (joined.empty() ? "" : std::string(separator)) + name;
    return joined;
}

bool Entry::used() const {
    return std::any_of(cells.begin(), cells.end(), [](const Cell& c) { return !c.key && !c.empty(); });
}

bool Section::used() const {
    return std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return e.used(); });
}

bool build_printout(int mode, void* kds, Printout& printout) {
    printout = {};
    Builder builder(printout);
    if (WalkKDS(mode, kds, visit, &builder) != 1) return false;
    printout.code_page = language_code_page(
        printout.language >= 0 && printout.language < KDS_LANGUAGE_COUNT ? printout.language : 0);
    convert_texts(printout, builder.menus);
    name_sections(printout);
    return true;
}

std::vector<EntityEntry> entries_of(const Printout& printout, EntityKind kind, std::string_view entity) {
    std::vector<EntityEntry> found;
    for (const Section& section : printout.sections)
        for (const Entry& entry : section.entries)
            if (entry.entity_kind == kind && entry.entity == entity) found.push_back({&section, &entry});
    return found;
}

}  // namespace views
