// The command where its surroundings are hostile or odd: endless or huge input, a memory limit,
// links and long names as OUT, standard output closed, a full temporary folder, and signals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "dtblib.h"
#include "test_kds.h"

namespace {

using Hostile = Cli;
using Files = std::vector<std::string>;

[[maybe_unused]] constexpr long kMemoryLimit = 256L << 20;  // unused where the tests below skip

// A file of size bytes that takes no room: a hole.
void make_hole(const std::string& path, off_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

TEST_F(Hostile, AKdsAboveTheSizeLimitIsRefusedBeforeItIsRead) {
    make_hole(path("big.kds"), off_t(DTB_MAX_KDS_SIZE) + 1);
    for (const char* args : {"check big.kds", "print big.kds -o out.txt"}) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.err, "kdsprint: big.kds: file too large\n") << args;
    }
    EXPECT_EQ(files(), (Files{"big.kds"}));
}

// Under a memory limit, as a host or a shell may set one; not under AddressSanitizer, whose
// runtime needs more address space than such a limit leaves.
TEST_F(Hostile, EndlessInputUnderAMemoryLimitFailsWithAMessage) {
#ifdef KDSPRINT_UNDER_ASAN
    GTEST_SKIP() << "a memory limit leaves AddressSanitizer no room";
#else
    // Blank lines without end, from a pipe: no line is too long.
    ASSERT_EQ(mkfifo(path("endless").c_str(), 0600), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        const int fd = open(path("endless").c_str(), O_WRONLY);
        const std::string blank(65536, '\n');
        std::signal(SIGPIPE, SIG_DFL);
        while (fd >= 0 && ::write(fd, blank.data(), blank.size()) > 0) {
        }
        _exit(0);
    }
    RunSetup limited;
    limited.memory_limit = kMemoryLimit;
    limited.in = path("endless");
    const Result r = run("check -", limited);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "kdsprint: <stdin>: out of memory\n");
#endif
}

// A line longer than any statement is refused as soon as it has passed that length, with its
// number: endless input (/dev/zero, as a file or as standard input) and a file of a 64 MB line.
TEST_F(Hostile, ALineLongerThanAnyStatementIsRefusedAtIt) {
    const std::string too_long = ": a line longer than 65536 bytes, more than any statement: not KDS text\n";
    {
        std::ofstream file(path("long.kds"), std::ios::binary);
        file << "kds 1\n# a line of 64 MB follows\n";
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 64; ++i) file << block;
        file << "\nrecord 1 2 3 : 01\n";
    }
    // A line without end from a pipe; /dev/zero, whose NUL bytes are no text.
    ASSERT_EQ(mkfifo(path("endless").c_str(), 0600), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        std::signal(SIGPIPE, SIG_IGN);  // a reader that has gone: the next one opens it again
        const std::string block(65536, 'x');
        for (int fd; (fd = open(path("endless").c_str(), O_WRONLY)) >= 0; close(fd))
            while (::write(fd, block.data(), block.size()) > 0) {
            }
        _exit(0);
    }
    RunSetup endless, zero;
    endless.in = path("endless");
    zero.in = "/dev/zero";
    const std::string binary = ": not a KDS text file: it holds a NUL byte, as binary files do\n";
    struct Case {
        const char* args;
        RunSetup setup;
        std::string err;
    } const cases[] = {
        {"print long.kds", {}, "kdsprint: long.kds:3" + too_long},
        {"check long.kds", {}, "kdsprint: long.kds:3" + too_long},
        {"print -", endless, "kdsprint: <stdin>:1" + too_long},
        {"diff long.kds -", endless, "kdsprint: long.kds:3" + too_long},
        {"print /dev/zero", {}, "kdsprint: /dev/zero:1" + binary},
        {"check -", zero, "kdsprint: <stdin>:1" + binary},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args, c.setup);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
}

// A binary file (the command itself) is no KDS text: said once, with no line of its bytes.
TEST_F(Hostile, ABinaryFileIsSaidOnceToBeNoKdsText) {
    const std::string binary = KDSPRINT_BIN;
    for (const char* command : {"check", "print"}) {
        const Result r = run(std::vector<std::string>{command, binary}, {});
        EXPECT_EQ(r.status, 2) << command;
        EXPECT_EQ(r.err, "kdsprint: " + binary +
                             ":1: not a KDS text file: it holds a NUL byte, as binary files do\n")
            << command;
    }
}

// Blank lines and comments reserve no room for records: a file of them loads in the memory that
// its text takes, where a record entry reserved per line would take twelve times as much.
TEST_F(Hostile, BlankLinesReserveNoRoomForRecords) {
#ifdef KDSPRINT_UNDER_ASAN
    GTEST_SKIP() << "a memory limit leaves AddressSanitizer no room";
#else
    write("blank.kds", "kds 1\n" + std::string(30 << 20, '\n') + "# the one record\nrecord 7 - - : 01\n");
    RunSetup limited;
    limited.memory_limit = kMemoryLimit;
    const Result r = run("check blank.kds", limited);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("blank.kds: ok: 1 records"), std::string::npos) << r.out;
#endif
}

TEST_F(Hostile, OutputLinksAndLongNames) {
    write("s.kds", sample_text());
    const std::string printout = run("print s.kds").out;
    ASSERT_GT(printout.size(), 1000u);
    // A dangling link: its target is created, as a shell's '>' creates it; the link stays.
    std::filesystem::create_directories(path("sub"));
    std::filesystem::create_symlink("sub/made.txt", path("dangling.txt"));
    Result r = run("print s.kds -o dangling.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(path("dangling.txt")));
    EXPECT_EQ(read_file(path("sub/made.txt")), printout);
    // A loop of links: refused with the system's reason, nothing written.
    std::filesystem::create_symlink("loop2.txt", path("loop1.txt"));
    std::filesystem::create_symlink("loop1.txt", path("loop2.txt"));
    r = run("print s.kds -o loop1.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kdsprint: cannot write 'loop1.txt': Too many levels of symbolic links\n");
    EXPECT_TRUE(std::filesystem::is_symlink(path("loop1.txt")));
    // The longest name a folder takes: the temporary file's name does not depend on it.
    const std::string longest(255, 'n');
    r = run("print s.kds -o " + longest);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(path(longest)), printout);
    EXPECT_EQ(files(), (Files{"dangling.txt", "loop1.txt", "loop2.txt", longest, "s.kds", "sub"}));
}

TEST_F(Hostile, ANewPrintoutKeepsOnlyThePermissionBitsOfTheFileItReplaces) {
    write("s.kds", sample_text());
    write("out.txt", "old");
    chmod(path("out.txt").c_str(), 06755);
    const Result r = run("print s.kds -o out.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat info {};
    ASSERT_EQ(stat(path("out.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
}

// Nothing goes to standard output with -o: its being closed is no failure, as with GNU tools.
TEST_F(Hostile, ClosedStandardOutputFailsOnlyACommandThatWritesThere) {
    write("s.kds", sample_text());
    RunSetup closed;
    closed.closed_stdout = true;
    Result r = run("print s.kds -o out.txt", closed);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_GT(read_file(path("out.txt")).size(), 1000u);
    r = run("check s.kds", closed);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kdsprint: cannot write standard output: Bad file descriptor\n");
}

// The printout is spooled in TMPDIR on its way to standard output: a failure there names TMPDIR.
TEST_F(Hostile, AFullTemporaryFolderIsNamed) {
    write("s.kds", sample_text());
    RunSetup limited;
    limited.file_size_limit = 8192;  // far below the printout of the sample
    for (const char* args : {"print s.kds", "print s.kds -o out.txt"}) {
        const Result r = run(args, limited);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(r.err, "kdsprint: cannot write a file in '" + dir_.string() + "': File too large\n")
            << args;
        EXPECT_EQ(files(), (Files{"s.kds"})) << args;
    }
}

// The command stopped while its temporary file exists (seen by inotify as it is created), then
// signalled: it removes the file and ends by the signal. Tries again when the command was done
// before it could be stopped.
TEST_F(Hostile, EverySignalThatEndsTheCommandRemovesTheTemporaryFile) {
    write("s.kds", sample_text());
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    const std::vector<std::string> args = {"print", "s.kds", "-o", "out.txt"};
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU}) {
        bool signalled = false;
        for (int attempt = 0; attempt < 20 && !signalled; ++attempt) {
            const int watch = inotify_init1(IN_CLOEXEC);
            ASSERT_GE(watch, 0);
            ASSERT_GE(inotify_add_watch(watch, dir_.c_str(), IN_CREATE), 0);
            const pid_t child = launch(args, {});
            // The first file created but for the captured output and the printout's own name.
            bool temporary = false;
            pollfd ready{watch, POLLIN, 0};
            alignas(inotify_event) char event[4096];
            ssize_t n = 0;
            while (!temporary && poll(&ready, 1, 5000) == 1 && (n = read(watch, event, sizeof event)) > 0) {
                for (ssize_t at = 0; at < n && !temporary;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(event + at);
                    const std::string name = e->len > 0 ? e->name : "";
                    temporary = !name.empty() && name != ".stdout" && name != ".stderr" && name != "out.txt";
                    at += ssize_t(sizeof(inotify_event) + e->len);
                }
            }
            kill(child, SIGSTOP);
            close(watch);
            const Files during = files();
            signalled = temporary && during != Files{"s.kds"} && during != (Files{"out.txt", "s.kds"});
            if (signalled) kill(child, signal);
            kill(child, SIGCONT);
            const Result r = finish(child, {});
            if (signalled) {
                EXPECT_EQ(r.signal, signal) << strsignal(signal);
            }
            std::filesystem::remove(path("out.txt"));
        }
        EXPECT_TRUE(signalled) << strsignal(signal) << ": never caught with its temporary file";
        EXPECT_EQ(files(), (Files{"s.kds"})) << strsignal(signal);
    }
}

}  // namespace
