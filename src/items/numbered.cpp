// Numbered rows: one entry of a numbered table per row, two entries per row, keyed records and
// the number list.
#include <cstdint>

#include "external/dtb.h"
#include "fields/families.h"
#include "fields/field.h"
#include "items/body.h"
#include "items/columns.h"
#include "print/line.h"
#include "print/marks.h"
#include "print/print_state.h"
#include "print/read.h"
#include "text/format.h"

namespace {

// Columns after the entry number (two digits, zero-led) and 3 blanks; field T reads table T at entry i.
constexpr Layout kNumberedLayouts[] = {
    {8, {F(72)}},
    {11, {F(250)}},
    {26, {F(375)}},
    {128, {F(169, kRow, N(0)), BlanksTo(20), F(45), F(103), EmptyDashes(19), BlanksTo(20)}},
    {131, {F(134), F(265), F(266)}},
    {138, {B(7), F(98), BlanksTo(13)}},
    {166,
     {F(309), DashesTo(7), BlanksTo(19), F(310), DashesTo(6), BlanksTo(19), F(311), DashesTo(6),
      BlanksTo(19)}},
    {168, {F(312), BlanksTo(19)}},
    {190, {F(169, kRow, N(1)), F(169, kRow, N(2))}},
    {249, {ForK(10), F(96, kRow, kK), DashesTo(5), B(1), Next()}},
    {251, {F(129)}},
};

constexpr LayoutRows kNumberedLayoutRows = layout_rows(kNumberedLayouts);

// Two entries e = 2i and 2i + 1 per row, up to the limit; the field step reads entry e.
struct PairRow {
    uint16_t item;
    ColumnStep field;
    uint16_t limit;
};

constexpr PairRow kPairRows[] = {
    {54, F(5), 100},
    {66, F(6), 50},
    {56, F(246, N(0), kRow), 10},
    {58, F(246, N(1), kRow), 10},
    {60, F(246, N(2), kRow), 10},
    {62, F(246, N(3), kRow), 10},
    {64, F(246, N(4), kRow), 10},
    {68, F(247, N(0), kRow), 10},
    {70, F(247, N(1), kRow), 10},
    {72, F(247, N(2), kRow), 10},
    {74, F(247, N(3), kRow), 10},
    {76, F(247, N(4), kRow), 10},
};

constexpr uint16_t kKeyedPositions = 1000;

const PairRow* find_pair_row(uint16_t item) {
    for (const PairRow& p : kPairRows) {
        if (p.item == item) return &p;
    }
    return nullptr;
}

// Whether table 83 holds a number at the keyed record position: present, payload not 0xFF.
bool keyed_number_present() {
    uint8_t record[kMaxRecord];
    if (read_keyed(83, record) == 0) return false;
    return record[kKeyedPayload] != kNoByte;
}

// The keyed name padded to 17 columns, then the keyed number; false when the name is absent.
bool put_keyed_row() {
    if (!keyed_number_present()) return false;
    mark_entity(Entity::Row, g_print.keyed_position, g_print.line.length);
    const uint8_t n = print_field(238, kNoIndex, kNoIndex);
    if (n == 0) return false;
    if (n < 17) line_put_spaces(uint8_t(17 - n));
    print_field(83, kNoIndex, kNoIndex);
    return true;
}

// Table 373 at i: the packed digits when the entry is present and not empty. The record buffer is
// the walk's own, shared by its reads.
bool put_number_list_entry(uint16_t i, uint8_t (&record)[kMaxRecord]) {
    if (read_record(373, i, kNoIndex, record) == 0 || record[0] == kNoByte) return false;
    const uint8_t at = g_print.line.length;
    put_decimal(i, 3);
    mark_entity(Entity::Row, i, at);
    line_put_spaces(18);
    mark_cell(Mark::Value);
    uint8_t digits[2 * 11 + 1] = {};
    const uint8_t count = digits_to_text(record, digits, 11);
    line_put_bytes(digits, count < sizeof digits ? count : sizeof digits);
    return true;
}

}  // namespace

void print_numbered_row() {
    const Layout* layout = find_layout(kNumberedLayouts, kNumberedLayoutRows, current_item());
    if (layout == nullptr) return;
    const uint8_t at = g_print.line.length;
    line_put_2digits(uint8_t(current_index() + 1), kNoSeparator, 1);
    mark_entity(Entity::Row, current_index(), at);
    line_put_spaces(3);
    put_steps(layout->steps, {current_index(), 0});
}

void print_pair_row() {
    const PairRow* pair = find_pair_row(current_item());
    if (pair == nullptr) return;
    const Steps entry = {L3, B(3), pair->field, DashesTo(25), B(5)};
    const uint16_t first = uint16_t(2 * current_index());
    for (uint16_t e = first; e < first + 2u; ++e) {
        if (e >= pair->limit) return;
        put_steps(entry, {e, 0});
    }
}

void print_keyed_row() {
    for (; g_print.keyed_position < kKeyedPositions; ++g_print.keyed_position) {
        if (put_keyed_row()) {
            ++g_print.keyed_position;
            return;
        }
    }
    set_current_index(uint16_t(repeat_count() - 1));
}

void print_number_list_row() {
    uint8_t record[kMaxRecord];
    for (; current_index() < repeat_count(); set_current_index(uint16_t(current_index() + 1))) {
        if (put_number_list_entry(current_index(), record)) return;
    }
}
