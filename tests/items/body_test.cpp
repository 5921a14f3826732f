/*
 * Checks the table that gives each print item its body kind, table and argument, then runs item
 * bodies over small test KDS texts and compares the printed line. The first two tests read kBodyOf
 * and kListsOfItem directly. The rest place the cursor with body_at and build a fresh TestKds for
 * each case.
 */
#include "items/body_table.h"

#include <gtest/gtest.h>

#include <string>

#include "item_fixture.h"

namespace {

TEST(BodyIndex, EveryPrintItemHasExactlyOneBody) {
    for (uint16_t item = 0; item < kItemCount; ++item) {
        // Items 293 to 296 inclusive must appear in no script list and have a Missing body; every
        // other item must appear in exactly one list.
        const bool in_no_script = item >= 293 && item <= 296;
        EXPECT_EQ(kListsOfItem[item], in_no_script ? 0 : 1) << "item " << item;
        EXPECT_EQ(kBodyOf[item].kind == Body::Missing, in_no_script) << "item " << item;
    }
}

TEST(BodyIndex, RunsAndKinds) {
    struct Case {
        uint16_t item;
        Body kind;
        uint16_t table, arg;
    };
    // For TextField item 228 both the table 245 and the argument 871 are pinned; None, LineEnd and
    // Printer rows must carry zeros.
    const Case cases[] = {
        {262, Body::None, 0, 0},          {265, Body::None, 0, 0},           {305, Body::None, 0, 0},
        {321, Body::None, 0, 0},          {322, Body::Field, 411, 0},        {374, Body::None, 0, 0},
        {371, Body::LineEnd, 0, 0},       {187, Body::FieldAtIndex, 656, 0}, {281, Body::FieldAt, 212, 1},
        {228, Body::TextField, 245, 871}, {324, Body::Own, 385, 0},          {373, Body::Printer, 0, 0},
    };
    for (const Case& c : cases) {
        const BodyRow& b = kBodyOf[c.item];
        EXPECT_EQ(b.kind, c.kind) << "item " << c.item;
        EXPECT_EQ(b.table, c.table) << "item " << c.item;
        EXPECT_EQ(b.arg, c.arg) << "item " << c.item;
    }
    // Printer and Own rows name their routine in separate fields, so these are checked apart from
    // table and arg.
    EXPECT_EQ(kBodyOf[36].printer, Printer::StationEntryRow);
    EXPECT_EQ(kBodyOf[196].printer, Printer::TrunkLineRow);
    EXPECT_EQ(kBodyOf[121].own, Own::TrunkLineIfFlag);
}

TEST_F(Items, Item0DateTimeAndLineEnd) {
    // Record 11 holds the date as 24, 12, 31 and record 15 the time as 10, 20, 30; each is printed
    // after three blanks and the line ends with CR LF.
    TestKds kds("kds 1\nrecord 11 - - : u16:24 u16:12 u16:31\nrecord 15 - - : u16:0 u16:10 u16:20 u16:30\n");
    EXPECT_EQ(body_at(0, 0), "   24.12.31   10:20:30\r\n");
}

TEST_F(Items, BodiesByGroup) {
    struct Case {
        uint16_t item, index;
        const char* kds;
        std::string body;
    };
    // Feature flags are record 577 at index 2 or 3, set to 1.
    const char* const kFlag2 = "record 577 2 - : u16:1\n";
    const char* const kFlag3 = "record 577 3 - : u16:1\n";
    // Item 7 prints CR LF unless record 714 is 1, then a bare LF; items 243 and 244 read the same
    // table 44 at index 5 but pick entries 0 and 1; item 280 prints u8 7 zero-led as "07".
    const Case cases[] = {
        {6, 0, "record 11 - - : u16:1\n", ""},  // no body
        {7, 0, "", "\r\n"},                     // one line end
        {7, 0, "record 714 - - : u16:1\n", "\n"},
        {12, 0, "record 73 - - : str:\"Name\"\n", "Name"},      // field, no index, no fill
        {169, 49, "record 107 49 - : cells:\"123\"\n", "123"},  // field at the current index
        {243, 5, "record 44 0 - : cells:\"44\"\nrecord 44 1 - : cells:\"55\"\n", "44"},
        {244, 5, "record 44 0 - : cells:\"44\"\nrecord 44 1 - : cells:\"55\"\n", "55"},
        {280, 0, "record 212 0 - : u8:7\nrecord 212 1 - : str:\"AB\"\n", "07"},
        {281, 0, "record 212 0 - : u8:7\nrecord 212 1 - : str:\"AB\"\n", "AB"},
        {226, 0, "record 226 - - : u16:0\n", "Ask No"},  // text, blank, field
        {227, 0, "record 227 - - : u16:1\n", "Ask Yes"},
        {222, 0, "", "Say "},
        {324, 0, "record 385 - - : u16:115\n", "T115\r\n"},
        {324, 0, "", "\r\n"},
        {119, 0, kFlag2, "\r\n"},
        {119, 0, kFlag3, ""},
        {197, 0, kFlag3, "\r\n"},
        {197, 0, kFlag2, ""},
    };
    for (const Case& c : cases) {
        // Every case needs the "kds 1" header before its records.
        TestKds kds(std::string("kds 1\n") + c.kds);
        EXPECT_EQ(body_at(c.item, c.index), c.body) << "item " << c.item << " kds " << c.kds;
    }
}

TEST_F(Items, TrunkLineRowsFollowTheirFeatureFlags) {
    // Slot 0 holds a module of type 9 whose port 0 is logical port 376; the rows read records 127,
    // 572 and 575 at 376.
    const std::string trunk0 =
        "kds 1\nrecord 424 0 - : u16:9\nport 0 0 0 376\nrecord 127 376 - : u16:1\n"
        "record 572 376 - : u16:1\nrecord 575 376 - : u16:0\n";
    struct Case {
        uint16_t item;
        const char* flags;
        std::string body;
    };
    // Item 121 prints only under flag 2 and item 199 only under flag 3; item 196 prints without
    // either flag.
    const Case cases[] = {
        {121, "record 577 2 - : u16:1\n", "0001  Yes"},
        {121, "record 577 3 - : u16:1\n", ""},
        {199, "record 577 3 - : u16:1\n", "0001  No"},
        {199, "record 577 2 - : u16:1\n", ""},
        {196, "", "0001  Yes"},  // always
    };
    for (const Case& c : cases) {
        TestKds kds(trunk0 + c.flags);
        EXPECT_EQ(body_at(c.item, 0), c.body) << "item " << c.item << " " << c.flags;
    }
}

// Devices 10 to 16 each have record 156 set, so item 77 prints 7 with no padding; an empty KDS
// prints "0".
TEST_F(Items, Item77DeviceCountAsBareDigits) {
    std::string seven = "kds 1\n";
    for (int d = 10; d < 17; ++d) {
        seven += "device " + std::to_string(d) + " 1\nrecord 156 " + std::to_string(d) + " 3 : u16:2\n";
    }
    {
        TestKds kds(seven);
        EXPECT_EQ(body_at(77, 0), "7");
    }
    TestKds none("kds 1\n");
    EXPECT_EQ(body_at(77, 0), "0");
}

}  // namespace
