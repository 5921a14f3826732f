#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "items/body.h"
#include "print/delta.h"
#include "print/delta_internal.h"
#include "print/item_tables.h"
#include "print/output.h"
#include "print/print_state.h"
#include "print/run.h"
#include "test_kds.h"
#include "test_texts.h"

namespace {

// Sets the process's time zone for one test.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        had_old_ = old != nullptr;
        if (had_old_) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (had_old_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    bool had_old_;
    std::string old_;
};

time_t utc(int year, int month, int day, int hour, int minute) {
    tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return timegm(&t);
}

// A file at path whose modification time is mtime.
std::string dated_file(const std::string& path, time_t mtime) {
    std::ofstream(path) << "kds 1\n";
    const timeval times[2] = {{mtime, 0}, {mtime, 0}};
    EXPECT_EQ(utimes(path.c_str(), times), 0) << path;
    return path;
}

std::string delta_output(const TestKds& first, const TestKds& second, const char* name1, const char* name2,
                         int mode = 1) {
    const std::string out = temp_path("delta.txt");
    EXPECT_EQ(print_delta_kds(mode, first.get(), second.get(), name1, name2, out.c_str()), 1);
    return read_file(out);
}

// What every difference printout begins with.
std::string head(const std::string& title) { return "\r\n" + title + "\r\n\r\n"; }

struct ItemLine {
    uint16_t item;
    uint16_t index;
    std::string line;
};

// The item lines of the single printout of kds, in order.
std::vector<ItemLine> item_lines(const TestKds& kds, int mode) {
    kds.select();
    script_setup(mode);
    run_start();
    std::vector<ItemLine> lines = {{0, 0, line_string()}};
    do {
        print_item_line();
        lines.push_back({current_item(), current_index(), line_string()});
    } while (cursor_advance());
    return lines;
}

std::string lines_of(const std::vector<ItemLine>& lines, uint16_t item) {
    std::string text;
    for (const ItemLine& l : lines)
        if (l.item == item) text += l.line;
    return text;
}

std::string line_at(const std::vector<ItemLine>& lines, uint16_t item, uint16_t index) {
    for (const ItemLine& l : lines)
        if (l.item == item && l.index == index) return l.line;
    ADD_FAILURE() << "no line of item " << item << " at index " << index;
    return "";
}

// Heading groups of the short script, and the item whose first line repeats them.
struct HeadingGroup {
    uint16_t next_item;
    uint16_t first, last;
};
constexpr HeadingGroup kShortScriptGroups[] = {
    {8, 6, 7},    {11, 9, 10},  {19, 17, 18},    {22, 20, 21},    {30, 28, 29},
    {36, 34, 35}, {45, 43, 44}, {158, 156, 157}, {372, 370, 371},
};

// The difference printout body when every line of the second run differs from the first run's.
std::string all_lines_written(const std::vector<ItemLine>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool first_of_item = i == 0 || lines[i - 1].item != lines[i].item;
        for (const HeadingGroup& g : kShortScriptGroups) {
            if (!first_of_item || g.next_item != lines[i].item) continue;
            text += "\r\n";
            for (uint16_t item = g.first; item <= g.last; ++item) text += lines_of(lines, item);
        }
        text += lines[i].line;
    }
    return text;
}

LineBuffer line_of(const std::string& text) {
    LineBuffer line = {};
    std::memcpy(line.bytes, text.data(), text.size());
    line.length = uint8_t(text.size());
    return line;
}

class DeltaTest : public testing::Test {
  protected:
    void SetUp() override { test_texts_reset(); }
    void TearDown() override { test_texts_reset(); }
};

// Names that no file has: their dates cannot be read.
constexpr char kUnknown[] = "--.--.---- --:--";

TEST_F(DeltaTest, IdenticalKdsGiveOnlyTheTitle) {
    ScopedTimeZone zone("UTC0");
    const char* text =
        "kds 1\nrecord 714 - - : u16:1\nrecord 124 9 - : u16:7\nrecord 56 9 - : cells:\"209\"\n";
    TestKds first(text), second(text);
    const std::string name1 = dated_file(temp_path("old.kds"), utc(2004, 3, 7, 9, 5));
    const std::string name2 = dated_file(temp_path("new.kds"), utc(2011, 12, 24, 18, 30));
    for (int mode : {0, 1}) {
        EXPECT_EQ(delta_output(first, second, name1.c_str(), name2.c_str(), mode),
                  head(name1 + " 7.03.2004 9:05 / " + name2 + " 24.12.2011 18:30"))
            << "mode " << mode;
    }
}

// Item 36 lists the stations that have an entry in table 124; the list is preceded by the
// headings of items 34 and 35.
TEST_F(DeltaTest, NewAndChangedEntriesAreWrittenUnderTheirHeadingsOnce) {
    test_text_set(700, "entry");
    const char* call_numbers =
        "record 56 4 - : cells:\"204\"\nrecord 56 9 - : cells:\"209\"\n"
        "record 56 12 - : cells:\"212\"\n";
    TestKds first(std::string("kds 1\n") + call_numbers +
                  "record 124 4 - : u16:11\nrecord 124 9 - : u16:5\n");
    TestKds second(std::string("kds 1\n") + call_numbers +
                   "record 124 9 - : u16:7\nrecord 124 12 - : u16:3\n");
    const std::vector<ItemLine> lines = item_lines(second, 1);
    const std::string changed = line_at(lines, 36, 9), added = line_at(lines, 36, 12);
    EXPECT_NE(changed.find("08"), std::string::npos) << changed;  // as the second KDS shows it
    EXPECT_EQ(delta_output(first, second, "a", "b"), head(std::string("a ") + kUnknown + " / b " + kUnknown) +
                                                         "\r\n" + lines_of(lines, 34) + lines_of(lines, 35) +
                                                         changed + added);
}

// Lines, line ends and texts of each run follow its own KDS; the bytes the difference printout
// writes itself end with CR LF.
TEST_F(DeltaTest, EachRunPrintsInTheLanguageAndLineEndOfItsKds) {
    for (uint16_t id = 0; id < kTestTextCount; ++id) {
        test_text_set(0, id, "de");
        test_text_set(1, id, "en");
    }
    test_delta_format_set(0, "DE %s %s %s %s %s %s");
    test_delta_format_set(1, "EN %s %s %s %s %s %s");
    const char* crlf_de = "kds 1\n";
    const char* lf_en = "kds 1\nrecord 10 0 - : u8:1\nrecord 714 - - : u16:1\n";
    struct Case {
        const char* first;
        const char* second;
        const char* title;
    };
    const Case cases[] = {
        {crlf_de, lf_en, "EN a --.--.---- --:-- b --.--.---- --:--"},
        {lf_en, crlf_de, "DE a --.--.---- --:-- b --.--.---- --:--"},
    };
    for (const Case& c : cases) {
        TestKds first(c.first), second(c.second);
        const std::string expected = head(c.title) + all_lines_written(item_lines(second, 1));
        EXPECT_EQ(delta_output(first, second, "a", "b"), expected) << c.title;
    }
}

TEST_F(DeltaTest, NoSecondNameShowsTheFirstNameDatedNow) {
    TestKds first("kds 1\n"), second("kds 1\n");
    const std::string name1 = dated_file(temp_path("old.kds"), utc(2004, 3, 7, 9, 5));
    DateTimeTexts before = kUnknownDateTime, after = kUnknownDateTime;
    now_date_time(before);
    const std::string output = delta_output(first, second, name1.c_str(), nullptr);
    now_date_time(after);
    DateTimeTexts file = kUnknownDateTime;
    file_date_time(name1.c_str(), file);
    const std::string start = name1 + " " + file.date + " " + file.time + " / " + name1 + " ";
    EXPECT_TRUE(output == head(start + before.date + " " + before.time) ||
                output == head(start + after.date + " " + after.time))
        << output;
    EXPECT_STRNE(before.date, kUnknownDateTime.date);
}

TEST_F(DeltaTest, DatesAndTimesInLocalTime) {
    struct Case {
        const char* zone;
        time_t mtime;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {"UTC0", utc(2004, 3, 7, 9, 5), "7.03.2004", "9:05"},  // no leading zero on day and hour
        {"CET-1", utc(2004, 3, 7, 8, 5), "7.03.2004", "9:05"},
        {"UTC0", utc(1999, 12, 31, 23, 59), "31.12.1999", "23:59"},
        {"CET-1", utc(1999, 12, 31, 23, 30), "1.01.2000", "0:30"},
    };
    const std::string path = temp_path("dated.kds");
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.zone);
        dated_file(path, c.mtime);
        DateTimeTexts texts = kUnknownDateTime;
        file_date_time(path.c_str(), texts);
        EXPECT_STREQ(texts.date, c.date) << c.zone << " " << c.mtime;
        EXPECT_STREQ(texts.time, c.time) << c.zone << " " << c.mtime;
    }
}

TEST_F(DeltaTest, UnreadableModificationTimeShowsDashes) {
    DateTimeTexts texts = {"kept", "kept"};
    file_date_time(temp_path("missing.kds").c_str(), texts);
    EXPECT_STREQ(texts.date, "kept");  // left as they are
    TestKds first("kds 1\n"), second("kds 1\n");
    const std::string missing = temp_path("missing.kds");
    EXPECT_EQ(delta_output(first, second, missing.c_str(), missing.c_str()),
              head(missing + " " + kUnknown + " / " + missing + " " + kUnknown));
}

TEST_F(DeltaTest, TitleFormatMustHoldSixStrings) {
    const std::string fallback = std::string("a ") + kUnknown + " / b " + kUnknown;
    struct Case {
        const char* format;
        std::string title;
    };
    const Case cases[] = {
        {"%s|%s|%s|%s|%s|%s", "a|--.--.----|--:--|b|--.--.----|--:--"},
        {"100%% %s%s%s%s%s%s %%", "100% a--.--.------:--b--.--.------:-- %"},  // "%%" is a percent sign
        {"%s %s %s %s %s", fallback},
        {"%s %s %s %s %s %s %s", fallback},
        {"%s %s %s %s %s %d", fallback},
        {"%s %s %s %s %s %s %n", fallback},
        {"%-9s %s %s %s %s %s", fallback},
        {"%s %s %s %s %s %s %", fallback},
        {"", fallback},
    };
    TestKds first("kds 1\n"), second("kds 1\n");
    for (const Case& c : cases) {
        test_delta_format_set(0, c.format);
        EXPECT_EQ(delta_output(first, second, "a", "b"), head(c.title)) << c.format;
    }
}

TEST_F(DeltaTest, LongNamesKeepTheirDates) {
    ScopedTimeZone zone("UTC0");
    const std::string dir = temp_path(std::string(200, 'd')) + "/" + std::string(200, 'e');
    std::filesystem::create_directories(dir);
    const std::string name1 = dated_file(dir + "/" + std::string(200, 'o'), utc(2004, 3, 7, 9, 5));
    const std::string name2 = dated_file(dir + "/" + std::string(200, 'n'), utc(2010, 10, 1, 0, 0));
    TestKds first("kds 1\n"), second("kds 1\n");
    EXPECT_EQ(delta_output(first, second, name1.c_str(), name2.c_str()),
              head(name1 + " 7.03.2004 9:05 / " + name2 + " 1.10.2010 0:00"));
}

TEST_F(DeltaTest, LabelsReplaceTheNamesButTheFilesStillDateTheTitle) {
    ScopedTimeZone zone("UTC0");
    const std::string name1 = dated_file(temp_path("old.kds"), utc(2004, 3, 7, 9, 5));
    const std::string name2 = dated_file(temp_path("new.kds"), utc(2010, 10, 1, 0, 0));
    TestKds first("kds 1\n"), second("kds 1\n");
    const std::string out = temp_path("labelled.txt");
    for (int view : {KDS_DELTA_EXACT, KDS_DELTA_BOTH}) {
        KdsDeltaOptions options = {};
        options.view = view;
        options.label1 = "before";
        options.label2 = "after";
        ASSERT_EQ(print_delta_with(1, first.get(), second.get(), name1.c_str(), name2.c_str(), out.c_str(),
                                   options, nullptr),
                  1);
        EXPECT_EQ(read_file(out), head("before 7.03.2004 9:05 / after 1.10.2010 0:00")) << view;
    }
}

// Control characters of the names print as '?', as record text does: a name can neither add a
// line to the title nor send a terminal an escape sequence. Both views write the same title.
TEST_F(DeltaTest, ControlCharactersOfTheNamesPrintAsQuestionMarks) {
    TestKds first("kds 1\n"), second("kds 1\n");
    const std::string title = std::string("x?]0;pwned??FAKE.kds ") + kUnknown + " / b?\xE9? " + kUnknown;
    EXPECT_EQ(delta_output(first, second, "x\x1B]0;pwned\a\nFAKE.kds", "b\x7F\xE9\r"), head(title));
    const std::string out = temp_path("changes.txt");
    ASSERT_EQ(print_changes_kds(1, first.get(), second.get(), "x\x1B]0;pwned\a\nFAKE.kds", "b\x7F\xE9\r",
                                out.c_str(), nullptr),
              1);
    EXPECT_NE(read_file(out).find(title), std::string::npos) << read_file(out);
}

int g_allocations_left = 0;
void* allocate_some(size_t size) { return g_allocations_left-- > 0 ? std::malloc(size) : nullptr; }

TEST_F(DeltaTest, FailuresReturnZero) {
    TestKds first("kds 1\n"), second("kds 1\n");
    const std::string out = temp_path("delta.txt");
    for (int allocations : {0, 1}) {  // the first or the second run state cannot be allocated
        g_allocations_left = allocations;
        EXPECT_EQ(print_delta_kds_using(allocate_some, 1, first.get(), second.get(), "a", "b", out.c_str()),
                  0);
        EXPECT_FALSE(std::filesystem::exists(out)) << allocations;
    }
    const std::string no_folder = temp_path("missing") + "/delta.txt";
    EXPECT_EQ(print_delta_kds(1, first.get(), second.get(), "a", "b", no_folder.c_str()), 0);
    EXPECT_EQ(print_delta_kds(1, first.get(), second.get(), "a", "b", nullptr), 0);
    if (std::filesystem::exists("/dev/full")) {  // every write fails
        EXPECT_EQ(print_delta_kds(1, first.get(), second.get(), "a", "b", "/dev/full"), 0);
    }
}

TEST_F(DeltaTest, RunStateKeepsTheWholeLine) {
    const uint16_t script[] = {0, 30};
    g_print.line = line_of(std::string(126, 'x') + "\r\n");
    g_print.cursor = {script, 2, 1, 376, 5};
    g_print.keyed_position = 17;
    RunState state = {};
    run_save(state);
    g_print.line = {};
    g_print.cursor = {};
    g_print.keyed_position = 0;
    run_restore(state);
    EXPECT_EQ(line_string(), std::string(126, 'x') + "\r\n");
    EXPECT_EQ(g_print.cursor.script, script);
    EXPECT_EQ(g_print.cursor.position, 1);
    EXPECT_EQ(g_print.cursor.current_index, 5);
    EXPECT_EQ(g_print.keyed_position, 17);
}

// A line of the second run: its script position and index, and whether it is written.
struct SecondLine {
    uint16_t position;  // in the test's script
    uint16_t index;
    std::string line;
    bool written;
};

std::string heading_output(const uint16_t (&script)[8], const std::vector<SecondLine>& lines) {
    const std::string out = temp_path("headings.txt");
    EXPECT_TRUE(out_open(out.c_str()));
    HeadingMemory headings = {};
    headings.mark = kNoItem;
    for (const SecondLine& l : lines) {
        RunState second = {};
        second.line = line_of(l.line);
        second.cursor = {script, uint16_t(std::size(script)), l.position, 376, l.index};
        heading_note(headings, second);
        if (l.written) write_second_line(headings, second);
    }
    EXPECT_TRUE(out_close());
    return read_file(out);
}

TEST_F(DeltaTest, HeadingsRepeatOnceBeforeTheItemAfterThem) {
    const uint16_t script[] = {5, 6, 7, 8, 9, 10, 11, 12};  // 6, 7, 9, 10: heading items
    const std::vector<SecondLine> lines = {
        {1, 0, "A\n", false}, {2, 0, "B\n", false},  // a group, passed over by
        {4, 0, "C\n", false}, {5, 0, "D\n", false},  // the next group
        {3, 0, "E\n", true},                         // not the item after the headings
        {6, 0, "F\n", true},  {6, 1, "G\n", true},   // headings once, before the first line
    };
    EXPECT_EQ(heading_output(script, lines), "E\n\r\nC\nD\nF\nG\n");
}

TEST_F(DeltaTest, HeadingMemoryKeepsTheFirstTenLines) {
    const uint16_t script[] = {261, 262, 263, 264, 265, 266, 267, 268};  // 262, 263: heading items
    const std::string whole = std::string(126, 'h') + "\r\n";            // 120 columns and more
    std::vector<SecondLine> lines = {{1, 0, whole, false}};
    std::string expected = "\r\n" + whole;
    for (uint16_t i = 1; i < 12; ++i) {
        lines.push_back({1, i, "H" + std::to_string(i) + "\n", false});
        if (i < 10) expected += "H" + std::to_string(i) + "\n";
    }
    lines.push_back({2, 0, "X\n", true});
    lines.push_back({2, 1, "Y\n", true});
    EXPECT_EQ(heading_output(script, lines), expected + "X\nY\n");
}

// The changes view: both sides of every differing entry.

std::string changes_output(const TestKds& first, const TestKds& second, int mode = 1,
                           KdsChangeCounts* counts = nullptr) {
    const std::string out = temp_path("changes.txt");
    EXPECT_EQ(print_changes_kds(mode, first.get(), second.get(), "a", "b", out.c_str(), counts), 1);
    return read_file(out);
}

const std::string kHeadAB = head(std::string("a ") + kUnknown + " / b " + kUnknown);

// text with mark put before each of its lines.
std::string marked(const std::string& mark, const std::string& text) {
    std::string out;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        out += mark + text.substr(start, end - start);
        start = end;
    }
    return out;
}

// Stations 4 and 9 with call numbers, names and pickup groups (items 30 and 36), and the system
// name (item 12); the second KDS has no station 4, renames station 9 and the system.
const char kStationsBefore[] =
    "kds 1\nrecord 73 - - : str:\"Acme\"\n"
    "record 56 4 - : cells:\"204\"\nrecord 55 4 - : str:\"Alpha\"\nrecord 124 4 - : u16:1\n"
    "record 56 9 - : cells:\"209\"\nrecord 55 9 - : str:\"Beta\"\nrecord 124 9 - : u16:2\n";
const char kStationsAfter[] =
    "kds 1\nrecord 73 - - : str:\"Acme Ltd\"\n"
    "record 56 9 - : cells:\"209\"\nrecord 55 9 - : str:\"Gamma\"\nrecord 124 9 - : u16:2\n";

TEST_F(DeltaTest, ChangesShowRemovedRenamedAndChangedEntriesBothWays) {
    TestKds before(kStationsBefore), after(kStationsAfter);
    const std::vector<ItemLine> old_lines = item_lines(before, 1), new_lines = item_lines(after, 1);
    auto pair = [&](uint16_t item, uint16_t index) {
        return "- " + line_at(old_lines, item, index) + "+ " + line_at(new_lines, item, index);
    };
    auto headings = [&](uint16_t first, uint16_t last) {
        std::string text = "\r\n";
        for (uint16_t item = first; item <= last; ++item) text += marked("  ", lines_of(new_lines, item));
        return text;
    };
    EXPECT_NE(line_at(old_lines, 30, 4).find("204"), std::string::npos);  // the removed station's row
    EXPECT_NE(line_at(old_lines, 36, 4).find("204"), std::string::npos);
    EXPECT_NE(line_at(new_lines, 12, 0).find("Acme Ltd"), std::string::npos);
    KdsChangeCounts counts = {};
    EXPECT_EQ(changes_output(before, after, 1, &counts),
              kHeadAB + pair(12, 0) +                                                  // system name
                  headings(28, 29) + "- " + line_at(old_lines, 30, 4) + pair(30, 9) +  // rows of the list
                  headings(34, 35) + "- " + line_at(old_lines, 36, 4));                // only the old list
    // Station 4's row of item 45 shows its number alone: it holds no value on either side.
    EXPECT_EQ(counts.changed, 2u);
    EXPECT_EQ(counts.added, 0u);
    EXPECT_EQ(counts.removed, 2u);
}

// Station 375, the last of the lists, in a pickup group: its list (item 36) ends at index 375 in
// the first KDS and at 376 in the second.
const char kLastStation[] =
    "kds 1\nrecord 56 375 - : cells:\"375\"\nrecord 124 375 - : u16:1\nrecord 124 3 - : u16:1\n";
const char kNoLastStation[] = "kds 1\nrecord 124 3 - : u16:1\n";

TEST_F(DeltaTest, ChangesKeepBothRunsOnOneItemWhenAListEndsAtAnotherIndex) {
    TestKds before(kLastStation), after(kNoLastStation);
    const std::vector<ItemLine> old_lines = item_lines(before, 1), new_lines = item_lines(after, 1);
    auto headings = [&](uint16_t first, uint16_t last) {
        std::string text = "\r\n";
        for (uint16_t item = first; item <= last; ++item) text += marked("  ", lines_of(new_lines, item));
        return text;
    };
    auto pair = [&](uint16_t item, uint16_t old_index, uint16_t new_index) {
        return marked("- ", line_at(old_lines, item, old_index)) +
               marked("+ ", line_at(new_lines, item, new_index));
    };
    // Only the pickup group list shows a value of station 375; the other lists show its number alone.
    EXPECT_EQ(changes_output(before, after), kHeadAB + headings(34, 35) + pair(36, 375, 376));
}

// The lines of a changes printout that start with mark.
std::vector<std::string> lines_marked(const std::string& printout, const std::string& mark) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < printout.size(); start = end + 1) {
        end = printout.find('\n', start);
        if (end == std::string::npos) end = printout.size();
        if (printout.compare(start, mark.size(), mark) == 0)
            lines.push_back(printout.substr(start, end - start));
    }
    return lines;
}

// The list of authorized numbers (items 300..302) follows two settings with no empty line between,
// and its second heading line (item 301) prints only the menu paths: both still head its rows.
TEST_F(DeltaTest, ChangesShowTheHeadingsOfAListThatFollowsSettingsDirectly) {
    TestKds before("kds 1\nrecord 409 1 - : cells:\"555\"\n"),
        after("kds 1\nrecord 409 1 - : cells:\"556\"\n");
    const std::vector<ItemLine> new_lines = item_lines(after, 0);
    KdsChangeCounts counts = {};
    const std::string changes = changes_output(before, after, 0, &counts);
    const std::string headings =
        "\r\n" + marked("  ", lines_of(new_lines, 300)) + marked("  ", lines_of(new_lines, 301));
    const size_t pair = changes.find("\n- ") + 1;
    ASSERT_NE(pair, 0u) << changes;
    EXPECT_EQ(changes.substr(kHeadAB.size(), pair - kHeadAB.size()), headings) << changes;
    EXPECT_EQ(counts.changed, 1u);
}

// The prefix settings (items 169, 170) stand at the country code's index: a setting is compared with
// the same setting whatever the country.
TEST_F(DeltaTest, ChangesCompareASettingWithItselfWhenItsIndexMoves) {
    auto kds = [](int country, const char* digits) {
        return "kds 1\ncountry " + std::to_string(country) + "\nrecord 107 " + std::to_string(country) +
               " - : cells:\"" + digits + "\"\n";
    };
    TestKds germany(kds(49, "00")), austria_same(kds(43, "00")), austria_other(kds(43, "900"));
    KdsChangeCounts counts = {};
    EXPECT_EQ(lines_marked(changes_output(germany, austria_same, 0, &counts), "- "),
              std::vector<std::string>{});
    EXPECT_EQ(counts.changed + counts.added + counts.removed, 0u);
    const std::string other = changes_output(germany, austria_other, 0, &counts);
    ASSERT_EQ(lines_marked(other, "- ").size(), 1u) << other;
    EXPECT_NE(lines_marked(other, "+ ")[0].find("900"), std::string::npos) << other;
    EXPECT_EQ(counts.changed, 1u);
    EXPECT_EQ(counts.added + counts.removed, 0u);
}

// Speed dialing (item 19) prints only the numbers in use, one row each: a removed number near the
// top is one removed row, and the rows after it pair by their number.
TEST_F(DeltaTest, ChangesPairKeyedRowsByTheirKey) {
    std::string keyed;
    for (int key = 1; key <= 5; ++key) {
        const std::string k = "0" + std::to_string(key) + " 00 00 00 00 00 ";
        keyed += "keyed 83 " + std::to_string(key) + " : " + k + "21 43 FF\nkeyed 238 " +
                 std::to_string(key) + " : " + k + "4E FF\n";
    }
    const std::string all = "kds 1\n" + keyed;
    const std::string without_first = "kds 1\n" + keyed.substr(keyed.find("keyed 83 2"));
    TestKds before(all), after(without_first);
    KdsChangeCounts counts = {};
    const std::string changes = changes_output(before, after, 0, &counts);
    EXPECT_EQ(lines_marked(changes, "- ").size(), 1u) << changes;
    EXPECT_EQ(lines_marked(changes, "+ ").size(), 0u) << changes;
    EXPECT_EQ(counts.removed, 1u);
    EXPECT_EQ(counts.changed + counts.added, 0u);
}

// The exact view's counts say whether the printouts differ, and counting changes none of its bytes.
TEST_F(DeltaTest, ExactViewCountsWhatDiffers) {
    TestKds before(kStationsBefore), after(kStationsAfter);
    const std::string out = temp_path("counted.txt");
    KdsChangeCounts counts = {1, 1, 1};
    ASSERT_EQ(print_delta_with(1, before.get(), before.get(), "a", "b", out.c_str(), {}, &counts), 1);
    EXPECT_EQ(counts.changed + counts.added + counts.removed, 0u);
    ASSERT_EQ(print_delta_with(1, before.get(), after.get(), "a", "b", out.c_str(), {}, &counts), 1);
    EXPECT_EQ(read_file(out), delta_output(before, after, "a", "b"));
    EXPECT_GT(counts.changed, 0u);
    ASSERT_EQ(print_delta_with(1, after.get(), before.get(), "a", "b", out.c_str(), {}, &counts), 1);
    EXPECT_GT(counts.changed + counts.added + counts.removed, 0u);
}

// A list entry is there on a side when its line shows a value: one with values on one side only is
// added or removed, one with values on both sides changed, one with values on neither not shown.
TEST_F(DeltaTest, ChangesTellAddedRemovedAndChangedEntriesByTheirValues) {
    // Station 4: its name in list 30, its pickup group in list 36.
    const std::string none = "kds 1\n";
    const std::string number_only = "kds 1\nrecord 56 4 - : cells:\"204\"\n";
    const std::string grouped = number_only + "record 124 4 - : u16:1\n";
    const std::string named = grouped + "record 55 4 - : str:\"Alpha\"\n";
    const std::string renamed = grouped + "record 55 4 - : str:\"Beta\"\n";
    struct Case {
        std::string before, after;
        KdsChangeCounts counts;  // changed, added, removed
    };
    const Case cases[] = {
        {none, named, {0, 2, 0}},        // a new station: each row once, "+ " alone
        {named, none, {0, 0, 2}},        // and gone again
        {named, renamed, {1, 0, 0}},     // a value changed: both lines
        {named, grouped, {0, 0, 1}},     // the name was the only value of its row: the row is removed
        {none, number_only, {0, 0, 0}},  // a number and no value: nothing to show
        {number_only, grouped, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        TestKds before(c.before), after(c.after);
        KdsChangeCounts counts = {};
        const std::string changes = changes_output(before, after, 1, &counts);
        EXPECT_EQ(counts.changed, c.counts.changed) << c.before << "|" << c.after << "\n" << changes;
        EXPECT_EQ(counts.added, c.counts.added) << c.before << "|" << c.after << "\n" << changes;
        EXPECT_EQ(counts.removed, c.counts.removed) << c.before << "|" << c.after << "\n" << changes;
        EXPECT_EQ(lines_marked(changes, "- ").size(), c.counts.changed + c.counts.removed) << changes;
        EXPECT_EQ(lines_marked(changes, "+ ").size(), c.counts.changed + c.counts.added) << changes;
    }
}

// --mark: under a pair, '^' under each changed cell, as wide as its longer text.
TEST_F(DeltaTest, ChangesMarkTheChangedCells) {
    TestKds before(
        "kds 1\nrecord 56 4 - : cells:\"204\"\nrecord 171 4 - : u16:2\nrecord 55 4 - : str:\"Beta\"\n"),
        after(
            "kds 1\nrecord 56 4 - : cells:\"204\"\nrecord 171 4 - : u16:2\nrecord 55 4 - : str:\"Gamma\"\n");
    const std::string out = temp_path("marked.txt");
    KdsDeltaOptions options = {};
    options.view = KDS_DELTA_BOTH;
    options.mark = 1;
    ASSERT_EQ(print_delta_with(1, before.get(), after.get(), "a", "b", out.c_str(), options, nullptr), 1);
    const std::string marked = read_file(out);
    const std::vector<std::string> added = lines_marked(marked, "+ ");
    ASSERT_EQ(added.size(), 1u) << marked;
    const size_t name = added[0].find("Gamma");  // the caret line is indented as the marked lines are
    EXPECT_NE(marked.find(added[0] + "\n" + std::string(name, ' ') + "^^^^^\r\n"), std::string::npos)
        << marked;
    EXPECT_EQ(lines_marked(marked, "  ").size(),
              lines_marked(changes_output(before, after), "  ").size() + 1);
}

// Colours wrap each marked line, old red and new green; headings and the title stay plain.
TEST_F(DeltaTest, ChangesInColour) {
    TestKds before(kStationsBefore), after(kStationsAfter);
    const std::string out = temp_path("colour.txt");
    KdsDeltaOptions options = {};
    options.view = KDS_DELTA_BOTH;
    options.color = 1;
    ASSERT_EQ(print_delta_with(1, before.get(), after.get(), "a", "b", out.c_str(), options, nullptr), 1);
    const std::string coloured = read_file(out), plain = changes_output(before, after);
    std::string uncoloured = coloured;
    for (const char* escape : {"\x1b[31m", "\x1b[32m", "\x1b[m", "\x1b[7m", "\x1b[27m"})
        for (size_t at; (at = uncoloured.find(escape)) != std::string::npos;)
            uncoloured.erase(at, std::strlen(escape));
    EXPECT_EQ(uncoloured, plain);
    EXPECT_EQ(lines_marked(coloured, "\x1b[31m- ").size(), lines_marked(plain, "- ").size());
    EXPECT_EQ(lines_marked(coloured, "\x1b[32m+ ").size(), lines_marked(plain, "+ ").size());
    for (const std::string& line : lines_marked(coloured, "\x1b[3"))
        EXPECT_TRUE(line.ends_with("\x1b[m\r")) << line;
    EXPECT_TRUE(coloured.starts_with(kHeadAB));
}

// The marked lines of a changes printout, without their marks.
struct MarkedLines {
    std::vector<std::string> removed, added;
};

MarkedLines marked_lines(const std::string& printout) {
    MarkedLines lines;
    for (size_t start = kHeadAB.size(), end; start < printout.size(); start = end + 1) {
        end = printout.find('\n', start);
        const std::string line = printout.substr(start, end - start + 1);
        if (line.starts_with("- ")) lines.removed.push_back(line.substr(2));
        if (line.starts_with("+ ")) lines.added.push_back(line.substr(2));
        EXPECT_TRUE(line == "\r\n" || line.starts_with("  ") || line.starts_with("- ") ||
                    line.starts_with("+ "))
            << line;
    }
    return lines;
}

bool has_line(const std::string& printout, const std::string& line) {
    return printout.starts_with(line) || printout.find("\n" + line) != std::string::npos;
}

// Every marked line stands in its KDS's own printout; swapping the KDS swaps the marks.
TEST_F(DeltaTest, ChangesAreSymmetric) {
    const char* cases[] = {
        kStationsBefore,
        kStationsAfter,
        "kds 1\n",
        "kds 1\nrecord 56 12 - : cells:\"212\"\nrecord 124 12 - : u16:3\nrecord 124 300 - : u16:4\n"
        "record 72 0 - : u16:100\nrecord 72 1 - : u16:150\n",  // and rows under a heading group of their own
        kLastStation,
        kNoLastStation,
    };
    for (const char* a : cases) {
        for (const char* b : cases) {
            TestKds first(a), second(b);
            const std::string forward = changes_output(first, second), back = changes_output(second, first);
            const MarkedLines f = marked_lines(forward), r = marked_lines(back);
            EXPECT_EQ(f.removed, r.added) << a << "\n---\n" << b;
            EXPECT_EQ(f.added, r.removed) << a << "\n---\n" << b;
            const std::string old_print = all_lines_written(item_lines(first, 1));
            const std::string new_print = all_lines_written(item_lines(second, 1));
            for (const std::string& line : f.removed) EXPECT_TRUE(has_line(old_print, line)) << line;
            for (const std::string& line : f.added) EXPECT_TRUE(has_line(new_print, line)) << line;
            if (a == b) {
                EXPECT_EQ(forward, kHeadAB);
            }
        }
    }
}

TEST_F(DeltaTest, ChangesIgnoreTheLineEndStyleAndEndLinesAsTheSecondKdsSays) {
    const std::string lf = std::string(kStationsBefore) + "record 714 - - : u16:1\n";
    TestKds crlf_kds(kStationsBefore), lf_kds(lf);
    EXPECT_EQ(changes_output(crlf_kds, lf_kds), "\na --.--.---- --:-- / b --.--.---- --:--\n\n");
    EXPECT_EQ(changes_output(lf_kds, crlf_kds), kHeadAB);
    TestKds after(std::string(kStationsAfter) + "record 714 - - : u16:1\n");
    const std::string changes = changes_output(crlf_kds, after);
    EXPECT_NE(changes.find("\n- 204"), std::string::npos) << changes;
    EXPECT_EQ(changes.find('\r'), std::string::npos) << changes;
}

// What the changes view writes for one entry, with LF line ends.
struct ChangeStep {
    enum Kind { Note, Compare, Added, Removed } kind;
    uint16_t position;
    uint16_t index;
    std::string old_line, new_line;
};

std::string changes_steps(const uint16_t (&script)[8], const std::vector<ChangeStep>& steps) {
    const std::string out = temp_path("steps.txt");
    EXPECT_TRUE(out_open(out.c_str()));
    ChangesView view = {};
    view.line_end[0] = '\n';
    view.line_end_size = 1;
    for (const ChangeStep& s : steps) {
        RunState first = {}, second = {};
        first.line = line_of(s.old_line);
        second.line = line_of(s.new_line);
        first.cursor = second.cursor = {script, uint16_t(std::size(script)), s.position, 376, s.index};
        switch (s.kind) {
            case ChangeStep::Note: changes_note(view, second); break;
            case ChangeStep::Compare: changes_compare(view, first, second); break;
            case ChangeStep::Added: changes_added(view, second); break;
            case ChangeStep::Removed: changes_removed(view, first); break;
        }
    }
    EXPECT_TRUE(out_close());
    return read_file(out);
}

TEST_F(DeltaTest, ChangesMarkEveryPhysicalLine) {
    const uint16_t script[] = {1, 2, 3, 4, 5, 8, 11, 12};  // no heading items
    struct Case {
        std::string old_line, new_line, written;
    };
    const Case cases[] = {
        {"x\r\n", "x\n", ""},                            // only the line end style differs
        {"x\r", "x\n", ""},                              // a CR LF cut off after its CR
        {"x", "x\n", ""},                                // a line without a line end is ended
        {"x\r\n\r\n", "x\n", "- x\n- \n+ x\n"},          // several line ends
        {"a\nb", "a\r\nc\r\n", "- a\n- b\n+ a\n+ c\n"},  // no mark inside another line
        {"a\rb\n", "ab\n", "- a\rb\n+ ab\n"},            // a CR inside a line is a byte of it
        {"", "z\r\n", "+ z\n"},                          // an item that prints nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(changes_steps(script, {{ChangeStep::Compare, 1, 0, c.old_line, c.new_line}}), c.written)
            << c.old_line << "|" << c.new_line;
    }
    EXPECT_EQ(changes_steps(script, {{ChangeStep::Added, 1, 0, "", ""}, {ChangeStep::Removed, 1, 0, "", ""}}),
              "");
}

TEST_F(DeltaTest, ChangesShowTheWholeHeadingGroupOnce) {
    const uint16_t script[] = {5, 6, 7, 8, 9, 10, 11, 12};  // 6, 7, 9, 10: heading items
    std::vector<ChangeStep> steps = {
        {ChangeStep::Note, 1, 0, "", "old group\n"},  // replaced by the next group
        {ChangeStep::Added, 3, 0, "", "A\n"},         // not after the group
    };
    std::string expected = "+ A\n\n";
    for (uint16_t i = 0; i < 12; ++i) {  // more lines than the difference printout repeats
        const std::string heading = "H" + std::to_string(i) + "\n";
        steps.push_back({ChangeStep::Note, 4, i, "", heading});
        expected += "  " + heading;
    }
    steps.push_back({ChangeStep::Note, 5, 0, "", "I new\n"});
    steps.push_back({ChangeStep::Compare, 5, 0, "I old\n", "I new\n"});  // a heading line that changed
    steps.push_back({ChangeStep::Removed, 6, 2, "R\n", ""});
    steps.push_back({ChangeStep::Added, 6, 3, "", "S\n"});
    expected += "- I old\n+ I new\n- R\n+ S\n";
    EXPECT_EQ(changes_steps(script, steps), expected);
}

// The changes view keeps every heading line of a group; no group of the scripts holds more.
TEST_F(DeltaTest, HeadingGroupsOfTheScriptsFitTheChangesView) {
    for (const std::span<const uint16_t> script : {kMainScript, kShortScript}) {
        unsigned lines = 0;
        for (const uint16_t item : script) {
            const ItemInfo& info = kItemInfo[item];
            const unsigned repeats = info.silent ? 1 : info.repeat != Repeat::Fixed ? 60 : info.count;
            lines = item_prints_headings(item) ? lines + repeats : 0;
            EXPECT_LE(lines, unsigned(kGroupLinesMax)) << "heading group ending with item " << item;
        }
    }
}

TEST_F(DeltaTest, ChangesFailLikeTheDifferencePrintout) {
    TestKds first(kStationsBefore), second(kStationsAfter);
    const std::string out = temp_path("changes.txt");
    for (int allocations : {0, 1}) {
        g_allocations_left = allocations;
        KdsChangeCounts counts = {1, 1, 1};
        EXPECT_EQ(print_delta_view_using(allocate_some, DeltaView::Changes, 1, first.get(), second.get(), "a",
                                         "b", out.c_str(), &counts),
                  0);
        EXPECT_FALSE(std::filesystem::exists(out)) << allocations;
        EXPECT_EQ(counts.changed + counts.added + counts.removed, 0u);
    }
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(print_changes_kds(1, first.get(), second.get(), "a", "b", "/dev/full", nullptr), 0);
    }
}

}  // namespace
