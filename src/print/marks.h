// Cell marks: the item printers say where the cells of their line start and what the row stands
// for. Each call costs one test while nobody reads cells.
#pragma once
#include <cstdint>

#include "print/print_state.h"

void note_cell(Mark kind);
void note_entity(Entity entity, uint16_t index, uint8_t at);
// Turns the marks on or off, and with them the noting of every record read (g_print.read).
void marks_switch(bool on);
// The last cell is part of the one before it, records and all.
void note_unmark();
// Forgets the marks of the last line: whoever reads marks clears them before the next line.
void marks_clear();
void note_entry_number(uint16_t row, uint8_t at);  // the number of a numbered row, from at to here

// The column headers of the line are done: the body starts here.
inline void mark_header() {
    if (g_print.marks.on) g_print.marks.body = g_print.line.length;
}
// A header step put a title or a path of size bytes at offset at of the line.
void note_head(HeadKind kind, uint8_t at, uint8_t size, uint16_t text, uint16_t anchor);
// A header step ended a physical line: the next starts here.
void note_head_row();
// A cell starts here.
inline void mark_cell(Mark kind) {
    if (g_print.marks.on) note_cell(kind);
}
// The cell that the last mark opened is part of the one before.
inline void unmark_cell() {
    if (g_print.marks.on) note_unmark();
}
// The row stands for entity index; its number as printed runs from at to here.
inline void mark_entity(Entity entity, uint16_t index, uint8_t at) {
    if (g_print.marks.on) note_entity(entity, index, at);
}
// The same for a number of size bytes just printed.
inline void mark_entity_printed(Entity entity, uint16_t index, uint8_t size) {
    if (g_print.marks.on) note_entity(entity, index, uint8_t(g_print.line.length - size));
}
