#include "fields/field.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "external/dtb.h"
#include "fields/catalogue.h"
#include "fields/families.h"
#include "print/line.h"
#include "print/marks.h"
#include "print/read.h"
#include "text/format.h"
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
uint8_t call_number_text(const uint8_t (&cells)[kMaxRecord], uint8_t* text, uint8_t count) {
    if (2u * count <= kMaxRecord) return digit_cells_to_text(cells, text, count);
    uint8_t wide[2 * 256] = {};
    std::memcpy(wide, cells, sizeof cells);
    return digit_cells_to_text(wide, text, count);
}

}  // namespace

uint8_t print_field(uint32_t table, uint16_t index1, uint16_t index2) {
    mark_cell(Mark::Value);
    const uint8_t count = read_field(table, index1, index2);
    if (count == 0) return 0;
    const Rendering* r = find_rendering(table);
    if (r == nullptr) return count;  // read only
    KDSPRINT_TRACE_HOOK(rendered(table));
    return render(*r, index1, index2, count);
}

void print_call_number(uint16_t station, uint8_t width, uint8_t align) {
    uint8_t cells[kMaxRecord];
    const uint8_t n = read_record(56, station, kNoIndex, cells);
    // The decoder's cell count is a byte: n + 1 cells, so a read count of 255 decodes nothing.
    uint8_t text[2 * 256 + 1];
    std::memset(text, 0, kLineWord);
    const uint8_t decoded = n == 0 ? 0 : call_number_text(cells, text, uint8_t(n + 1));
    const uint8_t c = std::min(decoded, width);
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
