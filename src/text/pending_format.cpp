// Temporary placeholders until the language lookup and the formatting primitives land.
#include "text/format.h"
#include "text/language.h"

void text_tables_setup() {}
// Always language 0, whatever the KDS holds.
uint8_t language_index() { return 0; }
// Every id gives the empty text.
const uint8_t* text_get(uint16_t) { return reinterpret_cast<const uint8_t*>(""); }
// Writes nothing to the destination and reports a count of 0.
uint8_t copy_bounded(const uint8_t*, uint8_t*, uint8_t) { return 0; }
uint8_t text_copy(uint16_t, uint8_t*, uint8_t) { return 0; }
uint8_t header_text(uint16_t, uint8_t*, uint8_t) { return 0; }
// Holds six %s conversions, so each use as a printf-style format needs six string arguments.
const char* delta_title_format() { return "%s %s %s %s %s %s"; }
// These line writers append nothing, so the line and its length stay as they were.
void line_put_spaces(uint8_t) {}
void line_put_2digits(uint8_t, uint8_t, uint8_t) {}
void line_put_date(uint8_t, uint8_t, uint8_t) {}
void line_put_time(uint8_t, uint8_t, uint8_t) {}
void line_put_number(uint16_t, uint8_t, uint8_t, uint8_t) {}
void line_put_byte_number(uint8_t, uint8_t, uint8_t) {}
// These conversions report 0 and leave their destinations untouched.
uint8_t unpack_digits(const uint8_t*, uint8_t*, uint8_t) { return 0; }
uint8_t unpack_digit_cells(const uint8_t*, uint8_t*, uint8_t) { return 0; }
uint8_t digits_to_text(const uint8_t*, uint8_t*, uint8_t) { return 0; }
uint8_t digit_cells_to_text(const uint8_t*, uint8_t*, uint8_t) { return 0; }
// The destination keeps its earlier bytes.
void hex_digits(uint32_t, uint8_t*, uint8_t) {}
void decimal_digits(uint32_t, uint8_t*, uint8_t) {}
void byte_decimal_digits(uint32_t, uint8_t*, uint8_t) {}
// Reports 0 whatever the byte and length.
uint8_t find_byte(const uint8_t*, size_t, uint8_t) { return 0; }
// Writes nothing and reports a count of 0.
uint8_t format_amount(uint8_t*, size_t, uint32_t, uint8_t, uint8_t, uint8_t, uint8_t) { return 0; }
void set_system_type(uint8_t) {}
