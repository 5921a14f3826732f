// Output that is never lost: a printout replaces its file only when it is complete and never an
// input KDS; standard output that cannot be written fails every command; a closed pipe ends it quietly.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

using Output = Cli;
using Files = std::vector<std::string>;

// Each command runs with a file size limit of 8192 bytes, far below the sample's printout.
// Whichever way the printout is written, the command must exit 1. out.txt must keep its earlier
// text, and no new file may appear in the folder.
TEST_F(Output, AFailedPrintoutLeavesTheEarlierFileAndNoTemporaryFile) {
    write("s.kds", sample_text());
    const std::string earlier = "the earlier printout\n";
    RunSetup limited;
    limited.file_size_limit = 8192;  // far below the printout of the sample
    // UTF-8 goes through a spool file in TMPDIR (the test's folder), which the limit stops first.
    const std::string spool_full =
        "kdsprint: cannot write a file in '" + dir_.string() + "': File too large\n";
    // The two "-o new.txt" cases must not create new.txt: at the end the folder holds only out.txt
    // and s.kds.
    for (const char* args : {"print s.kds -o out.txt", "print --utf8 s.kds -o out.txt",
                             "print --short s.kds -o out.txt", "print s.kds -o new.txt",
                             "print --codepage s.kds -o out.txt", "print --codepage s.kds -o new.txt"}) {
        // out.txt is rewritten before every command, so each case is checked on its own.
        write("out.txt", earlier);
        const Result r = run(args, limited);
        EXPECT_EQ(r.status, 1) << args;
        // Both output names are seven characters long, so the last seven characters of args give
        // the target: "print s.kds -o new.txt" yields "new.txt".
        const std::string target = std::string(args).substr(std::string(args).size() - 7);
        // Only the --codepage commands are expected to fail on the target itself. The others stop
        // at the spool file, and their message names the folder.
        const bool direct = std::string(args).find("--codepage") != std::string::npos;
        EXPECT_EQ(r.err, direct ? "kdsprint: cannot write '" + target + "': File too large\n" : spool_full)
            << args;
        EXPECT_EQ(read_file(path("out.txt")), earlier) << args;
        EXPECT_EQ(files(), (Files{"out.txt", "s.kds"})) << args;
    }
}

// The sample's printout is taken from standard output first. It is then written over out.txt (mode
// 0640) and through the symlink link.txt. The replaced file must keep its mode, the link must stay
// a link, and real.txt must receive the printout.
TEST_F(Output, ACompletePrintoutReplacesTheFileKeepingItsPermissionsAndLinks) {
    write("s.kds", sample_text());
    const std::string printout = run("print s.kds").out;
    // A printout of over 1000 bytes makes the later equality checks show that the whole text
    // arrived, not only a start.
    ASSERT_GT(printout.size(), 1000u);
    write("out.txt", "old");
    // 0640 is the owner_read, owner_write and group_read set that is compared further down.
    chmod(path("out.txt").c_str(), 0640);
    write("real.txt", "old");
    std::filesystem::create_symlink("real.txt", path("link.txt"));
    for (const char* args : {"print s.kds -o out.txt", "print s.kds -o link.txt"}) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 0) << args << r.err;
    }
    EXPECT_EQ(read_file(path("out.txt")), printout);
    EXPECT_EQ(std::filesystem::status(path("out.txt")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.txt")));
    EXPECT_EQ(read_file(path("real.txt")), printout);
    // Exactly these four names remain, so no temporary file is left behind.
    EXPECT_EQ(files(), (Files{"link.txt", "out.txt", "real.txt", "s.kds"}));
}

// Each -o names an input KDS: by the same path, with a "./" prefix, through a symlink, as the
// target of a symlinked input, or as a hard link. Every case must exit 2 with the "is the input
// KDS" message and leave both inputs byte for byte unchanged.
TEST_F(Output, RefusesAnOutputThatIsAnInputKds) {
    const std::string kds = sample_text();
    write("s.kds", kds);
    write("t.kds", kds);
    std::filesystem::create_symlink("s.kds", path("link.kds"));
    // hard.kds shares t.kds's file but not its name, so comparing names alone would not catch "-o
    // hard.kds".
    std::filesystem::create_hard_link(path("t.kds"), path("hard.kds"));
    for (const char* args :
         {"print s.kds -o s.kds", "print s.kds -o ./s.kds", "print --utf8 s.kds -o s.kds",
          "print s.kds -o link.kds", "print link.kds -o s.kds", "diff s.kds t.kds -o t.kds",
          "diff s.kds t.kds -o s.kds", "diff s.kds t.kds -o hard.kds"}) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find(" is the input KDS '"), std::string::npos) << args << r.err;
        EXPECT_EQ(read_file(path("s.kds")), kds) << args;
        EXPECT_EQ(read_file(path("t.kds")), kds) << args;
    }
    EXPECT_EQ(files(), (Files{"hard.kds", "link.kds", "s.kds", "t.kds"}));
}

// With standard output on /dev/full, every write fails with "No space left on device". Even --help
// and --version must report this and fail; diff's failure status is 2, every other command's is 1.
TEST_F(Output, StandardOutputThatCannotBeWrittenFailsEveryCommand) {
    write("s.kds", sample_text());
    RunSetup full;
    full.out = "/dev/full";
    for (const char* args :
         {"--help", "--version", "print --help", "check s.kds", "texts fra", "texts --utf8 fra",
          "print s.kds", "print --utf8 s.kds", "diff s.kds s.kds", "print s.kds -o -"}) {
        const Result r = run(args, full);
        EXPECT_EQ(r.status, std::string_view(args).starts_with("diff") ? 2 : 1)
            << args;  // diff: 2 is trouble
        EXPECT_EQ(r.err, "kdsprint: cannot write standard output: No space left on device\n") << args;
    }
    // With -o, the message names the file instead of standard output. /dev/null accepts the
    // writes, so a device as output is not refused as such.
    const Result device = run("print s.kds -o /dev/full");
    EXPECT_EQ(device.status, 1);
    EXPECT_EQ(device.err, "kdsprint: cannot write '/dev/full': No space left on device\n");
    EXPECT_EQ(run("print s.kds -o /dev/null").status, 0);
}

// The reader of standard output has already closed, once with SIGPIPE left at its default and once
// inherited as ignored. In both cases the command must end by SIGPIPE and print nothing on
// standard error.
TEST_F(Output, AClosedPipeEndsTheCommandQuietlyBySigpipe) {
    write("s.kds", sample_text());
    for (const bool ignored : {false, true}) {
        RunSetup pipe;
        pipe.closed_pipe = true;
        pipe.ignore_sigpipe = ignored;
        for (const char* args : {"print s.kds", "print --utf8 s.kds", "diff s.kds s.kds", "texts fra",
                                 "check s.kds", "--help"}) {
            const Result r = run(args, pipe);
            EXPECT_EQ(r.signal, SIGPIPE) << args << " ignored: " << ignored;
            EXPECT_EQ(r.err, "") << args;
        }
    }
    EXPECT_EQ(files(), (Files{"s.kds"}));
}

}  // namespace

namespace {

// What the command shows on a terminal with PAGER set; it ends well.
std::string on_terminal(const std::string& folder, const std::vector<std::string>& args, const char* pager) {
    int status = 0;
    // The global on_terminal from the fixture runs the command on a terminal with PAGER set and
    // reports its wait status through status.
    const std::string shown = ::on_terminal(folder, args, {{"PAGER", pager}}, &status);
    // Every caller gets a check that the command exited normally with 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return shown;
}

// With the pager "cat > paged.txt", the terminal shows nothing and paged.txt holds exactly the
// printout. With --no-pager or -o, no pager starts. Both "cat" and an empty PAGER leave the
// printout on the terminal.
TEST_F(Output, OnATerminalTheOutputGoesThroughThePager) {
    write("s.kds", sample_text());
    const std::string printout = run("print s.kds").out;
    EXPECT_EQ(on_terminal(dir_, {"print", "s.kds"}, "cat > paged.txt"), "");
    EXPECT_EQ(read_file(path("paged.txt")), printout);
    std::filesystem::remove(path("paged.txt"));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"print", "--no-pager", "s.kds"}, {"print", "s.kds", "-o", "out.txt"}}) {
        const std::string shown = on_terminal(dir_, args, "cat > paged.txt");
        EXPECT_FALSE(std::filesystem::exists(path("paged.txt"))) << args[1];
        // args[1] is "--no-pager" in the first case and "s.kds" in the second. Only --no-pager
        // shows the text on the terminal; with -o the text goes to out.txt.
        EXPECT_EQ(shown.find("Müller") != std::string::npos, args[1] == "--no-pager") << args[1];
    }
    EXPECT_NE(on_terminal(dir_, {"print", "s.kds"}, "cat").find("Müller"), std::string::npos);
    EXPECT_NE(on_terminal(dir_, {"print", "s.kds"}, "").find("Müller"), std::string::npos);
}

// A pager that cannot start: the printout on the terminal all the same, and why, once.
TEST_F(Output, APagerThatCannotStartLeavesTheOutputOnTheTerminal) {
    write("s.kds", sample_text());
    write("not-executable", "#!/bin/sh\n");
    // The pagers are an unknown command, an unknown command with an argument, and a script written
    // without execute permission.
    for (const char* pager : {"nonexistent", "nonexistent -R", "./not-executable"}) {
        const std::string shown = on_terminal(dir_, {"print", "s.kds"}, pager);
        EXPECT_NE(shown.find("M\xC3\xBCller"), std::string::npos) << pager;
        const size_t said = shown.find("kdsprint: cannot start the pager '" + std::string(pager) + "': ");
        EXPECT_NE(said, std::string::npos) << pager << "\n" << shown.substr(0, 300);
        // The search starts 30 characters after the first message, which is past that message's
        // own "cannot start the pager" (it begins 10 characters in). Any match therefore means a
        // second report.
        EXPECT_EQ(shown.find("cannot start the pager", said + 30), std::string::npos) << pager;
    }
}

// A warning about the KDS written while the pager has the terminal would be hidden by its screen:
// it comes after the pager has quit.
TEST_F(Output, AWarningComesAfterThePagerHasQuit) {
    std::string text = sample_as_written();
    text += "record 10 0 - : 63\n";  // a language above the last: one warning
    text.replace(text.find("record 10 0 - : "), 0, "# ");
    write("w.kds", text);
    // The pager prefixes every line with "paged: ", so text that went through it can be told
    // apart. owner_all makes it executable.
    write("pager", "#!/bin/sh\nsed 's/^/paged: /'\n");
    std::filesystem::permissions(path("pager"), std::filesystem::perms::owner_all);
    const std::string shown = on_terminal(dir_, {"print", "w.kds"}, "./pager");
    const size_t warning = shown.find("warning: language 99 in table 10");
    ASSERT_NE(warning, std::string::npos) << shown.substr(0, 500);
    // The warning lies after the last paged line, so it reached the terminal after the pager's
    // output had ended.
    EXPECT_GT(warning, shown.rfind("paged: "));
    EXPECT_EQ(shown.find("cannot start"), std::string::npos);
}

}  // namespace
