// kdsprint_words_gen refuses a catalog of the command's words with a fault, names the file, the
// word and the language, and writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli_fixture.h"

namespace {

// Runs the generator on a copy of the catalog with one change and returns its exit status and
// standard error. On any nonzero exit, it checks that neither output file exists.
class WordsGen : public Cli {
  protected:
    // The generator on the catalog with one text of one file replaced (to == nullptr: without the
    // file); the exit status and standard error. It must write nothing on a fault.
    Result generate(const std::string& code, const std::string& from, const char* to) {
        const std::filesystem::path catalog = std::string(KDSPRINT_SOURCE) + "/kdsprint/words/catalog";
        // The outputs go to the fixture folder, followed by the template and then every .po of the
        // catalog.
        std::string command = KDSPRINT_WORDS_GEN " " + path("table.cpp") + " " + path("ids.h") + " " +
                              (catalog / "words.pot").string();
        for (const auto& entry : std::filesystem::directory_iterator(catalog)) {
            if (entry.path().extension() != ".po") continue;
            const std::string name = entry.path().filename().string();
            std::string text = read_file(entry.path().string());
            if (name == code + ".po") {
                // With to == nullptr the language's file is left off the command line, as the
                // "kat" case needs.
                if (to == nullptr) continue;
                const size_t at = text.find(from);
                // The text to replace must be present, so that a case cannot pass with the catalog
                // unchanged.
                EXPECT_NE(at, std::string::npos) << from;
                if (at != std::string::npos) text.replace(at, from.size(), to);
            }
            command += " " + write("catalog/" + name, text);
        }
        // Standard error goes to err.txt, which is read back into the result.
        const int status = std::system((command + " 2>" + path("err.txt")).c_str());
        // A generator that did not exit normally, for example one killed by a signal, counts as
        // status -1.
        Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0, "", read_file(path("err.txt"))};
        if (r.status != 0) {
            EXPECT_FALSE(std::filesystem::exists(path("table.cpp")));
            EXPECT_FALSE(std::filesystem::exists(path("ids.h")));
        }
        return r;
    }
};

TEST_F(WordsGen, TheWholeCatalogIsGenerated) {
    // Replacing "Inhalt" with itself leaves the catalog as it is, while still checking that the
    // text is there.
    const Result ok = generate("brd", "Inhalt", "Inhalt");
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(read_file(path("ids.h")).find("enum class Plural"), std::string::npos);
}

TEST_F(WordsGen, AFaultIsNamedAndNothingWritten) {
    struct Case {
        const char* code;
        const char* from;
        const char* to;
        const char* message;
    };
    // Each case breaks one file in one way: a plural form left out, a character its code page
    // cannot hold, a lost placeholder, an empty translation, or a missing file.
    const Case cases[] = {
        {"pol", "msgstr[2] \"{n} abonentów\"\n", "", "stations (pol): 2 plural forms, the language has 3"},
        {"slw", "msgstr[3] \"{n} vrstic\"\n", "", "rows (slw): 3 plural forms, the language has 4"},
        {"rus", "msgstr \"Абонент\"", "msgstr \"Абонентя\"",
         "station (rus): '\xD1\x8F' is byte 0xFF in CP1251"},
        {"chn", "msgstr \"目录\"", "msgstr \"目录\xE2\x82\xAC\xF0\x9F\x98\x80\"",
         "contents (chn): '\xF0\x9F\x98\x80' (U+1F600) is not in GBK"},
        {"brd", "Seite {page} von {pages}", "Seite {page}",
         "page_of (brd): \"Seite {page}\" has not the placeholders"},
        {"fra", "msgstr \"Sommaire\"", "msgstr \"\"", "contents (fra): not translated"},
        {"kat", "", nullptr, "no catalog file for kat"},
    };
    for (const Case& c : cases) {
        const Result r = generate(c.code, c.from, c.to);
        // Every fault must end with status 1 and the expected message somewhere in standard error.
        EXPECT_EQ(r.status, 1) << c.code;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
