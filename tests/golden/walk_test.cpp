// The typed walk as a host sees it: on every golden printout its lines concatenated are the
// printout, its cells stand where the line prints them, and on the sample the entities, titles and
// menu names are the ones the printout shows.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dtblib.h"
#include "golden.h"
#include "kdsprint.h"
#include "test_kds.h"

namespace {

// One cell copied into owned strings, so it stays valid after the KdsLine passed to the visitor is
// gone.
struct Cell {
    int kind;
    std::string title, path, names, text;
    unsigned column, width;
};

// What a test keeps of one line.
struct Line {
    int kind;
    unsigned position, item, index;
    int entity_kind;
    std::string entity;
    unsigned entity_index;
    int language;
    // Copied with its size rather than up to a NUL, so the whole line is kept, including its line
    // end.
    std::string bytes;
    std::vector<std::string> headings;
    std::vector<Cell> cells;
    bool has_values;
};

// Joins the first menu_depth names with " > ". For example, depth 2 with "Stations" and "Name"
// gives "Stations > Name", and depth 0 gives "".
std::string names_of(const KdsCell& c) {
    std::string names;
    for (unsigned d = 0; d < c.menu_depth; ++d) names += (d ? " > " : "") + std::string(c.menu_names[d]);
    return names;
}

// Checks what must hold of every line and keeps it.
int keep_line(void* user, const KdsLine* l) {
    // user is the vector that walk hands to WalkKDS.
    auto& lines = *static_cast<std::vector<Line>*>(user);
    Line line = {l->kind,
                 l->position,
                 l->item,
                 l->index,
                 l->entity_kind,
                 l->entity,
                 l->entity_index,
                 l->language,
                 std::string(l->bytes, l->size),
                 {},
                 {},
                 l->has_values != 0};
    for (unsigned h = 0; h < l->heading_count; ++h)
        line.headings.emplace_back(l->headings[h].bytes, l->headings[h].size);
    for (unsigned i = 0; i < l->cell_count; ++i) {
        const KdsCell& c = l->cells[i];
        // Each cell must lie within the line's bytes.
        EXPECT_LE(c.offset + c.width, l->size)
            << "item " << l->item << " index " << l->index << " cell " << i;
        EXPECT_LE(c.text_size, c.width);
        // The cell's text must be exactly the bytes the line prints at its offset. It must also
        // end with a NUL at text_size, as the strlen check below confirms.
        EXPECT_EQ(std::memcmp(l->bytes + c.offset, c.text, c.text_size), 0)
            << "item " << l->item << " index " << l->index << " cell " << i << ": '" << c.text << "'";
        EXPECT_EQ(std::strlen(c.text), c.text_size);
        const std::string before(l->bytes, c.offset);
        // column counts from just after the last LF before the cell. For example, with bytes
        // "ab\ncd" and offset 4, line_start is 3 and column is 1.
        const size_t line_start = before.rfind('\n') == std::string::npos ? 0 : before.rfind('\n') + 1;
        EXPECT_EQ(c.column, c.offset - line_start) << "item " << l->item << " cell " << i;
        if (i > 0) {
            // Cells come in order of offset and never overlap the previous one.
            EXPECT_GE(c.offset, l->cells[i - 1].offset + l->cells[i - 1].width);
        }
        line.cells.push_back({c.kind, c.title, c.menu_path, names_of(c), c.text, c.column, c.width});
    }
    lines.push_back(std::move(line));
    // Returning 0 lets the walk continue; VisitorStopsTheWalk shows that a nonzero return stops
    // it.
    return 0;
}

struct Walked {
    int result;
    std::vector<Line> lines;
    std::string bytes() const {
        std::string all;
        for (const Line& l : lines) all += l.bytes;
        return all;
    }
};

Walked walk(const std::string& kds_file, int mode) {
    // If the KDS does not open, result stays 0 and no lines are kept, so the calling test fails on
    // both.
    Walked w = {0, {}};
    char error[512] = "";
    void* kds = dtb_open(kds_file.c_str(), error, sizeof error);
    EXPECT_NE(kds, nullptr) << error;
    if (kds == nullptr) return w;
    // WalkKDS returns 1 when the walk reaches the end, as the golden walk expects. The handle is
    // closed only after the walk.
    w.result = WalkKDS(mode, kds, keep_line, &w.lines);
    dtb_close(kds);
    return w;
}

const std::string kSource = KDSPRINT_SOURCE;
const std::string kSample = kSource + "/examples/sample.kds";

class GoldenWalk : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenWalk, LinesConcatenatedAreThePrintout) {
    const GoldenCase& c = GetParam();
    const Walked w = walk(kSource + "/" + c.kds, c.mode);
    EXPECT_EQ(w.result, 1);
    // The lines, concatenated, must equal the committed file byte for byte, and so also equal what
    // PrintKDS writes for the same case.
    EXPECT_TRUE(w.bytes() == read_file(kSource + "/tests/golden/" + c.file)) << c.file;
}

// Only plain printouts qualify, because a walk takes a single KDS and cannot produce a difference
// printout.
std::vector<GoldenCase> printouts() {
    std::vector<GoldenCase> cases;
    for (const GoldenCase& c : kGoldenCases)
        if (c.changed == nullptr) cases.push_back(c);
    return cases;
}

// Names each case by its file, with every non-alphanumeric byte turned into '_'; for example,
// "sample-short.txt" becomes "sample_short_txt".
INSTANTIATE_TEST_SUITE_P(Printouts, GoldenWalk, testing::ValuesIn(printouts()),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Returns the first line that wanted accepts, or null when there is none.
const Line* find_line(const std::vector<Line>& lines, std::function<bool(const Line&)> wanted) {
    for (const Line& l : lines)
        if (wanted(l)) return &l;
    return nullptr;
}

TEST(Walk, StationEntryCarriesItsCallNumberTitlesAndMenuNames) {
    const Walked w = walk(kSample, 0);
    const Line* l = find_line(w.lines, [](const Line& l) { return l.item == 30 && l.entity == "102"; });
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->kind, KDS_LINE_ENTRY);
    EXPECT_EQ(l->entity_kind, KDS_ENTITY_STATION);
    EXPECT_EQ(l->entity_index, 2u);
    EXPECT_EQ(l->language, 1);
    EXPECT_TRUE(l->has_values);
    ASSERT_EQ(l->headings.size(), 2u);
    EXPECT_EQ(l->headings[0].substr(0, 20), "Number Terminal type");
    EXPECT_EQ(l->headings[1].substr(0, 13), "       [1411]");
    ASSERT_EQ(l->cells.size(), 4u);
    EXPECT_EQ(l->cells[0].kind, KDS_CELL_KEY);
    EXPECT_EQ(l->cells[0].title, "Number");
    EXPECT_EQ(l->cells[0].text, "102");
    EXPECT_EQ(l->cells[0].path, "");  // the entry's number has no menu of its own
    const Cell& name = l->cells[2];
    EXPECT_EQ(name.kind, KDS_CELL_VALUE);
    EXPECT_EQ(name.title, "Name");
    EXPECT_EQ(name.path, "1412");
    EXPECT_EQ(name.names, "Stations > Name");
    // In the sample, the name field of item 30 starts 27 bytes into its printed line and is 17
    // bytes wide. The text fills only part of that width.
    EXPECT_EQ(name.column, 27u);
    EXPECT_EQ(name.width, 17u);
    EXPECT_EQ(name.text, "Sales # 1");
    EXPECT_EQ(l->cells[3].title, "Call waiting");
    EXPECT_EQ(l->cells[3].text, "Active");
}

TEST(Walk, SettingIsOneCellWithItsTitleAndPath) {
    const Walked w = walk(kSample, 0);
    const Line* l =
        find_line(w.lines, [](const Line& l) { return l.bytes.starts_with("Music on hold [1134]"); });
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->kind, KDS_LINE_SETTING);
    EXPECT_EQ(l->entity_kind, KDS_ENTITY_NONE);
    EXPECT_TRUE(l->headings.empty());
    ASSERT_EQ(l->cells.size(), 1u);
    EXPECT_EQ(l->cells[0].title, "Music on hold");
    EXPECT_EQ(l->cells[0].path, "1134");
    EXPECT_EQ(l->cells[0].names, "System > Features > Music on hold");
    EXPECT_EQ(l->cells[0].column, 40u);
    EXPECT_EQ(l->cells[0].text, "On");
}

TEST(Walk, FirstLineEndIsALineOfItsOwn) {
    const Walked w = walk(kSample, 1);
    ASSERT_GE(w.lines.size(), 3u);
    EXPECT_EQ(w.lines[0].kind, KDS_LINE_OTHER);
    // The printout's first line end comes out as a line of its own, in either LF or CRLF form.
    EXPECT_TRUE(w.lines[0].bytes == "\n" || w.lines[0].bytes == "\r\n");
    EXPECT_EQ(w.lines[1].item, 0u);
    EXPECT_EQ(w.lines[1].position, 0u);
    ASSERT_EQ(w.lines[1].cells.size(), 2u);  // date and time
    // The date cell's column must match where the date text actually appears in the second line.
    EXPECT_EQ(w.lines[1].cells[0].column, w.lines[1].bytes.find("03.14.24"));
    // Lines of kind KDS_LINE_OTHER must never report values.
    for (const Line& l : w.lines) {
        if (l.kind == KDS_LINE_OTHER) {
            EXPECT_FALSE(l.has_values) << "item " << l.item;
        }
    }
}

// Entities other than stations, as the sample's printout shows them.
TEST(Walk, TrunksPortsSlotsAndRowsAreNumberedAsPrinted) {
    const Walked w = walk(kSample, 0);
    struct Case {
        unsigned item;
        int kind;
        const char* entity;
        unsigned index;
        const char* title;  // of the first value cell
    };
    const Case cases[] = {
        {193, KDS_ENTITY_TRUNK, "0301", 4, "Dialing method"},  // slot 3, port 1: trunk 4
        {178, KDS_ENTITY_PORT, "0201", 200, "Mode"},
        {292, KDS_ENTITY_SLOT, "2", 2, "Modules"},
        {8, KDS_ENTITY_ROW, "01", 0, "Charge factor"},
        {103, KDS_ENTITY_ROW, "01", 0, "1"},  // a plan row: its numbered columns
    };
    for (const Case& c : cases) {
        // The first line of the item that has values is chosen, which skips unused entries such as
        // the one in UnusedEntryHasNoValues.
        const Line* l = find_line(w.lines, [&c](const Line& l) { return l.item == c.item && l.has_values; });
        ASSERT_NE(l, nullptr) << "item " << c.item;
        EXPECT_EQ(l->kind, KDS_LINE_ENTRY) << "item " << c.item;
        EXPECT_EQ(l->entity_kind, c.kind) << "item " << c.item;
        EXPECT_EQ(l->entity, c.entity) << "item " << c.item;
        EXPECT_EQ(l->entity_index, c.index) << "item " << c.item;
        ASSERT_GE(l->cells.size(), 2u) << "item " << c.item;
        // cells[0] is the entry's key, so cells[1] is the first value cell. Its title is the one
        // checked.
        EXPECT_EQ(l->cells[1].title, c.title) << "item " << c.item;
    }
}

// Item 94 prints each group in two rows, values 1-10 and then 11-20, under two title lines.
TEST(Walk, RowsThatTakeTurnsTakeTheirTitleLine) {
    const Walked w = walk(kSample, 0);
    for (unsigned index : {0u, 1u}) {
        const Line* l =
            find_line(w.lines, [index](const Line& l) { return l.item == 94 && l.index == index; });
        ASSERT_NE(l, nullptr);
        const Cell* first_value = nullptr;
        for (const Cell& c : l->cells)
            if (c.column == 7 && first_value == nullptr) first_value = &c;
        ASSERT_NE(first_value, nullptr);
        EXPECT_EQ(first_value->title, index == 0 ? "01" : "11");
        EXPECT_EQ(l->entity_index, 436u);
        EXPECT_EQ(l->entity, "30");
    }
}

// Rows of two entries: each entry's number is a key cell of its own.
TEST(Walk, RowOfTwoEntriesHasTwoKeys) {
    const Walked w = walk(kSample, 0);
    const Line* l = find_line(w.lines, [](const Line& l) { return l.item == 54; });
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->cells.size(), 4u);
    EXPECT_EQ(l->cells[0].kind, KDS_CELL_KEY);
    EXPECT_EQ(l->cells[0].text, "1");
    EXPECT_EQ(l->cells[2].kind, KDS_CELL_KEY);
    EXPECT_EQ(l->cells[2].text, "2");
    EXPECT_EQ(l->cells[3].path, "1531");
}

TEST(Walk, UnusedEntryHasNoValues) {
    const Walked w = walk(kSample, 0);
    const Line* l = find_line(w.lines, [](const Line& l) { return l.item == 8 && l.index == 5; });
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->kind, KDS_LINE_ENTRY);
    EXPECT_FALSE(l->has_values);
}

TEST(Walk, LanguageAndCodePageBytesOfTheKds) {
    const Walked w = walk(kSource + "/tests/golden/sample-rus.kds", 1);
    ASSERT_FALSE(w.lines.empty());
    EXPECT_EQ(w.lines[0].language, 17);
}

struct Stopper {
    unsigned seen = 0;
    unsigned stop_at;
};

TEST(Walk, VisitorStopsTheWalk) {
    char error[512] = "";
    void* kds = dtb_open(kSample.c_str(), error, sizeof error);
    ASSERT_NE(kds, nullptr) << error;
    // The walk should stop when the third line is visited.
    Stopper s = {0, 3};
    const auto visit = [](void* user, const KdsLine*) {
        auto* st = static_cast<Stopper*>(user);
        // seen counts each visit, so after a stop it equals stop_at.
        return ++st->seen == st->stop_at ? 1 : 0;
    };
    // A stopped walk returns 0, and so does a walk with no visitor.
    EXPECT_EQ(WalkKDS(0, kds, visit, &s), 0);
    EXPECT_EQ(s.seen, 3u);
    EXPECT_EQ(WalkKDS(0, kds, nullptr, nullptr), 0);
    // A printout after a stopped walk is the whole printout.
    const std::string out = temp_path("after-walk.txt");
    ASSERT_EQ(PrintKDS(0, kds, out.c_str()), 1);
    // Stopping a walk early must leave nothing behind that changes a later printout from the same
    // handle.
    EXPECT_TRUE(read_file(out) == read_file(kSource + "/tests/golden/sample.txt"));
    dtb_close(kds);
}

// The library is busy while it walks: a call from visit returns 0 and writes nothing.
TEST(Walk, VisitCannotCallIntoTheLibrary) {
    char error[512] = "";
    void* kds = dtb_open(kSample.c_str(), error, sizeof error);
    ASSERT_NE(kds, nullptr) << error;
    struct Call {
        void* kds;
        std::string out;
        int result = -1;
        int error = 0;
    } call = {kds, temp_path("inside-walk.txt")};
    const auto visit = [](void* user, const KdsLine*) {
        auto* c = static_cast<Call*>(user);
        // errno is cleared first, so the EBUSY seen afterwards can only come from the nested
        // PrintKDS.
        errno = 0;
        c->result = PrintKDS(0, c->kds, c->out.c_str());
        c->error = errno;
        // Returning 1 stops the outer walk after its first line, so the nested call is tried
        // exactly once.
        return 1;
    };
    EXPECT_EQ(WalkKDS(0, kds, visit, &call), 0);
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.error, EBUSY);
    // Besides failing, the nested call must not create the output file.
    EXPECT_FALSE(std::ifstream(call.out).good());
    dtb_close(kds);
}

}  // namespace
