// Renderings shared by many tables, and the pieces the renderings of their own and the item
// printers reuse.
#pragma once
#include <cstdint>

#include "external/dtb.h"
#include "fields/catalogue.h"
#include "print/line.h"

inline constexpr uint16_t kNoValue = 0xFFFF;  // no value in a 16-bit field
inline constexpr uint8_t kNoByte = 0xFF;      // no value in a byte; ends strings

// How a character cell string ends, and how its cells show.
enum class CellText : uint8_t {
    Plain,        // ends before a cell 0xFFFF or a low byte 0xFF
    DigitOrChar,  // the same; a low byte below 10 shows as its decimal digit
    ZeroEnds,     // ends before a cell 0xFFFF or 0x0000
};

// Renders the record read into the record buffer by rendering r; returns the field result.
uint8_t render(const Rendering& r, uint16_t index1, uint16_t index2, uint8_t count);

uint8_t field_result(Res r, uint8_t appended, uint8_t count);
// Text or padded choice of value by r; count is the read count for a kept result.
uint8_t put_choice(const Rendering& r, uint16_t value, uint8_t count);
// Character cells from offset 0 of a size-byte buffer, at most count cells; returns the characters.
uint8_t put_cell_string(const uint8_t* buffer, unsigned size, uint8_t count, CellText mode);
// Packed digit cells from offset on, at most cells cells and within the size-byte buffer;
// returns the digits appended.
uint8_t put_digit_cells(const uint8_t* buffer, unsigned size, unsigned offset, unsigned cells);
// v in decimal without leading zeros, then the terminator kNoByte; returns the digit count.
uint8_t decimal_text(uint32_t v, uint8_t (&digits)[11]);
// v in decimal, preceded by blanks up to width; returns its digit count.
uint8_t put_decimal(uint32_t v, uint8_t width);
void put_chars(const char* s);                                                // a fixed run of characters
inline void put_repeated(uint8_t c, unsigned n) { line_put_repeated(c, n); }  // n times the character c
