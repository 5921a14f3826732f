// Formatting primitives: numbers, dates, times and dialling digits as characters.
#pragma once
#include <cstddef>
#include <cstdint>

#include "print/line.h"

inline constexpr uint8_t kNoSeparator = 0xFF;
inline constexpr uint8_t kDigitEnd = 15;  // digit code that ends a packed digit string

constexpr uint8_t tens_digit(uint8_t v) { return uint8_t(0x30 | (v / 10)); }
constexpr uint8_t units_digit(uint8_t v) { return uint8_t(0x30 | (v % 10)); }

// Inline: blanks and two-digit numbers fill most columns of a printout.
inline void line_put_spaces(uint8_t n) { line_put_repeated(' ', n); }
// Tens, units, then sep unless kNoSeparator; a tens "0" becomes a blank unless keep_zero.
inline void line_put_2digits(uint8_t v, uint8_t sep, uint8_t keep_zero) {
    const uint8_t tens = tens_digit(v);
    line_put_char(tens == '0' && keep_zero == 0 ? ' ' : tens);
    line_put_char(units_digit(v));
    if (sep != kNoSeparator) line_put_char(sep);
}
void line_put_date(uint8_t d0, uint8_t d1, uint8_t d2);
void line_put_time(uint8_t t0, uint8_t t1, uint8_t t2);
// align 0: right, 1: left, other: width blanks only. digits: lowest decimal digits shown (1..5).
void line_put_number(uint16_t v, uint8_t width, uint8_t align, uint8_t digits);
void line_put_byte_number(uint8_t v, uint8_t width, uint8_t align);

// Digit-string writers: the destination holds at least 2 * count + 1 bytes.
// Packed bytes are plain bytes; cells are 16-bit little-endian cells whose low byte is packed.
uint8_t unpack_digits(const uint8_t* packed, uint8_t* destination, uint8_t count);
uint8_t unpack_digit_cells(const uint8_t* cells, uint8_t* destination, uint8_t count);
uint8_t digits_to_text(const uint8_t* packed, uint8_t* destination, uint8_t count);
uint8_t digit_cells_to_text(const uint8_t* cells, uint8_t* destination, uint8_t count);

void hex_digits(uint32_t v, uint8_t* destination, uint8_t n);  // n 0..8 digits; 9 or more: nothing
// Digits without leading zeros, then the terminator; the destination holds at least 11 bytes.
// Returns the number of digits.
uint8_t decimal_digits(uint32_t v, uint8_t* destination, uint8_t terminator);
void byte_decimal_digits(uint32_t v, uint8_t* destination, uint8_t terminator);
// Index of the first b among the first size bytes (at most 256); size (capped at 255) when absent.
uint8_t find_byte(const uint8_t* buffer, size_t size, uint8_t b);

// Right-aligned amount of n digit positions plus separators, written from destination on (at most
// size bytes); returns the number of characters written. Does not touch the line buffer.
uint8_t format_amount(uint8_t* destination, size_t size, uint32_t v, uint8_t no_grouping, uint8_t localised,
                      uint8_t n, uint8_t decimals);
void set_system_type(uint8_t type);  // 0 in the shipped library; 1 and 4 suppress separators
