// Renderings shared by many tables, and the pieces the renderings of their own and the item
// printers reuse. The lowest layer of the field printer: it calls no rendering of its own and
// no field.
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

inline constexpr unsigned kKeyedPayload = 6;  // offset of a keyed record's payload

uint8_t field_result(Res r, uint8_t appended, uint8_t count);
// Text or padded choice of value by r; count is the read count for a kept result.
uint8_t put_choice(const Rendering& r, uint16_t value, uint8_t count);
// The number in the record buffer by r's form, or r's mark for no value; returns the field result.
uint8_t put_number(const Rendering& r, const uint8_t* record, uint8_t count);
// The characters of the cells from offset 0 of a size-byte buffer, at most count cells, as
// put_cell_string prints them; returns their number.
uint8_t cell_string_text(const uint8_t* buffer, unsigned size, uint8_t count, CellText mode,
                         uint8_t (&text)[255]);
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

// The digits of the station's call number (table 56) as the printout shows them; returns their
// number, 0 for a station without one.
inline constexpr unsigned kCallNumberText = 2 * 256 + 1;
uint8_t call_number_digits(uint16_t station, uint8_t (&text)[kCallNumberText]);
// Call number of the station in exactly width columns (align 0 right, 1 left; other: nothing).
void print_call_number(uint16_t station, uint8_t width, uint8_t align);
uint16_t port_location(uint16_t port);  // slot * 100 + local number + 1, or 0xFFFF
void print_plain_number();              // table 72 (item 8) or 250 (item 11) at the current index
