// The shared renderings, checked through print_field by family.
#include <string>

#include "field_fixture.h"

namespace {

// The fixture names the texts the catalogue cases expect by id. It also gives two texts real
// content so the padded cases can show padding and cutting.
class Catalogue : public FieldTest {
  protected:
    // FieldTest::SetUp must run first because it puts the cursor on item 0 with index 0. The texts
    // are then set over that state. Text 606 ("Deutsch") shows padding to 20 columns with 13
    // blanks. Text 635 shows a text cut at 20 characters.
    void SetUp() override {
        FieldTest::SetUp();
        // With each of these ids named "t" plus its number, an expected line such as "t617" shows
        // exactly which text a value chose.
        name_texts({616, 617, 618, 619, 640, 659, 660, 723, 724, 916, 985, 1144, 1311, 1661});
        test_text_set(606, "Deutsch");
        test_text_set(635, "a text longer than twenty characters");
    }
};

// Each case reads one record with both indexes 0xFFFF and compares the line and the returned
// count. A first cell of 65535 yields an empty line and a result of 0. In table 110, 0x4141 and
// 0x0142 give "AB" from their low bytes. In table 350, values 1 and 9 print as digits, 65 prints
// as 'A' and 10 prints as '?'.
TEST_F(Catalogue, CharacterStrings) {
    const FieldCase cases[] = {
        // clang-format off
        {"record 55 - - : str:\"ABC\"\n",                        55, 0xFFFF, 0xFFFF, "ABC",   3},
        {"record 355 - - : u16:65535 u16:65\n",                 355, 0xFFFF, 0xFFFF, "",      0},
        {"record 55 - - : u16:65 u16:0x01FF u16:66\n",           55, 0xFFFF, 0xFFFF, "A",     1},  // low byte 0xFF
        {"record 55 - - count=2 : u16:65 u16:66 u16:67 u16:68\n", 55, 0xFFFF, 0xFFFF, "AB",   2},  // unterminated
        {"record 110 - - : u16:0x4141 u16:0x0142 ff ff\n",      110, 0xFFFF, 0xFFFF, "AB",    2},  // low bytes
        {"record 350 - - : u16:1 u16:65 u16:9 u16:10 ff ff\n",  350, 0xFFFF, 0xFFFF, "1A9?", 4},  // digit or char
        // clang-format on
    };
    // check builds a fresh KDS per case, so no record leaks from one case into the next.
    for (const FieldCase& c : cases) check(c);
}

// Each cell holds two characters, so the digits shown are twice the cells read. With count=1,
// "1234" keeps only "12"; four cells of "1234567890" keep eight digits.
TEST_F(Catalogue, PackedDigits) {
    const FieldCase cases[] = {
        // clang-format off
        {"record 5 7 - : cells:\"123\"\n",                      5,      7, 0xFFFF, "123",       3},
        {"record 557 - - : cells:\"0*#\"\n",                  557, 0xFFFF, 0xFFFF, "0*#",       3},
        {"record 5 7 - count=1 : cells:\"1234\"\n",             5,      7, 0xFFFF, "12",        2},  // 1 cell
        {"record 96 1 2 : cells:\"1234567890\"\n",             96,      1,      2, "12345678",  8},  // 4 cells
        // clang-format on
    };
    for (const FieldCase& c : cases) check(c);
}

// Every case is prefixed with station 9 holding "42". Value 9 in tables 667 and 659 resolves to
// that number padded to six columns. Value 8 names no station and gives six blanks. Table 659
// returns the read count, so 2 bytes give 2 and 3 bytes give 3.
TEST_F(Catalogue, CallNumbers) {
    const std::string station = "record 56 9 - : cells:\"42\"\n";
    const FieldCase cases[] = {
        // clang-format off
        {"record 18 - - : u16:65535\n",           18, 0xFFFF, 0xFFFF, "------",        6},
        {"record 667 - - : u16:9\n",             667, 0xFFFF, 0xFFFF, "42    ",        6},
        {"record 667 - - : u16:8\n",             667, 0xFFFF, 0xFFFF, "      ",        6},  // no call number
        {"record 659 - - : u16:65535\n",         659, 0xFFFF, 0xFFFF, "      ",        2},  // no test, kept
        {"record 659 - - : u16:9 00\n",          659, 0xFFFF, 0xFFFF, "42    ",        3},
        // clang-format on
    };
    // Each case is copied by value so its records pointer can be redirected. The joined string
    // lives until check returns, which keeps c_str valid for the call.
    for (FieldCase c : cases) {
        const std::string records = station + c.records;
        c.records = records.c_str();
        check(c);
    }
}

// Where a text is appended, the result equals its length: "t617" gives 4 and "t1661" gives 5.
// Where none is, the case shows whether the read count is returned (3 for table 91, 2 for 663) or
// 0 (128, 412).
TEST_F(Catalogue, TextChoices) {
    const FieldCase cases[] = {
        // clang-format off
        {"record 25 - - : u16:0\n",        25, 0xFFFF, 0xFFFF, "t617",  4},  // yes/no
        {"record 575 - - : u16:5\n",      575, 0xFFFF, 0xFFFF, "t616",  4},
        {"record 91 - - : u16:1 00\n",     91, 0xFFFF, 0xFFFF, "t723",  4},
        {"record 91 - - : u16:7 00\n",     91, 0xFFFF, 0xFFFF, "",      3},  // unlisted: kept
        {"record 128 - - : u16:2\n",      128, 0xFFFF, 0xFFFF, "t640",  4},
        {"record 128 - - : u16:7\n",      128, 0xFFFF, 0xFFFF, "",      0},  // unlisted: 0
        {"record 536 - - : u16:1\n",      536, 0xFFFF, 0xFFFF, "t619",  4},
        {"record 415 - - : u16:3\n",      415, 0xFFFF, 0xFFFF, "t659",  4},  // any other value
        {"record 105 - - : u16:0\n",      105, 0xFFFF, 0xFFFF, "t660",  4},
        {"record 225 - - : u16:9\n",      225, 0xFFFF, 0xFFFF, "t1661", 5},
        {"record 548 - - : u16:65535\n",  548, 0xFFFF, 0xFFFF, "t1311", 5},
        {"record 668 - - : u16:1 00 00\n", 668, 0xFFFF, 0xFFFF, "t660", 4},  // result kept
        {"record 668 - - : u16:0 00 00\n", 668, 0xFFFF, 0xFFFF, "t659", 4},
        {"record 664 - - : u16:65535\n",  664, 0xFFFF, 0xFFFF, "t1144", 5},
        {"record 663 - - : u16:0\n",      663, 0xFFFF, 0xFFFF, "",      2},
        {"record 412 - - : u16:3\n",      412, 0xFFFF, 0xFFFF, "",      0},
        // clang-format on
    };
    for (const FieldCase& c : cases) check(c);
}

// A local case type holds std::string lines, so expected lines can be built with blanks(). The
// widths differ by table: 20 for tables 10 and 171, 23 for 141, 19 for 265 and 14 for 351, as the
// expected lines add up.
TEST_F(Catalogue, PaddedTextChoices) {
    struct Case {
        const char* records;
        uint32_t table;
        std::string line;
        int result;
    };
    const Case padded[] = {
        // clang-format off
        {"record 10 5 - : u16:0\n",       10, "Deutsch" + blanks(13),               2},
        {"record 10 5 - : u16:1\n",       10, "",                                   2},  // no text for 1
        {"record 141 5 - : u16:7\n",     141, blanks(23),                          23},
        {"record 141 5 - : u16:1\n",     141, "a text longer than t" + blanks(3),  23},  // cut at 20
        {"record 171 5 - : u16:8\n",     171, blanks(20),                          20},
        {"record 265 5 - : u16:65535\n", 265, "t618" + blanks(15),                  2},
        {"record 265 5 - : u16:2\n",     265, "",                                   2},
        {"record 351 5 - : u16:6\n",     351, "t985" + blanks(10),                 14},
        {"record 351 5 - : u16:8\n",     351, "",                                   0},
        {"record 451 5 - : u16:4\n",     451, blanks(20),                          20},
        // clang-format on
    };
    for (const Case& c : padded) {
        // field is called directly rather than through check, because FieldCase holds only const
        // char* lines and these lines are built at run time.
        EXPECT_EQ(field(c.records, c.table, 5, 0xFFFF), (Printed{c.line, c.result})) << c.records;
    }
}

// Worked traces: table 118 prints 4 as " 5", one more in two columns. Table 344 prints 8 as "09"
// and 65535 as "-". Table 418 keeps only the low byte of 0x0305, giving "05". Table 352 joins two
// bytes, 3 and 12, as "0312". Tables 395 and 396 fill four columns.
TEST_F(Catalogue, Numbers) {
    const FieldCase cases[] = {
        // clang-format off
        {"record 118 - - : u16:65535\n",     118, 0xFFFF, 0xFFFF, "",     0},
        {"record 118 - - : u16:4\n",         118, 0xFFFF, 0xFFFF, " 5",   2},
        {"record 405 - - : u16:255\n",       405, 0xFFFF, 0xFFFF, " 0",   2},  // 255 + 1 taken as a byte
        {"record 344 - - : u16:65535\n",     344, 0xFFFF, 0xFFFF, "-",    1},
        {"record 344 - - : u16:8\n",         344, 0xFFFF, 0xFFFF, "09",   2},
        {"record 418 - - : u16:0x0305\n",    418, 0xFFFF, 0xFFFF, "05",   2},  // the byte
        {"record 376 - - : u16:65535\n",     376, 0xFFFF, 0xFFFF, "95",   2},  // no test: byte 255
        {"record 347 - - : u16:65535\n",     347, 0xFFFF, 0xFFFF, "-",    1},
        {"record 347 - - : u16:13\n",        347, 0xFFFF, 0xFFFF, "3",    1},
        {"record 353 - - : u16:1\n",         353, 0xFFFF, 0xFFFF, "-",    1},
        {"record 353 - - : u16:7\n",         353, 0xFFFF, 0xFFFF, "7",    1},
        {"record 353 - - : u16:65535\n",     353, 0xFFFF, 0xFFFF, "-",    1},
        {"record 461 - - : u16:65535 00\n",  461, 0xFFFF, 0xFFFF, "-",    3},
        {"record 461 - - : u16:3 00\n",      461, 0xFFFF, 0xFFFF, "4",    3},
        {"record 352 - - : u8:3 00 u8:12\n", 352, 0xFFFF, 0xFFFF, "0312", 4},
        {"record 352 - - : u16:65535 u8:12\n", 352, 0xFFFF, 0xFFFF, "-",  1},
        {"record 395 - - : u16:1234\n",      395, 0xFFFF, 0xFFFF, "1234", 2},
        {"record 396 - - : u16:7\n",         396, 0xFFFF, 0xFFFF, "0007", 2},
        {"record 395 - - : u16:65535\n",     395, 0xFFFF, 0xFFFF, "----", 2},
        {"record 144 - - : u16:0x0107\n",    144, 0xFFFF, 0xFFFF, "7",    1},
        {"record 306 - - : u16:255\n",       306, 0xFFFF, 0xFFFF, "255",  3},
        {"record 152 - - : u16:0\n",         152, 0xFFFF, 0xFFFF, "0",    1},
        // clang-format on
    };
    // Same one-record-per-case loop as the other tables.
    for (const FieldCase& c : cases) check(c);
}

// Port 5 lies at slot 2, position 3, sub-position 1, and slot 2 holds module type 1. This gives
// 2*100 + 3*2 + 1 + 1 = 208, printed as "0208". Port 6 has no record, so the location is absent.
TEST_F(Catalogue, PortLocationNumbers) {
    const std::string port = "record 425 5 - : u8:2 00 u8:3 00 u8:1 00\nrecord 424 2 - : u16:1\n";
    const FieldCase cases[] = {
        // clang-format off
        {"record 411 - - : u16:5\n", 411, 0xFFFF, 0xFFFF, "0208", 4},
        {"record 411 - - : u16:6\n", 411, 0xFFFF, 0xFFFF, "----", 0},  // no location
        // clang-format on
    };
    // The port records are prepended to each case, and the joined string outlives the check call.
    for (FieldCase c : cases) {
        const std::string records = port + c.records;
        c.records = records.c_str();
        check(c);
    }
}

// Strings bounded by the read count stay within the 104-byte record buffer: 52 cells at most. Past
// the stored bytes a rendering sees zero bytes, never what the buffer held before the read.
TEST_F(Catalogue, ReadCountBeyondTheRecordBuffer) {
    // Count 255 asks for far more than the ten stored bytes of table 55 and the four of table 5.
    TestKds kds(
        "kds 1\nrecord 55 - - count=255 : bytes:\"ABCDEFGHIJ\"\nrecord 5 - - count=255 : 11 00 22 00\n");
    // Filling the buffer with 'x' first means any stale byte would show up as 'x' in the line.
    std::memset(g_print.record, 'x', kMaxRecord);
    // 104 bytes hold 52 two-byte cells, so the count is cut to 52.
    EXPECT_EQ(print_field(55, 0xFFFF, 0xFFFF), 52);
    // The stored bytes read as cells "AB", "CD" and so on, whose low bytes give "ACEGI". The 47
    // zero cells after them print as '?'.
    EXPECT_EQ(line_string(), "ACEGI" + std::string(47, '?'));
    // The 0x33 fill would show as "33" digit pairs if stale bytes were decoded.
    std::memset(g_print.record, 0x33, kMaxRecord);
    // The line still holds the first rendering, so it is reset before the second.
    line_reset();
    // 52 cells of two digits each give the 104 returned.
    EXPECT_EQ(print_field(5, 0xFFFF, 0xFFFF), 104);
    // Bytes 0x11 and 0x22 give "1122", and the zeroed rest gives 100 '0' digits.
    EXPECT_EQ(line_string(), "1122" + std::string(100, '0'));
}

}  // namespace
