// The changes view of the difference printout: the differing item lines of both runs, the first
// KDS's marked "- " and the second's "+ ", each after all heading lines of its group.
#include <algorithm>
#include <cstring>

#include "items/body.h"
#include "print/delta_internal.h"
#include "print/line.h"
#include "print/output.h"
#include "print/run.h"
#include "print/walk.h"

namespace {

// An item line as the view writes it: each physical line's bytes followed by LF. CR LF ends a line
// as LF does, a CR at the very end is a CR LF cut off by a full line buffer, and a last line
// without a line end is ended here; lines that differ only in their line end style look alike.
struct LineForm {
    uint8_t bytes[kLineSize + 1];
    unsigned size;
};

LineForm form_of(const LineBuffer& line) {
    LineForm form = {};
    const unsigned n = line_size(line);
    for (unsigned i = 0; i < n; ++i) {
        const bool line_end_cr = line.bytes[i] == '\r' && (i + 1 == n || line.bytes[i + 1] == '\n');
        if (!line_end_cr) form.bytes[form.size++] = line.bytes[i];
    }
    if (form.size > 0 && form.bytes[form.size - 1] != '\n') form.bytes[form.size++] = '\n';
    return form;
}

bool forms_equal(const LineForm& a, const LineForm& b) {
    return a.size == b.size && std::memcmp(a.bytes, b.bytes, a.size) == 0;
}

using LineMark = char[3];

void put_text(const char* text) {
    out_put_bytes(reinterpret_cast<const uint8_t*>(text), uint32_t(std::strlen(text)));
}

// Terminal colours (ANSI SGR): old lines red, new lines green, headings as they are.
const char* color_of(const LineMark& mark) {
    switch (mark[0]) {
        case '-': return "\x1b[31m";
        case '+': return "\x1b[32m";
        default: return nullptr;
    }
}
constexpr char kColorOff[] = "\x1b[m";
constexpr char kReverse[] = "\x1b[7m", kReverseOff[] = "\x1b[27m";

// The columns of the cells that changed between the two lines of a pair, per physical line.
struct ChangedColumns {
    static constexpr unsigned kLines = 4;  // more than an entry's line holds
    bool at[kLines][kLineSize];
    bool any[kLines];
};

// Every physical line gets the mark and the view's line end; with colours, changed columns are
// shown in reverse video.
void put_marked(const ChangesView& view, const LineMark& mark, const LineForm& form,
                const ChangedColumns* changed = nullptr) {
    const char* color = view.color ? color_of(mark) : nullptr;
    const bool reverse = color != nullptr && changed != nullptr;
    unsigned start = 0, physical = 0;
    for (unsigned i = 0; i < form.size; ++i) {
        if (form.bytes[i] != '\n') continue;
        if (color != nullptr) put_text(color);
        out_put_bytes(reinterpret_cast<const uint8_t*>(mark), 2);
        const bool* columns = reverse && physical < ChangedColumns::kLines ? changed->at[physical] : nullptr;
        bool reversed = false;
        for (unsigned k = start; k < i; ++k) {
            const bool on = columns != nullptr && columns[k - start];
            if (on != reversed) put_text(on ? kReverse : kReverseOff);
            reversed = on;
            out_put_bytes(form.bytes + k, 1);
        }
        if (reversed) put_text(kReverseOff);
        if (color != nullptr) put_text(kColorOff);
        changes_put_line_end(view);
        start = i + 1;
        ++physical;
    }
}

// The cells of a run's line, as its print marked them.
LineFacts facts_of(const RunState& run) {
    LineFacts facts = {};
    line_facts(run.line, run.marks, facts);
    return facts;
}

// A list entry: a line of cells that stands for an entity or repeats. It is there on a side only
// when it shows a value there; a setting, a heading or other text is always there.
bool is_entry(const RunState& run, const LineFacts& facts) {
    return facts.count > 0 && (facts.entity != Entity::None || run.cursor.repeat_count > 1);
}

bool shows_nothing(const RunState& run) {
    const LineFacts facts = facts_of(run);
    return is_entry(run, facts) && !facts.has_values;
}

// Which physical line of the line's bytes an offset is on.
unsigned physical_line_at(const LineBuffer& line, unsigned offset) {
    unsigned n = 0;
    for (unsigned i = 0; i < offset && i < line_size(line); ++i) n += line.bytes[i] == '\n';
    return n;
}

const CellSpan* cell_at(const LineFacts& facts, const LineBuffer& line, unsigned physical, unsigned column) {
    for (unsigned i = 0; i < facts.count; ++i)
        if (facts.cells[i].column == column && physical_line_at(line, facts.cells[i].offset) == physical)
            return &facts.cells[i];
    return nullptr;
}

bool same_text(const LineBuffer& a, const CellSpan* x, const LineBuffer& b, const CellSpan* y) {
    const unsigned x_size = x != nullptr ? x->size : 0, y_size = y != nullptr ? y->size : 0;
    return x_size == y_size &&
           (x_size == 0 || std::memcmp(a.bytes + x->offset, b.bytes + y->offset, x_size) == 0);
}

void mark_columns(ChangedColumns& changed, unsigned physical, unsigned from, unsigned width) {
    if (physical >= ChangedColumns::kLines) return;
    for (unsigned c = from; c < from + width && c < kLineSize; ++c) changed.at[physical][c] = true;
    changed.any[physical] = true;
}

// The cells of one line whose text the other line has not at the same place.
void mark_cells_of(const RunState& run, const LineFacts& facts, const RunState& other,
                   const LineFacts& other_facts, ChangedColumns& changed) {
    for (unsigned i = 0; i < facts.count; ++i) {
        const CellSpan& cell = facts.cells[i];
        const unsigned physical = physical_line_at(run.line, cell.offset);
        const CellSpan* counterpart = cell_at(other_facts, other.line, physical, cell.column);
        if (same_text(run.line, &cell, other.line, counterpart)) continue;
        const unsigned other_size = counterpart != nullptr ? counterpart->size : 0;
        mark_columns(changed, physical, cell.column, std::max(1u, std::max(unsigned(cell.size), other_size)));
    }
}

ChangedColumns changed_columns(const RunState& first, const LineFacts& old_facts, const RunState& second,
                               const LineFacts& new_facts) {
    ChangedColumns changed = {};
    mark_cells_of(second, new_facts, first, old_facts, changed);
    mark_cells_of(first, old_facts, second, new_facts, changed);
    return changed;
}

// Under a pair, a line of '^' under the changed cells of each physical line that has some.
void put_carets(const ChangesView& view, const ChangedColumns& changed) {
    for (unsigned physical = 0; physical < ChangedColumns::kLines; ++physical) {
        if (!changed.any[physical]) continue;
        unsigned end = kLineSize;
        while (end > 0 && !changed.at[physical][end - 1]) --end;
        uint8_t carets[kLineSize + 2] = {' ', ' '};
        for (unsigned c = 0; c < end; ++c) carets[c + 2] = changed.at[physical][c] ? '^' : ' ';
        out_put_bytes(carets, end + 2);
        changes_put_line_end(view);
    }
}

// Before the first written line of the group's item, or of a heading line of the group itself, the
// group's lines not written yet; a heading line that is itself the change is not repeated.
void show_headings(ChangesView& view, const RunState& run) {
    HeadingGroup& g = view.headings;
    if (g.shown == g.count) return;
    const uint16_t position = run.cursor.position;
    if (position < g.entries[0].position || position > g.last + 1) return;
    const HeadingEntry& newest = g.entries[g.count - 1];
    const bool is_newest = newest.position == position && newest.index == run.cursor.current_index;
    const uint8_t end = is_newest ? uint8_t(g.count - 1) : g.count;
    if (!g.opened) changes_put_line_end(view);
    g.opened = true;
    for (uint8_t i = g.shown; i < end; ++i) put_marked(view, "  ", form_of(g.entries[i].line));
    g.shown = g.count;
}

// One entry's line alone; an empty line (an item that prints nothing) and an entry without a value
// show nothing.
bool put_alone(ChangesView& view, const LineMark& mark, const RunState& run) {
    const LineForm form = form_of(run.line);
    if (form.size == 0 || shows_nothing(run)) return false;
    show_headings(view, run);
    put_marked(view, mark, form);
    return true;
}

}  // namespace

void changes_begin(ChangesView& view) {
    line_clear();  // the runs' lines are in their run states
    line_end();
    view.line_end_size = g_print.line.length;
    std::memcpy(view.line_end, g_print.line.bytes, view.line_end_size);
}

void changes_put_line_end(const ChangesView& view) { out_put_bytes(view.line_end, view.line_end_size); }

void changes_note(ChangesView& view, const RunState& second) {
    if (!item_prints_headings(cursor_item(second.cursor))) return;
    HeadingGroup& g = view.headings;
    const uint16_t position = second.cursor.position;
    if (g.count == 0 || position > g.last + 1) g = {};  // a new group
    g.last = position;
    if (g.count < kGroupLinesMax) g.entries[g.count++] = {second.line, position, second.cursor.current_index};
}

// The entry a run's line stands for within its item. An item printed once is one setting whatever
// its index (the prefix settings start at the country code); keyed rows are their record's key,
// since their index only counts the rows printed before.
uint32_t entry_key(const RunState& run) {
    if (run.cursor.repeat_count <= 1) return 0;
    if (item_prints_keyed_rows(cursor_item(run.cursor))) return run.keyed_position;
    return run.cursor.current_index;
}

int changes_behind(const RunState& first, const RunState& second) {
    if (first.cursor.position != second.cursor.position)
        return first.cursor.position < second.cursor.position ? -1 : 1;
    const uint32_t a = entry_key(first), b = entry_key(second);
    return a == b ? 0 : a < b ? -1 : 1;
}

// A list entry with values on one side only is added or removed; one with values on neither side
// is not shown at all (a row that only the entity's number tells apart).
void changes_compare(ChangesView& view, const RunState& first, const RunState& second) {
    const LineForm old_form = form_of(first.line), new_form = form_of(second.line);
    if (forms_equal(old_form, new_form)) return;
    const LineFacts old_facts = facts_of(first), new_facts = facts_of(second);
    if (is_entry(first, old_facts) && is_entry(second, new_facts) &&
        !(old_facts.has_values && new_facts.has_values)) {
        if (old_facts.has_values) changes_removed(view, first);
        if (new_facts.has_values) changes_added(view, second);
        return;
    }
    const bool cells = view.mark || view.color;
    const ChangedColumns changed =
        cells ? changed_columns(first, old_facts, second, new_facts) : ChangedColumns{};
    show_headings(view, first);
    put_marked(view, "- ", old_form, &changed);
    show_headings(view, second);
    put_marked(view, "+ ", new_form, &changed);
    if (view.mark) put_carets(view, changed);
    ++view.counts.changed;
}

void changes_added(ChangesView& view, const RunState& second) {
    if (put_alone(view, "+ ", second)) ++view.counts.added;
}

void changes_removed(ChangesView& view, const RunState& first) {
    if (put_alone(view, "- ", first)) ++view.counts.removed;
}
