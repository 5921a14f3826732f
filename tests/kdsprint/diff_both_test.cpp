// kdsprint diff --both: the changes view of two KDS and its summary line.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "dtblib.h"
#include "kdsprint.h"

namespace {

using Kdsprint = Cli;

// Opens a KDS through the library for the test's scope; a failed open fails the expectation with
// the library's message, and the destructor closes it.
struct LoadedFile {
    explicit LoadedFile(const std::string& path) {
        char error[512] = "";
        kds = dtb_open(path.c_str(), error, sizeof error);
        EXPECT_NE(kds, nullptr) << error;
    }
    ~LoadedFile() { dtb_close(kds); }
    void* kds;
};

// The sample with station 1201 removed, station 105 renamed and the call waiting tone switched off.
std::string changed_sample() {
    // The sample read from the source tree, with the three records of index 11 dropped, index 5's
    // record 55 set to "Stockroom" and record 101 set to 0.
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
    // Only lines beginning with mark count, and the mark itself is cut off.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(mark)) lines.push_back(line.substr(mark.size()));
    return lines;
}

bool has_line(const std::string& text, const std::string& line) {
    // The newlines on both sides make it match whole lines only; the text's first line matches
    // only when the text starts with a newline.
    return text.find("\n" + line + "\n") != std::string::npos;
}

TEST_F(Kdsprint, DiffBothShowsOldAndNewLines) {
    const std::string old_kds = std::string(KDSPRINT_SOURCE) + "/examples/sample.kds";
    const std::string new_kds = write("changed.kds", changed_sample());
    Result both = run("diff --both --codepage " + old_kds + " " + new_kds);
    // Status 1 as for diff: the two files differ.
    ASSERT_EQ(both.status, 1) << both.err;  // they differ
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
    // The summary counts what changed: station 1201 in every list it shows is one.
    EXPECT_EQ(both.err, "1 setting changed, 1 station removed, 1 changed\n");

    const std::string old_print = run("print --codepage " + old_kds).out,
                      new_print = run("print --codepage " + new_kds).out;
    // Each removed line must be a line of the old file's print and each added line one of the new
    // file's, so the view quotes the prints exactly.
    for (const std::string& line : removed) EXPECT_TRUE(has_line(old_print, line)) << line;
    for (const std::string& line : added) EXPECT_TRUE(has_line(new_print, line)) << line;
    // Swapped files swap the removed and added lines and make station 1201 an addition.
    Result back = run("diff --both --codepage " + new_kds + " " + old_kds);
    EXPECT_EQ(marked(back.out, "- "), added);
    EXPECT_EQ(marked(back.out, "+ "), removed);
    EXPECT_EQ(back.err, "1 setting changed, 1 station added, 1 changed\n");

    KdsChangeCounts counts = {};
    LoadedFile old_file(old_kds), new_file(new_kds);
    // The library writes the very text that the command prints, and counts by entry: each changed
    // entry gives one removed line, so removed lines less changed entries are the removals.
    ASSERT_EQ(PrintChangesKDSCounted(0, old_file.kds, new_file.kds, old_kds.c_str(), new_kds.c_str(),
                                     path("lib.txt").c_str(), &counts),
              1);
    EXPECT_EQ(read_file(path("lib.txt")), both.out);
    EXPECT_EQ(counts.removed, removed.size() - counts.changed);  // entry by entry: its lines
    EXPECT_EQ(counts.added, 0u);
    // The call without counts must write the same text.
    ASSERT_EQ(PrintChangesKDS(0, old_file.kds, new_file.kds, old_kds.c_str(), new_kds.c_str(),
                              path("lib2.txt").c_str()),
              1);
    EXPECT_EQ(read_file(path("lib2.txt")), both.out);
}

TEST_F(Kdsprint, DiffBothOfIdenticalFilesShowsTheTitleAlone) {
    const std::string kds = write("a.kds", "kds 1\nrecord 714 - - : u16:1\nrecord 55 1 - : str:\"x\"\n");
    // -o sends the view to out.txt; with --short and equal files only the title is left.
    Result both = run("diff --both --short --codepage " + kds + " " + kds + " -o " + path("out.txt"));
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.err, "no differences\n");
    const std::string out = read_file(path("out.txt"));
    EXPECT_TRUE(out.starts_with("\n") && out.ends_with("\n\n")) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
    // --both is an option of diff alone; print rejects it with status 2.
    EXPECT_EQ(run("print --both " + kds).status, 2);  // diff only
    EXPECT_NE(run("help diff").out.find("\n  --both "), std::string::npos);
}

}  // namespace
