// KDS text in UTF-8 ('charset utf-8'): text stored in the code page of the KDS's language, the
// faults of a character that has no place there, the warnings of a file that does not say so, and
// the host operation that prints a KDS in another language.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kds_fixture.h"

namespace {

using namespace std::string_literals;

// The bytes of record 1 of a KDS that loaded.
std::string record_1(const Kds& k) {
    k.select();
    const Read r(1, kNoIndex, kNoIndex);
    return r.bytes(size_t(r.count));
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    while (times-- > 0) all += text;
    return all;
}

std::string warnings(const Kds& k) {
    std::string all;
    for (size_t n = 0; const char* w = dtb_warning(k.get(), n); ++n) all += std::string(w) + "\n";
    return all;
}

TEST(KdsCharset, Utf8TextIsStoredInTheCodePageOfTheLanguage) {
    struct Case {
        int language;
        const char* text;  // UTF-8
        std::string bytes;
    };
    // clang-format off
    const Case cases[] = {
        {2,  "Réception Ôté",   "R\xE9" "ception \xD4t\xE9"s},        // fra, Windows-1252
        {0,  "Müller & Söhne",  "M\xFCller & S\xF6hne"s},             // brd
        {9,  "Přepojení",       "P\xF8" "epojen\xED"s},               // tsc, Windows-1250
        {15, "Łącze",           "\xA3\xB9" "cze"s},                   // pol
        {17, "Приём",           "\xCF\xF0\xE8\xB8\xEC"s},             // rus, Windows-1251
        {18, "Υποδοχή",         "\xD5\xF0\xEF\xE4\xEF\xF7\xDE"s},     // gre, Windows-1253
        {21, "接待",             "\xBD\xD3\xB4\xFD"s},                 // chn, GBK: two bytes each
        {13, "Şube",            "\xDE" "ube"s},                       // tur, Windows-1254
        {22, "Ūdra",            "\xDB" "dra"s},                       // lit, Windows-1257
    };
    // clang-format on
    for (const Case& c : cases) {
        // The language may stand anywhere in the file, here after the text.
        const Kds k("kds 1\ncharset utf-8\nrecord 1 - - : bytes:\""s + c.text +
                    "\"\nrecord 10 0 - : u8:" + std::to_string(c.language) + "\n");
        ASSERT_EQ(k.error(), "") << c.text;
        EXPECT_EQ(record_1(k), c.bytes) << c.text;
        EXPECT_EQ(warnings(k), "") << c.text;
    }
}

TEST(KdsCharset, StrCellsEscapesAndLanguageFallback) {
    struct Case {
        std::string text;  // the KDS after 'kds 1'
        std::string bytes;
    };
    const Case cases[] = {
        {"charset utf-8\nrecord 10 0 - : u8:2\nrecord 1 - - : str:\"é\"", "\xE9\0\xFF\xFF"s},
        // an escape is the byte it names, never converted
        {"charset UTF-8\nrecord 1 - - : bytes:\"\\xC3\\xA9é\\x41\"", "\xC3\xA9\xE9\x41"s},
        // no language, or one the texts do not have: language 0's code page
        {"charset utf-8\nrecord 1 - - : bytes:\"ä\"", "\xE4"s},
        {"charset utf-8\nrecord 10 0 - : u8:200\nrecord 1 - - : bytes:\"ä\"", "\xE4"s},
        {"charset utf-8\nrecord 10 0 - count=3 :\nrecord 1 - - : bytes:\"ä\"", "\xE4"s},
        // 60 characters are 120 bytes of UTF-8, but 60 in the code page: the record fits
        {"charset utf-8\nrecord 1 - - : bytes:\"" + repeated("é", 60) + "\"", std::string(60, '\xE9')},
        // without the statement the bytes are stored as written
        {"record 1 - - : bytes:\"é\"", "\xC3\xA9"s},
    };
    for (const Case& c : cases) {
        const Kds k("kds 1\n" + c.text + "\n");
        ASSERT_EQ(k.error(), "") << c.text;
        EXPECT_EQ(record_1(k), c.bytes) << c.text;
    }
}

TEST(KdsCharset, FaultsNameLineAndCharacter) {
    struct Case {
        std::string text;     // the KDS after 'kds 1'
        const char* message;  // the whole message
    };
    const Case cases[] = {
        {"charset utf-8\nrecord 10 0 - : u8:17\n\nrecord 1 - - : str:\"Café\"",
         "fixture:5: 'é' (U+00E9) is not in CP1251 in 'str:\"Café\"'; text is stored in CP1251, the code "
         "page of the KDS's language 17 (rus): write another letter, the byte as \\xNN, or another language "
         "in table 10"},
        {"charset utf-8\nrecord 1 - - : str:\"Приём\"",
         "fixture:3: 'П' (U+041F) is not in CP1252 in 'str:\"Приём\"'; text is stored in CP1252, the code "
         "page of the KDS's language 0 (brd): write another letter, the byte as \\xNN, or another language "
         "in table 10"},
        {"charset utf-8\nrecord 10 0 - : u8:17\nrecord 1 - - : bytes:\"Связь моя\"",
         "fixture:4: 'я' is byte 0xFF in CP1251, which ends a text in 'bytes:\"Связь моя\"'; text is stored "
         "in "
         "CP1251, the code page of the KDS's language 17 (rus): write another letter, the byte as \\xNN, or "
         "another language in table 10"},
        {"charset utf-8\nrecord 1 - - : bytes:\"a\xC3\"",
         "fixture:3: byte 0xC3 is not valid UTF-8 in 'bytes:\"a\xC3\"'; text is stored in CP1252, the code "
         "page of the KDS's language 0 (brd): write another letter, the byte as \\xNN, or another language "
         "in "
         "table 10"},
        {"charset latin1", "fixture:2: unknown charset 'latin1' (the charset a KDS may name is utf-8)"},
        {"charset", "fixture:2: charset: missing name (charset utf-8)"},
        {"charset utf-8 now", "fixture:2: unexpected 'now' at the end of 'charset utf-8'"},
        {"charset utf-8\n# again\ncharset utf-8", "fixture:4: second 'charset' statement (first on line 2)"},
        {"record 1 - - : 00\ncharset utf-8",
         "fixture:3: 'charset' must come before the first record (line 2)"},
    };
    for (const Case& c : cases) {
        const Kds k("kds 1\n" + c.text + "\n");
        EXPECT_EQ(k.error(), c.message) << c.text;
    }
}

TEST(KdsCharset, FaultBeforeTheLanguageIsStillTheFirstFault) {
    // The language lookup passes over the bad line; the load stops there.
    const Kds k("kds 1\ncharset utf-8\nrecord 1 - - : zz\nrecord 10 0 - : u8:17\n");
    EXPECT_EQ(k.error().rfind("fixture:3: unknown payload token 'zz'", 0), 0u) << k.error();
}

TEST(KdsCharset, WarnsOfUtf8TextWithoutTheStatement) {
    const Kds k(
        "kds 1\n"
        "record 1 - - : str:\"Réception\"\n"  // warns
        "record 2 - - : bytes:\"R\xE9"
        "ception\"\n"                                          // Windows-1252 bytes: no warning
        "record 3 - - : str:\"plain\" bytes:\"\\xC3\\xA9\"\n"  // escapes are meant: no warning
        "record 4 - - : str:\"\xC3\xA9 \xE9\"\n");             // not all UTF-8: no warning
    ASSERT_EQ(k.error(), "");
    EXPECT_EQ(warnings(k),
              "fixture:2: warning: 'str:\"Réception\"' holds UTF-8 text, stored as its bytes; add 'charset "
              "utf-8' after 'kds 1' to store it in the code page of the KDS's language\n");
}

TEST(KdsCharset, AtMostTenUtf8Warnings) {
    std::string text = "kds 1\n";
    for (int i = 1; i <= 12; ++i) text += "record " + std::to_string(i) + " - - : str:\"é\" bytes:\"ü\"\n";
    const Kds k(text);
    ASSERT_EQ(k.error(), "");
    const std::string all = warnings(k);
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 10);
    EXPECT_NE(all.find("fixture:6: warning: 'bytes:\"ü\"'"), std::string::npos) << all;
    EXPECT_EQ(all.find("fixture:7:"), std::string::npos) << all;
}

// Printed in another language, a letter its code page lacks is warned of for the first ten lines
// that have one, and then once for all the others: what a load keeps stays small.
TEST(KdsCharset, AtMostTenLinesOfLettersTheLanguageLacks) {
    std::string text = "kds 1\ncharset utf-8\n";
    for (int i = 1; i <= 5000; ++i) text += "record 55 " + std::to_string(i) + " - : str:\"\u0416\"\n";
    char error[256] = "";
    void* kds = dtb_parse_in(text.data(), text.size(), "x.kds", 0, error, sizeof error);
    ASSERT_NE(kds, nullptr) << error;
    std::vector<std::string> all;
    for (size_t n = 0; const char* w = dtb_warning(kds, n); ++n) all.emplace_back(w);
    dtb_close(kds);
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all[9].rfind("x.kds:12: warning: record 55 10 -: ", 0), 0u) << all[9];
    EXPECT_EQ(all[10],
              "x.kds:13: warning: 4990 more lines from here on have letters that CP1252, the code page "
              "of language 0 (brd), lacks: printed as '?'");
}

TEST(KdsCharset, WarnsOfALanguageTheTextsDoNotHave) {
    for (int language : {26, 27, 255}) {
        const Kds k("kds 1\n\nrecord 10 0 - : u8:" + std::to_string(language) +
                    " u8:5\nrecord 10 1 - : u8:99\n");
        ASSERT_EQ(k.error(), "");
        EXPECT_EQ(warnings(k), language == 26 ? ""
                                              : "fixture:3: warning: language " + std::to_string(language) +
                                                    " in table 10 is above 26; the printout is in language 0 "
                                                    "(brd)\n");
    }
}

TEST(KdsCharset, SetLanguageMakesTableTenReadAsThatLanguage) {
    const Kds stored("kds 1\nrecord 10 0 - : u8:2 u8:7 u16:9\n");
    const Kds absent("kds 1\n");
    const Kds empty("kds 1\nrecord 10 0 - count=0 :\n");
    ASSERT_EQ(dtb_set_language(stored.get(), 17), 1);
    ASSERT_EQ(dtb_set_language(absent.get(), 3), 1);
    ASSERT_EQ(dtb_set_language(empty.get(), 21), 1);
    stored.select();
    const Read kept(10, 0, kNoIndex);
    EXPECT_EQ(kept.bytes(size_t(kept.count)), "\x11\x07\x09\x00"s);  // only the first byte changes
    absent.select();
    const Read added(10, 0, kNoIndex);
    EXPECT_EQ(added.bytes(size_t(added.count)), "\x03"s);
    empty.select();
    const Read filled(10, 0, kNoIndex);
    EXPECT_EQ(filled.bytes(size_t(filled.count)), "\x15"s);
    EXPECT_EQ(dtb_set_language(nullptr, 1), 0);
    EXPECT_EQ(dtb_set_language(stored.get(), 256), 0);
}

}  // namespace
