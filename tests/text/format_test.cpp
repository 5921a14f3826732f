#include "text/format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_kds.h"
#include "test_texts.h"
#include "text/language.h"

namespace {
using Bytes = std::vector<uint8_t>;

class Format : public PrintTest {};

TEST_F(Format, Spaces) {
    line_put_spaces(0);
    EXPECT_EQ(line_string(), "");
    line_put_spaces(3);
    EXPECT_EQ(line_string(), "   ");
}

TEST_F(Format, TwoDigits) {
    struct Case {
        uint8_t v, sep, keep_zero;
        const char* out;
    };
    const Case cases[] = {
        // clang-format off
        //  v   sep           keep  appended
        {   7, '.',           1,    "07."},
        {   7, kNoSeparator,  0,    " 7"},
        {   0, kNoSeparator,  0,    " 0"},
        {  99, ':',           0,    "99:"},
        { 100, kNoSeparator,  0,    ":0"},   // tens character 0x3A
        { 160, kNoSeparator,  0,    " 0"},   // tens character 0x30 OR 16 = "0": blanked
        { 160, kNoSeparator,  1,    "00"},
        { 255, kNoSeparator,  1,    "95"},   // 0x30 OR 25 = "9"
        // clang-format on
    };
    for (const Case& c : cases) {
        line_reset();
        line_put_2digits(c.v, c.sep, c.keep_zero);
        EXPECT_EQ(line_string(), c.out) << int(c.v);
    }
}

TEST_F(Format, DateOrderFromTable9) {
    struct Case {
        const char* kds;
        const char* out;
    };
    const Case cases[] = {
        {"kds 1\n", "09.03.24"},  // no table 9
        {"kds 1\nrecord 9 - - : u16:40\n", "09.03.24"},
        {"kds 1\nrecord 9 - - : u16:41\n", "03.09.24"},
        {"kds 1\nrecord 9 - - : u16:297\n", "09.03.24"},  // 0x129: both bytes count
    };
    for (const Case& c : cases) {
        TestKds kds(c.kds);
        line_reset();
        line_put_date(24, 3, 9);
        EXPECT_EQ(line_string(), c.out) << c.kds;
    }
}

TEST_F(Format, Time) {
    line_put_time(1, 2, 30);
    EXPECT_EQ(line_string(), "01:02:30");
}

TEST_F(Format, NumberInWidth) {
    struct Case {
        uint16_t v;
        uint8_t w, a, c;
        const char* out;
    };
    const Case cases[] = {
        // clang-format off
        //   v    w    a  c   appended
        { 1234,   5,   1, 5, "1234 "  },
        {    0,   4,   0, 3, "   0"   },
        {12345,   6,   0, 3, "   345" },    // only the c lowest digits
        {12005,   6,   0, 3, "     5" },    // leading zeros of the kept digits dropped
        {   42,   5,   2, 3, "     "  },    // other alignment: blanks only
        {   42,   5, 255, 3, "     "  },
        {65535,   6,   1, 9, "65535 " },    // c above 5 counts as 5
        {   42,   3,   0, 0, "  2"    },    // c 0 counts as 1
        {  123,   1,   0, 3, "123"    },    // width below the digits: no blanks
        {  123,   1,   1, 3, "123"    },
        // clang-format on
    };
    for (const Case& t : cases) {
        line_reset();
        line_put_number(t.v, t.w, t.a, t.c);
        EXPECT_EQ(line_string(), t.out) << "v=" << t.v << " w=" << int(t.w) << " a=" << int(t.a);
    }
}

TEST_F(Format, ByteNumber) {
    struct Case {
        uint8_t v, w, a;
        const char* out;
    };
    const Case cases[] = {{255, 3, 0, "255"}, {7, 4, 1, "7   "}, {7, 3, 2, "   "}, {40, 4, 0, "  40"}};
    for (const Case& t : cases) {
        line_reset();
        line_put_byte_number(t.v, t.w, t.a);
        EXPECT_EQ(line_string(), t.out) << int(t.v);
    }
}

// Destination bytes start as 0x77 so that stray writes show.
constexpr uint8_t kUntouched = 0x77;

TEST_F(Format, UnpackDigits) {
    struct Case {
        Bytes packed;
        uint8_t count;
        Bytes codes;  // up to and including the closing 15
    };
    const Case cases[] = {
        {{0x12, 0x3F}, 2, {1, 2, 3, 15}},
        {{0xF0}, 1, {15}},
        {{0x12, 0x34}, 2, {1, 2, 3, 4, 15}},
        {{0x12, 0x34}, 1, {1, 2, 15}},  // bounded by the count
        {{0x1F, 0x23}, 2, {1, 15}},     // ends at a low half
        {{0x12}, 0, {15}},
        {{0xAB, 0xCD, 0xE0}, 3, {10, 11, 12, 13, 14, 0, 15}},
    };
    for (const Case& c : cases) {
        uint8_t plain[16];
        uint8_t from_cells[16];
        std::memset(plain, kUntouched, sizeof plain);
        std::memset(from_cells, kUntouched, sizeof from_cells);
        Bytes cells;
        for (uint8_t b : c.packed) cells.insert(cells.end(), {b, 0xA5});
        const uint8_t n = unpack_digits(c.packed.data(), plain, c.count);
        const uint8_t m = unpack_digit_cells(cells.data(), from_cells, c.count);
        EXPECT_EQ(n, c.codes.size() - 1);
        EXPECT_EQ(m, c.codes.size() - 1);
        EXPECT_EQ(Bytes(plain, plain + c.codes.size()), c.codes);
        EXPECT_EQ(Bytes(from_cells, from_cells + c.codes.size()), c.codes);
        EXPECT_EQ(plain[c.codes.size()], kUntouched);
        EXPECT_EQ(from_cells[c.codes.size()], kUntouched);
    }
}

TEST_F(Format, DigitsToText) {
    struct Case {
        const char* text417;
        Bytes packed;
        std::string out;  // up to and including the closing NUL
    };
    const Case cases[] = {
        {"+", {0xAB, 0xCF}, std::string("0*#\0", 4)},
        {"+", {0x90, 0xDE, 0x5F}, std::string("90+ 5\0", 6)},
        {"xyz", {0xD1, 0xF0}, std::string("x1\0", 3)},  // first character of text 417 only
        {"", {0xD1, 0xF0}, std::string("\0001\0", 3)},  // empty text 417: a NUL
        {"+", {}, std::string("\0", 1)},
    };
    TestKds kds("kds 1\n");
    for (const Case& c : cases) {
        test_text_set(417, c.text417);
        uint8_t plain[16];
        uint8_t from_cells[16];
        std::memset(plain, kUntouched, sizeof plain);
        std::memset(from_cells, kUntouched, sizeof from_cells);
        Bytes cells;
        for (uint8_t b : c.packed) cells.insert(cells.end(), {b, 0xFF});
        const uint8_t count = uint8_t(c.packed.size());
        EXPECT_EQ(digits_to_text(c.packed.data(), plain, count), c.out.size() - 1);
        EXPECT_EQ(digit_cells_to_text(cells.data(), from_cells, count), c.out.size() - 1);
        EXPECT_EQ(text_of(plain, c.out.size()), c.out);
        EXPECT_EQ(text_of(from_cells, c.out.size()), c.out);
        EXPECT_EQ(plain[c.out.size()], kUntouched);
        EXPECT_EQ(from_cells[c.out.size()], kUntouched);
    }
}

// Every two-byte string, as bytes and as cells: the characters of the codes that unpack gives,
// the closing NUL, and nothing written after it.
TEST_F(Format, DigitsToTextIsUnpackThenCodeCharacters) {
    const char kChars[] = "01234567890*#+ ";  // code 13: text 417; code 15 ends
    TestKds kds("kds 1\n");
    test_text_set(417, "+");
    for (unsigned v = 0; v < 0x10000; ++v) {
        const uint8_t packed[2] = {uint8_t(v >> 8), uint8_t(v)};
        const uint8_t cells[4] = {packed[0], 0x5A, packed[1], 0x5A};
        uint8_t codes[8];
        const uint8_t n = unpack_digits(packed, codes, 2);
        std::string expected;
        for (uint8_t i = 0; i < n; ++i) expected += kChars[codes[i]];
        expected += '\0';
        uint8_t plain[8], from_cells[8];
        std::memset(plain, kUntouched, sizeof plain);
        std::memset(from_cells, kUntouched, sizeof from_cells);
        ASSERT_EQ(digits_to_text(packed, plain, 2), n) << v;
        ASSERT_EQ(digit_cells_to_text(cells, from_cells, 2), n) << v;
        ASSERT_EQ(text_of(plain, n + 2u), expected + char(kUntouched)) << v;
        ASSERT_EQ(text_of(from_cells, n + 2u), expected + char(kUntouched)) << v;
    }
}

TEST_F(Format, HexDigits) {
    struct Case {
        uint32_t v;
        uint8_t n;
        const char* out;
    };
    const Case cases[] = {
        // clang-format off
        //        v  n  written
        {    0x1A2B, 4, "1A2B"    },
        {         5, 2, "05"      },
        {0xDEADBEEF, 8, "DEADBEEF"},
        {   0x12345, 3, "345"     },    // the n lowest digits
        {0xFFFFFFFF, 9, ""        },    // more than 8 digits: nothing
        {         7, 0, ""        },
        // clang-format on
    };
    for (const Case& c : cases) {
        uint8_t destination[12];
        std::memset(destination, kUntouched, sizeof destination);
        hex_digits(c.v, destination, c.n);
        const size_t len = std::strlen(c.out);
        EXPECT_EQ(text_of(destination, len), c.out) << std::hex << c.v;
        EXPECT_EQ(destination[len], kUntouched) << std::hex << c.v;
    }
}

TEST_F(Format, DecimalDigits) {
    struct Case {
        uint32_t v;
        bool byte;
        const char* out;
    };
    const Case cases[] = {
        // clang-format off
        //         v  byte   written before the terminator
        {          0, false, "0"         },
        {       1205, false, "1205"      },
        {4294967295u, false, "4294967295"},
        {     0x1234, true,  "52"        },    // low byte 0x34
        {        256, true,  "0"         },
        {        255, true,  "255"       },
        // clang-format on
    };
    for (const Case& c : cases) {
        uint8_t destination[12];
        std::memset(destination, kUntouched, sizeof destination);
        if (c.byte) {
            byte_decimal_digits(c.v, destination, 0xFF);
        } else {
            decimal_digits(c.v, destination, 0xFF);
        }
        const size_t len = std::strlen(c.out);
        EXPECT_EQ(text_of(destination, len), c.out) << c.v;
        EXPECT_EQ(destination[len], 0xFF) << c.v;
        EXPECT_EQ(find_byte(destination, sizeof destination, 0xFF), len) << c.v;
    }
}

TEST_F(Format, FindByteStaysInsideTheBuffer) {
    const uint8_t five[5] = {1, 2, 3, 2, 9};
    EXPECT_EQ(find_byte(five, 5, 2), 1);
    EXPECT_EQ(find_byte(five, 5, 9), 4);
    EXPECT_EQ(find_byte(five, 5, 0xFF), 5);  // absent: the size
    EXPECT_EQ(find_byte(five, 3, 9), 3);     // beyond the size: not seen
    EXPECT_EQ(find_byte(five, 0, 1), 0);
    uint8_t large[400] = {};
    large[255] = 0xFF;
    large[300] = 0xEE;
    EXPECT_EQ(find_byte(large, sizeof large, 0xFF), 255);
    EXPECT_EQ(find_byte(large, sizeof large, 0xEE), 255);  // only the first 256 bytes are searched
}

// ts and ds are texts 415 and 416; kds null is a KDS without table 750.
struct AmountCase {
    const char* kds;
    uint32_t v;
    uint8_t g, l, n, d, system;
    const char* ts;
    const char* ds;
    std::string out;
};

void expect_amount(const AmountCase& c) {
    TestKds kds(c.kds != nullptr ? c.kds : "kds 1\n");
    test_text_set(415, c.ts);
    test_text_set(416, c.ds);
    set_system_type(c.system);
    uint8_t destination[32];
    std::memset(destination, kUntouched, sizeof destination);
    const uint8_t n = format_amount(destination, sizeof destination, c.v, c.g, c.l, c.n, c.d);
    EXPECT_EQ(text_of(destination, n), c.out)
        << (c.kds ? c.kds : "") << " v=" << c.v << " g=" << int(c.g) << " l=" << int(c.l) << " n=" << int(c.n)
        << " d=" << int(c.d) << " type " << int(c.system);
    EXPECT_EQ(destination[n], kUntouched);
}

TEST_F(Format, AmountLayouts) {
    const AmountCase cases[] = {
        // clang-format off
        // kds             v  g  l   n  d  t  ts   ds   written
        {nullptr,          5, 1, 1, 10, 1, 0, ".", ",", "       0,05"},
        {nullptr,     123456, 1, 1, 11, 0, 0, ".", ",", "     123456"},
        {nullptr,     123456, 0, 1, 11, 0, 0, ".", ",", "       123.456"},
        {nullptr,       1000, 0, 1, 11, 0, 0, ".", ",", "         1.000"},
        {nullptr, 1234567890, 0, 1, 11, 0, 0, ".", ",", " 1.234.567.890"},
        {nullptr,  123456789, 0, 1, 10, 1, 0, ".", ",", " 1.234.567,89"},
        {nullptr,          5, 0, 1, 10, 1, 0, ".", ",", "         0,05"},  // blanked groups left of "0,05"
        {nullptr,    1234567, 1, 1, 11, 2, 0, ".", ",", "     1.234.567"},  // d 2, no grouping: groups
        {nullptr,    1234567, 1, 1, 11, 3, 0, ".", ",", "     12.345,67"},
        {nullptr,    1234567, 1, 1, 11, 4, 0, ".", ",", "    1234567"},  // layout 4: plain
        {nullptr, 0xFFFFFFFF, 0, 0, 11, 1, 0, ".", ",", " 4294967295"},  // not localised: plain
        {nullptr,          0, 0, 0,  5, 0, 0, ".", ",", "    0"},
        {nullptr,         42, 0, 1,  0, 0, 0, ".", ",", ""},  // no digit positions
        {nullptr,     123456, 0, 1,  8, 0, 0, "",  ",", "  123456"},  // empty 415: no groups
        {nullptr,          5, 1, 1,  4, 1, 0, ".", "",  std::string(" 0\0" "05", 5)},  // empty 416: a NUL
        // system type 1: no separator at all, digit 2 still shown; type 4: no thousands separator
        {nullptr,  123456789, 0, 1, 10, 1, 1, ".", ",", " 123456789"},
        {nullptr,          5, 1, 1,  6, 1, 1, ".", ",", "   005"},
        {nullptr,     123456, 0, 1, 11, 0, 1, ".", ",", "     123456"},
        {nullptr,  123456789, 0, 1, 10, 1, 4, ".", ",", " 1234567,89"},
        {nullptr,     123456, 0, 1, 11, 0, 4, ".", ",", "     123456"},
        {nullptr,      12345, 1, 1,  8, 1, 4, ".", ",", "   123,45"},
        // clang-format on
    };
    for (const AmountCase& c : cases) expect_amount(c);
}

TEST_F(Format, AmountScaling) {
    const char* u0 = "kds 1\nrecord 750 - - : u16:0\n";
    const char* u1 = "kds 1\nrecord 750 - - : u16:1\n";
    const char* u2 = "kds 1\nrecord 750 - - : u16:2\n";
    const char* u3 = "kds 1\nrecord 750 - - : u16:3\n";
    const char* u7 = "kds 1\nrecord 750 - - : u16:7\n";
    const char* marked = "kds 1\nrecord 750 - - : ff 00\n";
    const AmountCase cases[] = {
        // clang-format off
        // kds             v  g  l   n  d  t  ts   ds   written
        {u3,            1234, 1, 1, 10, 1, 0, ".", ",", "       1,23"},  // (v + 5) / 10
        {u3,            1235, 1, 1, 10, 1, 0, ".", ",", "       1,24"},
        {u2,            1234, 1, 1, 10, 1, 0, ".", ",", "      12,34"},  // unchanged
        {u1,            1234, 1, 1, 10, 1, 0, ".", ",", "     123,40"},  // v x 10
        {u0,            1234, 1, 1, 10, 1, 0, ".", ",", "    1234,00"},  // v x 100
        {u0,        50000000, 1, 1, 10, 1, 0, ".", ",", " 7050327,04"},  // 32-bit wrap
        {u3,            1499, 1, 1, 11, 0, 0, ".", ",", "          1"},  // (v + 500) / 1000
        {u3,            1500, 1, 1, 11, 0, 0, ".", ",", "          2"},
        {u2,            1249, 1, 1, 11, 0, 0, ".", ",", "         12"},  // (v + 50) / 100
        {u2,            1250, 1, 1, 11, 0, 0, ".", ",", "         13"},
        {u1,            1234, 1, 1, 11, 0, 0, ".", ",", "        123"},  // (v + 5) / 10
        {u1,            1235, 1, 1, 11, 0, 0, ".", ",", "        124"},
        {u0,            1234, 1, 1, 11, 0, 0, ".", ",", "       1234"},  // unchanged
        {u3,            1234, 1, 1, 11, 5, 0, ".", ",", "          1"},  // any d other than 1: whole units
        {u7,            1234, 1, 1, 10, 1, 0, ".", ",", "      12,34"},  // unlisted unit
        {marked,        1234, 1, 1, 10, 1, 0, ".", ",", "      12,34"},  // first byte 0xFF: no scaling
        {u0,               5, 1, 0,  4, 1, 0, ".", ",", "   5"},  // not localised: no scaling
        {u0,               5, 1, 2, 10, 1, 0, ".", ",", "       0,05"},  // l 2: separators, no scaling
        // clang-format on
    };
    for (const AmountCase& c : cases) expect_amount(c);
}

TEST_F(Format, AmountStaysInsideItsDestination) {
    TestKds kds("kds 1\n");
    test_text_set(415, ".");
    test_text_set(416, ",");
    uint8_t destination[8];
    std::memset(destination, kUntouched, sizeof destination);
    EXPECT_EQ(format_amount(destination, 5, 123456, 0, 1, 11, 1), 5);
    EXPECT_EQ(text_of(destination, 6), "     \x77");
    EXPECT_EQ(format_amount(destination, 0, 123456, 0, 1, 11, 1), 0);
    EXPECT_EQ(destination[0], ' ');
    EXPECT_EQ(line_string(), "");  // the line buffer is not touched
}
}  // namespace
