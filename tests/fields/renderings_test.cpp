// The renderings of their own, checked through print_field.
#include <string>
#include <utility>

#include "field_fixture.h"

namespace {

// Builds n zero bytes of KDS text, used to pad table 149's record to its kind word.
std::string zeros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "00 ";
    return s;
}

// Besides naming the text ids, this fixture sets texts 415 and 416 to '.' and ','. The Amounts
// cases show ',' before the last two digits and '.' between thousands groups.
class Renderings : public FieldTest {
  protected:
    // FieldTest::SetUp runs first so the cursor is on item 0 before the texts are set.
    void SetUp() override {
        FieldTest::SetUp();
        name_texts(
            {578, 618, 624, 650, 651, 698, 699, 720, 876, 904, 928, 1015, 1144, 1428, 1436, 1651, 1230});
        test_text_set(415, ".");
        test_text_set(416, ",");
    }
};

// Station 5 holding "42" is the record destinations and kinds resolve to, shown as "42    " in six
// columns.
const std::string kStation5 = "record 56 5 - : cells:\"42\"\n";
// Port 5 gives location 2*100 + 3*2 + 1 + 1 = 208, the figure the numbered label lines show.
const std::string kPort5 = "record 425 5 - : u8:2 00 u8:3 00 u8:1 00\nrecord 424 2 - : u16:1\n";

// The second field of record 72 index 0 chooses the amount form; without that record the digits
// print plain. Every case returns 4, the size of the u32 read.
TEST_F(Renderings, Amounts) {
    struct Case {
        std::string records;
        const char* line;
    };
    const Case cases[] = {
        // clang-format off
        {"record 8 - - : u32:0\n",                                   "         00 "},
        {"record 8 - - : u32:0\nrecord 72 0 - : u16:0 u32:1\n",      "       0,00 "},
        {"record 74 - - : u32:0\nrecord 72 0 - : u16:0 u32:4\n",     "       0,00 "},
        {"record 8 - - : u32:123456\n",                              "     123456 "},
        {"record 8 - - : u32:5\nrecord 72 0 - : u16:0 u32:1\n",      "       0,05 "},
        // plain digits in 10 positions: the 11th column is a blank
        {"record 8 - - : u32:123456\nrecord 72 0 - : u16:0 u32:4\n", "    123456  "},
        {"record 8 - - : u32:123456\nrecord 72 0 - : u16:0 u32:256\n", "    123456  "},
        // thousands groups write 13 characters: the first 11 show
        {"record 74 - - : u32:123456\nrecord 72 0 - : u16:0 u32:2\n", "      123.4 "},
        // clang-format on
    };
    for (const Case& c : cases) {
        // Only tables 8 and 74 hold amounts, so the table is taken from the record text itself.
        const uint32_t table = c.records.starts_with("record 74") ? 74 : 8;
        // The line bytes start as 'x', so every expected column being a blank or a digit proves
        // the rendering writes all 12 columns.
        std::memset(g_print.line.bytes, 'x', kLineSize);
        EXPECT_EQ(field(c.records, table, 0xFFFF, 0xFFFF), (Printed{c.line, 4})) << c.records;
    }
}

// The line already holds 120 blanks and holds 128 characters in all. So only the first 8 of the 12
// columns, "      12" of "      123.4 ", fit.
TEST_F(Renderings, AmountNearTheLineEnd) {
    TestKds kds("kds 1\nrecord 8 - - : u32:123456\nrecord 72 0 - : u16:0 u32:2\n");
    line_put_spaces(120);
    print_field(8, 0xFFFF, 0xFFFF);
    EXPECT_EQ(line_string(), blanks(126) + "12");
}

// Adding record 9 with 41 swaps the day and month order, giving "03.24.09". Table 15 reads four
// words, 8 bytes, and shows the last three.
TEST_F(Renderings, DateAndTime) {
    const FieldCase cases[] = {
        // clang-format off
        {"record 11 - - : u16:24 u16:3 u16:9\n",                   11, 0xFFFF, 0xFFFF, "24.03.09", 6},
        {"record 11 - - : u16:24 u16:3 u16:9\nrecord 9 - - : u16:41\n", 11, 0xFFFF, 0xFFFF, "03.24.09", 6},
        {"record 15 - - : u16:99 u16:13 u16:5 u16:9\n",           15, 0xFFFF, 0xFFFF, "13:05:09", 8},
        // clang-format on
    };
    for (const FieldCase& c : cases) check(c);
}

// Keyed 83 records carry three header words and then packed digits that end at an 'f' nibble. "12
// 3f" gives "123", padded to 39 columns. With a leading 'f' nothing is shown and the result is 8,
// the bytes read.
TEST_F(Renderings, KeyedNumber) {
    std::string sixteen;
    for (int i = 0; i < 16; ++i) sixteen += "11 ";
    struct Case {
        std::string records;
        Printed printed;
    };
    const Case cases[] = {
        // clang-format off
        {"keyed 83 0 : u16:1 u16:0 u16:0 ff 12\n",             {"",                8}},  // no number: kept
        {"keyed 83 0 : u16:1 u16:0 u16:0 12 3f\n",             {"123" + blanks(36), 3}},
        {"keyed 83 0 count=2 : u16:1 u16:0 u16:0 12 34 5f\n",  {"1234" + blanks(35), 4}},  // 2 bytes
        // the read count bounds the digits only as far as the 16 payload bytes
        {"keyed 83 0 count=255 : u16:1 u16:0 u16:0 " + sixteen + "22 22\n",
                                                               {std::string(32, '1') + blanks(7), 32}},
        // clang-format on
    };
    // field builds a fresh KDS per case, so keyed position 0 is the only keyed record each time.
    for (const Case& c : cases) EXPECT_EQ(field(c.records, 83, 0xFFFF, 0xFFFF), c.printed) << c.records;
}

// Control characters of a record's text (0x00-0x1F, 0x7F) show as '?': no name ends a line or sends
// a terminal a control sequence. Code-page characters from 0x80 on stay as they are.
TEST_F(Renderings, ControlCharactersOfRecordTextShowAsQuestionMarks) {
    // Text 1428 is set after SetUp named it "t1428", so the table 516 case prints just "t".
    test_text_set(1428, "t");
    const FieldCase cases[] = {
        // clang-format off
        {"record 55 - - : str:\"Acme\\x0D\\x0AFax [1134] On\"\n",              55, 0xFFFF, 0xFFFF, "Acme??Fax [1134] On", 19},
        {"record 55 - - : u16:27 u16:0x5B u16:0x7F u16:0 u16:0xE4 ff ff\n",   55, 0xFFFF, 0xFFFF, "?[??\xE4",  5},
        {"record 212 1 - : u16:0x1B u16:65 u16:0x1F u16:0\n",                212,      1, 0xFFFF, "?A?",       3},
        {"record 350 - - : u16:9 u16:10 u16:31 u16:0x7F u16:0x20 ff ff\n",   350, 0xFFFF, 0xFFFF, "9??? ",     5},
        {"keyed 238 0 : u16:7 u16:0 u16:0 bytes:\"A\\x0D\\x0AB\\x1B\" ff\n",      238, 0xFFFF, 0xFFFF, "007 A??B?", 5},
        {"record 516 - - : u8:3 00 u16:1 u16:13\n",                          516, 0xFFFF, 0xFFFF, "3                 t                 ?", 6},
        // clang-format on
    };
    // Table 238 prints the keyed number in three digits, "007 ", before the name whose control
    // bytes became '?'.
    for (const FieldCase& c : cases) check(c);
}

// The keyed number fills at least three digits ("007", while 1234 prints in full), and the name
// shows at most 16 characters. With count=1 the line holds 17 blanks after the number and the
// result is 17. With count=2 only the number is shown and the result is 0.
TEST_F(Renderings, KeyedName) {
    struct Case {
        std::string records;
        Printed printed;
    };
    const Case cases[] = {
        // clang-format off
        {"keyed 238 0 count=24 : u16:7 u16:0 u16:0 bytes:\"ABC\" ff\n",     {"007 ABC", 3}},
        {"keyed 238 0 count=3 : u16:7 u16:0 u16:0 bytes:\"ABCDE\" ff\n",    {"007 ABC", 3}},   // read count
        {"keyed 238 0 count=24 : u16:7 u16:0 u16:0 bytes:\"ABCDEFGHIJKLMNOPQR\"\n",
                                                                            {"007 ABCDEFGHIJKLMNOP", 16}},
        {"keyed 238 0 count=1 : u16:7 u16:0 u16:0 ff\n",                    {"007 " + blanks(17), 17}},
        {"keyed 238 0 count=2 : u16:7 u16:0 u16:0 ff\n",                    {"007 ", 0}},
        {"keyed 238 0 : u16:1234 u16:0 u16:0 bytes:\"A\" ff\n",             {"1234 A", 1}},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(field(c.records, 238, 0xFFFF, 0xFFFF), c.printed) << c.records;
}

// Index 2 chooses the form. At index 3, 598 to 657 print as "#201" to "#260", and 658 prints
// nothing. At index 0, 661 to 664 print as "#301" to "#304". At index 5, 594 and 595 print as "*1"
// and "*2". A value of 5 resolves through kStation5.
TEST_F(Renderings, Destinations) {
    const FieldCase cases[] = {
        // clang-format off
        {"record 120 0 0 : u16:65534\n",   120, 0, 0, "#9",     2},
        {"record 120 0 0 : u16:60000\n",   120, 0, 0, "*",      1},
        {"record 120 0 0 : u16:595\n",     120, 0, 0, "",       0},
        {"record 120 0 0 : u16:65535\n",   120, 0, 0, "",       0},
        {"record 120 0 0 : u16:5\n",       120, 0, 0, "42    ", 6},
        {"record 120 0 3 : u16:598\n",     120, 0, 3, "#201",   4},
        {"record 120 0 3 : u16:657\n",     120, 0, 3, "#260",   4},
        {"record 120 0 3 : u16:658\n",     120, 0, 3, "",       0},
        {"record 120 0 0 : u16:661\n",     120, 0, 0, "#301",   4},
        {"record 120 0 0 : u16:664\n",     120, 0, 0, "#304",   4},
        {"record 120 0 0 : u16:665\n",     120, 0, 0, "",       0},
        {"record 120 0 4 : u16:7\n",       120, 0, 4, " 7",     2},
        {"record 120 0 4 : u16:65535\n",   120, 0, 4, "",       0},
        {"record 120 0 5 : u16:595\n",     120, 0, 5, "*2",     2},
        {"record 120 0 5 : u16:594\n",     120, 0, 5, "*1",     2},
        {"record 120 0 5 : u16:598\n",     120, 0, 5, "",       0},
        {"record 120 0 5 : u16:5\n",       120, 0, 5, "42    ", 6},
        {"record 120 0 5 : u16:65535\n",   120, 0, 5, "",       0},
        {"record 120 0 6 : u16:1\n",       120, 0, 6, "t624",   4},
        {"record 120 0 6 : u16:255\n",     120, 0, 6, "t618",   4},
        {"record 120 0 6 : u16:3\n",       120, 0, 6, "",       2},
        {"record 121 0 20 : u16:3\n",      121, 0, 20, "t1015", 5},
        {"record 121 0 20 : u16:9\n",      121, 0, 20, "",      2},
        {"record 121 0 1 : u16:65535\n",   121, 0, 1, "",       0},
        {"record 121 0 1 : u16:5\n",       121, 0, 1, "42    ", 6},
        // clang-format on
    };
    // Station 5 is prepended so destination value 5 can resolve to "42".
    for (FieldCase c : cases) {
        const std::string records = kStation5 + c.records;
        c.records = records.c_str();
        check(c);
    }
}

// 34 zero bytes place the kind word, the station word and the cells where table 149 reads them.
// Kind 0 prints station 5 padded to 24 columns, kind 1 prints the cells, and kind 2 prints
// nothing.
TEST_F(Renderings, KindDestination) {
    const std::string head = "record 149 - - : " + zeros(34);
    const FieldCase cases[] = {
        {"u16:0 u16:5 cells:\"99\"\n", 149, 0xFFFF, 0xFFFF, "42    ", 24},
        {"u16:1 u16:5 cells:\"12345\"\n", 149, 0xFFFF, 0xFFFF, "12345", 5},
        {"u16:2 u16:5 cells:\"12345\"\n", 149, 0xFFFF, 0xFFFF, "", 0},
    };
    for (FieldCase c : cases) {
        const std::string records = kStation5 + head + c.records;
        // A result of 24 marks the kind-0 case, whose line is six station columns plus 18 blanks.
        // The string is built before c.line points into it.
        const std::string line = c.result == 24 ? std::string(c.line) + blanks(18) : c.line;
        c.records = records.c_str();
        c.line = line.c_str();
        check(c);
    }
}

// Table 4 with no record 57 under key 3 prints 16 groups of "--  ", one per sub-entry, and returns
// the 2 bytes read.
TEST_F(Renderings, SubEntryNumbers) {
    std::string absent;
    for (int i = 0; i < 16; ++i) absent += "--  ";
    EXPECT_EQ(field("record 4 - - : u16:3\n", 4, 0xFFFF, 0xFFFF), (Printed{absent, 2}));
    const Printed p = field(
        "record 78 - - : u16:3 00\nrecord 57 3 1 : u8:5\nrecord 57 3 15 : u8:12\nrecord 57 4 0 : u8:1\n", 78,
        0xFFFF, 0xFFFF);
    // Table 78 walks sub-entries 0 to 15 under key 3. Entry 1 shows " 5  " and entry 15 shows "12
    // ". The record under key 4 never appears.
    EXPECT_EQ(p, (Printed{"--  " + std::string(" 5  ") + absent.substr(0, 4 * 13) + "12  ", 3}));
    // A sub-entry that stores nothing shows zero bytes, not what the walk's previous read left.
    const Printed shared =
        field("record 4 - - : u16:3\nrecord 57 3 0 : u8:12\nrecord 57 3 1 count=1 :\n", 4, 0xFFFF, 0xFFFF);
    EXPECT_EQ(shared.line.substr(0, 8), "12   0  ");
}

// A first word of 0xFFFF prints "-". Otherwise a prefix from record 96 under that key comes before
// the record's own cells, shown as "345". The prefix holds at most 8 digits: "1234567890" gives
// "12345678".
TEST_F(Renderings, PrefixAndNumber) {
    const FieldCase cases[] = {
        // clang-format off
        {"record 302 - - : ff 00 cells:\"345\"\n",                                   302, 0xFFFF, 0xFFFF, "-",     1},
        {"record 302 - - : u16:3 cells:\"345\"\nrecord 96 3 0 : ff\n",               302, 0xFFFF, 0xFFFF, "",      6},
        {"record 304 - - : u16:3 cells:\"345\"\nrecord 96 3 0 : ff\nrecord 96 3 2 : cells:\"12\"\n",
                                                                                     304, 0xFFFF, 0xFFFF, "12345", 5},
        {"record 302 - - : u16:3 cells:\"345\"\nrecord 96 3 9 : cells:\"1234567890\"\n",
                                                                                     302, 0xFFFF, 0xFFFF, "12345678345", 11},
        // sub-entry 1 stores nothing: it reads as zero bytes, not as sub-entry 0's 0xFF left behind
        {"record 302 - - : u16:3 cells:\"5\"\nrecord 96 3 0 : ff\nrecord 96 3 1 count=3 :\nrecord 96 3 2 : cells:\"07\"\n",
                                                                                     302, 0xFFFF, 0xFFFF, "000000005", 9},
        // clang-format on
    };
    for (const FieldCase& c : cases) check(c);
}

// For table 169 the second index chooses the form. Index 0 prints the value plus one in two
// columns, or "--" for 65535. Indexes 1 and 2 print a text padded to 20 columns, and index 3
// prints nothing. For table 212 the first index chooses: at 2, the low byte 0xFF of 0x01FF is
// printed rather than ending the string.
TEST_F(Renderings, FormsChosenByAnIndex) {
    const FieldCase cases[] = {
        // clang-format off
        {"record 169 0 0 : u16:65535\n",  169, 0, 0, "--",               2},
        {"record 169 0 0 : u16:3\n",      169, 0, 0, " 4",               2},
        {"record 169 0 1 : u16:3\n",      169, 0, 1, "t720                ", 2},
        {"record 169 0 1 : u16:4 00\n",   169, 0, 1, "                    ", 3},
        {"record 169 0 2 : u16:13\n",     169, 0, 2, "t651                ", 2},
        {"record 169 0 2 : u16:3\n",      169, 0, 2, "                    ", 2},
        {"record 169 0 3 : u16:3\n",      169, 0, 3, "",                 2},
        {"record 212 0 - : u8:7 00\n",    212, 0, 0xFFFF, "07",          2},
        {"record 212 2 - : u16:65 u16:0x01FF u16:0 u16:66\n", 212, 2, 0xFFFF, "A\xFF", 2},
        {"record 212 3 - : u16:65 u16:65535 u16:66\n",        212, 3, 0xFFFF, "A",     1},
        {"record 212 4 - : u16:65\n",     212, 4, 0xFFFF, "",            2},
        // clang-format on
    };
    for (const FieldCase& c : cases) check(c);
}

// Item 332's current index picks which word of record 512 is shown. Index 257 prints the same as
// 1, so only its low byte counts, and 200 prints nothing.
TEST_F(Renderings, FieldChosenByTheCurrentIndex) {
    const std::string records = "record 512 - - : u16:3 u16:2 u16:9\n";
    const std::pair<uint16_t, Printed> cases[] = {
        {0, {"t1436", 5}}, {1, {"t904", 4}}, {2, {"", 0}}, {256 + 1, {"t904", 4}}, {200, {"", 0}},
    };
    for (const auto& [index, printed] : cases) {
        // print_field reads the cursor, so it must be set before each call.
        set_cursor(332, index);
        EXPECT_EQ(field(records, 512, 0xFFFF, 0xFFFF), printed) << "index " << index;
    }
}

// Each line is a label padded to 10 columns and then the first index plus one in six columns.
// Table 656 shows port 5's location 208, "-" for a stored 65535, and 65535 for port 6, which has
// no location.
TEST_F(Renderings, NumberedLabelLines) {
    const std::string label = "t1230     ";
    const FieldCase cases[] = {
        // clang-format off
        {"record 656 0 - : u16:5\n",      656, 0, 0xFFFF, "",    2},
        {"record 656 0 - : u16:65535\n",  656, 0, 0xFFFF, "",    2},
        {"record 656 0 - : u16:6\n",      656, 0, 0xFFFF, "",    2},
        {"record 658 4 - : u16:255\n",    658, 4, 0xFFFF, "",    2},
        {"record 658 4 - : cells:\"123\"\n", 658, 4, 0xFFFF, "", 3},
        {"record 660 0 - : u16:1\n",      660, 0, 0xFFFF, "",    2},
        {"record 660 0 - : u16:2\n",      660, 0, 0xFFFF, "",    2},
        // clang-format on
    };
    const std::string lines[] = {
        label + "1     208  ", label + "1     -",         label + "1     65535", label + "5     -",
        label + "5     123",   "t578        1     t1651", "t578        1     ",
    };
    // Lines are kept apart from the cases, because FieldCase holds only const char* and these
    // strings are built here.
    for (size_t i = 0; i < std::size(cases); ++i) {
        FieldCase c = cases[i];
        const std::string records = kPort5 + c.records;
        c.records = records.c_str();
        c.line = lines[i].c_str();
        check(c);
    }
}

// Three 40-column fields: the first index plus one, then the two words. Index 255 prints "0", and
// 1234 shows only "234". The result of 4 is the bytes read.
TEST_F(Renderings, NumbersLine) {
    EXPECT_EQ(field("record 669 0 - : u16:65535 u16:65535\n", 669, 0, 0xFFFF),
              (Printed{"1" + blanks(39) + "-" + blanks(39) + "-" + blanks(39), 4}));
    EXPECT_EQ(field("record 669 255 - : u16:1234 u16:5\n", 669, 255, 0xFFFF),
              (Printed{"0" + blanks(39) + "234" + blanks(37) + "5" + blanks(39), 4}));  // 256 as a byte
}

// Current index 3 is what table 24 checks against record 260. With only index 2 present, nothing
// prints and the result is 0.
TEST_F(Renderings, Table24) {
    set_cursor(0, 3);
    const FieldCase cases[] = {
        // clang-format off
        {"record 24 - - : u16:0\n",                        24, 0xFFFF, 0xFFFF, "t876", 4},
        {"record 24 - - : u16:1\nrecord 260 3 - : u16:1\n", 24, 0xFFFF, 0xFFFF, "t928", 4},
        {"record 24 - - : u16:1\nrecord 260 2 - : u16:1\n", 24, 0xFFFF, 0xFFFF, "",     0},
        {"record 24 - - : u16:2\n",                        24, 0xFFFF, 0xFFFF, "",     2},
        // clang-format on
    };
    for (const FieldCase& c : cases) check(c);
}

// Table 513 shows the value plus one in three columns and returns its digit count. 12344 becomes
// 12345, shown as "123" with a result of 5.
TEST_F(Renderings, Numbers513And515) {
    const FieldCase cases[] = {
        // clang-format off
        {"record 513 - - : u16:4\n",               513, 0xFFFF, 0xFFFF, "  5", 1},
        {"record 513 - - : u16:65535\n",           513, 0xFFFF, 0xFFFF, "",    0},
        {"record 513 - - : u16:99\n",              513, 0xFFFF, 0xFFFF, "100", 3},
        {"record 513 - - : u16:12344\n",           513, 0xFFFF, 0xFFFF, "123", 5},
        {"record 515 - - : u16:0x12 u16:0x3F\n",   515, 0xFFFF, 0xFFFF, "123", 4},
        {"record 515 - - : u16:0x12 u16:0x45\n",   515, 0xFFFF, 0xFFFF, "124", 4},
        {"record 515 - - : u16:0x1F u16:0x45\n",   515, 0xFFFF, 0xFFFF, "1",   4},
        {"record 515 - - : u16:0xABC u16:0x0D\n",  515, 0xFFFF, 0xFFFF, "BC0", 4},
        // clang-format on
    };
    for (const FieldCase& c : cases) check(c);
}

// Table 516 prints a digit, the kind text and a character, each in 18 columns: 81 appears as 'Q'.
// Table 517 with 255 shows only the digit, padded to 36 columns.
TEST_F(Renderings, DigitKindCharacter) {
    const FieldCase cases[] = {
        // clang-format off
        {"record 516 - - : u8:13 00 u16:1 u16:81\n",  516, 0xFFFF, 0xFFFF, "", 6},
        {"record 517 - - : u8:3 00 u16:9 u16:255\n",  517, 0xFFFF, 0xFFFF, "", 6},
        // clang-format on
    };
    const std::string lines[] = {"3" + blanks(17) + "t1428" + blanks(13) + "Q", "3" + blanks(35)};
    for (size_t i = 0; i < std::size(cases); ++i) {
        FieldCase c = cases[i];
        c.line = lines[i].c_str();
        check(c);
    }
}

// Every table read with a count of 255 over a 10-byte record, at the indexes that choose forms:
// nothing is read or written outside a buffer (checked by the sanitizer build).
TEST_F(Renderings, ReadCount255EverywhereStaysInBounds) {
    // "-" leaves the index out of the record key; the numbers are the indexes that choose forms.
    const std::pair<const char*, uint16_t> indexes[] = {
        {"-", 0xFFFF}, {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {"20", 20}};
    // Count 255 over a 10-byte record drives every read past the stored bytes.
    const char* payload = " count=255 : 01 00 11 11 11 11 11 11 11 11\n";
    std::string text = "kds 1\n";
    // Each table from 0 to 700 gets each index once as the first index and, where numeric, once as
    // the second under first index 0.
    for (unsigned t = 0; t <= 700; ++t) {
        const std::string record = "record " + std::to_string(t) + " ";
        for (const auto& [i, n] : indexes) {
            text += record + i + " -" + payload;
            if (n != 0xFFFF) text += record + "0 " + i + payload;
        }
    }
    // Tables 83 and 238 read keyed records, so they need keyed entries at position 0.
    text += "keyed 83 0" + std::string(payload) + "keyed 238 0" + payload;
    TestKds kds(text);
    // The record buffer starts filled with 0x11 so that leftover bytes are not zeros.
    std::memset(g_print.record, 0x11, kMaxRecord);
    // Item 8 at index 1 sends the plain-number path through record 72.
    set_cursor(8, 1);
    for (uint32_t t = 0; t <= 700; ++t) {
        for (const auto& [i1, n1] : indexes) {
            // Each rendering starts on an empty line, so the final length bound concerns one
            // rendering and not many piled together.
            line_reset();
            print_field(t, n1, 0xFFFF);
            line_reset();
            print_field(t, 0, n1);
        }
    }
    // The line length never passes the line size after any of the calls.
    EXPECT_LE(g_print.line.length, kLineSize);
}

}  // namespace
