// The Windows code-page conversion: a failure is found at its character, and the bytes a code page
// leaves undefined are no characters, as iconv has them on Linux.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/windows.h"

namespace {

using platform::kCodePageUtf8;

struct StrictCase {
    const char* what;
    std::string text;
    unsigned to;
    bool ok;
    std::string out;  // when ok
    size_t stopped;
};

// Each case converts its text from UTF-8, and stopped is expected to be the byte offset in the
// input where conversion ended: the whole length on success, for example 7 for "M\xC3\xBCller" (1
// + 2 + 4 bytes), or the first byte of the failing character, as 2 for "ab\xD0\x96".
TEST(WindowsCodePage, StrictConversionStopsAtTheCharacterThatFails) {
    const StrictCase cases[] = {
        {"Latin letters into 1252", "M\xC3\xBCller", 1252, true, "M\xFCller", 7},
        {"Cyrillic into 1251", "\xD0\x96", 1251, true, "\xC6", 2},
        {"Chinese into GBK", "\xE4\xB8\xAD", 936, true, "\xD6\xD0", 3},
        {"the euro sign into 1250", "\xE2\x82\xAC", 1250, true, "\x80", 3},
        {"a letter 1252 lacks", "ab\xD0\x96", 1252, false, "", 2},
        {"no best fit: a with macron is no a", "x\xC4\x81", 1252, false, "", 1},
        {"a byte that is no UTF-8", "ab\xFF", 1252, false, "", 2},
        {"an overlong sequence", "a\xC0\xAF", 1252, false, "", 1},
        {"a surrogate", "a\xED\xA0\x80", 1252, false, "", 1},
        {"a sequence cut short", "a\xE4\xB8", 936, false, "", 1},
        {"UTF-8 checked as UTF-8", "\xC3\xBC\xE4\xB8\xAD", kCodePageUtf8, true, "\xC3\xBC\xE4\xB8\xAD", 5},
    };
    for (const StrictCase& c : cases) {
        std::string out;
        // 99 is no offset any case expects, so a conversion that never writes stopped fails the
        // next check.
        size_t stopped = 99;
        EXPECT_EQ(platform::convert_strict(c.text, kCodePageUtf8, c.to, out, stopped), c.ok) << c.what;
        EXPECT_EQ(stopped, c.stopped) << c.what;
        // Output is compared only on success, since the cases expect nothing of it after a
        // failure.
        if (c.ok) {
            EXPECT_EQ(out, c.out) << c.what;
        }
    }
}

struct LossyCase {
    const char* what;
    std::string text;
    unsigned from, to;
    std::string out;
};

TEST(WindowsCodePage, LossyConversionReplacesWhatHasNoPlace) {
    // The UTF-8 bytes of U+FFFD; the cases expect these three bytes verbatim even when the target
    // is 1252, so the replacement is inserted as given rather than converted.
    const std::string replacement = "\xEF\xBF\xBD";
    const LossyCase cases[] = {
        {"a byte 1252 leaves undefined", "a\x81z", 1252, kCodePageUtf8, "a" + replacement + "z"},
        {"a byte 1253 leaves undefined", "\xAA", 1253, kCodePageUtf8, replacement},
        {"a byte 1250 leaves undefined", "\x83", 1250, kCodePageUtf8, replacement},
        {"letters of 1250", "\x8A\xE8", 1250, kCodePageUtf8, "\xC5\xA0\xC4\x8D"},
        {"a double byte of GBK", "\xD6\xD0!", 936, kCodePageUtf8, "\xE4\xB8\xAD!"},
        {"a cut UTF-8 sequence, replaced whole", "a\xE4\xB8z", kCodePageUtf8, 1252, "a" + replacement + "z"},
        {"a letter the target lacks", "\xD0\x96.", kCodePageUtf8, 1252, replacement + "."},
    };
    for (const LossyCase& c : cases)
        EXPECT_EQ(platform::convert_lossy(c.text, c.from, c.to, replacement), c.out) << c.what;
}

// Unknown iconv names such as KOI8-R give 0, not an error.
TEST(WindowsCodePage, IconvNamesOfTheLanguagesCodePages) {
    EXPECT_EQ(platform::code_page_number("CP1250"), 1250u);
    EXPECT_EQ(platform::code_page_number("CP1257"), 1257u);
    EXPECT_EQ(platform::code_page_number("GBK"), 936u);
    EXPECT_EQ(platform::code_page_number("UTF-8"), kCodePageUtf8);
    EXPECT_EQ(platform::code_page_number("KOI8-R"), 0u);
}

}  // namespace
