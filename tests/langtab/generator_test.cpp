// The generator of the language text tables, on small catalogs: tests/langtab/data and catalogs
// written by the tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog.h"
#include "code_page.h"
#include "emit.h"

namespace {

// Ends in a slash, so the data file names are appended directly to it.
const std::string kData = std::string(KDSPRINT_SOURCE) + "/tests/langtab/data/";

// Searches by code alone; a missing code records a non-fatal failure and returns the first
// language, so the calling test goes on with its remaining checks.
const LanguageTexts& language(const Catalog& catalog, std::string_view code) {
    for (const LanguageTexts& lang : catalog.languages)
        if (lang.code == code) return lang;
    ADD_FAILURE() << "no language " << code;
    return catalog.languages.at(0);
}

// Puts a newline after every line, so a failure message lists one error per line; an empty list
// gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// Writes one PO entry keyed by msgctxt and ended by a blank line; the arguments go in verbatim,
// with no escaping.
std::string po_entry(const char* key, const char* msgid, const char* msgstr) {
    return std::string("msgctxt \"") + key + "\"\nmsgid \"" + msgid + "\"\nmsgstr \"" + msgstr + "\"\n\n";
}

// The header entry has an empty msgid and declares UTF-8; the charset case writes its own header
// in its place.
const std::string kUtf8Header = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
// A template that passes on its own: texts 0 and 2 and a delta-title with six %s, so each error in
// the catalog cases comes from the translation file.
const std::string kTemplate = kUtf8Header + po_entry("0", "Station", "") + po_entry("2", "Date", "") +
                              po_entry("delta-title", "%s %s %s %s %s %s", "");

// Builds a catalog from a template and at most one translation file, written by the test; returns
// the errors.
std::vector<std::string> errors_of(const std::string& template_content, const std::string& file_name,
                                   const std::string& content) {
    // The process id keeps concurrent test processes out of each other's directory; the directory
    // is removed again before returning.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("langtab_gen_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string template_path = (dir / "texts.pot").string();
    // Binary mode writes the content byte for byte, with no newline translation.
    std::ofstream(template_path, std::ios::binary) << template_content;
    std::vector<std::string> po_paths;
    // An empty file name means the template alone is built and checked.
    if (!file_name.empty()) po_paths.push_back((dir / file_name).string());
    if (!file_name.empty()) std::ofstream(po_paths[0], std::ios::binary) << content;
    Catalog catalog;
    std::vector<std::string> errors;
    // Every case is written to fail, so a build that succeeds is itself a test failure.
    EXPECT_FALSE(catalog_build(template_path, po_paths, catalog, errors));
    std::filesystem::remove_all(dir);
    return errors;
}

}  // namespace

// Texts missing from a file, empty or fuzzy fall back to the English msgid, and files that don't
// exist leave whole languages in English.
TEST(LangtabGen, TranslatedTextsStandAndEnglishFillsTheRest) {
    Catalog c;
    std::vector<std::string> errors;
    ASSERT_TRUE(catalog_build(kData + "texts.pot",
                              {kData + "fra.po", kData + "pol.po", kData + "rus.po", kData + "chn.po"}, c,
                              errors))
        << joined(errors);
    // The count is one past the highest id: with ids up to 5 there are 6 texts, and id 1, absent
    // from the template, is an empty text.
    EXPECT_EQ(c.text_count, 6u);  // highest id 5
    EXPECT_EQ(c.entries, 4u);
    // Every known language is present, not only the four given files.
    ASSERT_EQ(c.languages.size(), 27u);
    struct Case {
        const char* code;
        unsigned id;
        const char* bytes;
    };
    // Expected bytes are in each language's code page, not UTF-8.
    const Case cases[] = {
        {"fra", 0, "Poste \xE9"},                         // translated, CP1252
        {"fra", 1, ""},                                   // no entry in the template
        {"fra", 2, "Date"},                               // empty msgstr: English
        {"fra", 5, "Call number"},                        // fuzzy: English
        {"usa", 0, "Station"},                            // no usa.po: English
        {"pol", 0, "Abonent \xB3"},                       // CP1250
        {"rus", 0, "\xC0\xE1\xEE\xED\xE5\xED\xF2 \xC6"},  // CP1251
        {"chn", 0, "\xB7\xD6\xBB\xFA \xD6\xD0"},          // GBK, two bytes a character
    };
    // texts.at throws if an id is past the table, rather than reading beyond it.
    for (const Case& t : cases)
        EXPECT_EQ(language(c, t.code).texts.at(t.id), t.bytes) << t.code << " " << t.id;
    EXPECT_EQ(language(c, "fra").delta_title, "Modifications de %s %s %s \xE0 %s %s %s");
    EXPECT_EQ(language(c, "pol").delta_title, "Zmiany %s %s %s \x96 %s %s %s");
    // kat has no file, so its delta title is the English template's.
    EXPECT_EQ(language(c, "kat").delta_title, "Changes from %s %s %s to %s %s %s");
}

// A fuzzy entry counts in both untranslated and fuzzy; an obsolete entry is not a text of the
// template and counts in neither.
TEST(LangtabGen, CountsUntranslatedEntries) {
    Catalog c;
    std::vector<std::string> errors;
    ASSERT_TRUE(catalog_build(kData + "texts.pot", {kData + "fra.po", kData + "rus.po"}, c, errors));
    struct Case {
        const char* code;
        unsigned untranslated, fuzzy;
    };
    const Case cases[] = {
        {"fra", 2, 1},  // texts 2 (empty) and 5 (fuzzy)
        {"rus", 3, 0},  // only text 0; its obsolete entry counts for nothing
        {"brd", 4, 0},  // no file
    };
    for (const Case& t : cases) {
        EXPECT_EQ(language(c, t.code).untranslated, t.untranslated) << t.code;
        EXPECT_EQ(language(c, t.code).fuzzy, t.fuzzy) << t.code;
    }
    std::ostringstream report;
    write_report(c, report);
    // The report row is the code, the code page and the two counts in fixed columns.
    EXPECT_NE(report.str().find("fra   CP1252                2      1\n"), std::string::npos) << report.str();
}

// convert returns whether the whole text fits; on success the bytes are in out, on failure the
// reason is in why.
TEST(LangtabGen, CodePagesHoldTheirLettersAndNameTheOnesTheyLack) {
    struct Case {
        const char* code_page;
        const char* utf8;
        bool ok;
        const char* result;
    };
    const Case cases[] = {
        {"CP1252", "é€ß", true, "\xE9\x80\xDF"},
        {"CP1250", "łőŠ", true, "\xB3\xF5\x8A"},
        {"CP1251", "ЖЁЯ", true, "\xC6\xA8\xDF"},
        {"CP1253", "ΩΆ", true, "\xD9\xA2"},
        {"CP1254", "ğŞ", true, "\xF0\xDE"},
        {"CP1257", "ąŽ", true, "\xE0\xDE"},
        {"GBK", "中文", true, "\xD6\xD0\xCE\xC4"},
        {"CP1250", "Año", false, "'ñ' (U+00F1) is not in CP1250"},
        {"CP1251", "Café", false, "'é' (U+00E9) is not in CP1251"},
        {"CP1251", "Имя", false, "'я' is byte 0xFF in CP1251, which ends a text"},
        {"GBK", "a😀", false, "'😀' (U+1F600) is not in GBK"},
        {"CP1252", "ab\xC3(", false, "byte 0xC3 is not valid UTF-8"},
        {"CP1252", "ab\xE2\x82", false, "byte 0xE2 is not valid UTF-8"},  // cut short
    };
    for (const Case& t : cases) {
        CodePage cp(t.code_page);
        // Stops at an unknown code page name, where convert would test nothing.
        ASSERT_TRUE(cp.usable()) << t.code_page;
        std::string out, why;
        EXPECT_EQ(cp.convert(t.utf8, out, why), t.ok) << t.utf8;
        // Compares the output on success and the reason on failure.
        EXPECT_EQ(t.ok ? out : why, t.result) << t.utf8;
    }
}

// Each message names the file, then the text id or key with the language in parentheses; matching
// a substring lets a case check only the part it cares about.
TEST(LangtabGen, CatalogErrorsNameFileTextAndLanguage) {
    struct Case {
        const char* file;
        std::string content;
        const char* message;
    };
    const Case cases[] = {
        {"pol.po", po_entry("2", "Date", "Data ñ"), "pol.po: text 2 (pol): 'ñ' (U+00F1) is not in CP1250"},
        {"fra.po", po_entry("9", "Nine", "Neuf"), "fra.po: text 9 (fra): not in "},
        {"fra.po", po_entry("delta-title", "x", "%s %s %s %s %s"),
         "fra.po: delta-title (fra): \"%s %s %s %s %s\": holds 5 %s, needs exactly six"},
        {"fra.po", po_entry("delta-title", "x", "%s %s %s %d %s %s %s"),
         "'%d': only %s and %% may follow '%'"},
        {"xx.po", po_entry("0", "Station", "S"), "xx.po: 'xx' is not a language code"},
        {"fra.po", kUtf8Header + po_entry("0", "Station", "S") + po_entry("0", "Station", "T"),
         "fra.po:9: duplicate message definition"},
        {"fra.po", "msgctxt \"0\"\nmsgid \"Station\nmsgstr \"S\"\n", "end-of-line within string"},
        {"fra.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
         "fra.po: charset ISO-8859-1 declared; the catalog is UTF-8"},
    };
    for (const Case& t : cases) {
        // The template is valid, so each error comes from the one translation file.
        const std::string errors = joined(errors_of(kTemplate, t.file, t.content));
        EXPECT_NE(errors.find(t.message), std::string::npos) << "expected: " << t.message << "\ngot:\n"
                                                             << errors;
    }
}

// With no translation file, English stands for every language, so the template's texts must fit
// every code page: 'é' fails for rus in CP1251.
TEST(LangtabGen, TemplateErrorsAndUntranslatedTextsNameTheTemplate) {
    struct Case {
        std::string template_content;
        const char* message;
    };
    const Case cases[] = {
        {kUtf8Header + po_entry("0", "Café", "") + po_entry("delta-title", "%s %s %s %s %s %s", ""),
         "texts.pot: text 0 (rus, English stands): 'é' (U+00E9) is not in CP1251"},
        {kUtf8Header + po_entry("0", "Station", ""), "texts.pot: no entry delta-title"},
        {kTemplate + po_entry("007", "Seven", ""), "texts.pot: msgctxt \"007\" is neither a text id"},
        {kTemplate + po_entry("65536", "Big", ""), "texts.pot: msgctxt \"65536\" is neither a text id"},
    };
    for (const Case& t : cases) {
        const std::string errors = joined(errors_of(t.template_content, "", ""));
        EXPECT_NE(errors.find(t.message), std::string::npos) << "expected: " << t.message << "\ngot:\n"
                                                             << errors;
    }
}

// An empty result means the format is acceptable: "%%" and text around the six %s are allowed,
// while width flags, other conversions or a trailing '%' are not.
TEST(LangtabGen, DeltaTitleTakesExactlySixStrings) {
    struct Case {
        const char* format;
        const char* problem;
    };
    const Case cases[] = {
        {"%s %s %s %s %s %s", ""},
        {"100%% %s%s%s%s%s%s\n", ""},
        {"%s %s %s %s %s", "holds 5 %s, needs exactly six"},
        {"%s %s %s %s %s %s %s", "holds 7 %s, needs exactly six"},
        {"%s %s %s %s %s %-20s", "'%-': only %s and %% may follow '%'"},
        {"%s %s %s %s %s %s %", "ends in a lone '%'"},
    };
    // The problem text names the count or the offending sequence, as the catalog errors quote it.
    for (const Case& t : cases) EXPECT_EQ(delta_title_problem(t.format), t.problem) << t.format;
}

// Every byte must come back unchanged once the literal is compiled.
TEST(LangtabGen, LiteralsKeepEveryByte) {
    struct Case {
        const char* bytes;
        const char* literal;
    };
    const Case cases[] = {
        {"Station 12", R"("Station 12")"},
        {"\"a\\b?\?/", R"("\"a\\b\?\?/")"},  // no escape or trigraph left open
        {"\xE9"
         "1",
         R"("\3511")"},  // a digit after a high byte stays a character of its own
        {"\n\x01\x7F\xFF", R"("\012\001\177\377")"},
    };
    // An octal escape takes at most three digits, so "\351" followed by '1' stays two characters;
    // a hex escape would absorb the digit.
    for (const Case& t : cases) EXPECT_EQ(c_literal(t.bytes), t.literal) << t.bytes;
}
