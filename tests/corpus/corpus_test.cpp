// The corpus: generated installations whose printouts and difference printouts are compared byte
// for byte with the expected ones in tests/corpus/expected, and, where the library's code has its
// use counters (KDSPRINT_TRACE), a check that together they use every print item's body, every
// header row and every rendering of the catalogue.
//
// With KDSPRINT_CORPUS_WRITE=1 in the environment the tests write the expected printouts of the
// current code instead of comparing (scripts/regen-corpus does that).
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dtblib.h"
#include "items/body_table.h"
#include "print/delta.h"
#include "print/item_tables.h"
#include "print/print_state.h"
#include "print/printout.h"
#include "print/walk.h"
#include "trace/trace.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = KDSPRINT_CORPUS;

// One printout of the manifest: a KDS in one mode, or the difference printout of two.
struct Case {
    std::string first;
    std::string second;  // empty: a printout of first
    int mode;

    std::string name() const {
        return (second.empty() ? first : first + "--" + second) + ".m" + std::to_string(mode);
    }
};

// Test names and messages show the case by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name(); }

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The manifest: "kds NAME ARGS..." (each printed in both modes) and "diff OLD NEW MODE".
std::vector<Case> read_manifest() {
    std::ifstream in(kCorpus / "manifest");
    std::vector<Case> cases;
    for (std::string line; std::getline(in, line);) {
        const auto w = words_of(line.substr(0, line.find('#')));
        if (w.size() >= 2 && w[0] == "kds") {
            cases.push_back({w[1], "", 0});
            cases.push_back({w[1], "", 1});
        } else if (w.size() == 4 && w[0] == "diff") {
            cases.push_back({w[1], w[2], std::atoi(w[3].c_str())});
        } else if (!w.empty()) {
            ADD_FAILURE() << "manifest: bad line '" << line << "'";
        }
    }
    return cases;
}

bool writing() {
    const char* w = std::getenv("KDSPRINT_CORPUS_WRITE");
    return w != nullptr && std::string(w) == "1";
}

// The decompressed contents of a gzip file; false when it cannot be read.
bool read_gz(const fs::path& path, std::string& text) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    text.clear();
    char chunk[65536];
    int n = 0;
    while ((n = gzread(f, chunk, sizeof chunk)) > 0) text.append(chunk, size_t(n));
    const bool ok = n == 0;
    gzclose(f);
    return ok;
}

bool write_gz(const fs::path& path, const std::string& text) {
    gzFile f = gzopen(path.c_str(), "wb9");
    if (f == nullptr) return false;
    const bool ok = text.empty() || gzwrite(f, text.data(), unsigned(text.size())) == int(text.size());
    return gzclose(f) == Z_OK && ok;
}

std::string read_plain(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct KdsCloser {
    void operator()(void* kds) const { dtb_close(kds); }
};
using Kds = std::unique_ptr<void, KdsCloser>;

Kds load(const std::string& name) {
    std::string text;
    const fs::path path = kCorpus / "kds" / (name + ".kds.gz");
    EXPECT_TRUE(read_gz(path, text)) << "cannot read " << path;
    char error[512] = "";
    void* kds = dtb_parse(text.data(), text.size(), (name + ".kds").c_str(), error, sizeof error);
    EXPECT_NE(kds, nullptr) << error;
    return Kds(kds);
}

fs::path scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("kdsprint-corpus-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// The printout of a case as the library writes it. The difference printout's names are no
// files, so that its title shows the unknown dates and stays the same on every run.
std::string print_case(const Case& c) {
    // The read buffers keep what earlier printouts read; each case starts as a fresh process does.
    std::memset(g_print.record, 0, sizeof g_print.record);
    std::memset(g_print.amount, 0, sizeof g_print.amount);
    std::memset(g_print.keyed, 0, sizeof g_print.keyed);
    const fs::path out = scratch(c.name() + ".txt");
    const Kds first = load(c.first);
    if (c.second.empty()) {
        EXPECT_EQ(print_kds(c.mode, first.get(), out.c_str()), 1);
    } else {
        const Kds second = load(c.second);
        const std::string name1 = "corpus/" + c.first + ".kds", name2 = "corpus/" + c.second + ".kds";
        EXPECT_EQ(
            print_delta_kds(c.mode, first.get(), second.get(), name1.c_str(), name2.c_str(), out.c_str()), 1);
    }
    std::string text = read_plain(out);
    fs::remove(out);
    return text;
}

size_t line_number_at(const std::string& text, size_t offset) {
    return size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n')) + 1;
}

std::string line_at(const std::string& text, size_t offset) {
    const size_t start = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    const size_t from = start == std::string::npos || offset == 0 ? 0 : start + 1;
    const size_t end = text.find('\n', offset);
    return text.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from);
}

#ifdef KDSPRINT_TRACE
// The item line that wrote the byte at offset: by position in a printout (its item lines follow one
// another), by content in a difference printout (it writes some of them after its title).
const trace::ItemLine* item_line_at(const Case& c, const std::string& text, size_t offset) {
    const auto& lines = trace::counts().lines;
    if (c.second.empty()) {
        size_t at = 0;
        for (const trace::ItemLine& l : lines) {
            at += l.bytes.size();
            if (offset < at) return &l;
        }
        return nullptr;
    }
    const std::string line = line_at(text, offset);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->bytes.find(line) != std::string::npos) return &*it;
    return nullptr;
}

// ", print item N index I" of the byte at offset, as the counters kept the item lines.
std::string item_at(const Case& c, const std::string& text, size_t offset) {
    const trace::ItemLine* item = item_line_at(c, text, offset);
    return item ? ", print item " + std::to_string(item->item) + " index " + std::to_string(item->index)
                : std::string();
}
#else
std::string item_at(const Case&, const std::string&, size_t) { return {}; }
#endif

class Corpus : public testing::TestWithParam<Case> {};

TEST_P(Corpus, PrintoutMatchesByteForByte) {
    const Case& c = GetParam();
    const fs::path expected_path = kCorpus / "expected" / (c.name() + ".txt.gz");
    KDSPRINT_TRACE_HOOK(counts().lines.clear());
    KDSPRINT_TRACE_HOOK(counts().keep_lines = true);
    const std::string actual = print_case(c);
    KDSPRINT_TRACE_HOOK(counts().keep_lines = false);
    if (writing()) {
        std::string old;
        if (!read_gz(expected_path, old) || old != actual) {
            ASSERT_TRUE(write_gz(expected_path, actual)) << "cannot write " << expected_path;
        }
        return;
    }
    std::string expected;
    ASSERT_TRUE(read_gz(expected_path, expected)) << "cannot read " << expected_path;
    if (actual == expected) return;
    const auto diverge = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const size_t offset = size_t(diverge.first - actual.begin());
    ADD_FAILURE() << c.name() << ": line " << line_number_at(actual, offset) << " differs"
                  << item_at(c, actual, std::min(offset, actual.size() - 1)) << "\n  expected: "
                  << testing::PrintToString(line_at(expected, std::min(offset, expected.size())))
                  << "\n  actual:   "
                  << testing::PrintToString(line_at(actual, std::min(offset, actual.size()))) << "\n  ("
                  << actual.size() << " bytes printed, " << expected.size() << " expected)";
}

// What a heading line prints: its titles with their columns, its menu paths.
struct HeadingFacts {
    std::vector<std::pair<std::string, unsigned>> titles;
    std::set<std::string> paths;
};

struct WalkCheck {
    std::string text;                              // the lines concatenated
    std::map<std::string, HeadingFacts> headings;  // by the heading line's bytes
    bool failed = false;

    void fail(const KdsLine& l, const std::string& what) {
        if (!failed)
            ADD_FAILURE() << "item " << l.item << " index " << l.index << ": " << what
                          << "\n  line: " << testing::PrintToString(std::string(l.bytes, l.size));
        failed = true;
    }
};

std::string trimmed(std::string_view s) {
    const size_t from = s.find_first_not_of(' ');
    if (from == std::string_view::npos) return "";
    return std::string(s.substr(from, s.find_last_not_of(' ') + 1 - from));
}

// Every span of the line against the bytes it stands on: a title is what they print there, a
// path is the label of its digits.
HeadingFacts check_spans(const KdsLine& l, WalkCheck& w) {
    HeadingFacts facts;
    for (unsigned i = 0; i < l.span_count; ++i) {
        const KdsSpan& s = l.spans[i];
        if (s.offset + s.size > l.size) {
            w.fail(l, "span " + std::to_string(i) + " reaches past the line");
            continue;
        }
        const std::string_view bytes(l.bytes + s.offset, s.size);
        const size_t line_start = std::string_view(l.bytes, s.offset).rfind('\n');
        const unsigned column =
            line_start == std::string_view::npos ? s.offset : unsigned(s.offset - line_start - 1);
        if (column != s.column) w.fail(l, "span " + std::to_string(i) + " is not at its column");
        if (s.kind == KDS_SPAN_TITLE) {
            if (trimmed(bytes) != s.text)
                w.fail(l, "title '" + std::string(s.text) + "' is not what the line prints");
            facts.titles.emplace_back(s.text, s.column);
            continue;
        }
        std::string digits;
        for (const char c : bytes)
            if (c >= '0' && c <= '9') digits += c;
        const std::string path = s.menu_path;
        const bool cut = s.size < path.size() + 2;
        if (s.menu_depth > 0 && (cut ? !path.starts_with(digits) : digits != path))
            w.fail(l, "path [" + path + "] is not what the line prints: " + std::string(bytes));
        facts.paths.insert(path);
    }
    return facts;
}

// A cell's title is one its own line prints, or one its heading lines print at or before its column
// (after an empty cell at its place, further on); its path is one they print.
void check_cell_headers(const KdsLine& l, const HeadingFacts& own, WalkCheck& w) {
    std::vector<const HeadingFacts*> above = {&own};
    for (unsigned h = 0; h < l.heading_count; ++h) {
        const auto it = w.headings.find(std::string(l.headings[h].bytes, l.headings[h].size));
        if (it == w.headings.end()) {
            w.fail(l, "a heading line above the entry was never visited");
            return;
        }
        above.push_back(&it->second);
    }
    for (unsigned i = 0; i < l.cell_count; ++i) {
        const KdsCell& c = l.cells[i];
        // After an empty cell at its own place a cell takes the title after that one's.
        const bool shifted = i > 0 && l.cells[i - 1].offset == c.offset;
        bool title = c.title[0] == '\0', path = c.menu_path[0] == '\0';
        for (const HeadingFacts* f : above) {
            for (const auto& [text, column] : f->titles)
                title = title || (text == c.title && (f == &own || shifted || column <= c.column));
            path = path || f->paths.contains(c.menu_path);
        }
        if (!title)
            w.fail(l, "cell " + std::to_string(i) + " takes title '" + c.title + "' no heading prints there");
        if (!path)
            w.fail(l, "cell " + std::to_string(i) + " takes path [" + c.menu_path + "] no heading prints");
        if (c.menu_path[0] != '\0' && c.menu_depth == 0) w.fail(l, "a path without menu names");
    }
}

// The walk of a printout case: its lines concatenated, with every cell checked against its line
// and its titles and paths against the heading lines.
int walk_line(void* user, const KdsLine* line) {
    auto& w = *static_cast<WalkCheck*>(user);
    for (unsigned i = 0; i < line->cell_count; ++i) {
        const KdsCell& c = line->cells[i];
        const size_t start = std::string_view(line->bytes, c.offset).rfind('\n');
        const size_t column = start == std::string_view::npos ? c.offset : c.offset - start - 1;
        if (c.offset + c.width > line->size || c.text_size > c.width || column != c.column ||
            std::memcmp(line->bytes + c.offset, c.text, c.text_size) != 0) {
            ADD_FAILURE() << "item " << line->item << " index " << line->index << ": cell " << i << " '"
                          << c.text << "' does not stand at column " << c.column;
            return 1;
        }
    }
    const HeadingFacts own = check_spans(*line, w);
    // Heading lines, and lines of menu paths alone under them, head the entries after them.
    if (line->kind == KDS_LINE_HEADING || line->span_count > 0)
        w.headings[std::string(line->bytes, line->size)] = own;
    check_cell_headers(*line, own, w);
    w.text.append(line->bytes, line->size);
    return w.failed ? 1 : 0;
}

class CorpusWalk : public testing::TestWithParam<Case> {};

TEST_P(CorpusWalk, IsThePrintout) {
    const Case& c = GetParam();
    const std::string printed = print_case(c);
    const Kds kds = load(c.first);
    WalkCheck check;
    EXPECT_EQ(walk_kds(c.mode, kds.get(), walk_line, &check), 1);
    const std::string& walked = check.text;
    if (walked == printed) return;
    const auto diverge = std::mismatch(walked.begin(), walked.end(), printed.begin(), printed.end());
    const size_t offset = size_t(diverge.first - walked.begin());
    ADD_FAILURE() << c.name() << ": the walk differs at line " << line_number_at(walked, offset);
}

std::string case_name(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name();
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

std::vector<Case> printouts() {
    std::vector<Case> cases = read_manifest();
    std::erase_if(cases, [](const Case& c) { return !c.second.empty(); });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Generated, Corpus, testing::ValuesIn(read_manifest()), case_name);
INSTANTIATE_TEST_SUITE_P(Generated, CorpusWalk, testing::ValuesIn(printouts()), case_name);

#ifdef KDSPRINT_TRACE
// Items whose bodies only read tables without a rendering: they print no content.
constexpr uint16_t kOnlyReading[] = {337, 338, 373};

// Whether an item's body can append more than blanks and line ends.
bool body_prints_content(uint16_t item) {
    if (std::ranges::find(kOnlyReading, item) != std::end(kOnlyReading)) return false;
    const BodyRow& b = kBodyOf[item];
    switch (b.kind) {
        case Body::Missing:
        case Body::None:
        case Body::LineEnd: return false;
        case Body::Own: return b.own != Own::LineEndIfFlag;
        default: return true;
    }
}

TEST(CorpusUse, EveryBodyHeaderRowAndRenderingIsUsed) {
    // The main script's printouts of the installations other than the changed copies are enough
    // here: the short script has no item of its own, the difference printouts and the changed
    // copies run the same item printers.
    for (const Case& c : read_manifest())
        if (c.second.empty() && c.mode == 0 && !c.first.ends_with("-b")) print_case(c);
    const trace::Counts& counts = trace::counts();

    std::vector<uint16_t> items(kMainScript.begin(), kMainScript.end());
    items.insert(items.end(), kShortScript.begin(), kShortScript.end());
    const auto in_a_script = [&](uint16_t item) { return std::ranges::find(items, item) != items.end(); };
    for (uint16_t item : items) {
        if (body_prints_content(item)) {
            EXPECT_GT(counts.body_content[item], 0u) << "print item " << item;
        } else {
            EXPECT_EQ(counts.body_content[item], 0u) << "print item " << item << " prints content now";
        }
    }

    const char* const tables[] = {"title", "text and path", "fixed", "index", "flag"};
    const auto row_items = trace::header_row_items();
    for (size_t t = 0; t < row_items.size(); ++t) {
        for (size_t r = 0; r < row_items[t].size(); ++r) {
            const uint16_t item = row_items[t][r];
            if (in_a_script(item)) {
                EXPECT_GT(counts.header_rows[t][r], 0u)
                    << tables[t] << " header row " << r << " (print item " << item << ")";
            } else {
                EXPECT_EQ(counts.header_rows[t][r], 0u) << tables[t] << " header row " << r;
            }
        }
    }
    // Tables with a rendering that no print item reads: amounts (8, 74) and 257, 271, 272, 273.
    constexpr uint32_t kReadByNoItem[] = {8, 74, 257, 271, 272, 273};
    for (uint32_t table : trace::catalogue_tables()) {
        if (std::ranges::find(kReadByNoItem, table) != std::end(kReadByNoItem)) {
            EXPECT_EQ(counts.rendered[table], 0u) << "table " << table << " is read now: check it here";
            continue;
        }
        EXPECT_GT(counts.rendered[table], 0u) << "rendering of table " << table;
    }
    for (const auto& list : {trace::catalogue_choices(), trace::own_choices()}) {
        for (const trace::ChoiceEntry& e : list) {
            if (std::ranges::find(kReadByNoItem, e.table) != std::end(kReadByNoItem)) continue;
            EXPECT_TRUE(counts.choices.contains(e.entry)) << "table " << e.table << ": choice " << e.value;
        }
    }
}

#endif

}  // namespace
