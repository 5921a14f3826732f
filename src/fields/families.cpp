#include "fields/families.h"

#include <algorithm>
#include <cstring>

#include "external/dtb.h"
#include "print/line.h"
#include "print/read.h"
#include "text/format.h"
#include "text/headers.h"
#include "trace/trace.h"

namespace {

uint8_t put_text_of(const Rendering& r, uint16_t text, uint8_t count) {
    if (r.family != Family::PaddedChoice) return field_result(r.result, header_put_text(text), count);
    header_put_text_padded(text, r.width);
    return field_result(r.result, r.width, count);
}

// A value outside the choice list, or a number's no-value mark.
uint8_t put_unlisted(const Rendering& r, uint8_t count) {
    const Unlisted& u = r.unlisted;
    switch (u.kind) {
        case Else::Nothing: return field_result(u.result, 0, count);
        case Else::Text: return put_text_of(r, u.text, count);
        case Else::Blanks: line_put_spaces(r.width); return field_result(r.result, r.width, count);
        case Else::Mark:
            put_chars(u.mark);
            return field_result(u.result, uint8_t(std::strlen(u.mark)), count);
        case Else::NoTest: break;
    }
    return count;
}

// Two-digit forms of v / 100 and v % 100, zero-led; the quotient is taken as a byte.
void put_hundreds(uint16_t v) {
    line_put_2digits(uint8_t(v / 100), kNoSeparator, 1);
    line_put_2digits(uint8_t(v % 100), kNoSeparator, 1);
}

// Appends value in form f; returns the characters appended.
uint8_t put_number_form(Form f, uint16_t value, const uint8_t* record) {
    switch (f) {
        case Form::PlusOneBlankLed: line_put_2digits(uint8_t(value + 1), kNoSeparator, 0); return 2;
        case Form::PlusOneZeroLed: line_put_2digits(uint8_t(value + 1), kNoSeparator, 1); return 2;
        case Form::ByteZeroLed: line_put_2digits(uint8_t(value), kNoSeparator, 1); return 2;
        case Form::UnitsByte:
        case Form::UnitsByteOneDash: line_put_char(units_digit(uint8_t(value))); return 1;
        case Form::UnitsPlusOne: line_put_char(units_digit(uint8_t(value + 1))); return 1;
        case Form::DecimalByte: return put_decimal(uint8_t(value), 0);
        case Form::TwoBytes:
            line_put_2digits(record[0], kNoSeparator, 1);
            line_put_2digits(record[2], kNoSeparator, 1);
            return 4;
        case Form::Hundreds:
        case Form::PortLocation: put_hundreds(value); return 4;
        case Form::CallNumber: print_call_number(value, 6, 1); return 6;
    }
    return 0;
}

bool is_no_value(Form f, uint16_t value) {
    return value == kNoValue || (f == Form::UnitsByteOneDash && value == 1);
}

bool cell_ends(uint16_t cell, CellText mode) {
    if (cell == kNoValue) return true;
    return mode == CellText::ZeroEnds ? cell == 0 : (cell & 0xFF) == kNoByte;
}

uint8_t cell_char(uint8_t c, CellText mode) {
    return mode == CellText::DigitOrChar && c < 10 ? uint8_t(0x30 | c) : c;
}

// Module types whose positions hold two local numbers, and those numbered by sub-position.
constexpr uint16_t kTwoPerPosition[] = {1, 2, 5, 6, 16, 134, 136, 144};
constexpr uint16_t kBySubPosition[] = {3, 4, 146, 152, 226};

bool listed(const auto& types, uint16_t type) {
    return std::ranges::find(types, type) != std::ranges::end(types);
}

uint16_t local_number(uint16_t module_type, uint8_t position, uint8_t sub_position) {
    if (listed(kTwoPerPosition, module_type)) return uint16_t(position * 2 + (sub_position == 1 ? 1 : 0));
    if (listed(kBySubPosition, module_type)) return sub_position;
    return position;
}

// Appends v by the divisors 10000 down to 1, from its first non-zero digit on; 0 appends nothing.
void put_significant_digits(uint16_t v) {
    bool started = false;
    for (uint16_t divisor = 10000; divisor != 0; divisor /= 10) {
        const uint8_t digit = uint8_t(v / divisor % 10);
        started = started || digit != 0;
        if (started) line_put_char(uint8_t(0x30 | digit));
    }
}

// Decodes count cells of a call number record. A read count may name more cells than the read
// buffer holds: those decode as the zero cells of a cleared buffer, in a wider copy made only then.
[[gnu::always_inline]] inline uint8_t call_number_text(const uint8_t (&cells)[kMaxRecord], uint8_t* text,
                                                       uint8_t count) {
    if (2u * count <= kMaxRecord) return digit_cells_to_text(cells, text, count);
    uint8_t wide[2 * 256] = {};
    std::memcpy(wide, cells, sizeof cells);
    return digit_cells_to_text(wide, text, count);
}

}  // namespace

uint8_t field_result(Res r, uint8_t appended, uint8_t count) {
    switch (r.kind) {
        case ResultKind::Kept: return count;
        case ResultKind::Length: return appended;
        case ResultKind::Fixed: return r.fixed;
    }
    return count;
}

uint8_t put_choice(const Rendering& r, uint16_t value, uint8_t count) {
    const Choice* c = find_choice(r.choices, value);
    if (c == nullptr) return put_unlisted(r, count);
    KDSPRINT_TRACE_HOOK(choice(c));
    return put_text_of(r, c->text, count);
}

namespace {

// Inlined into the printout's names and strings, as before the checker shared it.
[[gnu::always_inline]] inline uint8_t cell_text(const uint8_t* buffer, unsigned size, uint8_t count,
                                                CellText mode, uint8_t (&text)[255]) {
    const unsigned cells = std::min(unsigned(count), size / 2);
    uint8_t n = 0;
    for (; n < cells; ++n) {
        const uint16_t cell = field16(buffer, 2u * n);
        if (cell_ends(cell, mode)) break;
        text[n] = record_char(cell_char(uint8_t(cell), mode));
    }
    return n;
}

}  // namespace

uint8_t cell_string_text(const uint8_t* buffer, unsigned size, uint8_t count, CellText mode,
                         uint8_t (&text)[255]) {
    return cell_text(buffer, size, count, mode, text);
}

// The characters are gathered first and appended as one run.
uint8_t put_cell_string(const uint8_t* buffer, unsigned size, uint8_t count, CellText mode) {
    uint8_t text[255];
    const uint8_t n = cell_text(buffer, size, count, mode, text);
    line_put_bytes(text, n);
    return n;
}

uint8_t put_digit_cells(const uint8_t* buffer, unsigned size, unsigned offset, unsigned cells) {
    const unsigned room = offset < size ? (size - offset) / 2 : 0;
    const uint8_t bound = uint8_t(std::min({cells, room, 255u}));
    uint8_t text[2 * 255 + 1];
    const uint8_t n = digit_cells_to_text(buffer + offset, text, bound);
    line_put_bytes(text, n);
    return n;
}

uint8_t decimal_text(uint32_t v, uint8_t (&digits)[11]) { return decimal_digits(v, digits, kNoByte); }

uint8_t put_decimal(uint32_t v, uint8_t width) {
    uint8_t digits[11];
    const uint8_t n = decimal_text(v, digits);
    if (n < width) line_put_spaces(uint8_t(width - n));
    line_put_bytes(digits, n);
    return n;
}

void put_chars(const char* s) {
    for (; *s != '\0'; ++s) line_put_char(uint8_t(*s));
}

uint8_t put_number(const Rendering& r, const uint8_t* record, uint8_t count) {
    uint16_t value = field16(record, 0);
    if (r.form == Form::PortLocation) value = port_location(value);
    if (r.unlisted.kind != Else::NoTest && is_no_value(r.form, value)) return put_unlisted(r, count);
    return field_result(r.result, put_number_form(r.form, value, record), count);
}

namespace {

// The digits of a call number record of read count n (0: none). Inlined into the printout's call
// numbers, a column of nearly every station row: called from two places, the compiler would make a
// function of it, 0.3 % more for the whole printout.
[[gnu::always_inline]] inline uint8_t record_digits(const uint8_t (&cells)[kMaxRecord], uint8_t n,
                                                    uint8_t (&text)[kCallNumberText]) {
    // The decoder's cell count is a byte: n + 1 cells, so a read count of 255 decodes nothing.
    return n == 0 ? 0 : call_number_text(cells, text, uint8_t(n + 1));
}

}  // namespace

uint8_t call_number_digits(uint16_t station, uint8_t (&text)[kCallNumberText]) {
    uint8_t cells[kMaxRecord];
    const uint8_t n = read_record(56, station, kNoIndex, cells);
    return record_digits(cells, n, text);
}

void print_call_number(uint16_t station, uint8_t width, uint8_t align) {
    uint8_t cells[kMaxRecord];
    const uint8_t n = read_record(56, station, kNoIndex, cells);
    // Cleared after the read, as before the checker shared the decoder: cleared first, a register
    // more is kept across the read, 0.1 % of the main printout.
    uint8_t text[kCallNumberText];
    std::memset(text, 0, kLineWord);  // line_put_word reads a whole word, however few digits there are
    const uint8_t c = std::min(record_digits(cells, n, text), width);
    if (align == 1 && width <= kLineWord) {
        // The usual column: its digits and blanks go to the line as one word.
        line_put_word(text, c, width);
    } else if (align == 0) {
        line_put_repeated(' ', uint8_t(width - c));
        line_put_bytes(text, c);
    } else if (align == 1) {
        line_put_bytes(text, c);
        line_put_repeated(' ', uint8_t(width - c));
    }
}

uint16_t port_location(uint16_t port) {
    uint8_t location[kMaxRecord];
    if (read_record(425, port, kNoIndex, location) == 0) return kNoValue;
    if (field16(location, 0) == kNoValue) return kNoValue;
    const uint8_t slot = location[0];
    uint8_t module[kMaxRecord];
    if (read_record(424, slot, kNoIndex, module) == 0) return kNoValue;
    return uint16_t(slot * 100 + local_number(field16(module, 0), location[2], location[4]) + 1);
}

void print_plain_number() {
    const uint16_t item = current_item();
    const uint32_t table = item == 8 ? 72 : item == 11 ? 250 : 0;
    if (table == 0) return;
    uint8_t record[kMaxRecord];
    if (read_record(table, current_index(), kNoIndex, record) == 0) return;
    put_significant_digits(field16(record, 0));
}
