// The changes view of the difference printout: the differing item lines of both runs, the first
// KDS's marked "- " and the second's "+ ", each after all heading lines of its group.
#include <cstring>

#include "items/body.h"
#include "print/delta_internal.h"
#include "print/line.h"
#include "print/output.h"
#include "print/run.h"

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

using Mark = char[3];

void put_text(const char* text) {
    out_put_bytes(reinterpret_cast<const uint8_t*>(text), uint32_t(std::strlen(text)));
}

// Terminal colours (ANSI SGR): old lines red, new lines green, headings as they are.
const char* color_of(const Mark& mark) {
    switch (mark[0]) {
        case '-': return "\x1b[31m";
        case '+': return "\x1b[32m";
        default: return nullptr;
    }
}
constexpr char kColorOff[] = "\x1b[m";

// Every physical line gets the mark and the view's line end.
void put_marked(const ChangesView& view, const Mark& mark, const LineForm& form) {
    const char* color = view.color ? color_of(mark) : nullptr;
    unsigned start = 0;
    for (unsigned i = 0; i < form.size; ++i) {
        if (form.bytes[i] != '\n') continue;
        if (color != nullptr) put_text(color);
        out_put_bytes(reinterpret_cast<const uint8_t*>(mark), 2);
        out_put_bytes(form.bytes + start, i - start);
        if (color != nullptr) put_text(kColorOff);
        changes_put_line_end(view);
        start = i + 1;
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

// One entry's line alone; an empty line (an item that prints nothing) shows nothing.
bool put_alone(ChangesView& view, const Mark& mark, const RunState& run) {
    const LineForm form = form_of(run.line);
    if (form.size == 0) return false;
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

void changes_compare(ChangesView& view, const RunState& first, const RunState& second) {
    const LineForm old_form = form_of(first.line), new_form = form_of(second.line);
    if (forms_equal(old_form, new_form)) return;
    show_headings(view, first);
    put_marked(view, "- ", old_form);
    show_headings(view, second);
    put_marked(view, "+ ", new_form);
    ++view.counts.changed;
}

void changes_added(ChangesView& view, const RunState& second) {
    if (put_alone(view, "+ ", second)) ++view.counts.added;
}

void changes_removed(ChangesView& view, const RunState& first) {
    if (put_alone(view, "- ", first)) ++view.counts.removed;
}
