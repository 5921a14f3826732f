// The field printer's read step and its companions: call numbers, port locations, plain numbers.
#include <string>

#include "field_fixture.h"

namespace {

class ReadStep : public FieldTest {};

TEST_F(ReadStep, AbsentRecordReturnsZeroAndAppendsNothing) {
    for (uint32_t table : {4u, 8u, 10u, 24u, 55u, 83u, 120u, 141u, 238u, 669u, 49u, 700u}) {
        line_reset();
        line_put_char('x');
        TestKds kds("kds 1\nrecord 999 - - : 01\n");
        EXPECT_EQ(print_field(table, 0, 0xFFFF), 0) << table;
        EXPECT_EQ(line_string(), "x") << table;
    }
}

TEST_F(ReadStep, TableWithoutRenderingReturnsReadCount) {
    const FieldCase cases[] = {
        // clang-format off
        {"record 49 - - : u16:7 u16:8 u8:9\n",           49, 0xFFFF, 0xFFFF, "",  5},
        {"record 539 3 - count=200 : u16:1\n",          539,      3, 0xFFFF, "", 200},
        {"record 3 - - : u16:1\n",                         3, 0xFFFF, 0xFFFF, "",  2},
        {"record 670 - - : u16:1\n",                     670, 0xFFFF, 0xFFFF, "",  2},
        {"record 70000 - - : u16:1 u16:1\n",           70000, 0xFFFF, 0xFFFF, "",  4},
        // clang-format on
    };
    for (const FieldCase& c : cases) check(c);
}

// Tables 8 and 74 read into the amount buffer, 83 and 238 into the keyed buffer: the record buffer
// keeps the record read before them.
TEST_F(ReadStep, AmountAndKeyedTablesKeepTheRecordBuffer) {
    TestKds kds(
        "kds 1\n"
        "record 55 - - : str:\"AB\"\n"
        "record 8 - - : u32:5\n"
        "keyed 83 0 : u16:1 u16:0 u16:0 12 3f\n");
    print_field(55, 0xFFFF, 0xFFFF);
    print_field(8, 0xFFFF, 0xFFFF);
    print_field(83, 0xFFFF, 0xFFFF);
    EXPECT_EQ(g_print.record[0], 'A');
    EXPECT_EQ(g_print.record[2], 'B');
}

// The keyed buffer names the keyed record position before the read.
TEST_F(ReadStep, KeyedTablesReadByKeyedRecordPosition) {
    TestKds kds(
        "kds 1\n"
        "keyed 83 4 : u16:4 u16:0 u16:0 45 6f\n"
        "keyed 83 5 : u16:5 u16:0 u16:0 78 9f\n");
    g_print.keyed_position = 5;
    EXPECT_EQ(print_field(83, 0xFFFF, 0xFFFF), 3);
    EXPECT_EQ(line_string(), "789" + blanks(36));
    line_reset();
    g_print.keyed_position = 4;
    EXPECT_EQ(print_field(83, 0xFFFF, 0xFFFF), 3);
    EXPECT_EQ(line_string(), "456" + blanks(36));
    line_reset();
    g_print.keyed_position = 6;
    EXPECT_EQ(print_field(83, 0xFFFF, 0xFFFF), 0);
    EXPECT_EQ(line_string(), "");
}

class CallNumber : public FieldTest {};

TEST_F(CallNumber, WidthAndAlignment) {
    struct Case {
        const char* records;
        uint16_t station;
        uint8_t width, align;
        const char* line;
    };
    const Case cases[] = {
        // clang-format off
        {"record 56 3 - : cells:\"1234\"\n",          3, 6, 1, "1234  "},
        {"record 56 3 - : cells:\"1234\"\n",          3, 6, 0, "  1234"},
        {"record 56 3 - : cells:\"1234\"\n",          3, 6, 2, ""},        // other alignment
        {"record 56 3 - : cells:\"12345678\"\n",      3, 6, 1, "123456"},  // cut after width
        {"record 56 3 - : cells:\"12345678\"\n",      3, 6, 0, "123456"},
        {"record 56 3 - : cells:\"1*#\"\n",           3, 4, 0, " 1*#"},
        {"record 56 4 - : cells:\"1234\"\n",          3, 6, 1, "      "},  // absent: width blanks
        {"record 56 4 - : cells:\"1234\"\n",          3, 6, 0, "      "},
        {"record 56 3 - : cells:\"\"\n",              3, 6, 1, "      "},
        // n + 1 cells: an unterminated number of n bytes runs into the cell after it
        {"record 56 3 - count=2 : 12 00 34 00 ff\n",  3, 6, 1, "1234  "},
        {"record 56 3 - count=254 : 12 00 34 00 56 00 ff\n", 3, 6, 1, "123456"},
        // the cell count n + 1 is a byte: 255 wraps it to 0, nothing is decoded
        {"record 56 3 - count=255 : 12 00 34 00 56 00 ff\n", 3, 6, 1, "      "},
        // cells past the stored bytes decode as zeros; the digit count is a byte: 128 cells make 0
        {"record 56 3 - count=126 : 12 00 34 00 56 00\n", 3, 6, 1, "123456"},
        {"record 56 3 - count=127 : 12 00 34 00 56 00\n", 3, 6, 1, "      "},
        {"record 56 3 - count=129 : 12 00 34 00 56 00\n", 3, 6, 1, "1234  "},
        // clang-format on
    };
    for (const Case& c : cases) {
        TestKds kds(std::string("kds 1\n") + c.records);
        line_reset();
        print_call_number(c.station, c.width, c.align);
        EXPECT_EQ(line_string(), c.line)
            << c.records << " width " << int(c.width) << " align " << int(c.align);
    }
}

// A number with no end mark among 254 bytes decodes from the zeroed rest of its own buffer.
TEST_F(CallNumber, LongReadCountStaysInItsBuffer) {
    std::string cells;
    for (int i = 0; i < 52; ++i) cells += "99 00 ";
    TestKds kds("kds 1\nrecord 56 1 - count=254 : " + cells + "\n");
    print_call_number(1, 255, 1);
    EXPECT_EQ(line_string(), std::string(104, '9') + std::string(24, '0'));  // the line holds 128
}

class PortLocation : public FieldTest {};

TEST_F(PortLocation, SlotTimes100PlusLocalNumberPlus1) {
    struct Case {
        uint16_t module_type;
        uint8_t slot, position, sub_position;
        uint16_t location;
    };
    const Case cases[] = {
        // clang-format off
        {  1, 2, 3, 1, 208},  // two per position: 3 * 2 + 1
        {  1, 2, 3, 0, 207},
        {144, 2, 3, 2, 207},  // sub-position other than 1 adds nothing
        {226, 2, 3, 1, 202},  // by sub-position
        {  3, 0, 9, 5,   6},
        {  7, 4, 9, 1, 410},  // by position
        {300, 4, 9, 1, 410},
        // clang-format on
    };
    for (const Case& c : cases) {
        TestKds kds("kds 1\nrecord 425 17 - : u8:" + std::to_string(c.slot) +
                    " 00 u8:" + std::to_string(c.position) + " 00 u8:" + std::to_string(c.sub_position) +
                    " 00\nrecord 424 " + std::to_string(c.slot) +
                    " - : u16:" + std::to_string(c.module_type) + "\n");
        EXPECT_EQ(port_location(17), c.location) << "type " << c.module_type;
    }
}

TEST_F(PortLocation, NoLocation) {
    const char* kds_texts[] = {
        "record 425 17 - : u16:65535 u8:3 00 u8:1 00\nrecord 424 255 - : u16:1\n",  // value 0xFFFF
        "record 425 18 - : u8:2 00 u8:3 00 u8:1 00\nrecord 424 2 - : u16:1\n",      // port absent
        "record 425 17 - : u8:2 00 u8:3 00 u8:1 00\n",                              // slot absent
    };
    for (const char* text : kds_texts) {
        TestKds kds(std::string("kds 1\n") + text);
        EXPECT_EQ(port_location(17), 0xFFFF) << text;
    }
}

TEST_F(PortLocation, SixteenBitArithmetic) {
    TestKds kds("kds 1\nrecord 425 1 - : u8:255 00 u8:255 00 u8:1 00\nrecord 424 255 - : u16:1\n");
    EXPECT_EQ(port_location(1), uint16_t(255 * 100 + 255 * 2 + 1 + 1));
}

class PlainNumber : public FieldTest {};

TEST_F(PlainNumber, ItemChoosesTheTable) {
    struct Case {
        uint16_t item, index;
        const char* line;
    };
    const Case cases[] = {
        {8, 2, "1205"},  {8, 3, ""},                  // stored 0 appends nothing
        {8, 4, "7"},     {8, 5, ""},                  // absent
        {8, 6, "65535"}, {11, 2, "42"}, {12, 2, ""},  // other items: nothing
    };
    TestKds kds(
        "kds 1\nrecord 72 2 - : u16:1205\nrecord 72 3 - : u16:0\nrecord 72 4 - : u16:7\n"
        "record 72 6 - : u16:65535\nrecord 250 2 - : u16:42\n");
    for (const Case& c : cases) {
        set_cursor(c.item, c.index);
        line_reset();
        print_plain_number();
        EXPECT_EQ(line_string(), c.line) << "item " << c.item << " index " << c.index;
    }
}

// Tables 72 and 250 print what the item chooses, whichever of the two print_field reads.
TEST_F(PlainNumber, ThroughPrintField) {
    TestKds kds("kds 1\nrecord 72 2 - : u16:1205\nrecord 250 2 - : u16:42 u16:0\n");
    set_cursor(8, 2);
    EXPECT_EQ(print_field(72, 2, 0xFFFF), 2);
    EXPECT_EQ(line_string(), "1205");
    line_reset();
    EXPECT_EQ(print_field(250, 2, 0xFFFF), 4);
    EXPECT_EQ(line_string(), "1205");
    set_cursor(11, 2);
    line_reset();
    EXPECT_EQ(print_field(250, 2, 0xFFFF), 4);
    EXPECT_EQ(line_string(), "42");
}

}  // namespace
