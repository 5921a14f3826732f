#include "fields/field.h"

#include <array>

#include "external/dtb.h"
#include "fields/catalogue.h"
#include "fields/families.h"
#include "fields/renderings.h"
#include "print/marks.h"
#include "print/read.h"
#include "trace/trace.h"

namespace {

// Tables 8 and 74 read an amount, 83 and 238 a keyed record; every other table the record buffer.
// One test of a constant set decides for most fields, in place of four compares.
enum class ReadInto : uint8_t { Record, Amount, Keyed };
constexpr unsigned kSpecialReadLimit = 256;
constexpr std::array<ReadInto, kSpecialReadLimit> kReadInto = [] {
    std::array<ReadInto, kSpecialReadLimit> into{};
    into[8] = into[74] = ReadInto::Amount;
    into[83] = into[238] = ReadInto::Keyed;
    return into;
}();

uint8_t read_field(uint32_t table, uint16_t index1, uint16_t index2) {
    const ReadInto into = table < kSpecialReadLimit ? kReadInto[table] : ReadInto::Record;
    if (into == ReadInto::Record) return read_record(table, index1, index2, g_print.record);
    if (into == ReadInto::Amount) return read_record(table, index1, index2, g_print.amount);
    return read_keyed(table, g_print.keyed);
}

// Renders the record just read by the family of rendering r; returns the field result.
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

}  // namespace

uint8_t print_field(uint32_t table, uint16_t index1, uint16_t index2) {
    mark_cell(Mark::Value);
    return print_unmarked_field(table, index1, index2);
}

uint8_t print_unmarked_field(uint32_t table, uint16_t index1, uint16_t index2) {
    const uint8_t count = read_field(table, index1, index2);
    if (count == 0) return 0;
    const Rendering* r = find_rendering(table);
    if (r == nullptr) return count;  // read only
    KDSPRINT_TRACE_HOOK(rendered(table));
    return render(*r, index1, index2, count);
}
