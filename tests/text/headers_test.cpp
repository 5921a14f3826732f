#include "text/headers.h"

#include <gtest/gtest.h>

#include <string>

#include "print/line.h"
#include "print/print_state.h"
#include "test_kds.h"
#include "test_texts.h"
#include "text/language.h"

namespace {

const char* const k25 = "abcdefghijklmnopqrstuvwxy";
const char* const k20 = "ABCDEFGHIJKLMNOPQRST";
const char* const kLf = "kds 1\nrecord 714 - - : u16:1\n";     // line end LF alone
const char* const kFlag2 = "kds 1\nrecord 577 2 - : u16:1\n";  // feature flag 2 set

class Headers : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        test_texts_set({{1351, "["},         {1352, "]"},   {557, "ABC"},          {440, k25},
                        {441, "0123456789"}, {443, k20},    {725, "Twelve chars"}, {487, "Hdr"},
                        {444, "Row"},        {568, "Key"},  {558, "Nr"},           {458, "Flagged"},
                        {505, "Title"},      {1257, "No"},  {633, "Name"},         {501, "Date"},
                        {500, "Time"},       {820, "Sect"}, {1059, k25},           {577, "Col"}});
    }
};

// The header of the item at the index, alone on a fresh line.
std::string headers_of(uint16_t item, uint16_t index) {
    static uint16_t script[1];
    script[0] = item;
    g_print.cursor = {
        .script = script, .script_size = 1, .position = 0, .repeat_count = 2, .current_index = index};
    line_reset();
    print_item_headers();
    return line_string();
}

std::string numbers(unsigned first, unsigned last, bool keep_zero, size_t spaces) {
    std::string s;
    for (unsigned v = first; v <= last; ++v) {
        s += (v < 10 ? (keep_zero ? "0" : " ") : std::to_string(v / 10)) + std::to_string(v % 10);
        s += blanks(spaces);
    }
    return s;
}

TEST_F(Headers, ItemHeaders) {
    struct Case {
        uint16_t item, index;
        const char* kds;
        std::string header;
    };
    const std::string row_title = pad("ABC", 7) + "Hdr\r\n" + blanks(7) + "Row" + blanks(17) + " [151]";
    const Case cases[] = {
        // column titles cut to 20 and padded: 7 + 20 + 17 + 20 columns
        {28, 0, "kds 1\n", pad("ABC", 7) + "abcdefghijklmnopqrst" + pad("0123456789", 17) + k20},
        // the menu path of each title under it
        {29, 0, "kds 1\n", blanks(7) + pad("[1411]", 20) + pad("[1412]", 17) + pad("[1413]", 20)},
        // a title and its menu path: 40 columns
        {1, 0, "kds 1\n", "Twelve chars " + pad("[1131]", 27)},
        {0, 0, "kds 1\n", "Date/Time:"},
        {53, 0, "kds 1\n", "Sect [1531]"},
        // no path for 809 and 808: blanks only, then nothing
        {18, 0, "kds 1\n", blanks(21)},
        // a text cut at 20 even in a wider column
        {20, 0, "kds 1\n", pad(std::string(k25).substr(0, 20), 21) + pad("", 40)},
        {101, 0, "kds 1\n", pad("Col", 10) + "1      2      3      4      "},
        // labels searched after an anchor
        {223, 0, "kds 1\n", blanks(1) + pad("[1618]", 39)},
        {272, 0, "kds 1\n", blanks(11) + pad("[271]", 20) + pad("[272]", 24) + "[273]"},
        {120, 0, kFlag2, blanks(6) + "[1621]"},
        // headers chosen by the index; CR LF whatever the line end
        {49, 0, kLf, row_title},
        {49, 1, "kds 1\n", blanks(7) + numbers(1, 16, false, 2)},
        {51, 1, "kds 1\n", blanks(7) + numbers(1, 16, false, 2)},
        {49, 2, "kds 1\n", ""},
        {93, 0, "kds 1\n", pad("Key", 7) + numbers(1, 10, true, 5)},
        {93, 1, "kds 1\n", blanks(7) + numbers(11, 20, true, 5)},
        {139, 1, "kds 1\n", pad("Key", 7) + "1      2      3      4      "},
        {17, 2, "kds 1\n", ""},
        // headers that a feature flag switches on
        {119, 0, "kds 1\n", ""},
        {119, 0, kFlag2, "Nr    " + pad("Flagged", 20)},
        {120, 0, "kds 1\n", ""},
        // a line end inside the header, as table 714 says
        {177, 0, "kds 1\n", "Title " + pad("[2041]", 34) + "\r\nNo    " + pad("Name", 19)},
        {177, 0, kLf, "Title " + pad("[2041]", 34) + "\nNo    " + pad("Name", 19)},
        // items without a header
        {8, 0, "kds 1\n", ""},
        {30, 0, "kds 1\n", ""},
        {262, 0, "kds 1\n", ""},
        {374, 0, "kds 1\n", ""},
    };
    for (const Case& c : cases) {
        TestKds kds(c.kds);
        EXPECT_EQ(headers_of(c.item, c.index), c.header) << "item " << c.item << " index " << c.index;
    }
}

TEST_F(Headers, TextAtItsOwnLengthCutAt48) {
    TestKds kds("kds 1\n");
    const std::string sixty = std::string(k25) + k25 + "0123456789";
    test_text_set(900, sixty.c_str());
    EXPECT_EQ(header_put_text(900), 48);
    EXPECT_EQ(line_string(), sixty.substr(0, 48));
}

TEST_F(Headers, PaddedPrimitivesFillTheirWidth) {
    TestKds kds("kds 1\n");
    struct Case {
        void (*put)();
        std::string out;
    };
    const Case cases[] = {
        {[] { header_put_text_padded(440, 5); }, "abcde"},
        {[] { header_put_text_padded(440, 30); }, pad("abcdefghijklmnopqrst", 30)},
        {[] { header_put_text_path(440, 40); }, "abcdefghijklmnopqrst " + pad("[1411]", 19)},
        {[] { header_put_text_path_after(457, 757, 40); }, " " + pad("[1618]", 39)},
        {[] { header_put_path_padded(1151, 4); }, "[161"},
        {[] { header_put_path_padded(809, 4); }, "    "},
        {[] { header_put_path(725); }, "[1131]"},
        {[] { header_put_path_after(580, 580); }, "[271]"},
        {[] { header_put_path(809); }, ""},
    };
    for (const Case& c : cases) {
        line_reset();
        c.put();
        EXPECT_EQ(line_string(), c.out);
    }
}

TEST_F(Headers, FullLineDropsTheRest) {
    TestKds kds("kds 1\n");
    line_reset();
    for (unsigned i = 0; i < 100; ++i) line_put_char('.');
    header_put_text(440);
    header_put_text_path(725, 40);
    EXPECT_EQ(g_print.line.length, kLineSize);
    EXPECT_EQ(line_string().substr(100), std::string(k25) + "Twe");
    // the count is the text's, whether all of it fits, just fits or is cut at the line's end
    for (unsigned length : {0u, 80u, 81u, 103u, 120u, 128u}) {
        line_reset();
        for (unsigned i = 0; i < length; ++i) line_put_char('.');
        EXPECT_EQ(header_put_text(440), 25) << length;
        EXPECT_EQ(line_string(), std::string(length, '.') + std::string(k25).substr(0, kLineSize - length))
            << length;
    }
}

}  // namespace
