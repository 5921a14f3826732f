// Rows per station: the call number column, then the item's columns.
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
#include "text/headers.h"

namespace {

constexpr uint16_t kHighStation = 436;  // first station of the second station range

// Columns of the station rows after the call number column; field T reads table T at the row's station.
constexpr Steps kColumnsOf106And107 = {B(9), F(119), BlanksTo(11), B(9), F(117), BlanksTo(11), B(9), F(118)};
constexpr Steps kColumnsOf114And115 = {F(307), BlanksTo(19)};

constexpr Layout kStationLayouts[] = {
    //  item  columns
    {16, {F(460)}},
    {30, {F(171), F(55), BlanksTo(17), F(162), BlanksTo(20)}},
    {33, {F(105), BlanksTo(20), F(388), BlanksTo(20), B(4), F(50), BlanksTo(16)}},
    {39, {B(4), F(99), BlanksTo(16), F(215), BlanksTo(20)}},
    {42, {F(218), BlanksTo(20), F(279), BlanksTo(20), F(221), BlanksTo(20)}},
    {45, {F(233), BlanksTo(20), F(10)}},
    {48, {F(390), BlanksTo(20), F(391), BlanksTo(20), F(91)}},
    {50, {F(78)}},
    {52, {F(4)}},
    {83, {F(60), DashesTo(12), BlanksTo(20)}},
    {106, kColumnsOf106And107},
    {107, kColumnsOf106And107},
    {114, kColumnsOf114And115},
    {115, kColumnsOf114And115},
    {146, {F(451), BlanksTo(20), F(393), BlanksTo(20), F(450)}},
    {261, {F(258)}},
    {334, {F(513)}},
    {356, {F(418)}},
};

constexpr LayoutRows kStationLayoutRows = layout_rows(kStationLayouts);

// Items 84 and 97: the row of station i + 436.
constexpr Layout kHighStationLayouts[] = {
    {84, {F(60), DashesTo(12)}},
    {97, {F(121, kRow, N(20)), BlanksTo(20), F(55), BlanksTo(17)}},
};
constexpr LayoutRows kHighStationLayoutRows = layout_rows(kHighStationLayouts);

// The call number left-aligned in 6 columns and one blank.
constexpr uint8_t kCallNumberColumn = 7;
void put_call_number_column(uint16_t station) {
    print_call_number(station, 6, 1);
    line_put_char(' ');
}

uint16_t row_station() {
    const uint16_t item = current_item();
    const bool high = item == 107 || item == 115;
    return high ? uint16_t(current_index() + kHighStation) : current_index();
}

// Item 94: station g + 436 over two repetitions, sub-entries 0..9 and then 10..19 of table 121.
void put_half_row_of_94() {
    const uint16_t i = current_index();
    const uint16_t station = uint16_t(uint8_t(i / 2) + kHighStation);
    const bool first_half = i % 2 == 0;
    if (first_half) {
        put_call_number_column(station);
        mark_entity_printed(Entity::Station, station, kCallNumberColumn);
    } else {
        mark_entity(Entity::Station, station, g_print.line.length);
        line_put_spaces(7);
    }
    const uint16_t first = first_half ? 0 : 10;
    for (uint16_t k = first; k < first + 10; ++k) {
        if (print_field(121, station, k) == 0) put_repeated('-', 6);
        line_put_char(' ');
    }
}

// The first 16-bit field of table 124 at the station, or 0xFFFF when absent; the record buffer is
// the walk's own, shared by its reads.
uint16_t station_entry(uint16_t station, uint8_t (&record)[kMaxRecord]) {
    if (read_record(124, station, kNoIndex, record) == 0) return 0xFFFF;
    return field16(record, 0);
}

}  // namespace

void print_station_row() {
    const Layout* layout = find_layout(kStationLayouts, kStationLayoutRows, current_item());
    if (layout == nullptr) return;
    if (current_item() == 334) {
        header_put_text(557);
        line_put_char(' ');
    }
    const uint16_t station = row_station();
    put_call_number_column(station);
    mark_entity_printed(Entity::Station, station, kCallNumberColumn);
    put_steps(layout->steps, {station, 0});
}

void print_station_entry_row() {
    uint8_t record[kMaxRecord];
    for (; current_index() < repeat_count(); set_current_index(uint16_t(current_index() + 1))) {
        const uint16_t v = station_entry(current_index(), record);
        if (v == 0xFFFF) continue;
        put_call_number_column(current_index());
        mark_entity_printed(Entity::Station, current_index(), kCallNumberColumn);
        header_put_text(700);
        line_put_char(' ');
        mark_cell(Mark::Value);
        line_put_2digits(uint8_t(v + 1), kNoSeparator, 1);
        return;
    }
}

void print_high_station_row() {
    if (current_item() == 94) {
        put_half_row_of_94();
        return;
    }
    const Layout* layout = find_layout(kHighStationLayouts, kHighStationLayoutRows, current_item());
    if (layout == nullptr) return;
    const uint16_t station = uint16_t(current_index() + kHighStation);
    put_call_number_column(station);
    mark_entity_printed(Entity::Station, station, kCallNumberColumn);
    put_steps(layout->steps, {station, 0});
}
