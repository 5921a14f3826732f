// The words that langtab/catalog/terminology.md tells each language to avoid stay out of its catalog.
//
// An "Avoid:" line holds items separated by semicolons. An item made only of quoted words (joined
// by "and", "or", "/" or ","), with at most a remark in parentheses, is plain: none of its words
// may appear in any entry of the language. An item with a condition outside the parentheses
// ("for a time band", "next to ...", "alone", "where the full word fits") needs a reader, and this
// test leaves it to one.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "po_read.h"

namespace {

const std::string kCatalog = std::string(KDSPRINT_SOURCE) + "/langtab/catalog/";

struct Avoid {
    std::string code;                // language code of the table
    std::vector<std::string> words;  // the plain words of its "Avoid:" line
};

// The connectors that may join quoted words in a plain item.
bool only_connectors(const std::string& rest) {
    size_t i = 0;
    while (i < rest.size()) {
        if (rest[i] == ' ' || rest[i] == ',' || rest[i] == '/' || rest[i] == '.') {
            ++i;
        } else if (rest.compare(i, 3, "and") == 0) {
            i += 3;
        } else if (rest.compare(i, 2, "or") == 0) {
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// The plain words of one "Avoid:" line (without the "Avoid:").
std::vector<std::string> plain_words(const std::string& line) {
    std::vector<std::string> plain, quoted;
    std::string rest, word;
    bool in_quote = false;
    int depth = 0;
    auto end_item = [&] {
        if (!quoted.empty() && only_connectors(rest)) plain.insert(plain.end(), quoted.begin(), quoted.end());
        quoted.clear();
        rest.clear();
    };
    for (const char c : line) {
        if (in_quote) {
            if (c == '"') {
                in_quote = false;
                if (depth == 0) quoted.push_back(word);
            } else {
                word += c;
            }
        } else if (c == '"') {
            in_quote = true;
            word.clear();
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ';' && depth == 0) {
            end_item();
        } else if (depth == 0) {
            rest += c;
        }
    }
    end_item();
    return plain;
}

std::vector<Avoid> read_terminology(const std::string& path) {
    std::vector<Avoid> tables;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) tables.push_back({line.substr(3, line.find(':') - 3), {}});
        if (line.rfind("Avoid:", 0) == 0 && !tables.empty())
            tables.back().words = plain_words(line.substr(6));
    }
    return tables;
}

// A byte of a letter or digit: ASCII ones, and every byte of a UTF-8 sequence (the catalogs' other
// scripts).
bool word_byte(unsigned char c) { return (c >= 0x80) || std::isalnum(c); }

// Chinese characters (U+3000 on, three UTF-8 bytes from lead byte 0xE3) are words of their own:
// a Chinese word needs no boundary.
bool needs_boundary(unsigned char lead) { return word_byte(lead) && lead < 0xE3; }

// The lead byte of the last UTF-8 character of word.
unsigned char last_lead(const std::string& word) {
    size_t i = word.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(word[i]) & 0xC0) == 0x80) --i;
    return static_cast<unsigned char>(word[i]);
}

bool same_ascii_case_blind(const std::string& text, size_t at, const std::string& word) {
    for (size_t i = 0; i < word.size(); ++i) {
        const unsigned char a = text[at + i], b = word[i];
        if (a != b && (a >= 0x80 || b >= 0x80 || std::tolower(a) != std::tolower(b))) return false;
    }
    return true;
}

// word occurs in text as a whole word: where the word begins or ends with a letter of an alphabet,
// the text has no letter next to it. ASCII letters match in either case.
bool holds_word(const std::string& text, const std::string& word) {
    if (word.empty() || text.size() < word.size()) return false;
    const bool open_start = needs_boundary(word.front()), open_end = needs_boundary(last_lead(word));
    for (size_t at = 0; at + word.size() <= text.size(); ++at) {
        if (!same_ascii_case_blind(text, at, word)) continue;
        if (open_start && at > 0 && word_byte(text[at - 1])) continue;
        if (open_end && at + word.size() < text.size() && word_byte(text[at + word.size()])) continue;
        return true;
    }
    return false;
}

}  // namespace

TEST(Avoid, ReaderTakesPlainItemsOnly) {
    EXPECT_EQ(plain_words(R"( "A b" and "C" (a remark, "D"); "E" for a time band; "F" / "G"; "H".)"),
              (std::vector<std::string>{"A b", "C", "F", "G", "H"}));
    EXPECT_EQ(plain_words(R"( "Wł." / "Wył." where the full word fits; British spellings ("Dialled").)"),
              std::vector<std::string>{});
}

TEST(Avoid, WordsMatchWhole) {
    EXPECT_TRUE(holds_word("Plaan, eri", "Eri"));
    EXPECT_FALSE(holds_word("Eriplaan", "Eri"));
    EXPECT_FALSE(holds_word("Speciallokaler", "Special"));
    EXPECT_TRUE(holds_word("Baby call", "Baby call"));
    EXPECT_TRUE(holds_word("Nocny (Wył.)", "Wył."));
    EXPECT_FALSE(holds_word("Laiko juostos", "Laiko juosta"));
    EXPECT_TRUE(holds_word("Ελευθέρωση γραμμής", "Ελευθέρωση"));
    EXPECT_FALSE(holds_word("Ελευθέρωσης", "Ελευθέρωση"));
    EXPECT_TRUE(holds_word("婴儿呼叫方式", "婴儿呼叫"));
}

// The printout's texts, and the command's own words, which follow the same tables.
TEST(Avoid, NoCatalogEntryHoldsAnAvoidedWord) {
    const std::vector<Avoid> tables = read_terminology(kCatalog + "terminology.md");
    ASSERT_EQ(tables.size(), 27u) << "one table per language in terminology.md";
    const std::string command_catalog = std::string(KDSPRINT_SOURCE) + "/kdsprint/words/catalog/";
    size_t words = 0;
    for (const Avoid& table : tables) {
        for (const std::string& file :
             {kCatalog + table.code + ".po", command_catalog + table.code + ".po"}) {
            PoEntries entries;
            std::vector<std::string> errors;
            ASSERT_TRUE(po_read(file, entries, errors)) << file;
            for (const std::string& word : table.words) {
                ++words;
                for (const auto& [key, entry] : entries) {
                    std::vector<std::string> texts = entry.plurals;
                    texts.push_back(entry.msgstr);
                    for (const std::string& text : texts)
                        EXPECT_FALSE(holds_word(text, word))
                            << file << " text " << key << " \"" << text << "\" holds \"" << word
                            << "\", which terminology.md says to avoid";
                }
            }
        }
    }
    EXPECT_GT(words, 200u) << "the reader of the Avoid lines found too few plain words";
}
