// The typed walk behind WalkKDS, and what library code can learn of one item line from the marks
// the engine notes while it prints the line (g_print.marks.on set before the print).
#pragma once
#include <cstdint>

#include "kdsprint.h"
#include "print/print_state.h"

// One cell of a line: where it starts and how far it reaches (to the next cell or the end of its
// physical line), its text without trailing blanks, and whether it is a value or the entry's key.
struct CellSpan {
    uint8_t offset;  // in the line's bytes
    uint8_t column;  // in its physical line
    uint8_t width;
    uint8_t size;  // of the text, which starts at offset
    Mark kind;
    uint64_t stored;  // a digest of the records the value was read from (print/marks.h)
};

struct LineFacts {
    Entity entity;          // what the row stands for; None: no list entry
    uint16_t entity_index;  // station, trunk, slot * 100 + port, slot or entry index
    uint8_t entity_at;      // the entity's number as printed, without blanks: offset and size
    uint8_t entity_size;
    uint8_t count;
    CellSpan cells[kMarksMax + 1];
    bool has_values;  // some value cell holds more than blanks and "-"
};

// The cells of the size bytes of an item line, from base on (the line's marks count from the
// start of the buffer, base bytes before these), as the marks of its print say.
void line_facts(const uint8_t* bytes, unsigned size, unsigned base, const LineMarks& marks, LineFacts& facts);
inline void line_facts(const LineBuffer& line, const LineMarks& marks, LineFacts& facts) {
    line_facts(line.bytes, line.length < kLineSize ? line.length : kLineSize, 0, marks, facts);
}

int walk_kds(int mode, void* kds, KdsVisit visit, void* user);
