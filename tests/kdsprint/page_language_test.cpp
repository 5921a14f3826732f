// A page in one language: in every language, what the command adds of its own to the sample pair's
// HTML pages, change list, summary and station sheet is in that language. The installation's own
// names (and the file names) may be English; the command's English words may not.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "codepages.h"
#include "external/langtab.h"
#include "kdsprint.h"
#include "languages.h"
#include "plural.h"
#include "words.h"

namespace {

class PageLanguage : public Cli {};

const std::string kOld = std::string(KDSPRINT_SOURCE) + "/examples/sample.kds";
const std::string kNew = std::string(KDSPRINT_SOURCE) + "/examples/sample-changed.kds";
constexpr int kEnglish = 1;  // usa: the catalog's source texts

// The words of a text: runs of letters, any UTF-8 sequence counting as a letter.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (const char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
            word += c;
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    return out;
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Every text of one language's catalog of the command, without its placeholders: its words and
// some counts of each noun.
std::vector<std::string> texts_of(int language) {
    std::vector<std::string> texts;
    const auto add = [&](std::string text) {
        for (size_t at; (at = text.find('{')) != std::string::npos;)
            text.erase(at, text.find('}', at) - at + 1);
        texts.push_back(text);
    };
    for (unsigned w = 0; w < words::kWordCount; ++w) add(std::string(words::word(words::Word(w), language)));
    for (unsigned p = 0; p < words::kPluralCount; ++p)
        for (unsigned long n : {0, 1, 2, 5, 21, 22}) add(words::plural(words::Plural(p), n, language));
    return texts;
}

// The command's English words (three letters or more) that the language does not use itself, in
// the command's words or in the printout's texts ("Port" is German too).
std::set<std::string> english_only(int language) {
    std::set<std::string> own, english;
    std::vector<std::string> texts = texts_of(language);
    std::string printout_texts;  // one conversion for all: a line each
    for (unsigned id = 0; id < langtab_text_count; ++id)
        if (const char* text = KdsLanguageText(language, id)) printout_texts += std::string(text) + "\n";
    texts.push_back(to_utf8(printout_texts, kLanguageCodePages[language].code_page));
    for (const std::string& t : texts)
        for (const std::string& w : words_of(t)) own.insert(lower(w));
    for (const std::string& t : texts_of(kEnglish))
        for (const std::string& w : words_of(t))
            if (w.size() >= 3 && own.count(lower(w)) == 0) english.insert(lower(w));
    return english;
}

// The quoted texts that follow each occurrence of start in text, up to the next quote.
std::vector<std::string> after_each(const std::string& text, const std::string& start) {
    std::vector<std::string> found;
    for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
        const size_t from = at + start.size();
        found.push_back(text.substr(from, text.find('"', from) - from));
    }
    return found;
}

// The names of the sample pair: every str:"..." of the two files.
std::vector<std::string> installation_names() {
    std::vector<std::string> names;
    for (const std::string& file : {kOld, kNew}) {
        std::istringstream lines(read_file(file));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("record", 0) == 0)
                for (const std::string& name : after_each(line, "str:\""))
                    if (!name.empty()) names.push_back(name);
    }
    // Longest first, so that a name inside another goes with it.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return names;
}

// text without the parts from each open to the next close after it.
std::string without(const std::string& text, const std::string& open, const std::string& close) {
    std::string out;
    size_t from = 0;
    for (size_t at; (at = text.find(open, from)) != std::string::npos;) {
        out += text.substr(from, at - from) + " ";
        const size_t end = text.find(close, at + open.size());
        from = end == std::string::npos ? text.size() : end + close.size();
    }
    return out + text.substr(std::min(from, text.size()));
}

// What a reader sees of a page: its text, the filter's placeholder and the printed page's foot,
// without markup, style or script.
std::string visible(const std::string& html) {
    std::string seen;
    for (const std::string& hint : after_each(html, "placeholder=\"")) seen += " " + hint;
    const size_t foot = html.find("@bottom-center { content: ");
    if (foot != std::string::npos) seen += " " + html.substr(foot + 26, html.find(';', foot) - foot - 26);
    seen = without(seen, "counter(", ")");
    return seen + " " +
           without(without(without(html, "<style>", "</style>"), "<script>", "</script>"), "<", ">");
}

// The English words of the command in text, outside the installation's names and the file names.
std::vector<std::string> english_in(std::string text, const std::set<std::string>& english) {
    std::vector<std::string> names = installation_names();
    names.insert(names.begin(), {kNew, kOld});
    for (const std::string& name : names) text = without(text, name, "");
    std::vector<std::string> found;
    for (const std::string& w : words_of(text))
        if (english.count(lower(w)) != 0) found.push_back(w);
    return found;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
    return out;
}

// What the command shows of the sample, or of the sample pair.
struct View {
    const char* what;
    const char* command;  // its arguments before --language
    bool pair;            // of the pair, else of the sample
    bool page;            // an HTML page: what a reader sees of it
    bool summary;         // on standard error, after the warnings (which stay English)
};
constexpr View kViews[] = {
    {"the page of a printout", "html", false, true, false},
    {"station 102's sheet", "print --station 102", false, false, false},
    {"the change page", "html", true, true, false},
    {"the change list", "changes", true, false, false},
    {"the summary of diff --both", "diff --both", true, false, true},
};

TEST_F(PageLanguage, NoEnglishWordOfTheCommandInAnyLanguage) {
    for (size_t l = 0; l < words::kLanguageCount; ++l) {
        const std::string code = kLanguageCodePages[l].code;
        if (int(l) == kEnglish || code == "gbr") continue;
        const std::set<std::string> english = english_only(int(l));
        for (const View& v : kViews) {
            const Result r =
                run(std::string(v.command) + " --language " + code + " " + kOld + (v.pair ? " " + kNew : ""));
            ASSERT_LE(r.status, 1) << code << " " << v.command << ": " << r.err;  // 1: the pair differs
            const std::string shown =
                v.summary ? without(r.err, "kdsprint: ", "\n") : r.out;  // not its warnings
            EXPECT_EQ(joined(english_in(v.page ? visible(shown) : shown, english)), "")
                << code << ": " << v.what;
        }
    }
}

// The test above would pass on a page that shows nothing: the English pages hold the words.
TEST_F(PageLanguage, EnglishPagesHoldTheWordsTheTestLooksFor) {
    const std::set<std::string> english = english_only(0);
    const Result change = run("html --language usa " + kOld + " " + kNew);
    ASSERT_LE(change.status, 1) << change.err;  // 1: the pair differs
    const std::string seen = joined(english_in(visible(change.out), english));
    for (const char* word : {"Contents", "Change", "list", "Old", "New", "page", "Language"})
        EXPECT_NE(seen.find(word), std::string::npos) << word << " in " << seen;
}

}  // namespace
