#include <gtest/gtest.h>

#include <string>

#include "item_fixture.h"

namespace {

TEST_F(Items, StationRows) {
    const char* const station5 =
        "record 56 5 - : cells:\"2105\"\nrecord 171 5 - : u16:0\nrecord 55 5 - : str:\"Anna\"\n"
        "record 162 5 - : u16:0\n";
    const char* const first_stations =
        "record 56 0 - : cells:\"10\"\nrecord 56 436 - : cells:\"99\"\n"
        "record 119 0 - : u16:4\nrecord 119 436 - : u16:8\n";
    const std::string columns_106 = blanks(9 + 11) + blanks(9);  // table 117 absent, table 118 absent
    const RowCase cases[] = {
        // the call number left-aligned in 6 columns and a blank, then the columns filled as they say
        {30, 5, station5, "2105   " + pad("Plain", 20) + pad("Anna", 17) + pad("Free", 20)},
        // a station without records: blank call number, the fills alone
        {30, 6, station5, blanks(7) + blanks(17) + blanks(20)},
        // a call number of 8 digits is cut to 6
        {16, 1, "record 56 1 - : cells:\"12345678\"\n", "123456 "},
        // item 106 counts stations from 0, item 107 from 436
        {106, 0, first_stations, "10     " + blanks(9) + pad(" 5", 11) + columns_106},
        {107, 0, first_stations, "99     " + blanks(9) + pad(" 9", 11) + columns_106},
        // item 334: text 557 and a blank before the call number
        {334, 2, "record 56 2 - : cells:\"22\"\nrecord 513 2 - : u16:4\n", "Nr 22       5"},
        // item 83: up to 12 dashes, then blanks to 20
        {83, 2, "record 56 2 - : cells:\"22\"\nrecord 60 2 - : cells:\"\"\n",
         "22     " + dashes(12) + blanks(8)},
        {83, 2, "record 56 2 - : cells:\"22\"\n", "22     " + dashes(12) + blanks(8)},
        {83, 2, "record 60 2 - : cells:\"12345\"\n", blanks(7) + "12345" + dashes(7) + blanks(8)},
        {83, 2, "record 60 2 - : cells:\"123456789012345\"\n", blanks(7) + "123456789012345" + blanks(5)},
        // read-only table 393 still fills from its read count
        {146, 0, "record 393 0 - count=5 : u16:1\n", blanks(7) + blanks(20) + blanks(15)},
    };
    check_rows(std::begin(cases), std::end(cases));
}

TEST_F(Items, HighStationRows) {
    std::string row_94_odd = blanks(7);
    for (int k = 10; k < 20; ++k) row_94_odd += (k == 12 ? "77    " : dashes(6)) + " ";
    std::string row_94_even = "439    ";
    for (int k = 0; k < 10; ++k) row_94_even += dashes(6) + " ";
    const char* const station439 =
        "record 56 439 - : cells:\"439\"\nrecord 121 439 12 : u16:5\nrecord 56 5 - : cells:\"77\"\n";
    const RowCase cases[] = {
        // item 94: station 436 + i div 2; odd i: 7 blanks and sub-entries 10..19
        {94, 7, station439, row_94_odd},
        {94, 6, station439, row_94_even},
        {84, 1, "record 56 437 - : cells:\"437\"\nrecord 60 437 - : cells:\"123\"\n",
         "437    123" + dashes(9)},
        {97, 0, "record 121 436 20 : u16:2\nrecord 55 436 - : str:\"Bob\"\n",
         blanks(7) + pad("Grp", 20) + pad("Bob", 17)},
    };
    check_rows(std::begin(cases), std::end(cases));
}

TEST_F(Items, Item36SkipsStationsWithoutEntry) {
    TestKds kds(
        "kds 1\nrecord 124 4 - : u16:11\nrecord 124 6 - : u16:65535\nrecord 124 9 - : u16:0\n"
        "record 56 4 - : cells:\"44\"\nrecord 56 9 - : cells:\"99\"\n");
    cursor_at(36, 0);
    EXPECT_EQ(body(), "44     Grp 12");
    EXPECT_EQ(current_index(), 4);
    set_current_index(5);
    EXPECT_EQ(body(), "99     Grp 01");
    EXPECT_EQ(current_index(), 9);
    set_current_index(10);
    EXPECT_EQ(body(), "");
    EXPECT_EQ(current_index(), 376);  // one past the last repetition: no extra line end
}

}  // namespace
