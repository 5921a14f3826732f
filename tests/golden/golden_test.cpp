// Every golden printout, printed again from its KDS by the library as built, byte for byte.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "golden.h"
#include "test_kds.h"

namespace {

// A line as C would write it: its line end as \r\n or \n, other bytes outside printable ASCII as \t or \xNN.
std::string shown(const std::string& line) {
    std::string out;
    for (const unsigned char ch : line) {
        if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (ch < 0x20 || ch >= 0x7F || ch == '\\') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", ch);
            out += hex;
        } else {
            out += char(ch);
        }
    }
    return out;
}

// "" when equal, else the first differing line (lines end at LF) with its number.
std::string first_difference(const std::string& expected, const std::string& actual) {
    size_t start = 0;
    for (size_t line = 1;; ++line) {
        const size_t e_end = expected.find('\n', start), a_end = actual.find('\n', start);
        const std::string e = expected.substr(start, e_end == std::string::npos ? e_end : e_end + 1 - start);
        const std::string a = actual.substr(start, a_end == std::string::npos ? a_end : a_end + 1 - start);
        if (e != a) {
            return "first difference at line " + std::to_string(line) +
                   ":\n  expected: " + (e.empty() ? "(end of file)" : shown(e)) +
                   "\n  actual:   " + (a.empty() ? "(end of file)" : shown(a));
        }
        if (e_end == std::string::npos) return "";
        start = e_end + 1;
    }
}

TEST(FirstDifference, NamesTheLineAndShowsItsBytes) {
    EXPECT_EQ(first_difference("a\nb\n", "a\nb\n"), "");
    EXPECT_EQ(first_difference("a\nb\r\n", "a\nc\r\n"),
              "first difference at line 2:\n  expected: b\\r\\n\n  actual:   c\\r\\n");
    EXPECT_EQ(first_difference("a\n", "a\nmore"),
              "first difference at line 2:\n  expected: (end of file)\n  actual:   more");
    EXPECT_EQ(first_difference("a\xFC\n", "a\n"),
              "first difference at line 1:\n  expected: a\\xFC\\n\n  actual:   a\\n");
}

class Golden : public testing::TestWithParam<GoldenCase> {};

}  // namespace

// Names the case by its file in test names and messages.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.file; }

namespace {

TEST_P(Golden, PrintsExactlyTheCommittedBytes) {
    const GoldenCase& c = GetParam();
    const std::string expected_path = std::string(KDSPRINT_SOURCE) + "/tests/golden/" + c.file;
    const std::string expected = read_file(expected_path);
    ASSERT_FALSE(expected.empty()) << expected_path << " is missing or empty; see scripts/regen-golden";
    const std::string out = temp_path(c.file);
    std::string error;
    ASSERT_TRUE(make_golden(c, KDSPRINT_SOURCE, out, error)) << error;
    const std::string difference = first_difference(expected, read_file(out));
    if (!difference.empty())
        ADD_FAILURE()
            << expected_path << ": " << difference
            << "\nAfter a deliberate change: scripts/regen-golden, then read its diff line by line.";
}

INSTANTIATE_TEST_SUITE_P(Printouts, Golden, testing::ValuesIn(kGoldenCases),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
