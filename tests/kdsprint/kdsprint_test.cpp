#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dtblib.h"
#include "external/langtab.h"
#include "kdsprint.h"
#include "test_kds.h"

namespace {

namespace fs = std::filesystem;

struct LoadedFile {
    explicit LoadedFile(const std::string& path) {
        char error[512] = "";
        kds = dtb_open(path.c_str(), error, sizeof error);
        EXPECT_NE(kds, nullptr) << error;
    }
    ~LoadedFile() { dtb_close(kds); }
    void* kds;
};

struct Result {
    int status;
    std::string out, err;
};

class Kdsprint : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kdsprint-cli-" + std::to_string(getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    Result run(const std::string& args) const {
        const std::string out = path("stdout"), err = path("stderr");
        const std::string cmd =
            std::string(KDSPRINT_BIN) + " " + args + " >" + out + " 2>" + err + " </dev/null";
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(out), read_file(err)};
    }

    fs::path dir_;
};

TEST_F(Kdsprint, HelpAndVersion) {
    Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"print", "diff", "texts", "check", "--short", "-o"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    EXPECT_EQ(run("--version").status, 0);
}

TEST_F(Kdsprint, UsageErrorsExit2) {
    const std::string kds = write("a.kds", "kds 1\n");
    for (const char* args :
         {"", "frobnicate", "print", "print --bogus A", "print A B", "texts xyz", "check"}) {
        std::string line = args;
        if (line.find('A') != std::string::npos) line.replace(line.find('A'), 1, kds);
        Result r = run(line);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
}

TEST_F(Kdsprint, MalformedKdsNamesFileAndLineAndLeavesNoOutput) {
    const std::string kds = write("bad.kds", "kds 1\n\nrecord 5 x - : u8:1\n");
    Result r = run("print " + kds + " -o " + path("out.txt"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(kds + ":3:"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_FALSE(fs::exists(path("out.txt")));
    EXPECT_EQ(run("print " + path("missing.kds")).status, 2);
}

TEST_F(Kdsprint, ExistingOutputIsNotTruncatedOnInputError) {
    const std::string kds = write("bad.kds", "kds 2\n");
    const std::string out = write("out.txt", "keep me");
    EXPECT_EQ(run("print " + kds + " -o " + out).status, 2);
    EXPECT_EQ(read_file(out), "keep me");
}

TEST_F(Kdsprint, PrintsToFileOrStandardOutputAlike) {
    const std::string kds = write("a.kds", "kds 1\nrecord 714 - - : u16:1\n");
    Result to_file = run("print " + kds + " -o " + path("out.txt"));
    EXPECT_EQ(to_file.status, 0) << to_file.err;
    Result to_stdout = run("print " + kds);
    EXPECT_EQ(to_stdout.status, 0) << to_stdout.err;
    EXPECT_EQ(to_stdout.out, read_file(path("out.txt")));
    EXPECT_EQ(to_stdout.out.substr(0, 1), "\n");
    Result short_print = run("print --short " + kds);
    EXPECT_EQ(short_print.status, 0);
    EXPECT_LT(short_print.out.size(), to_stdout.out.size());
}

TEST_F(Kdsprint, UnwritableOutputExits1) {
    const std::string kds = write("a.kds", "kds 1\n");
    EXPECT_EQ(run("print " + kds + " -o /dev/full").status, 1);
    EXPECT_EQ(run("print " + kds + " -o " + path("no/such/folder/out.txt")).status, 1);
}

TEST_F(Kdsprint, CheckSummarisesAValidFile) {
    const std::string kds = write("a.kds", "kds 1\ncountry 7\nrecord 10 0 - : u8:1\ndevice 3 1\n");
    Result r = run("check " + kds);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1 records"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("country 7"), std::string::npos) << r.out;
}

TEST_F(Kdsprint, TextsListsEveryTextIdOfALanguage) {
    Result r = run("texts gbr");
    ASSERT_EQ(r.status, 0) << r.err;
    size_t lines = 0;
    for (char c : r.out) lines += c == '\n';
    EXPECT_EQ(lines, langtab_text_count);
    if (langtab_text_count > 417) {
        const std::string line417 = "\n417\t" + std::string(texte_gbr[417]) + "\n";
        EXPECT_NE(r.out.find(line417), std::string::npos);
    }
}

// The sample with station 1201 removed, station 105 renamed and the call waiting tone switched off.
std::string changed_sample() {
    std::string text;
    std::istringstream lines(read_file(std::string(KDSPRINT_SOURCE) + "/examples/sample.kds"));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("record 56 11 ") || line.starts_with("record 55 11 ") ||
            line.starts_with("record 171 11 "))
            continue;
        if (line.starts_with("record 55 5 ")) line = "record 55 5 - : str:\"Stockroom\"";
        if (line.starts_with("record 101 - - ")) line = "record 101 - - : u16:0";
        text += line + "\n";
    }
    return text;
}

// The lines of text that start with mark, without it.
std::vector<std::string> marked(const std::string& text, const std::string& mark) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(mark)) lines.push_back(line.substr(mark.size()));
    return lines;
}

bool has_line(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\n") != std::string::npos;
}

TEST_F(Kdsprint, DiffBothShowsOldAndNewLines) {
    const std::string old_kds = std::string(KDSPRINT_SOURCE) + "/examples/sample.kds";
    const std::string new_kds = write("changed.kds", changed_sample());
    Result both = run("diff --both " + old_kds + " " + new_kds);
    ASSERT_EQ(both.status, 0) << both.err;
    const std::vector<std::string> removed = marked(both.out, "- "), added = marked(both.out, "+ ");
    auto shows = [](const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& line : lines)
            if (line.starts_with(start)) return true;
        return false;
    };
    EXPECT_TRUE(shows(removed, "1201   ISDN terminal       ISDN PC card")) << both.out;
    EXPECT_TRUE(shows(removed, "105    Analog              Warehouse")) << both.out;
    EXPECT_TRUE(shows(added, "105    Analog              Stockroom")) << both.out;
    EXPECT_TRUE(shows(removed, "Call waiting tone [1132]                On")) << both.out;
    EXPECT_TRUE(shows(added, "Call waiting tone [1132]                Off")) << both.out;
    EXPECT_TRUE(both.err.ends_with(" entries changed, 0 added, 0 removed\n")) << both.err;
    EXPECT_EQ(std::count(both.err.begin(), both.err.end(), '\n'), 1) << both.err;

    const std::string old_print = run("print " + old_kds).out, new_print = run("print " + new_kds).out;
    for (const std::string& line : removed) EXPECT_TRUE(has_line(old_print, line)) << line;
    for (const std::string& line : added) EXPECT_TRUE(has_line(new_print, line)) << line;
    Result back = run("diff --both " + new_kds + " " + old_kds);
    EXPECT_EQ(marked(back.out, "- "), added);
    EXPECT_EQ(marked(back.out, "+ "), removed);
    EXPECT_EQ(back.err, both.err);

    KdsChangeCounts counts = {};
    LoadedFile old_file(old_kds), new_file(new_kds);
    ASSERT_EQ(PrintChangesKDSCounted(0, old_file.kds, new_file.kds, old_kds.c_str(), new_kds.c_str(),
                                     path("lib.txt").c_str(), &counts),
              1);
    EXPECT_EQ(read_file(path("lib.txt")), both.out);
    EXPECT_EQ(both.err, std::to_string(counts.changed) + " entries changed, 0 added, 0 removed\n");
    ASSERT_EQ(PrintChangesKDS(0, old_file.kds, new_file.kds, old_kds.c_str(), new_kds.c_str(),
                              path("lib2.txt").c_str()),
              1);
    EXPECT_EQ(read_file(path("lib2.txt")), both.out);
}

TEST_F(Kdsprint, DiffBothOfIdenticalFilesShowsTheTitleAlone) {
    const std::string kds = write("a.kds", "kds 1\nrecord 714 - - : u16:1\nrecord 55 1 - : str:\"x\"\n");
    Result both = run("diff --both --short " + kds + " " + kds + " -o " + path("out.txt"));
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.err, "no differences\n");
    const std::string out = read_file(path("out.txt"));
    EXPECT_TRUE(out.starts_with("\n") && out.ends_with("\n\n")) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
    EXPECT_EQ(run("print --both " + kds).status, 2);  // diff only
    EXPECT_NE(run("--help").out.find("diff [--both]"), std::string::npos);
}

}  // namespace
