// The comparing commands behave as diff does: exit status 0 same, 1 different, 2 trouble; --quiet;
// --color; --label.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

// Every test starts from the same pair: a.kds, the sample text, and b.kds, the changed example
// from the source tree. 'a a' is a pair that prints the same, and 'a b' is a pair that differs.
class DiffHabits : public Cli {
  protected:
    // Cli::SetUp runs first, so the base fixture is ready before the two files are written.
    void SetUp() override {
        Cli::SetUp();
        write("a.kds", sample_text());
        write("b.kds", read_file(std::string(KDSPRINT_SOURCE) + "/examples/sample-changed.kds"));
    }
};

TEST_F(DiffHabits, ExitStatusSaysWhetherTheTwoKdsPrintTheSame) {
    struct Case {
        const char* args;
        int status;
        bool output;  // something on standard output
    };
    // Status 2 covers a missing file, an unknown --color value and a third --label. In each of
    // these, nothing may reach standard output, even without -q.
    const Case cases[] = {
        {"diff a.kds a.kds", 0, true},
        {"diff a.kds b.kds", 1, true},
        {"diff --both a.kds a.kds", 0, true},
        {"diff --both a.kds b.kds", 1, true},
        {"diff -q a.kds a.kds", 0, false},
        {"diff -q a.kds b.kds", 1, false},
        {"diff --quiet --both a.kds b.kds", 1, false},
        {"diff a.kds missing.kds", 2, false},
        {"diff -q a.kds missing.kds", 2, false},
        {"diff --color=sometimes a.kds b.kds", 2, false},
        {"diff --label 1 --label 2 --label 3 a.kds b.kds", 2, false},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_EQ(!r.out.empty(), c.output) << c.args << "\n" << r.out;
        // A difference is not trouble, so statuses 0 and 1 must leave no "kdsprint:" line on
        // standard error. Warnings carry the same prefix, so both example files must also load
        // without any.
        if (c.status != 2) {
            EXPECT_EQ(r.err.find("kdsprint:"), std::string::npos) << c.args << "\n" << r.err;
        }
    }
    // With -q the comparison is only reported by its status, so -o must not create out.txt. The
    // file list below checks this.
    EXPECT_EQ(run("diff -q a.kds b.kds -o out.txt").status, 1);
    EXPECT_EQ(files(), (std::vector<std::string>{"a.kds", "b.kds"}));  // -q writes no file
}

// The title: the second line, without its line end.
std::string title_of(const std::string& printout) {
    // The search for the second line end starts just past the first one. Printouts begin with a
    // line end, so the title starts at index 1.
    const size_t start = printout.find('\n') + 1, end = printout.find('\n', start);
    // A CRLF printout would leave '\r' before the '\n', so one byte less is taken. For
    // "x\nTitle\r\n": start 2, end 8, and printout[7] is '\r', so substr(2, 5) gives "Title".
    return printout.substr(start, end - start - (printout[end - 1] == '\r' ? 1 : 0));
}

TEST_F(DiffHabits, LabelsNameTheFilesInTheTitleAndTheDatesStay) {
    // Both files get one modification time, 48 hours back, so the dates in the title come from the
    // files themselves.
    const auto date = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    for (const char* file : {"a.kds", "b.kds"}) std::filesystem::last_write_time(path(file), date);
    const std::string plain = run("diff --codepage a.kds b.kds").out;
    std::string expected = title_of(plain);
    // Both names are five characters long. Since C++17 the first replace is finished before the
    // second find runs, so that find searches a string that already holds "after".
    expected.replace(expected.find("b.kds"), 5, "after").replace(expected.find("a.kds"), 5, "before");
    for (const char* view : {"", "--both "}) {
        const Result r =
            run(std::string("diff --codepage ") + view + "--label before --label after a.kds b.kds");
        EXPECT_EQ(title_of(r.out), expected) << view;
    }
    // With a single --label, only OLD is renamed; NEW keeps its file name in the title.
    const Result one = run("diff --codepage --label before a.kds b.kds");
    EXPECT_NE(title_of(one.out).find("before"), std::string::npos);
    EXPECT_NE(title_of(one.out).find("b.kds"), std::string::npos);
    // Index 0 is the printout's leading line end, so searching from 2 finds the end of the title
    // line. Everything after the title must match the unlabelled printout.
    EXPECT_EQ(one.out.substr(one.out.find('\n', 2)), plain.substr(plain.find('\n', 2)));  // the body stays
}

// What the command writes on a terminal, with NO_COLOR set when no_color is.
std::string on_terminal(const std::string& folder, const std::vector<std::string>& args,
                        const char* no_color) {
    // PAGER=cat keeps a pager started for the terminal from changing or holding back the text.
    return ::on_terminal(folder, args, {{"PAGER", "cat"}, {"NO_COLOR", no_color}});
}

// ESC[31m is the ANSI code for red text. Here it is followed by "- ", the mark of a removed line,
// so only a coloured removal counts.
bool coloured(const std::string& text) { return text.find("\x1b[31m- ") != std::string::npos; }

TEST_F(DiffHabits, ColourOnlyWhenAskedOrOnATerminal) {
    struct Case {
        const char* option;  // between "diff --both" and the files
        // in_file is the output captured by run, which is not a terminal; the other two fields are
        // the output seen on a terminal.
        bool in_file, on_terminal, on_terminal_no_color;
    };
    const Case cases[] = {
        {"", false, false, false},
        {"--color", false, true, false},
        {"--color=auto", false, true, false},
        {"--color=always", true, true, true},
        {"--color=never", false, false, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"diff", "--both", "a.kds", "b.kds"};
        // An empty option adds nothing; otherwise the option goes at index 2, right after "diff
        // --both".
        if (*c.option != '\0') args.insert(args.begin() + 2, c.option);
        EXPECT_EQ(coloured(run(args, {}).out), c.in_file) << c.option;
        EXPECT_EQ(coloured(on_terminal(dir_, args, nullptr)), c.on_terminal) << c.option;
        EXPECT_EQ(coloured(on_terminal(dir_, args, "1")), c.on_terminal_no_color) << c.option;
    }
    EXPECT_EQ(run("diff --color=always a.kds b.kds").out, run("diff a.kds b.kds").out);  // no marks to colour
}

}  // namespace
