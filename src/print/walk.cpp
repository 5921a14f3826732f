// The typed walk: the print run's item lines handed to a visitor with their kind, entity, heading
// lines and cells. The script runs through the printout's own engine (run_script) with the cell
// marks on; all the walk adds is read off the finished line, so its bytes are the printout's.
#include "print/walk.h"

#include <algorithm>
#include <cstring>

#include "external/dtb.h"
#include "fields/families.h"
#include "print/item_tables.h"
#include "print/line.h"
#include "print/marks.h"
#include "print/read.h"
#include "print/run.h"
#include "text/header_table.h"
#include "text/language.h"
#include "text/menu.h"

namespace {

bool is_line_end(uint8_t c) { return c == '\r' || c == '\n'; }
bool is_space(uint8_t c) { return c == ' ' || is_line_end(c); }

// Where the physical line that holds offset at begins.
unsigned row_start(const uint8_t* bytes, unsigned at) {
    while (at > 0 && bytes[at - 1] != '\n') --at;
    return at;
}

// Trailing blanks of bytes [from, to) left out: the end.
unsigned trimmed_end(const uint8_t* bytes, unsigned from, unsigned to) {
    while (to > from && bytes[to - 1] == ' ') --to;
    return to;
}

struct Piece {
    unsigned at;
    Mark kind;
    uint64_t stored;
};

// The pieces of a line: what the body prints before its first mark, if more than blanks, then one
// per mark.
unsigned line_pieces(const uint8_t* bytes, unsigned size, unsigned base, const LineMarks& marks,
                     Piece (&pieces)[kMarksMax + 1]) {
    if (marks.count == 0) return 0;
    auto local = [&](unsigned at) { return std::min(at >= base ? at - base : 0, size); };
    unsigned n = 0;
    const unsigned first = local(marks.at[0]);
    for (unsigned k = local(marks.body); k < first; ++k) {
        if (is_space(bytes[k])) continue;
        pieces[n++] = {k, Mark::Key, 0};
        break;
    }
    for (unsigned i = 0; i < marks.count; ++i)
        pieces[n++] = {local(marks.at[i]), marks.kind[i], marks.stored[i]};
    return n;
}

bool holds_value(const uint8_t* text, unsigned size) {
    return std::any_of(text, text + size, [](uint8_t c) { return c != ' ' && c != '-'; });
}

}  // namespace

void line_facts(const uint8_t* bytes, unsigned size, unsigned base, const LineMarks& marks,
                LineFacts& facts) {
    facts.entity = marks.entity;
    facts.entity_index = marks.entity_index;
    facts.entity_at = facts.entity_size = 0;
    facts.count = 0;
    facts.has_values = false;
    if (marks.entity != Entity::None && marks.entity_at >= base) {
        unsigned from = std::min(unsigned(marks.entity_at - base), size);
        unsigned to = std::min(from + marks.entity_size, size);
        while (from < to && bytes[from] == ' ') ++from;
        facts.entity_at = uint8_t(from);
        facts.entity_size = uint8_t(trimmed_end(bytes, from, to) - from);
    }
    Piece pieces[kMarksMax + 1];
    const unsigned n = line_pieces(bytes, size, base, marks, pieces);
    for (unsigned i = 0; i < n; ++i) {
        const unsigned start = pieces[i].at;
        unsigned end = i + 1 < n ? std::max(pieces[i + 1].at, start) : size;
        end = unsigned(std::find_if(bytes + start, bytes + end, is_line_end) - bytes);
        const unsigned text_end = trimmed_end(bytes, start, end);
        facts.cells[facts.count++] = {uint8_t(start),       uint8_t(start - row_start(bytes, start)),
                                      uint8_t(end - start), uint8_t(text_end - start),
                                      pieces[i].kind,       pieces[i].stored};
        if (pieces[i].kind == Mark::Value && holds_value(bytes + start, text_end - start))
            facts.has_values = true;
    }
}

namespace {

// A title or menu path of the line, where the header printer put it (print/marks.h).
struct Span {
    HeadKind kind;
    uint8_t row;  // physical line within the item line
    uint8_t column;
    uint8_t offset;
    uint8_t size;
    uint16_t text;  // paths: the label's text and anchor
    uint16_t anchor;
};
constexpr unsigned kSpansMax = kHeadSpansMax;
struct Spans {
    Span spans[kSpansMax];
    uint8_t count;
    uint8_t rows;  // physical lines the header reached
};

// The header's spans of the item line that starts at base in the line buffer and holds size bytes.
void take_spans(const LineMarks& m, unsigned base, unsigned size, Spans& out) {
    out.count = 0;
    out.rows = uint8_t(m.rows + 1);
    for (unsigned i = 0; i < m.span_count; ++i) {
        const HeadSpan& h = m.spans[i];
        const unsigned row_start = h.row == 0 ? base : m.row_at[h.row - 1];
        if (h.offset < row_start || h.offset >= base + size) continue;
        const unsigned offset = h.offset - base;
        out.spans[out.count++] = {h.kind,
                                  h.row,
                                  uint8_t(h.offset - row_start),
                                  uint8_t(offset),
                                  uint8_t(std::min<unsigned>(h.size, size - offset)),
                                  h.text,
                                  h.anchor};
    }
}

constexpr unsigned kGroupMax = 32;  // more heading lines than any list of the print scripts has
constexpr unsigned kArenaSize = 32768;

struct HeadingLine {
    uint8_t bytes[kLineSize];
    uint8_t size;
    uint16_t item;
    Spans spans;
};

struct Walk {
    KdsVisit visit;
    void* user;
    int language;
    bool first;
    uint16_t entity_item;  // the last entity with a number, its item and index
    uint16_t entity_index;
    uint8_t entity[kLineSize];
    uint8_t entity_size;
    bool last_heading;  // the line before was a heading line
    bool group_open;    // no setting came since the heading lines
    uint8_t group_count;
    HeadingLine group[kGroupMax];
    Spans own;
    LineFacts facts;
    KdsCell cells[kMarksMax + 1];
    KdsText headings[kGroupMax];
    const char* names[kMarksMax + 1][kMenuMaxDepth];
    KdsSpan spans[kSpansMax];
    const char* span_names[kSpansMax][kMenuMaxDepth];
    const char* line_end;
    char arena[kArenaSize];
    unsigned used;
};

Walk g_walk;

// A NUL-terminated copy for the visitor, valid until the next line; "" when the line's room is used up.
const char* keep(const uint8_t* bytes, unsigned n) {
    if (g_walk.used + n + 1 > kArenaSize) return "";
    char* to = g_walk.arena + g_walk.used;
    std::memcpy(to, bytes, n);
    to[n] = '\0';
    g_walk.used += n + 1;
    return to;
}

// The span text without blanks around it.
const char* keep_trimmed(const uint8_t* bytes, const Span& s) {
    unsigned from = s.offset, to = s.offset + s.size;
    while (from < to && bytes[from] == ' ') ++from;
    return keep(bytes + from, trimmed_end(bytes, from, to) - from);
}

// Menu path digits and names of a path span; returns the depth, 0 when it names no menu.
unsigned path_of(const Span& s, const char*& digits, const char* (&names)[kMenuMaxDepth]) {
    const uint16_t node = menu_path_node(s.text, s.anchor);
    if (node == kMenuNone) return 0;
    uint16_t path[kMenuMaxDepth];
    unsigned depth = 0;
    for (uint16_t p = node; p != kMenuNone && depth < kMenuMaxDepth; p = kMenuIndex.nodes[p].parent)
        path[depth++] = p;
    uint8_t chars[kMenuMaxDepth * 4];
    unsigned n = 0;
    for (unsigned d = depth; d-- > 0;) {
        const MenuIndex::Node& level = kMenuIndex.nodes[path[d]];
        for (unsigned i = 0; i < sizeof level.name && level.name[i] != '\0'; ++i)
            chars[n++] = uint8_t(level.name[i]);
        uint8_t name[kHeaderTextMax];
        names[depth - 1 - d] = keep(name, header_text(level.text, name, kHeaderTextMax));
    }
    digits = keep(chars, n);
    return depth;
}

void put_path(const Span& s, KdsCell& cell, const char* (&names)[kMenuMaxDepth]) {
    const unsigned depth = path_of(s, cell.menu_path, names);
    if (depth == 0) return;
    cell.menu_names = names;
    cell.menu_depth = depth;
}

bool is_title(HeadKind k) { return k == HeadKind::Title || k == HeadKind::Number; }

// The column where a span starts to cover. A path beside a title, or the only path on its line,
// stands for the whole line.
unsigned cover_start(const Spans& spans, const Span& s) {
    if (s.kind == HeadKind::LinePath) return 0;
    if (s.kind != HeadKind::Path) return s.column;
    const auto paths = std::count_if(spans.spans, spans.spans + spans.count, [&s](const Span& o) {
        return o.row == s.row && (o.kind == HeadKind::Path || o.kind == HeadKind::LinePath);
    });
    return paths == 1 ? 0 : s.column;
}

// The next numbered title after s on its line, or nullptr.
const Span* next_number(const Spans& spans, const Span& s) {
    for (const Span* o = &s + 1; o < spans.spans + spans.count; ++o)
        if (o->row == s.row && o->kind == HeadKind::Number) return o;
    return nullptr;
}

// A path after the title on its line that starts right above the cell: it heads the cell's column,
// and the title names the column before it ("Group  [1611]" over the number and the DID number).
bool column_path_after(const Spans& spans, const Span& title, unsigned column) {
    for (const Span* o = &title + 1; o < spans.spans + spans.count; ++o)
        if (o->row == title.row && o->kind == HeadKind::Path && o->column == column) return true;
    return false;
}

// On one physical line, the span of the kind that covers the cell: the last that starts at or
// before its column. A numbered title covers only a cell that ends before the next number.
const Span* covering_in_row(const Spans& spans, unsigned row, const KdsCell& cell, bool path) {
    const Span* best = nullptr;
    for (unsigned i = 0; i < spans.count; ++i) {
        const Span& s = spans.spans[i];
        if (s.row != row || is_title(s.kind) == path) continue;
        const unsigned from = cover_start(spans, s);
        if (from <= cell.column && (best == nullptr || from >= cover_start(spans, *best))) best = &s;
    }
    if (best == nullptr) return nullptr;
    if (best->kind == HeadKind::Title) return column_path_after(spans, *best, cell.column) ? nullptr : best;
    if (best->kind != HeadKind::Number) return best;
    const Span* next = next_number(spans, *best);
    return next == nullptr || cell.column + cell.text_size <= next->column ? best : nullptr;
}

// Numbered titles at the same columns on consecutive lines of one heading item stand for rows that
// take turns (the first half of a row's values, then the second): the entry at index takes the
// line of its turn.
unsigned line_of_turn(unsigned g, uint16_t index) {
    unsigned first = g;
    while (first > 0 && g_walk.group[first - 1].item == g_walk.group[g].item) --first;
    const unsigned turns = g - first + 1;
    return turns > 1 ? first + index % turns : g;
}

// The span of the kind that covers the cell, from the lowest physical line of the lowest heading
// line up.
const Span* covering(const KdsCell& cell, bool path, uint16_t index, const HeadingLine*& owner) {
    for (unsigned g = g_walk.group_count; g-- > 0;) {
        const Spans& spans = g_walk.group[g].spans;
        for (unsigned row = spans.rows; row-- > 0;) {
            const Span* best = covering_in_row(spans, row, cell, path);
            if (best == nullptr) continue;
            owner = &g_walk.group[g];
            if (best->kind != HeadKind::Number) return best;
            const HeadingLine& turn = g_walk.group[line_of_turn(g, index)];
            const Span* same = covering_in_row(turn.spans, row, cell, path);
            if (same != nullptr && same->kind == HeadKind::Number) owner = &turn, best = same;
            return best;
        }
    }
    return nullptr;
}

// A key cell names the entry: it takes a title, but no menu path. The headers are looked up at
// column, which is the cell's own unless an empty cell before it stands at the same place.
void entry_headers(KdsCell& cell, unsigned column, uint16_t index, const char* (&names)[kMenuMaxDepth]) {
    KdsCell at = cell;
    at.column = column;
    const HeadingLine* owner = nullptr;
    if (const Span* t = covering(at, false, index, owner)) cell.title = keep_trimmed(owner->bytes, *t);
    if (cell.kind == KDS_CELL_KEY) return;
    if (const Span* p = covering(at, true, index, owner)) put_path(*p, cell, names);
}

// A value that printed nothing leaves the next cell at its own place, under its own title: that
// next cell takes the title after it, where it would stand had the empty one been filled.
unsigned column_after_empty(const KdsCell& empty, unsigned column, uint16_t index) {
    KdsCell at = empty;
    at.column = column;
    const HeadingLine* owner = nullptr;
    const Span* t = covering(at, false, index, owner);
    if (t == nullptr) return empty.column;
    for (const Span* o = t + 1; o < owner->spans.spans + owner->spans.count; ++o)
        if (o->row == t->row && is_title(o->kind)) return o->column;
    return empty.column;
}

// A setting's value cells take the line's titles in order, the last title any cells past it; a
// cell's path is its title's own (a title with its path) or the line's last path.
void setting_headers(const uint8_t* bytes, unsigned value, KdsCell& cell,
                     const char* (&names)[kMenuMaxDepth]) {
    const Spans& own = g_walk.own;
    const Span* title = nullptr;
    unsigned seen = 0;
    const Span* path = nullptr;
    for (unsigned i = 0; i < own.count; ++i) {
        const Span& s = own.spans[i];
        if (!is_title(s.kind)) {
            path = &s;
            continue;
        }
        if (seen++ > value) break;
        title = &s;
        path = i + 1 < own.count && own.spans[i + 1].kind == HeadKind::LinePath ? &own.spans[i + 1] : nullptr;
    }
    if (title != nullptr) cell.title = keep_trimmed(bytes, *title);
    if (path == nullptr) {
        for (unsigned i = own.count; i-- > 0;) {
            if (!is_title(own.spans[i].kind)) {
                path = &own.spans[i];
                break;
            }
        }
    }
    if (path != nullptr) put_path(*path, cell, names);
}

// The line's own titles and paths, as the visitor sees them.
void give_spans(const uint8_t* bytes, KdsLine& line) {
    const Spans& own = g_walk.own;
    for (unsigned i = 0; i < own.count; ++i) {
        const Span& s = own.spans[i];
        KdsSpan& k = g_walk.spans[i];
        const bool title = is_title(s.kind);
        k = {title ? KDS_SPAN_TITLE : KDS_SPAN_PATH,
             s.kind == HeadKind::Number ? 1 : 0,
             s.kind == HeadKind::LinePath ? 1 : 0,
             s.offset,
             s.row,
             s.column,
             s.size,
             title ? keep_trimmed(bytes, s) : "",
             "",
             g_walk.span_names[i],
             0};
        if (!title) k.menu_depth = path_of(s, k.menu_path, g_walk.span_names[i]);
    }
    line.spans = g_walk.spans;
    line.span_count = own.count;
}

bool only_paths() {
    return g_walk.own.count > 0 && std::none_of(g_walk.own.spans, g_walk.own.spans + g_walk.own.count,
                                                [](const Span& s) { return is_title(s.kind); });
}

bool has_own_titles() {
    return std::any_of(g_walk.own.spans, g_walk.own.spans + g_walk.own.count,
                       [](const Span& s) { return is_title(s.kind); });
}

// Station numbers from 436 on are the groups'.
constexpr uint16_t kFirstGroup = 436;
constexpr uint32_t kNameTable = 55;  // a station's or group's name, by its number

// The name the KDS gives a station or group, as its name column prints it, trailing blanks left out.
const char* name_of(unsigned station) {
    uint8_t record[kMaxRecord];
    const uint8_t count = read_record(kNameTable, uint16_t(station), kNoIndex, record);
    if (count == 0) return "";
    uint8_t text[255];
    const uint8_t n = cell_string_text(record, kMaxRecord, count, CellText::Plain, text);
    return keep(text, trimmed_end(text, 0, n));
}

// The value of a cell's text: its absence marks ("-" of unused digits, blanks) left out.
const char* value_of(const uint8_t* text, unsigned size) {
    unsigned from = 0;
    while (from < size && text[from] == ' ') ++from;
    unsigned to = size;
    while (to > from && text[to - 1] == '-') --to;
    const bool digits = std::all_of(text + from, text + to,
                                    [](uint8_t c) { return (c >= '0' && c <= '9') || c == '*' || c == '#'; });
    if (!digits) to = size;
    if (!holds_value(text + from, to - from)) return "";
    return keep(text + from, to - from);
}

// A key cell that holds the entity's number stands for that number alone: a fixed label printed
// after it in the same cell ("102    Group") is no part of it.
const char* key_or_value(const uint8_t* bytes, const CellSpan& c) {
    const LineFacts& f = g_walk.facts;
    if (c.kind == Mark::Key && f.entity_size > 0 && f.entity_at >= c.offset &&
        f.entity_at < c.offset + c.size)
        return keep(bytes + f.entity_at, f.entity_size);
    return value_of(bytes + c.offset, c.size);
}

void fill_cells(const uint8_t* bytes, uint16_t index, KdsLine& line) {
    const LineFacts& f = g_walk.facts;
    const bool own_titles = has_own_titles();
    unsigned value = 0;
    unsigned column = 0;  // where the last cell's headers were looked up
    for (unsigned i = 0; i < f.count; ++i) {
        const CellSpan& c = f.cells[i];
        KdsCell& cell = g_walk.cells[i];
        cell = {c.kind == Mark::Key ? KDS_CELL_KEY : KDS_CELL_VALUE,
                "",
                "",
                g_walk.names[i],
                0,
                c.offset,
                c.column,
                c.width,
                keep(bytes + c.offset, c.size),
                c.size,
                key_or_value(bytes, c),
                c.kind == Mark::Value ? c.stored : 0};
        if (own_titles) {
            if (c.kind == Mark::Value) setting_headers(bytes, value++, cell, g_walk.names[i]);
        } else if (g_walk.group_open) {
            const bool after_empty = i > 0 && f.cells[i - 1].kind == Mark::Value &&
                                     f.cells[i - 1].width == 0 && f.cells[i - 1].offset == c.offset;
            column = after_empty ? column_after_empty(g_walk.cells[i - 1], column, index) : c.column;
            entry_headers(cell, column, index, g_walk.names[i]);
        }
    }
    line.cells = g_walk.cells;
    line.cell_count = f.count;
}

int entity_kind(Entity e, uint16_t index) {
    switch (e) {
        case Entity::None: return KDS_ENTITY_NONE;
        case Entity::Station: return index >= kFirstGroup ? KDS_ENTITY_GROUP : KDS_ENTITY_STATION;
        case Entity::Trunk: return KDS_ENTITY_TRUNK;
        case Entity::Port: return KDS_ENTITY_PORT;
        case Entity::Slot: return KDS_ENTITY_SLOT;
        case Entity::Row: return KDS_ENTITY_ROW;
    }
    return KDS_ENTITY_NONE;
}

int line_kind(uint16_t item, uint16_t repeat) {
    if (heading_flag(item)) return KDS_LINE_HEADING;
    if (g_walk.facts.count == 0) return KDS_LINE_OTHER;
    return g_walk.facts.entity != Entity::None || repeat > 1 ? KDS_LINE_ENTRY : KDS_LINE_SETTING;
}

void keep_heading(const uint8_t* bytes, unsigned size, uint16_t item) {
    if (!g_walk.last_heading) g_walk.group_count = 0;
    g_walk.group_open = true;
    if (g_walk.group_count >= kGroupMax) return;
    HeadingLine& h = g_walk.group[g_walk.group_count++];
    std::memcpy(h.bytes, bytes, size);
    h.size = uint8_t(size);
    h.item = item;
    h.spans = g_walk.own;
}

void give_headings(KdsLine& line) {
    for (unsigned g = 0; g < g_walk.group_count; ++g)
        g_walk.headings[g] = {reinterpret_cast<const char*>(g_walk.group[g].bytes), g_walk.group[g].size};
    line.headings = g_walk.headings;
    line.heading_count = g_walk.group_count;
}

// The entity's number as printed. A row that goes on in a second line of the same entity without
// printing it again (item 94: a station's members 11 to 20) repeats it from the first.
const char* entity_number(const uint8_t* bytes, uint16_t item) {
    const LineFacts& f = g_walk.facts;
    if (f.entity == Entity::None) return "";
    if (f.entity_size > 0) {
        g_walk.entity_item = item;
        g_walk.entity_index = f.entity_index;
        g_walk.entity_size = f.entity_size;
        std::memcpy(g_walk.entity, bytes + f.entity_at, f.entity_size);
    } else if (g_walk.entity_item != item || g_walk.entity_index != f.entity_index) {
        return "";
    }
    return keep(g_walk.entity, g_walk.entity_size);
}

// One item line: bytes from base on, the leading line end of the printout before it.
int visit_line(const uint8_t* all, unsigned size, unsigned base, const Cursor& at) {
    const uint8_t* bytes = all + base;
    const unsigned n = size - base;
    const uint16_t item = cursor_item(at);
    g_walk.used = 0;
    line_facts(bytes, n, base, g_print.marks, g_walk.facts);
    take_spans(g_print.marks, base, n, g_walk.own);
    KdsLine line = {};
    line.kind = line_kind(item, at.repeat_count);
    line.position = at.position;
    line.item = item;
    line.index = at.current_index;
    line.entity_kind = entity_kind(g_walk.facts.entity, g_walk.facts.entity_index);
    line.entity = entity_number(bytes, item);
    line.entity_index = g_walk.facts.entity != Entity::None ? g_walk.facts.entity_index : 0;
    line.entity_name = g_walk.facts.entity == Entity::Station ? name_of(line.entity_index) : "";
    line.language = g_walk.language;
    line.bytes = reinterpret_cast<const char*>(bytes);
    line.size = n;
    line.headings = g_walk.headings;
    if (line.kind == KDS_LINE_SETTING) g_walk.group_open = false;
    if (line.kind == KDS_LINE_ENTRY && g_walk.group_open) give_headings(line);
    if (line.kind == KDS_LINE_HEADING) {
        if (g_walk.last_heading) give_headings(line);
        keep_heading(bytes, n, item);
    }
    // A line of menu paths alone that an item of its own prints under heading lines (list 302's
    // "[3071] [3072] [3073]") is not repeated by the difference printout, but its paths are the
    // list's: its entries' cells take them as from a heading line.
    const bool paths_under_headings = line.kind == KDS_LINE_OTHER && g_walk.last_heading && only_paths();
    if (paths_under_headings) keep_heading(bytes, n, item);
    g_walk.last_heading = line.kind == KDS_LINE_HEADING || paths_under_headings;
    fill_cells(bytes, at.current_index, line);
    line.has_values = g_walk.facts.has_values ? 1 : 0;
    give_spans(bytes, line);
    line.line_end = g_walk.line_end;
    return g_walk.visit(g_walk.user, &line);
}

// The printout's first empty line: its leading line end, a line of its own.
int visit_first_line_end(const uint8_t* bytes, unsigned size) {
    KdsLine line = {};
    line.kind = KDS_LINE_OTHER;
    line.entity = "";
    line.entity_name = "";
    line.language = g_walk.language;
    line.bytes = reinterpret_cast<const char*>(bytes);
    line.size = size;
    line.spans = g_walk.spans;
    line.line_end = g_walk.line_end;
    return g_walk.visit(g_walk.user, &line);
}

bool visit_taken() {
    const uint8_t* bytes = g_print.line.bytes;
    const unsigned size = std::min<unsigned>(g_print.line.length, kLineSize);
    if (!g_walk.first) return visit_line(bytes, size, 0, g_print.cursor) == 0;
    g_walk.first = false;
    const unsigned lead = size >= 2 && bytes[0] == '\r' ? 2 : std::min(size, 1u);
    if (visit_first_line_end(bytes, lead) != 0) return false;
    Cursor first = g_print.cursor;
    first.position = 0;
    first.repeat_count = 1;
    first.current_index = 0;
    return visit_line(bytes, size, lead, first) == 0;
}

bool take_line() {
    const bool go_on = visit_taken();
    marks_clear();
    return go_on;
}

}  // namespace

int walk_kds(int mode, void* kds, KdsVisit visit, void* user) {
    if (visit == nullptr) return 0;
    set_db_ptr(kds);
    script_setup(mode);
    g_walk.visit = visit;
    g_walk.user = user;
    g_walk.language = language_index();
    g_walk.line_end = crlf_line_ends() ? "\r\n" : "\n";
    g_walk.first = true;
    g_walk.entity_item = kItemCount;
    g_walk.last_heading = false;
    g_walk.group_open = false;
    g_walk.group_count = 0;
    g_print.marks = {};
    marks_switch(true);
    const bool done = run_script(take_line);
    marks_switch(false);
    return done ? 1 : 0;
}
