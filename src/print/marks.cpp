#include "print/marks.h"

namespace {

// A field that prints nothing still opens a cell: an empty one, where the next starts. A key mark
// counts only after a value, and not where a cell starts already: the entry's own number at the
// start of a row is the part before its first value anyway.
void note_cell_at(Mark kind, uint8_t at) {
    LineMarks& m = g_print.marks;
    if (kind == Mark::Key && (m.count == 0 || m.kind[m.count - 1] == Mark::Key || m.at[m.count - 1] == at))
        return;
    if (m.count >= kMarksMax) return;
    m.at[m.count] = at;
    m.kind[m.count++] = kind;
}

}  // namespace

void note_cell(Mark kind) { note_cell_at(kind, g_print.line.length); }

// The first entity of a row names it: a row of two entries stands for its first.
void note_entity(Entity entity, uint16_t index, uint8_t at) {
    LineMarks& m = g_print.marks;
    if (m.entity != Entity::None) return;
    m.entity = entity;
    m.entity_index = index;
    m.entity_at = at;
    m.entity_size = uint8_t(g_print.line.length - at);
}

void marks_clear() {
    LineMarks& m = g_print.marks;
    m.header = nullptr;
    m.body = 0;
    m.count = 0;
    m.entity = Entity::None;
    m.entity_at = m.entity_size = 0;
    m.entity_index = 0;
}

void note_entry_number(uint16_t row, uint8_t at) {
    note_entity(Entity::Row, row, at);
    note_cell_at(Mark::Key, at);
}
