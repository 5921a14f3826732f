// The command's views of a printout: print --used-only, --station, --trunk, --menu-names, export.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "dtblib.h"
#include "kdsprint.h"

namespace {

using Views = Cli;

std::string sample_path() { return KDSPRINT_SOURCE "/examples/sample.kds"; }

// The lines of text, each with its line end.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        // Where no newline is left, find gives npos and the min clamps the end to the last byte,
        // so a final line without a line end is still kept whole. For example, "ab\ncd" gives
        // "ab\n" (end 3), then "cd" (end 5). Empty text gives no lines.
        const size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

std::string cp1252_to_utf8(const std::string& text) {
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    // Each CP1252 byte becomes at most three UTF-8 bytes, so four per input byte is room enough
    // for a single iconv call over the whole text.
    std::string out(text.size() * 4, '\0');
    char* in = const_cast<char*>(text.data());
    char* to = out.data();
    size_t in_left = text.size(), to_left = out.size();
    iconv(cd, &in, &in_left, &to, &to_left);
    iconv_close(cd);
    // to_left is the unused tail of the buffer; cutting it leaves only the converted bytes.
    out.resize(out.size() - to_left);
    return out;
}

// A physical line of the sample's printout, as the walk tells it: a line that holds a value cell
// that is set must stay in --used-only, a line of an entry without one must go.
struct WalkedLine {
    // Only LF line ends, as in the command's --utf8 output it is compared with.
    std::string text;  // UTF-8
    // Either lines are not checked by the --used-only test; Keep must be in its output, Drop must
    // not.
    enum { Either, Keep, Drop } rule;
};

// WalkKDS callback. One KdsLine may hold several physical lines, and its cells' offsets count from
// the start of l->bytes. So offset tracks where each physical line begins, and a line owns a cell
// whose offset falls in [offset, offset + size). For example, with lines of 20 and 15 bytes, a
// cell at offset 25 belongs to the second line.
int collect(void* user, const KdsLine* l) {
    auto& lines = *static_cast<std::vector<WalkedLine>*>(user);
    const std::string bytes(l->bytes, l->size);
    unsigned offset = 0;
    for (const std::string& line : lines_of(bytes)) {
        bool cell = false;
        // Any of the line's cells counts, whether set or not.
        for (unsigned c = 0; c < l->cell_count; ++c)
            cell = cell || (l->cells[c].offset >= offset && l->cells[c].offset < offset + line.size());
        const bool entry = l->kind == KDS_LINE_ENTRY || l->kind == KDS_LINE_SETTING;
        const bool blank = line.find_first_not_of("\r\n") == std::string::npos;
        auto rule = WalkedLine::Either;
        // A line with a cell follows its whole entry: Keep when the entry has any value, Drop when
        // none.
        if (entry && cell) rule = l->has_values != 0 ? WalkedLine::Keep : WalkedLine::Drop;
        // An entry with no cells at all and no values loses all of its non-blank lines. Its blank
        // lines, and every line of other kinds, stay Either.
        if (entry && !cell && !blank && l->cell_count == 0 && l->has_values == 0) rule = WalkedLine::Drop;
        lines.push_back({lf_only(cp1252_to_utf8(line)), rule});  // the command's one line end
        offset += unsigned(line.size());
    }
    return 0;
}

// The library's own walk of the sample tells, line by line, what --used-only must keep or drop.
// The command's output is checked against that.
TEST_F(Views, UsedOnlyKeepsEveryValueLineAndNoBlankEntry) {
    char error[512] = "";
    void* kds = dtb_open(sample_path().c_str(), error, sizeof error);
    ASSERT_NE(kds, nullptr) << error;
    std::vector<WalkedLine> walked;
    // WalkKDS is expected to return 1 for a complete walk of the sample.
    ASSERT_EQ(WalkKDS(0, kds, collect, &walked), 1);
    dtb_close(kds);

    const Result full = run("print --utf8 " + sample_path());
    const Result used = run("print --used-only --utf8 " + sample_path());
    ASSERT_EQ(used.status, 0) << used.err;
    const std::vector<std::string> kept = lines_of(used.out);
    EXPECT_LT(kept.size(), 1000u);
    EXPECT_EQ(used.out.find("\n\n\n"), std::string::npos) << "a run of empty lines";
    // Walked lines and the full printout's lines must pair one to one, so walked[i] is line i + 1
    // of the printout.
    ASSERT_EQ(lines_of(full.out).size(), walked.size());

    // --used-only is the printout with lines left out: every kept line in order, none added.
    size_t k = 0;
    // Greedy subsequence match: k advances only on an equal line, so kept must be the walked lines
    // in order with some left out.
    for (size_t i = 0; i < walked.size(); ++i) {
        const bool matched = k < kept.size() && kept[k] == walked[i].text;
        if (matched) ++k;
        EXPECT_FALSE(walked[i].rule == WalkedLine::Keep && !matched)
            << "value line " << i + 1 << " lost: " << walked[i].text;
        EXPECT_FALSE(walked[i].rule == WalkedLine::Drop && matched)
            << "blank entry " << i + 1 << " kept: " << walked[i].text;
    }
    // If k stops short, kept has a line that matched nothing in the printout, either added or out
    // of order.
    EXPECT_EQ(k, kept.size()) << "a line the printout lacks: " << (k < kept.size() ? kept[k] : "");

    // In the code page, the same lines as the library writes them.
    const Result exact = run("print --used-only --codepage " + sample_path());
    // The --codepage output, converted and given LF ends, must be byte for byte the --utf8 output.
    EXPECT_EQ(lf_only(cp1252_to_utf8(exact.out)), used.out);
}

// Texts of other code pages come out in UTF-8, converted once for the whole printout.
TEST_F(Views, ExportConvertsEveryScriptToUtf8) {
    struct Case {
        const char* kds;
        const char* name;  // station 102's
    };
    const Case cases[] = {
        {"sample-rus.kds", "\u041F\u0440\u043E\u0434\u0430\u0436\u0438 1"},
        {"sample-chn.kds", "\u9500\u552E\u4E00"},
        {"sample-gre.kds", "\u03A0\u03C9\u03BB\u03AE\u03C3\u03B5\u03B9\u03C2 1"},
    };
    for (const Case& c : cases) {
        // The three golden samples each hold station 102's name in another script.
        const Result r = run("export " + std::string(KDSPRINT_SOURCE) + "/tests/golden/" + c.kds);
        ASSERT_EQ(r.status, 0) << c.kds << r.err;
        std::string found;
        // The line found is the last one holding both station 102 and menu path 1412.
        for (const std::string& line : lines_of(r.out))
            if (line.find("\"entity\":\"102\"") != std::string::npos &&
                line.find("\"menu_path\":\"1412\"") != std::string::npos)
                found = line;
        ASSERT_FALSE(found.empty()) << c.kds;
        // The name must be the whole "value" field, directly followed by the "text" key.
        EXPECT_NE(found.find("\"value\":\"" + std::string(c.name) + "\",\"text\""), std::string::npos)
            << found;
        // EF BF BD is the UTF-8 encoding of U+FFFD, the replacement character.
        EXPECT_EQ(found.find("\xEF\xBF\xBD"), std::string::npos) << "a byte the code page lacks: " << found;
    }
}

TEST_F(Views, StationSheetShowsEverySettingWithItsTitle) {
    const Result sheet = run("print --station 102 --utf8 " + sample_path());
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    // The sample's lines end in LF alone (table 714).
    for (const char* line : {"\n  Terminal type [1411]  Standard\n", "\n  Name [1412]  Sales # 1\n",
                             "\n  Call waiting [1413]  Active\n", "\n  Pickup group [1418]  01\n"})
        EXPECT_NE(sheet.out.find(line), std::string::npos) << line << "\n" << sheet.out;
    EXPECT_EQ(sheet.out.find("Reception"), std::string::npos) << "another station's value";
    // Both forms, with and without the number, would show the station's key listed as one of its
    // settings.
    EXPECT_EQ(sheet.out.find("\n  Number  102\n"), std::string::npos)
        << "the station's own number as a setting";
    EXPECT_EQ(sheet.out.find("\n  Number\n"), std::string::npos) << "the station's own number as a setting";
    // A value that only its column's path heads takes the title above that path, not the key's.
    EXPECT_NE(sheet.out.find("\n  DID number [1611]  102\n"), std::string::npos) << sheet.out;

    const Result used = run("print --station 102 --used-only --utf8 " + sample_path());
    // --used-only must drop some of the sheet's lines, while the set Name stays.
    EXPECT_LT(lines_of(used.out).size(), lines_of(sheet.out).size());
    EXPECT_NE(used.out.find("  Name [1412]  Sales # 1\n"), std::string::npos);
    EXPECT_EQ(used.out.find("  Intrusion [1416]\n"), std::string::npos) << "an empty setting";

    // The trunk view is checked with one night destination line.
    const Result trunk = run("print --trunk 0201 --utf8 " + sample_path());
    EXPECT_NE(trunk.out.find("\n  Destination, night [1617]  108\n"), std::string::npos) << trunk.out;
}

TEST_F(Views, UnknownEntityIsAnErrorThatNamesIt) {
    struct Case {
        std::string args, message;
    };
    const Case cases[] = {
        {"print --station 999 S -o out.txt", "kdsprint: 'S' has no station '999'\n"},
        {"print --trunk 0999 S -o out.txt", "kdsprint: 'S' has no trunk '0999'\n"},
    };
    // The sample is written under the name S, which the error messages quote.
    write("S", sample_text());
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, c.message) << c.args;
        // An unknown entity must fail before the output file is created.
        EXPECT_FALSE(std::filesystem::exists(path("out.txt"))) << c.args;
    }
}

TEST_F(Views, MenuLegendListsEveryPathShownOnce) {
    const Result r = run("print --used-only --menu-names --utf8 " + sample_path());
    ASSERT_EQ(r.status, 0) << r.err;
    // The legend is everything after the last empty line.
    const size_t legend = r.out.rfind("\n\n");
    ASSERT_NE(legend, std::string::npos);
    const std::string body = r.out.substr(0, legend), tail = r.out.substr(legend + 2);
    std::vector<std::string> shown, listed;
    const std::regex path(R"(\[(\d+)\])");
    // Each bracketed number of the body, kept only at its first appearance.
    for (auto it = std::sregex_iterator(body.begin(), body.end(), path); it != std::sregex_iterator(); ++it)
        if (std::find(shown.begin(), shown.end(), (*it)[1]) == shown.end()) shown.push_back((*it)[1]);
    for (const std::string& line : lines_of(tail)) {
        std::smatch m;
        // Each legend line is a path in brackets, optionally followed by two spaces and a title.
        ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(\[(\d+)\](  \S.*)?\n)"))) << line;
        listed.push_back(m[1]);
    }
    EXPECT_EQ(shown, listed) << "each path once, in the order the printout first shows it";
    for (const char* line :
         {"\n[1131]  System \u203A Features \u203A Dialing method\n", "\n[1412]  Stations \u203A Name\n",
          // a list whose line of paths is an item of its own, not a heading line
          "\n[3071]  Remote access \u203A Authorized callers \u203A Authorized number\n",
          "\n[3073]  Remote access \u203A Authorized callers \u203A Callback\n"})
        EXPECT_NE(("\n" + tail).find(line), std::string::npos) << line << tail;
}

}  // namespace
