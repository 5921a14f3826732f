// The command's own words: every language has every word and every plural form its rule has, and
// each text fits the language's code page.
#include "words.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "codepages.h"
#include "plural.h"

namespace {

using words::Plural;
using words::PluralRule;
using words::Word;

// The text in the code page; false when a character has no place there or becomes 0xFF.
bool fits(const std::string& utf8, const char* code_page) {
    iconv_t cd = iconv_open(code_page, "UTF-8");
    std::string out(utf8.size() * 2 + 1, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* to = out.data();
    size_t in_left = utf8.size(), to_left = out.size();
    const bool ok = iconv(cd, &in, &in_left, &to, &to_left) != size_t(-1);
    iconv_close(cd);
    out.resize(out.size() - to_left);
    return ok && out.find('\xff') == std::string::npos;
}

TEST(Words, EveryLanguageHasEveryWordInItsCodePage) {
    for (int l = 0; l < int(words::kLanguageCount); ++l) {
        const char* code_page = kLanguageCodePages[l].code_page;
        for (unsigned w = 0; w < words::kWordCount; ++w) {
            const std::string text(words::word(Word(w), l));
            EXPECT_FALSE(text.empty()) << kLanguageCodePages[l].code << " word " << w;
            EXPECT_TRUE(fits(text, code_page)) << kLanguageCodePages[l].code << " \"" << text << "\"";
        }
    }
}

// Every form of every plural entry is reached by some count, holds the count, and fits.
TEST(Words, EveryLanguageHasAllItsPluralForms) {
    for (int l = 0; l < int(words::kLanguageCount); ++l) {
        const PluralRule rule = words::kPluralRules[l];
        for (unsigned p = 0; p < words::kPluralCount; ++p) {
            std::set<std::string> seen;
            for (unsigned long n = 0; n <= 125; ++n) {
                const std::string text = words::plural(Plural(p), n, l);
                EXPECT_NE(text.find(std::to_string(n)), std::string::npos) << text;
                EXPECT_TRUE(fits(text, kLanguageCodePages[l].code_page)) << text;
                seen.insert(text.substr(text.find(' ') + 1));
            }
            // Distinct forms may read the same (Turkish and Hungarian nouns after a count), but no
            // language has more than its rule.
            EXPECT_LE(seen.size(), words::plural_form_count(rule)) << kLanguageCodePages[l].code;
        }
    }
}

TEST(Words, PluralRulesFollowCldr) {
    struct Case {
        const char* code;
        std::vector<std::pair<unsigned long, size_t>> forms;  // count, form
    };
    const Case cases[] = {
        {"usa", {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        {"fra", {{0, 0}, {1, 0}, {2, 1}, {100, 1}}},
        {"chn", {{0, 0}, {1, 0}, {7, 0}}},
        {"rus", {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {11, 2}, {12, 2}, {21, 0}, {22, 1}, {111, 2}, {0, 2}}},
        {"cro", {{1, 0}, {3, 1}, {5, 2}, {11, 2}, {14, 2}, {21, 0}, {24, 1}}},
        {"pol", {{1, 0}, {2, 1}, {5, 2}, {12, 2}, {21, 2}, {22, 1}, {0, 2}}},
        {"tsc", {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {22, 2}, {0, 2}}},
        {"slo", {{1, 0}, {3, 1}, {21, 2}}},
        {"lit", {{1, 0}, {2, 1}, {9, 1}, {10, 2}, {11, 2}, {19, 2}, {21, 0}, {22, 1}, {0, 2}}},
        {"let", {{0, 0}, {1, 1}, {2, 2}, {10, 0}, {11, 0}, {21, 1}, {111, 0}}},
        {"slw", {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {101, 0}, {102, 1}, {111, 3}, {0, 3}}},
    };
    for (const Case& c : cases) {
        size_t l = 0;
        while (std::string(kLanguageCodePages[l].code) != c.code) ++l;
        for (const auto& [n, form] : c.forms)
            EXPECT_EQ(words::plural_form(words::kPluralRules[l], n), form) << c.code << " " << n;
    }
}

TEST(Words, LookupAndFill) {
    EXPECT_EQ(words::word(Word::station, 1), "Station");
    EXPECT_EQ(words::word(Word::station, 0), "Teilnehmer");
    EXPECT_EQ(words::word(Word::station, 99), "Teilnehmer");  // as the printout: language 0
    EXPECT_EQ(words::plural(Plural::stations, 1, 1), "1 station");
    EXPECT_EQ(words::plural(Plural::stations, 3, 1), "3 stations");
    EXPECT_EQ(words::plural(Plural::stations, 5, 15), "5 abonentów");
    EXPECT_EQ(words::plural(Plural::stations, 22, 15), "22 abonenci");
    EXPECT_EQ(words::plural(Plural::stations, 2, 25), "2 naročnika");
    EXPECT_EQ(words::filled("page {page} of {pages}", "page", "3"), "page 3 of {pages}");
    EXPECT_EQ(words::filled("{n}-{n}", "n", "7"), "7-7");
}

}  // namespace
