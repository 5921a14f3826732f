#include "fields/families.h"

#include <algorithm>
#include <cstring>

#include "fields/field.h"
#include "fields/renderings.h"
#include "print/line.h"
#include "text/format.h"
#include "text/headers.h"
#include "trace/trace.h"

namespace {

const Choice* find_choice(ChoiceList list, uint16_t value) {
    const Choice* end = list.items + list.size;
    const Choice* it = std::find_if(list.items, end, [value](const Choice& c) { return c.value == value; });
    return it != end ? it : nullptr;
}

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

uint8_t put_number(const Rendering& r, const uint8_t* record, uint8_t count) {
    uint16_t value = field16(record, 0);
    if (r.form == Form::PortLocation) value = port_location(value);
    if (r.unlisted.kind != Else::NoTest && is_no_value(r.form, value)) return put_unlisted(r, count);
    return field_result(r.result, put_number_form(r.form, value, record), count);
}

bool cell_ends(uint16_t cell, CellText mode) {
    if (cell == kNoValue) return true;
    return mode == CellText::ZeroEnds ? cell == 0 : (cell & 0xFF) == kNoByte;
}

uint8_t cell_char(uint8_t c, CellText mode) {
    return mode == CellText::DigitOrChar && c < 10 ? uint8_t(0x30 | c) : c;
}

}  // namespace

uint8_t render(const Rendering& r, uint16_t index1, uint16_t index2, uint8_t count) {
    const uint8_t* record = g_print.record;
    switch (r.family) {
        case Family::CharString: return put_cell_string(record, kMaxRecord, count, CellText::Plain);
        case Family::DigitOrChar: return put_cell_string(record, kMaxRecord, count, CellText::DigitOrChar);
        case Family::PackedDigits:
            return put_digit_cells(record, kMaxRecord, 0, r.width != 0 ? r.width : count);
        case Family::TextChoice:
        case Family::PaddedChoice: return put_choice(r, field16(record, 0), count);
        case Family::Number: return put_number(r, record, count);
        case Family::Own: return render_own(r.own, index1, index2, count);
    }
    return count;
}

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

// The characters are gathered first and appended as one run.
uint8_t put_cell_string(const uint8_t* buffer, unsigned size, uint8_t count, CellText mode) {
    const unsigned cells = std::min(unsigned(count), size / 2);
    uint8_t text[255];
    uint8_t n = 0;
    for (; n < cells; ++n) {
        const uint16_t cell = field16(buffer, 2u * n);
        if (cell_ends(cell, mode)) break;
        text[n] = record_char(cell_char(uint8_t(cell), mode));
    }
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
