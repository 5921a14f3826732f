// What a technician trips on after a hand edit: diff says what it leaves out, check can fail on
// warnings, the text has one line end, stations are found by name, options as getopt takes them.
#include <algorithm>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

// Before each test, a.kds (the sample) and b.kds (examples/sample-changed.kds) are written into
// the test's folder.
class Technician : public Cli {
  protected:
    void SetUp() override {
        Cli::SetUp();
        write("a.kds", sample_text());
        write("b.kds", read_file(std::string(KDSPRINT_SOURCE) + "/examples/sample-changed.kds"));
    }
};

// Only '\n' is counted, so a last line without a line end is not counted.
size_t count_lines(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

// diff of a.kds against b.kds differs (exit 1) and notes on standard error the one removed entry,
// naming the two commands that show it. Quiet mode, --both and identical files print no such note.
TEST_F(Technician, DiffSaysHowManyEntriesItLeavesOutAndWhereTheyShow) {
    const Result r = run("diff a.kds b.kds");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "1 entry removed, not shown by diff (it shows what NEW has new or changed): 'kdsprint changes "
              "a.kds b.kds' lists it, 'kdsprint diff --both a.kds b.kds' shows it\n");
    // Quiet, both ways and the same KDS say nothing of it.
    for (const char* args : {"diff -q a.kds b.kds", "diff --both a.kds b.kds", "diff a.kds a.kds"})
        EXPECT_EQ(run(args).err.find("removed, not shown"), std::string::npos) << args;
}

// Unique long-option prefixes are accepted: "--used" works as --used-only and "--lab" as --label.
// An ambiguous prefix lists its candidates. diff's -u and -r get a hint pointing to --both, while
// an unknown option of print gets none.
TEST_F(Technician, OptionsAsGetoptTakesThemAndHintsForDiffsOwn) {
    EXPECT_TRUE(run("print --used --no-pager a.kds").out == run("print --used-only a.kds").out);
    const Result labelled = run("diff --lab Before --lab After a.kds b.kds");
    EXPECT_EQ(labelled.status, 1) << labelled.err;
    EXPECT_NE(labelled.out.find("Before"), std::string::npos);
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"print --s a.kds", "kdsprint: option '--s' is ambiguous; possibilities: '--short' '--station'\n"},
        {"diff -u a.kds b.kds",
         "kdsprint: unknown option '-u' for 'diff'; for changes both ways, old lines '- ' "
         "and new lines '+ ', use --both\n"},
        {"diff -r a.kds b.kds",
         "kdsprint: unknown option '-r' for 'diff'; it compares two KDS files, not "
         "folders: --both shows every change both ways\n"},
        {"print --colour a.kds", "kdsprint: unknown option '--colour' for 'print'\n"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        // Only the text before "Try" is compared. If "Try" is absent, find gives npos and the
        // whole message is compared.
        EXPECT_EQ(r.err.substr(0, r.err.find("Try")), c.message) << c.args;
    }
}

// twice.kds gives call number 104 to two stations and has an overlong name, which are warnings
// only. bad.kds misspells "record", which is an error. The error status 2 wins over the warnings
// status 1, and --quiet does not lower --strict's 1.
TEST_F(Technician, CheckStrictFailsOnWarningsAndNamesStationsByNumber) {
    write("twice.kds",
          "kds 1\nrecord 56 0 - : cells:\"104\"\nrecord 56 13 - : cells:\"104\"\n"
          "record 55 13 - : str:\"A name much longer than its column\"\n");
    write("bad.kds", "kds 1\nrecrod 56 0 - : cells:\"104\"\n");
    struct Case {
        const char* args;
        int status;
    };
    const Case cases[] = {
        {"check twice.kds", 0},
        {"check --strict twice.kds", 1},
        {"check --strict a.kds", 0},
        {"check --strict bad.kds", 2},
        {"check --strict twice.kds bad.kds", 2},
        {"check --strict --quiet twice.kds", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.args).status, c.status) << c.args;
    const Result r = run("check --strict twice.kds");
    EXPECT_NE(r.err.find("call number 104 is given to a second station (first on line 2)"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("the name of station 104 has"), std::string::npos) << r.err;
    // The second station's internal index 13 must not appear anywhere: stations are named by call
    // number.
    EXPECT_EQ(r.err.find("13"), std::string::npos) << "the internal index: " << r.err;
}

TEST_F(Technician, Utf8TextEndsEveryLineAsTheKdsSays) {
    std::string crlf = read_file(path("b.kds"));
    const size_t at = crlf.find("record 714 - - : u16:1");
    ASSERT_NE(at, std::string::npos);
    // 22 is the length of "record 714 - - : u16:1". Setting the value to 0 makes crlf.kds ask for
    // CR LF line ends.
    write("crlf.kds", crlf.replace(at, 22, "record 714 - - : u16:0"));
    for (const char* args : {"print X", "print --short X", "diff a.kds X", "diff --both a.kds X",
                             "print --used-only --menu-names X", "print --station 102 X"}) {
        for (const char* kds : {"b.kds", "crlf.kds"}) {
            std::string line = args;
            // X in each command line is replaced by the KDS under test.
            line.replace(line.find('X'), 1, kds);
            const Result r = run(line);
            ASSERT_LT(r.status, 2) << line << r.err;
            const size_t ends = count_lines(r.out);
            size_t with_cr = 0;
            for (size_t i = r.out.find("\r\n"); i != std::string::npos; i = r.out.find("\r\n", i + 1))
                ++with_cr;
            EXPECT_GT(ends, 10u) << line;
            // with_cr counts "\r\n" pairs. For crlf.kds it must equal the count of '\n', meaning
            // every line ends in CR LF; for b.kds there must be none.
            EXPECT_EQ(with_cr, kds == std::string("b.kds") ? 0 : ends) << line;
        }
    }
    // --codepage keeps the library's own bytes, CR LF where it writes them.
    EXPECT_NE(run("print --codepage b.kds").out.find("\r\n"), std::string::npos);
}

TEST_F(Technician, StationByNameAndStationWithTrunk) {
    // The vector form passes "Sales # 1" as one argument despite its spaces and '#'.
    const Result named = run({"print", "--station", "Sales # 1", "a.kds"}, {});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_TRUE(named.out == run("print --station 102 a.kds").out);
    // Lowercase "müller" finds station 101, and "sales" matches two stations. Both cases show that
    // name matching ignores case.
    EXPECT_TRUE(run({"print", "--station", "müller", "a.kds"}, {}).out ==
                run("print --station 101 a.kds").out);
    const Result ambiguous = run("print --station sales a.kds");
    EXPECT_EQ(ambiguous.status, 2);
    EXPECT_EQ(
        ambiguous.err,
        "kdsprint: 'a.kds' has several stations named 'sales': 102 (Sales # 1), 103 (Sales # 2); give one "
        "by its number\n");
    const Result none = run("print --station Nobody a.kds");
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "kdsprint: 'a.kds' has no station named 'Nobody'\n");

    // With --station and --trunk together, the printout starts with the station's section,
    // includes that trunk's section, and shows the station's name and night destination.
    const Result both = run("print --station 102 --trunk 0201 a.kds");
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.out.rfind("Station 102\n\n", 0), 0u) << both.out;
    EXPECT_NE(both.out.find("\nTrunk 0201\n\n"), std::string::npos);
    EXPECT_NE(both.out.find("  Name [1412]  Sales # 1\n"), std::string::npos);
    EXPECT_NE(both.out.find("  Destination, night [1617]  108\n"), std::string::npos);
    const Result missing = run("print --station 102 --trunk 0999 a.kds");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "kdsprint: 'a.kds' has no trunk '0999'\n");
}

// With two KDS files, html exits the way diff does: 1 when they differ, 0 when they are the same,
// 2 when a file is missing. Labels given with one file exit 2.
TEST_F(Technician, HtmlOfTwoExitsAsDiffAndTakesLabels) {
    const Result r = run("html --label Before --label After a.kds b.kds");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("<dd>Before"), std::string::npos);
    EXPECT_NE(r.out.find("<dd>After"), std::string::npos);
    EXPECT_EQ(run("html a.kds a.kds").status, 0);
    EXPECT_EQ(run("html a.kds missing.kds").status, 2);
    EXPECT_EQ(run("html --label A --label B a.kds").status, 2);
}

// The help of check must describe --strict and --quiet for check itself and must not mention diff.
TEST_F(Technician, HelpOfCheckSaysWhatQuietAndStrictDoThere) {
    const std::string help = run("help check").out;
    EXPECT_NE(help.find("--strict"), std::string::npos) << help;
    EXPECT_NE(help.find("--quiet             no warnings on standard error, only the errors"),
              std::string::npos)
        << help;
    EXPECT_EQ(help.find("diff"), std::string::npos) << help;
    EXPECT_NE(help.find("1 with --strict, warnings"), std::string::npos) << help;
    const std::string html = run("help html").out;
    EXPECT_EQ(html.find("diff and changes"), std::string::npos) << html;
}

}  // namespace
