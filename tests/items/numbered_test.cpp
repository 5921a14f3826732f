/*
 * Checks item rows that begin with an entry number: numbered rows, pair rows, fixed-format rows,
 * and items 22 and 19 that walk a table and move the current index themselves. Row cases go
 * through check_rows, which loads their records after a "kds 1" header and compares body_at. The
 * walking tests call body repeatedly, moving the index with set_current_index, and check where the
 * body leaves it. An index of 1000 or 999 marks that nothing more was found.
 */
#include <gtest/gtest.h>

#include <string>

#include "item_fixture.h"

namespace {

TEST_F(Items, NumberedRows) {
    // Row 249 is "01   " and ten five-wide columns each followed by a blank; column 3 holds "12"
    // padded with dashes, from record 96 0 3.
    std::string row_249 = "01   ";
    for (int k = 0; k < 10; ++k) row_249 += (k == 3 ? "12---" : dashes(5)) + " ";
    // The printed number is index + 1, zero-led to two digits: index 15 gives "16". Item 11 with a
    // zero value prints nothing after the number.
    const RowCase cases[] = {
        // entry number i + 1, zero-led, and 3 blanks
        {8, 0, "record 72 0 - : u16:1234\n", "01   1234"},
        {8, 15, "record 72 15 - : u16:7\n", "16   7"},
        {11, 2, "record 250 2 - : u16:0\n", "03   "},
        // empty-dashes 19 then blanks to 20
        {128, 0, "record 169 0 0 : u16:3\nrecord 45 0 - : u16:0\n",
         "01   " + pad(" 4", 20) + blanks(20) + dashes(19) + " "},
        {128, 0, "record 103 0 - : str:\"AB\"\n", "01   " + blanks(20) + pad("AB", 20)},
        {138, 0, "record 98 0 - : u16:1\n", "01   " + blanks(7) + pad("Yes", 13)},
        // dashes to 7 or 6, then blanks to 19
        {166, 0, "record 309 0 - : str:\"ABC\"\nrecord 311 0 - : str:\"ABCDEFGH\"\n",
         "01   ABC----" + blanks(12) + dashes(6) + blanks(13) + "ABCDEFGH" + blanks(11)},
        // ten sub-entries of table 96 in columns of 5 and a blank
        {249, 0, "record 96 0 3 : cells:\"12\"\n", row_249},
    };
    check_rows(std::begin(cases), std::end(cases));
}

// Pair items print entries 2i and 2i + 1: item 54 at index 3 gives entries 6 and 7, numbered 7 and
// 8. Each cell is the value dashed out to 25 columns, then 5 blanks. An index past the item's
// limit gives an empty line.
TEST_F(Items, PairRows) {
    const RowCase cases[] = {
        // item 54 at 3: entries 6 and 7, numbered 7 and 8 left-aligned in 3 columns
        {54, 3, "record 5 6 - : cells:\"11\"\n",
         "7     11" + dashes(23) + blanks(5) + "8     " + dashes(25) + blanks(5)},
        // items 56..64 read table 246 at m = 0..4, entry e
        {56, 4, "record 246 0 8 : cells:\"5\"\n",
         "9     5" + dashes(24) + blanks(5) + "10    " + dashes(25) + blanks(5)},
        {64, 0, "record 246 4 1 : cells:\"5\"\n",
         "1     " + dashes(25) + blanks(5) + "2     5" + dashes(24) + blanks(5)},
        {76, 0, "record 247 4 0 : cells:\"3\"\n",
         "1     3" + dashes(24) + blanks(5) + "2     " + dashes(25) + blanks(5)},
        // the limit of the item ends the line
        {76, 5, "", ""},
        {54, 50, "", ""},
    };
    check_rows(std::begin(cases), std::end(cases));
}

TEST_F(Items, FixedRows) {
    // Text 904 is set here only for item 332's last column.
    test_text_set(904, "Two");
    const std::string slots_358 = "09  " + blanks(15 * 4);
    const RowCase cases[] = {
        {143, 5, "record 392 5 - : cells:\"55\"\n", "6" + blanks(11) + "55"},
        {302, 0, "record 409 0 - : cells:\"12\"\nrecord 536 0 - : u16:0\n",
         " 1  " + pad("12", 40) + "******  Off"},
        {336, 9, "record 514 9 - : cells:\"3\"\n", "Line  10: 3"},
        {326, 0, "record 515 1 - : u16:18 u16:63\n", pad("First", 20) + "123"},
        {326, 1, "record 515 0 - : u16:18 u16:69\n", pad("Second", 20) + "124"},
        {326, 2, "", pad("Third", 20)},
        {326, 3, "", ""},
        // an empty field 110: 24 dashes and no blank; a present one: blanks to 25
        {158, 0, "record 108 0 - : str:\"X\"\n", "01  " + dashes(24) + "X"},
        {158, 0, "record 110 0 - : str:\"AB\"\n", "01  " + pad("AB", 25) + dashes(24)},
        // D: the number in decimal, blanks to 6 after its digits
        {350, 99, "record 349 99 - : str:\"AB\"\n", "100   " + pad("AB", 17) + blanks(41)},
        {369, 9, "record 342 9 - : u16:4\n", "10    " + blanks(30) + " 5"},
        // L8 and sixteen sub-entries in columns of 4
        {358, 0, "record 344 0 0 : u16:8\n", "1       " + slots_358},
        {352, 1, "record 352 1 2 : u8:12 u8:0 u8:34\n",
         " 2" + blanks(8) + blanks(12) + "1234  " + blanks(30)},
        {332, 1, "record 512 - - : u16:0 u16:2\n", pad("Kind", 13) + " 2" + blanks(5) + "Two"},
        {289, 0, "record 212 2 0 : str:\"Ab\"\nrecord 212 3 0 : str:\"Cd\"\n", "01  " + pad("Ab", 20) + "Cd"},
        // empty-dashes 6, blanks to 7
        {103, 0, "record 120 0 0 : u16:60000\n",
         "01" + blanks(8) + "*      " + dashes(6) + " " + dashes(6) + " " + dashes(6) + " "},
        {110, 0, "record 120 0 4 : u16:3\n", "01" + blanks(16) + pad(" 3", 12) + blanks(20)},
        {140, 1, "record 19 1 2 : u16:65535\n", "02" + blanks(5) + blanks(14) + "------ " + blanks(7)},
        {155, 0, "record 454 0 1 : u16:1\n", "1" + blanks(17) + blanks(9) + pad("On", 9) + blanks(36)},
        {173, 3, "record 395 3 - : u16:1234\n", "4" + blanks(19) + "1234"},
        {176, 0, "", "01" + blanks(18)},
        {373, 0, "record 442 - - : u16:1\n", ""},
    };
    check_rows(std::begin(cases), std::end(cases));
}

// Entry 5 holds ff and is skipped like a missing one. From index 1 the walk passes entries 1 to 11
// and prints 12, leaving the index there. From 13 nothing is found and the index becomes 1000.
TEST_F(Items, Item22SkipsAbsentAndEmptyEntries) {
    TestKds kds(
        "kds 1\nrecord 373 0 - : packed:\"5551\"\nrecord 373 5 - : ff\nrecord 373 12 - : packed:\"12\"\n");
    cursor_at(22, 0);
    EXPECT_EQ(body(), "  0" + blanks(18) + "5551");
    EXPECT_EQ(current_index(), 0);
    set_current_index(1);
    EXPECT_EQ(body(), " 12" + blanks(18) + "12");  // the index itself, not i + 1
    EXPECT_EQ(current_index(), 12);
    set_current_index(13);
    EXPECT_EQ(body(), "");
    EXPECT_EQ(current_index(), 1000);
}

// Item 19 pairs each number in table 83 with the name in table 238 under the same key. Key 7 lacks
// a number and key 9 a name, so both are passed over. The key prints as three zero-led digits, and
// the name is padded to 17 columns ("ABC" plus 14 blanks). The number is padded to 39: "1234" plus
// 35 blanks.
TEST_F(Items, Item19WalksKeyedRecords) {
    TestKds kds(
        "kds 1\n"
        "keyed 83 5 : u16:5 u16:0 u16:0 packed:\"1234\"\n"
        "keyed 238 5 : u16:5 u16:0 u16:0 bytes:\"ABC\" ff\n"
        "keyed 83 7 : u16:7 u16:0 u16:0 ff\n"  // no number: skipped
        "keyed 238 7 : u16:7 u16:0 u16:0 bytes:\"SKIP\" ff\n"
        "keyed 83 9 : u16:9 u16:0 u16:0 packed:\"99\"\n"  // no name: skipped
        "keyed 83 999 : u16:999 u16:0 u16:0 packed:\"7\"\n"
        "keyed 238 999 : u16:999 u16:0 u16:0 bytes:\"NAMEOFSIXTEENCHR\"\n");
    cursor_at(19, 0);
    // The keyed walk starts from position 0. After key 5 it stands at 6, and after the last key it
    // stands at 1000.
    g_print.keyed_position = 0;
    EXPECT_EQ(body(), "005 ABC" + blanks(14) + "1234" + blanks(35));
    EXPECT_EQ(g_print.keyed_position, 6);
    EXPECT_EQ(current_index(), 0);
    set_current_index(1);
    EXPECT_EQ(body(), "999 NAMEOFSIXTEENCHR " + std::string("7") + blanks(38));
    EXPECT_EQ(g_print.keyed_position, 1000);
    set_current_index(2);
    // No keyed record is left, so the index is set to 999, the last repetition.
    EXPECT_EQ(body(), "");
    EXPECT_EQ(current_index(), 999);  // the last repetition: the item ends
}

}  // namespace
