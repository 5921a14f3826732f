/*
 * Tests the language layer: how table 10 of the selected KDS picks the language index, how texts
 * and the delta title format follow that index, and the bounded copies of texts into byte buffers.
 * Each test starts and ends on the clean state of PrintTest, fills texts per language with the
 * test helpers and builds KDS documents with TestKds. A TestKds can be made current again with
 * select(). Copy results are checked byte by byte against buffers prefilled with '~', so a stray
 * write or a missing ending byte shows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "external/langtab.h"
#include "test_kds.h"
#include "test_texts.h"
#include "text/language.h"

namespace {
// Reads up to the first NUL, so it needs text_get to return NUL-terminated text, empty text
// included.
std::string as_string(const uint8_t* text) { return reinterpret_cast<const char*>(text); }

// Puts the language index as the single byte of entry 0 of table 10; for 3 this gives "kds
// 1\nrecord 10 0 - : u8:3\n".
std::string kds_with_language(unsigned language) {
    return "kds 1\nrecord 10 0 - : u8:" + std::to_string(language) + "\n";
}

class Language : public PrintTest {};

TEST_F(Language, IndexFromTable10) {
    struct Case {
        const char* kds;
        uint8_t index;
    };
    // Only indexes 0 to 26 are taken as they stand; 27 and above give language 0, as does a
    // missing entry 0.
    const Case cases[] = {
        {"kds 1\n", 0},                             // no entry 0: first language
        {"kds 1\nrecord 10 1 - : u8:5\n", 0},       // only entry 1
        {"kds 1\nrecord 10 0 - : u8:5 u8:9\n", 5},  // first byte of entry 0
        {"kds 1\nrecord 10 0 - : u8:26\n", 26},     // last language
        {"kds 1\nrecord 10 0 - : u8:27\n", 0},      // no such language: first language
        {"kds 1\nrecord 10 0 - : u8:255\n", 0},
    };
    for (const Case& c : cases) {
        TestKds kds(c.kds);
        EXPECT_EQ(language_index(), c.index) << c.kds;
    }
}

TEST_F(Language, TextsComeInTheLanguageOfTheSelectedKds) {
    test_text_set(0, 500, "brd");
    test_text_set(3, 500, "gbr");
    test_text_set(7, 500, "por");
    test_delta_format_set(3, "title gbr %s");
    text_tables_setup();  // the title formats are taken when the run starts
    TestKds first(kds_with_language(3));
    TestKds second(kds_with_language(7));
    // Index 40 is past the last language, so text 500 comes from language 0 ("brd").
    TestKds unknown(kds_with_language(40));
    // Not cached: every fetch follows the KDS selected at that moment.
    first.select();
    EXPECT_EQ(as_string(text_get(500)), "gbr");
    EXPECT_STREQ(delta_title_format(), "title gbr %s");
    second.select();
    EXPECT_EQ(as_string(text_get(500)), "por");
    // Language 7 has no title format of its own, so the default format is expected.
    EXPECT_STREQ(delta_title_format(), "%s %s %s / %s %s %s");
    unknown.select();
    EXPECT_EQ(as_string(text_get(500)), "brd");
    first.select();
    EXPECT_EQ(as_string(text_get(500)), "gbr");
}

TEST_F(Language, TextOutsideTheTableIsEmpty) {
    TestKds kds("kds 1\n");
    // A null entry in the table must read as an empty text, not as a null pointer.
    texte_brd[12] = nullptr;
    EXPECT_EQ(as_string(text_get(12)), "");
    EXPECT_EQ(as_string(text_get(uint16_t(langtab_text_count))), "");
    EXPECT_EQ(as_string(text_get(0xFFFF)), "");
}

TEST_F(Language, CopyBounded) {
    struct Case {
        const char* source;
        uint8_t max;
        uint8_t count;
        const char* written;  // destination starts as '~'
    };
    const Case cases[] = {
        {"", 1, 0, "\0~"},               // empty text: only its NUL
        {"", 0, 0, "~"},                 // no room: nothing stored
        {"ab\377cd", 10, 2, "ab\377~"},  // 0xFF ends the text and is stored
        {"abcdefghij", 4, 4, "abcd~"},   // full: no ending byte
        {"abc", 3, 3, "abc~"},
        {"abc", 5, 3, "abc\0~"},
    };
    for (const Case& c : cases) {
        uint8_t destination[16];
        std::memset(destination, '~', sizeof destination);
        const uint8_t count = copy_bounded(reinterpret_cast<const uint8_t*>(c.source), destination, c.max);
        EXPECT_EQ(count, c.count) << c.source;
        // The count bytes, the ending byte when there was room for it, then one '~' that must
        // survive. "abc" with max 5 checks "abc\0~"; with max 3 only "abc~".
        const std::string expected(c.written, count + (count < c.max ? 2 : 1));
        EXPECT_EQ(text_of(destination, expected.size()), expected) << c.source;
    }
}

TEST_F(Language, TextCopyUsesTheCurrentLanguage) {
    test_text_set(0, 417, "+");
    test_text_set(2, 417, "x");
    TestKds kds(kds_with_language(2));
    uint8_t destination[4] = {'~', '~', '~', '~'};
    // Max 3 leaves room for the NUL after "x", so only two bytes change; the returned count leaves
    // out the NUL.
    EXPECT_EQ(text_copy(417, destination, 3), 1);
    EXPECT_EQ(text_of(destination, 3), std::string("x\0~", 3));
}

TEST_F(Language, HeaderTextIsCutAt48) {
    const std::string sixty = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";
    test_text_set(600, sixty.c_str());
    test_text_set(601, "short");
    test_text_set(602, "ab\377cd");
    TestKds kds("kds 1\n");
    struct Case {
        uint16_t id;
        uint8_t max;
        std::string text;
    };
    const Case cases[] = {
        {600, 120, sixty.substr(0, 48)},
        {600, 48, sixty.substr(0, 48)},
        {600, 20, sixty.substr(0, 20)},
        {601, 120, "short"},  // no ending byte after it
        {602, 120, "ab"},
        {601, 0, ""},
        {999, 10, ""},  // empty text
    };
    for (const Case& c : cases) {
        uint8_t destination[130];
        std::memset(destination, '~', sizeof destination);
        // No ending byte is written, so the byte at n must still be '~'; 0xFF cuts text 602 to
        // "ab".
        const uint8_t n = header_text(c.id, destination, c.max);
        EXPECT_EQ(text_of(destination, n), c.text) << c.id << " max " << int(c.max);
        EXPECT_EQ(destination[n], '~') << c.id << " max " << int(c.max);
    }
}
}  // namespace
