// The line buffer: the item line under construction.
#pragma once
#include <cstdint>

#include "print/print_state.h"

inline void line_clear() { g_print.line.length = 0; }

// Appends one byte; a full line drops it.
inline void line_put_char(uint8_t c) {
    if (g_print.line.length < kLineSize) g_print.line.bytes[g_print.line.length++] = c;
}

// Appends n bytes; what does not fit is dropped.
void line_put_bytes(const uint8_t* bytes, unsigned n);
// Appends n copies of c; what does not fit is dropped.
void line_put_repeated(uint8_t c, unsigned n);

// Appends a character taken from a record's text. A control character (0x00-0x1F, 0x7F) shows as
// '?': a name must not end a line of the printout or reach a terminal as a control sequence.
inline void line_put_record_char(uint8_t c) { line_put_char(c < 0x20 || c == 0x7F ? '?' : c); }
void line_put_record_bytes(const uint8_t* bytes, unsigned n);

// Appends the line end of the selected KDS: CR LF, or LF alone when table 714 says so.
void line_end();
