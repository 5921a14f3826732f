#include "fields/renderings.h"

#include <algorithm>

#include "external/dtb.h"
#include "fields/families.h"
#include "fields/field.h"
#include "print/line.h"
#include "print/marks.h"
#include "print/read.h"
#include "text/format.h"
#include "text/headers.h"
#include "trace/trace.h"

namespace {

constexpr uint8_t kKeyedPayloadSize = 16;  // payload bytes: 32 digits or 16 name characters
constexpr uint8_t kAmountColumns = 11;     // an amount's columns before its trailing blank

// Texts chosen by a value inside the renderings below.
constexpr Choice kTab24[] = {{0, 876}};  // value 1 prints table 260
constexpr Choice kTab120Kind[] = {{1, 624}, {2, 625}, {255, 618}};
constexpr Choice kTab121Kind[] = {{0, 699}, {1, 698}, {2, 700}, {3, 1015}};
constexpr Choice kTab169Line[] = {{0, 722}, {1, 719}, {3, 720}, {6, 650}, {9, 721}};
constexpr Choice kTab169Other[] = {{6, 650}, {13, 651}};
constexpr Choice kTab512[] = {{1, 1438}, {2, 904}, {3, 1436}};
constexpr Choice kTab516[] = {{1, 1428}, {2, 1429}, {255, 1144}};
constexpr Choice kTab660[] = {{0, 1652}, {1, 1651}};

// clang-format off
constexpr Rendering kChoice24      = text(list(kTab24),               nothing(kKept),    kLength);
constexpr Rendering kChoice120     = text(list(kTab120Kind),          nothing(kKept),    kLength);
constexpr Rendering kChoice121     = text(list(kTab121Kind),          nothing(kKept),    kLength);
constexpr Rendering kChoice169Line = padded(20, list(kTab169Line),    blanks(),          kKept);
constexpr Rendering kChoice169     = padded(20, list(kTab169Other),   blanks(),          kKept);
constexpr Rendering kChoice512     = text(list(kTab512),              nothing(fixed(0)), kLength);
constexpr Rendering kChoice516     = padded(18, list(kTab516),        blanks(),          kKept);
constexpr Rendering kChoice660     = text(list(kTab660),              nothing(kKept),    kKept);
// clang-format on

const uint8_t* record() { return g_print.record; }
uint16_t record_value() { return field16(g_print.record, 0); }

void put_call_number(uint16_t station) { print_call_number(station, 6, 1); }

// --- Amount, date and time -------------------------------------------------------------------

// Layout code of amounts: table 72, entry 0, 32 bits at offset 2; 0 when absent.
uint32_t amount_layout() {
    uint8_t layout[kMaxRecord];
    if (read_record(72, 0, kNoIndex, layout) == 0) return 0;
    return field32(layout, 2);
}

// Exactly the amount's columns of what format_amount writes: blanks where it writes fewer.
void put_amount(uint32_t amount, uint32_t layout) {
    uint8_t text[32];
    const uint8_t positions = layout == 0 ? 11 : 10;
    const uint8_t n = format_amount(text, sizeof text, amount, 1, 1, positions, uint8_t(layout));
    const uint8_t shown = std::min(n, kAmountColumns);
    line_put_bytes(text, shown);
    line_put_spaces(uint8_t(kAmountColumns - shown));
}

// Tables 8, 74: the amount in 11 columns and a blank; a zero amount in a fixed form.
uint8_t render_amount(uint8_t count) {
    const uint32_t amount = field32(g_print.amount, 0);
    const uint32_t layout = amount_layout();
    if (amount != 0)
        put_amount(amount, layout);
    else
        put_chars(layout == 0 ? "         00" : "       0,00");  // this comma in every language
    line_put_char(' ');
    return count;
}

uint8_t render_date(uint8_t count) {
    line_put_date(record()[4], record()[2], record()[0]);
    return count;
}

uint8_t render_time(uint8_t count) {
    line_put_time(record()[2], record()[4], record()[6]);
    return count;
}

// --- Keyed records ---------------------------------------------------------------------------

// Table 83: the payload's packed digits, filled with blanks to 39 columns.
uint8_t render_keyed_number(uint8_t count) {
    const uint8_t* payload = g_print.keyed + kKeyedPayload;
    if (payload[0] == kNoByte) return count;
    uint8_t text[2 * kKeyedPayloadSize + 1];
    const uint8_t n = digits_to_text(payload, text, std::min(count, kKeyedPayloadSize));
    line_put_bytes(text, n);
    line_put_spaces(uint8_t(39 - n));
    return n;
}

// Table 238: the entry number in three digits, a blank, then the name.
uint8_t render_keyed_name(uint8_t count) {
    const uint8_t* name = g_print.keyed + kKeyedPayload;
    uint8_t digits[11];
    const uint8_t k = decimal_text(field16(g_print.keyed, 0), digits);
    if (k < 3) put_repeated('0', 3u - k);
    line_put_bytes(digits, k);
    line_put_char(' ');
    if (count == 1 && name[0] == kNoByte) {
        line_put_spaces(17);
        return 17;
    }
    const uint8_t n = find_byte(name, std::min(count, kKeyedPayloadSize), kNoByte);
    line_put_record_bytes(name, n);
    return n;
}

// --- Destinations ----------------------------------------------------------------------------

// Destination codes: a station below kStationCodes, then the ranges that print as codes.
constexpr uint16_t kStationCodes = 589;
constexpr uint16_t kShortFirst = 594, kShortLast = 597;  // "*1" .. "*4"
constexpr uint16_t kHash2First = 598, kHash2Last = 657;  // "#201" .. "#260"
constexpr uint16_t kHash3First = 661, kHash3Last = 664;  // "#301" .. "#304"
constexpr uint16_t kAnyCode = 60000;                     // "*"
constexpr uint16_t kHash9Code = 0xFFFE;                  // "#9"

// "#", the group digit, then n in two digits.
uint8_t put_hash_code(char group, uint16_t n) {
    line_put_char('#');
    line_put_char(uint8_t(group));
    line_put_2digits(uint8_t(n), kNoSeparator, 1);
    return 4;
}

// A destination code: a station, "#2nn" (598..657 from 01), "*", "#9", "#3nn" (661..664 from 01).
uint8_t put_destination_code(uint16_t code) {
    if (code < kStationCodes) {
        put_call_number(code);
        return 6;
    }
    if (code >= kHash2First && code <= kHash2Last) return put_hash_code('2', code - (kHash2First - 1));
    if (code == kAnyCode) {
        line_put_char('*');
        return 1;
    }
    if (code == kHash9Code) {
        put_chars("#9");
        return 2;
    }
    if (code >= kHash3First && code <= kHash3Last) return put_hash_code('3', code - (kHash3First - 1));
    return 0;
}

// Table 120, index2 5: a station, or "*1" to "*4" for 594 to 597.
uint8_t put_short_destination(uint16_t value) {
    if (value < kStationCodes) {
        put_call_number(value);
        return 6;
    }
    if (value < kShortFirst || value > kShortLast) return 0;
    line_put_char('*');
    line_put_char(units_digit(uint8_t(value - (kShortFirst - 1))));
    return 2;
}

uint8_t render_destination(uint16_t index2, uint8_t count) {
    const uint16_t value = record_value();
    switch (index2) {
        case 4:
            if (value == kNoValue) return 0;
            line_put_2digits(uint8_t(value), kNoSeparator, 0);
            return 2;
        case 5: return value == kNoValue ? 0 : put_short_destination(value);
        case 6: return put_choice(kChoice120, value, count);
        default: return put_destination_code(value);
    }
}

// Table 121: index2 20 a kind text, any other a station.
uint8_t render_call_or_kind(uint16_t index2, uint8_t count) {
    const uint16_t value = record_value();
    if (index2 == 20) return put_choice(kChoice121, value, count);
    if (value == kNoValue) return 0;
    put_call_number(value);
    return 6;
}

// Table 149: kind 0 a station and 18 blanks, kind 1 digits, any other nothing.
uint8_t render_kind_destination() {
    const uint16_t kind = field16(record(), 34);
    if (kind == 0) {
        put_call_number(field16(record(), 36));
        line_put_spaces(18);
        return 24;
    }
    return kind == 1 ? put_digit_cells(record(), kMaxRecord, 38, 12) : 0;
}

// --- Sub-entry lists -------------------------------------------------------------------------

// Tables 4, 78: the sixteen numbers of the group in table 57, "--" for an absent one. Like every
// sub-entry walk, the reads share one buffer of their own, cleared by each read.
uint8_t render_sub_entry_numbers(uint8_t count) {
    const uint16_t group = record_value();
    uint8_t sub[kMaxRecord];
    for (uint16_t i = 0; i < 16; ++i) {
        if (read_record(57, group, i, sub) != 0)
            line_put_2digits(sub[0], kNoSeparator, 0);
        else
            line_put_repeated('-', 2);
        line_put_repeated(' ', 2);
    }
    return count;
}

// First sub-entry 0..9 of table 96 for the group that is present and not empty, read into prefix.
bool find_prefix(uint16_t group, uint8_t (&prefix)[kMaxRecord]) {
    for (uint16_t i = 0; i < 10; ++i)
        if (read_record(96, group, i, prefix) != 0 && prefix[0] != kNoByte) return true;
    return false;
}

// Tables 302, 304: the group's prefix from table 96, then the record's own digits.
uint8_t render_prefix_number(uint8_t count) {
    if (record()[0] == kNoByte) {
        line_put_char('-');
        return 1;
    }
    uint8_t prefix[kMaxRecord];
    if (!find_prefix(record_value(), prefix)) return count;
    const uint8_t p = put_digit_cells(prefix, kMaxRecord, 0, 4);
    const uint8_t q = put_digit_cells(record(), kMaxRecord, 2, count);
    return uint8_t(p + q);
}

// --- Forms chosen by an index ----------------------------------------------------------------

uint8_t render_169(uint16_t index2, uint8_t count) {
    const uint16_t value = record_value();
    switch (index2) {
        case 0:
            if (value == kNoValue)
                put_chars("--");
            else
                line_put_2digits(uint8_t(value + 1), kNoSeparator, 0);
            return 2;
        case 1: return put_choice(kChoice169Line, value, count);
        case 2: return put_choice(kChoice169, value, count);
        default: return count;
    }
}

uint8_t render_212(uint16_t index1, uint8_t count) {
    if (index1 == 0) {
        line_put_2digits(record()[0], kNoSeparator, 1);
        return 2;
    }
    if (index1 <= 3) return put_cell_string(record(), kMaxRecord, count, CellText::ZeroEnds);
    return count;
}

// Table 512: the field numbered by the current index (as a byte); past the buffer it has no value.
uint8_t render_512(uint8_t count) {
    const unsigned offset = 2u * uint8_t(current_index());
    const uint16_t value = offset + 2 <= kMaxRecord ? field16(record(), offset) : kNoValue;
    return put_choice(kChoice512, value, count);
}

// --- Numbered label lines --------------------------------------------------------------------

// The text in width columns, index1 + 1 (as a byte) left-aligned in 3 columns, 3 blanks.
void put_line_label(uint16_t text, uint8_t width, uint16_t index1) {
    header_put_text_padded(text, width);
    line_put_byte_number(uint8_t(index1 + 1), 3, 1);
    line_put_spaces(3);
}

uint8_t render_port_line(uint16_t index1, uint8_t count) {
    put_line_label(1230, 10, index1);
    const uint16_t value = record_value();
    if (value == kNoValue)
        line_put_char('-');
    else
        line_put_number(port_location(value), 5, 1, 5);
    return count;
}

uint8_t render_digits_line(uint16_t index1, uint8_t count) {
    put_line_label(1230, 10, index1);
    if (record_value() == 255) {
        line_put_char('-');
        return count;
    }
    return put_digit_cells(record(), kMaxRecord, 0, 10);
}

uint8_t render_choice_line(uint16_t index1, uint8_t count) {
    put_line_label(578, 12, index1);
    return put_choice(kChoice660, record_value(), count);
}

// Last three digits in 40 columns; no value: "-" and 39 blanks.
void put_number_column(uint16_t v) {
    if (v == kNoValue) {
        line_put_char('-');
        line_put_spaces(39);
    } else {
        line_put_number(v, 40, 1, 3);
    }
}

uint8_t render_numbers_line(uint16_t index1, uint8_t count) {
    line_put_byte_number(uint8_t(index1 + 1), 40, 1);
    put_number_column(record_value());
    put_number_column(field16(record(), 2));
    return count;
}

// --- Others ----------------------------------------------------------------------------------

// Table 24: value 1 stands for table 260, which is printed in its place. The one call from a
// rendering back up to the field printer; table 260's rendering reads no other table.
uint8_t render_24(uint8_t count) {
    const uint16_t value = record_value();
    if (value != 1) return put_choice(kChoice24, value, count);
    const uint8_t result = print_field(260, current_index(), kNoIndex);
    unmark_cell();  // table 260 shows in table 24's cell
    return result;
}

// Table 513: value + 1 right-aligned in 3 columns, at most its first three digits shown.
uint8_t render_513() {
    const uint16_t value = record_value();
    if (value == kNoValue) return 0;
    uint8_t digits[11];
    const uint8_t k = decimal_text(uint32_t(value) + 1, digits);
    line_put_spaces(uint8_t(k < 3 ? 3 - k : 0));
    line_put_bytes(digits, std::min<uint8_t>(k, 3));
    return k;
}

// Table 515: the first three of the four lowest hexadecimal digits, up to the first "F".
uint8_t render_515(uint8_t count) {
    const uint32_t v = uint32_t(record_value()) << 8 | field16(record(), 2);
    uint8_t hex[4];
    hex_digits(v, hex, 4);
    for (unsigned i = 0; i < 3 && hex[i] != 'F'; ++i) line_put_char(hex[i]);
    return count;
}

// Tables 516, 517: the digit, 17 blanks, the kind's text in 18 columns, then the character.
uint8_t render_516(uint8_t count) {
    line_put_char(units_digit(record()[0]));
    line_put_spaces(17);
    put_choice(kChoice516, field16(record(), 2), count);
    const uint16_t c = field16(record(), 4);
    if (c != 255) line_put_record_char(uint8_t(c));
    return count;
}

}  // namespace

uint8_t render_own(OwnRendering own, uint16_t index1, uint16_t index2, uint8_t count) {
    switch (own) {
        case OwnRendering::SubEntryNumbers: return render_sub_entry_numbers(count);
        case OwnRendering::Amount: return render_amount(count);
        case OwnRendering::Date: return render_date(count);
        case OwnRendering::Time: return render_time(count);
        case OwnRendering::TextOrTable260: return render_24(count);
        case OwnRendering::PlainNumber: print_plain_number(); return count;
        case OwnRendering::KeyedNumber: return render_keyed_number(count);
        case OwnRendering::Destination: return render_destination(index2, count);
        case OwnRendering::CallOrKind: return render_call_or_kind(index2, count);
        case OwnRendering::KindDestination: return render_kind_destination();
        case OwnRendering::Form169: return render_169(index2, count);
        case OwnRendering::Form212: return render_212(index1, count);
        case OwnRendering::KeyedName: return render_keyed_name(count);
        case OwnRendering::PrefixNumber: return render_prefix_number(count);
        case OwnRendering::Form512: return render_512(count);
        case OwnRendering::Number513: return render_513();
        case OwnRendering::Hex515: return render_515(count);
        case OwnRendering::DigitKindChar: return render_516(count);
        case OwnRendering::PortLine: return render_port_line(index1, count);
        case OwnRendering::DigitsLine: return render_digits_line(index1, count);
        case OwnRendering::ChoiceLine: return render_choice_line(index1, count);
        case OwnRendering::NumbersLine: return render_numbers_line(index1, count);
    }
    return count;
}

uint16_t own_named_station(OwnRendering own, uint16_t index2, const uint8_t* record) {
    const uint16_t value = field16(record, 0);
    switch (own) {
        case OwnRendering::Destination:  // as render_destination and put_short_destination
            return index2 != 4 && index2 != 6 && value < kStationCodes ? value : kNoValue;
        case OwnRendering::CallOrKind: return index2 != 20 ? value : kNoValue;
        case OwnRendering::KindDestination: return field16(record, 34) == 0 ? field16(record, 36) : kNoValue;
        default: return kNoValue;
    }
}

#ifdef KDSPRINT_TRACE
std::vector<trace::ChoiceEntry> trace::own_choices() {
    const std::pair<uint32_t, const Rendering*> lists[] = {
        {24, &kChoice24},   {120, &kChoice120}, {121, &kChoice121}, {169, &kChoice169Line},
        {169, &kChoice169}, {512, &kChoice512}, {516, &kChoice516}, {660, &kChoice660},
    };
    std::vector<ChoiceEntry> entries;
    for (const auto& [table, r] : lists)
        for (uint8_t i = 0; i < r->choices.size; ++i)
            entries.push_back({table, r->choices.items[i].value, &r->choices.items[i]});
    return entries;
}
#endif
