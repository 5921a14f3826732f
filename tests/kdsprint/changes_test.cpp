// kdsprint changes: the change list, one line per changed value, by entity; and the summary of
// diff --both, which counts entities.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "languages.h"
#include "words.h"

namespace {

// Fixture whose folder holds old.kds, the sample, and new.kds, its changed example, so each test
// can name them in run(); Cli::SetUp must come first, as it wipes and creates the folder that
// write() fills.
class Changes : public Cli {
  protected:
    void SetUp() override {
        Cli::SetUp();
        write("old.kds", sample_text());
        write("new.kds", read_file(std::string(KDSPRINT_SOURCE) + "/examples/sample-changed.kds"));
    }

    // The sample with lines whose start is in drop left out and more lines added.
    std::string sample_edited(const std::vector<std::string>& drop, const std::string& more = "") const {
        // Lines are matched by prefix, so a drop entry such as "record 55 6 " with its trailing
        // blank hits index 6 alone, not 60 or 61; every kept line gets a "\n", and more is
        // appended as given, so it must end its own lines.
        std::string text;
        std::istringstream lines(sample_text());
        for (std::string line; std::getline(lines, line);) {
            const bool dropped = std::any_of(drop.begin(), drop.end(),
                                             [&](const std::string& d) { return line.starts_with(d); });
            if (!dropped) text += line + "\n";
        }
        return text + more;
    }

    // The corpus, unpacked into the test's directory: the path of name.kds.
    std::string unpacked(const std::string& name) const {
        const std::string packed = std::string(KDSPRINT_SOURCE) + "/tests/corpus/kds/" + name + ".kds.gz";
        // Reads in 64 KiB pieces until gzread returns 0 at the end or below 0 on error; a file
        // that will not open fails the expectation yet still yields an empty name.kds, so the
        // calling test goes on and fails on its output instead.
        gzFile in = gzopen(packed.c_str(), "rb");
        EXPECT_NE(in, nullptr) << packed;
        std::string text;
        char buffer[65536];
        for (int n; in != nullptr && (n = gzread(in, buffer, sizeof buffer)) > 0;)
            text.append(buffer, size_t(n));
        if (in != nullptr) gzclose(in);
        return write(name + ".kds", text);
    }
};

// getline drops each "\n" and a final newline adds no empty line, so empty output gives an empty
// vector and compares equal to {}.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Three new stations, 113 to 115, each with a terminal type and a name.
const char kThreeStations[] =
    "record 56 13 - : cells:\"113\"\nrecord 55 13 - : str:\"Lab # 1\"\nrecord 171 13 - : u16:2\n"
    "record 56 14 - : cells:\"114\"\nrecord 55 14 - : str:\"Lab # 2\"\nrecord 171 14 - : u16:2\n"
    "record 56 15 - : cells:\"115\"\nrecord 55 15 - : str:\"Lab # 3\"\nrecord 171 15 - : u16:2\n";

TEST_F(Changes, TheSamplePairGivesExactlyItsFiveEdits) {
    const Result r = run("changes old.kds new.kds");
    // The status is diff's: 1 because the files differ; the change list goes to standard output
    // alone.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(lines_of(r.out),
              (std::vector<std::string>{
                  "Music on hold [1134]: On \u2192 Off",
                  "Station 102: Name [1412] Sales # 1 \u2192 Sales manager",
                  "Station 105 (Warehouse): removed",
                  "Station 110 (Sales # 3): added \u2014 Terminal type Standard, Name Sales # 3, "
                  "Pickup group 01",
                  "Trunk 0201: Destination, night [1617] 108 \u2192 30",
              }));
    // The summary goes to standard error and counts entities, so station 102, with one value
    // changed, is one station changed.
    const Result both = run("diff --both old.kds new.kds");
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.err, "1 setting changed, 1 station added, 1 removed, 1 changed, 1 trunk changed\n");
}

TEST_F(Changes, SwappingOldAndNewSwapsAddedAndRemoved) {
    // With the files swapped, each arrow's sides swap and the added station becomes the removed
    // one; the added line lists its values, so it is found by its start alone.
    const std::vector<std::string> back = lines_of(run("changes new.kds old.kds").out);
    EXPECT_EQ(back.size(), 5u);
    EXPECT_NE(std::find(back.begin(), back.end(), "Station 110 (Sales # 3): removed"), back.end());
    EXPECT_NE(std::find(back.begin(), back.end(), "Station 102: Name [1412] Sales manager \u2192 Sales # 1"),
              back.end());
    const auto added = std::find_if(back.begin(), back.end(), [](const std::string& l) {
        return l.starts_with("Station 105 (Warehouse): added \u2014 ");
    });
    EXPECT_NE(added, back.end());
}

TEST_F(Changes, IdenticalKdsGiveNothingAndStatusZero) {
    // Both formats must print nothing at all for equal files, not even a header line.
    for (const char* args : {"changes old.kds old.kds", "changes --format jsonl old.kds old.kds"}) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.out, "") << args;
    }
    const Result both = run("diff --both old.kds old.kds");
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.err, "no differences\n");
    EXPECT_EQ(std::count(both.out.begin(), both.out.end(), '\n'), 3) << both.out;  // the title alone
}

TEST_F(Changes, ThreeStationsAddedCountAsThreeAddedAndNothingChanged) {
    write("more.kds", sample_text() + kThreeStations);
    const Result list = run("changes old.kds more.kds");
    EXPECT_EQ(lines_of(list.out),
              (std::vector<std::string>{
                  "Station 113 (Lab # 1): added \u2014 Terminal type Standard, Name Lab # 1",
                  "Station 114 (Lab # 2): added \u2014 Terminal type Standard, Name Lab # 2",
                  "Station 115 (Lab # 3): added \u2014 Terminal type Standard, Name Lab # 3",
              }));
    const Result both = run("diff --both old.kds more.kds");
    // Nine added records make three stations added, not nine values changed.
    EXPECT_EQ(both.err, "3 stations added\n");
    for (const std::string& line : lines_of(both.out)) {
        EXPECT_FALSE(line.starts_with("- ")) << line;  // no blank old row against each new one
        if (line.starts_with("+ ")) {
            EXPECT_NE(line.find("Lab # "), std::string::npos) << line;
        }
    }
}

TEST_F(Changes, AValueBlankedIsAChangeAndAWholeRowBlankedARemoval) {
    // Of index 6 one record is dropped, so the station stays and its Name reads (none); index 7
    // loses the records listed, and the expected list shows the whole station removed.
    write("edited.kds",
          sample_edited({"record 55 6 ", "record 56 7 ", "record 55 7 ", "record 171 7 ", "record 99 7 "}));
    const Result r = run("changes old.kds edited.kds");
    EXPECT_EQ(lines_of(r.out), (std::vector<std::string>{
                                   "Station 106: Name [1412] Fax \u2192 (none)",
                                   "Station 107 (Alarm modem): removed",
                               }));
    EXPECT_EQ(run("diff --both old.kds edited.kds").err, "1 station removed, 1 changed\n");
}

// Edits whose truth is known, each against the sample: what the change list must say of it.
TEST_F(Changes, KnownEditsGiveExactlyTheirChanges) {
    // what only labels failures; lines is the whole change list expected, in order.
    struct Case {
        const char* what;
        std::string kds;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Every choice prints in German now, yet the KDS holds one change: its language, named in the
        // new printout's words.
        {"language",
         sample_edited({"record 10 0 "}, "record 10 0 - : u8:0\n"),
         {"Sprache: English (US) \u2192 German (Germany)"}},
        {"a station with a call number alone",
         sample_text() + "record 56 20 - : cells:\"111\"\n",
         {"Station 111: added"}},
        {"a station named, without a terminal type",
         sample_text() + "record 56 21 - : cells:\"112\"\nrecord 55 21 - : str:\"Lab\"\n",
         {"Station 112 (Lab): added \u2014 Name Lab"}},
        {"two stations printing one call number",
         sample_edited({"record 56 3 "}, "record 56 3 - : cells:\"102\"\n"),
         {"Station 102 (index 3): Number 103 \u2192 102"}},
    };
    for (const Case& c : cases) {
        // Each case overwrites edited.kds, so no case sees another's file; every case must give
        // status 1.
        write("edited.kds", c.kds);
        const Result r = run("changes old.kds edited.kds");
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out << r.err;
        EXPECT_EQ(lines_of(r.out), c.lines) << c.what;
    }
}

TEST_F(Changes, EveryCorpusKdsAgainstItsByteCopyChangesNothing) {
    const std::filesystem::path dir = std::string(KDSPRINT_SOURCE) + "/tests/corpus/kds";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // stem() twice strips ".gz" and then ".kds": "station-deu.kds.gz" gives "station-deu", the
        // name unpacked() expects.
        const std::string name = entry.path().stem().stem().string();
        const std::string kds = unpacked(name);
        const std::string copy = write(name + "-copy.kds", read_file(kds));
        // -q prints nothing, so status 0 and empty output together show that no change was found.
        const Result r = run("changes -q " + kds + " " + copy);
        EXPECT_EQ(r.status, 0) << name;
        EXPECT_EQ(r.out, "") << name;
    }
}

// The page's change list as text: its items without markup.
std::vector<std::string> page_changes(const std::string& page) {
    std::vector<std::string> items;
    // Without the section, list is npos, so end and the first "<li>" search are npos too and at <
    // end fails: the result is empty.
    const size_t list = page.find("<section id=\"change-list\">");
    const size_t end = page.find("</section>", list);
    for (size_t at = page.find("<li>", list); at < end; at = page.find("<li>", at + 1)) {
        // Skips the 4 characters of "<li>" and takes the text up to the item's "</li>".
        const std::string item = page.substr(at + 4, page.find("</li>", at) - at - 4);
        std::string text;
        bool in_tag = false;
        for (const char ch : item) {
            // Each '<' opens a tag and each '>' closes one; both are dropped along with what lies
            // between.
            if (ch == '<' || ch == '>') {
                in_tag = ch == '<';
                continue;
            }
            if (!in_tag) text += ch;
        }
        // "&amp;" comes last, so "&amp;lt;" turns into "&lt;" and not into "<"; the search resumes
        // one character past each replacement.
        for (const auto& [escaped, plain] : std::vector<std::pair<std::string, std::string>>{
                 {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}})
            for (size_t p = text.find(escaped); p != std::string::npos; p = text.find(escaped, p + 1))
                text.replace(p, escaped.size(), plain);
        items.push_back(text);
    }
    return items;
}

// What the summary of diff --both must say of a change list in JSON Lines, in the words of the
// language: per kind of entity, in the order they first appear, how many entities were added,
// removed and changed.
std::string summary_of(const std::string& jsonl, int language) {
    // The empty entity is a setting of the system as a whole, matching the JSON lines whose entity
    // is "".
    const std::map<std::string, words::Plural> nouns = {
        {"", words::Plural::settings},         {"station", words::Plural::stations},
        {"group", words::Plural::hunt_groups}, {"trunk", words::Plural::trunks},
        {"port", words::Plural::ports},        {"slot", words::Plural::slots},
        {"row", words::Plural::rows}};
    const std::map<std::string, words::Word> parts = {{"added", words::Word::summary_added},
                                                      {"removed", words::Word::summary_removed},
                                                      {"changed", words::Word::summary_changed}};
    const std::vector<std::string> kinds = {"added", "removed", "changed"};
    std::vector<std::string> order;
    // Groups are kept in a set, so the several JSON lines of one group count as one entity.
    std::map<std::string, std::map<std::string, std::set<std::string>>> entities;  // kind, change: groups
    for (const std::string& line : lines_of(jsonl)) {
        auto field = [&line](const std::string& name) {
            // For "entity":"station", at is the position of the key plus its length plus 3, the
            // first character of the value; a quoted value ends at the next quote, any other at
            // the next comma.
            const size_t at = line.find("\"" + name + "\":") + name.size() + 3;
            const size_t from = line[at] == '"' ? at + 1 : at;
            return line.substr(from, line.find_first_of(line[at] == '"' ? "\"" : ",", from) - from);
        };
        const std::string entity = field("entity");
        if (std::find(order.begin(), order.end(), entity) == order.end()) order.push_back(entity);
        entities[entity][field("change")].insert(field("group"));
    }
    std::string out;
    for (const std::string& entity : order) {
        bool first = true;
        for (const std::string& kind : kinds) {
            const size_t n = entities[entity][kind].size();
            if (n == 0) continue;
            // Only the first count of an entity names it, so the parts read "1 station added, 1
            // removed, 1 changed", as in the summaries above.
            const std::string items =
                first ? words::plural(nouns.at(entity), n, language) : std::to_string(n);
            out += (out.empty() ? "" : ", ") +
                   words::filled(words::word(parts.at(kind), language), "items", items);
            first = false;
        }
    }
    // With nothing counted, the summary is the language's own words for no differences.
    return (out.empty() ? std::string(words::word(words::Word::no_differences, language)) : out) + "\n";
}

// Over the corpus's pairs: the page lists what kdsprint changes lists, line for line, and the
// summary of diff --both counts what it lists.
TEST_F(Changes, PageAndSummaryTellTheChangeListOverTheCorpusPairs) {
    std::ifstream manifest(std::string(KDSPRINT_SOURCE) + "/tests/corpus/manifest");
    unsigned pairs = 0;
    for (std::string line; std::getline(manifest, line);) {
        std::istringstream words(line);
        std::string verb, old_name, new_name, mode;
        // Only lines "diff old new mode" are pairs; mode "1" runs all four commands with --short.
        if (!(words >> verb >> old_name >> new_name >> mode) || verb != "diff") continue;
        const std::string options = mode == "1" ? "--short " : "";
        const std::string files = unpacked(old_name) + " " + unpacked(new_name);
        const Result list = run("changes " + options + files);
        const Result page = run("html " + options + files);
        // html must end as changes does, so a page is made even where the files differ.
        ASSERT_EQ(page.status, list.status) << line << page.err;  // as diff: 1 when they differ
        EXPECT_EQ(page_changes(page.out), lines_of(list.out)) << line;
        const Result jsonl = run("changes --format jsonl " + options + files);
        const Result both = run("diff --both " + options + files + " -o " + path("both.txt"));
        // Warnings about the KDS come first, so the summary is the last line of standard error.
        const std::vector<std::string> said = lines_of(both.err);  // warnings of the KDS, then the summary
        ASSERT_FALSE(said.empty()) << line;
        // The corpus's files are named kind-language[-b]; the summary speaks the new KDS's language.
        const std::string code = new_name.substr(new_name.find('-') + 1, 3);
        ASSERT_GE(find_language(code), 0) << line;
        EXPECT_EQ(said.back() + "\n", summary_of(jsonl.out, find_language(code))) << line;
        ++pairs;
    }
    // A missing or unreadable manifest runs no pair at all; this bound fails the test instead.
    EXPECT_GT(pairs, 5u);
}

TEST_F(Changes, JsonLinesReadByPython) {
    // -o writes the change list to changes.jsonl in the test's folder, leaving standard output
    // empty.
    const Result r = run("changes --format jsonl old.kds new.kds -o changes.jsonl");
    ASSERT_EQ(r.status, 1) << r.err;
    const std::string script =
        "import json,sys\n"
        "rows=[json.loads(l) for l in open(sys.argv[1],encoding='utf-8')]\n"
        "print(len(rows))\n"
        "for r in rows:\n"
        "  for v in r['values']:\n"
        "    print(r['change'],r['entity'],r['label'],v['title'],v['menu_path'],'/'.join(v['menu_names']),"
        "v['old'],v['new'],sep='|')\n";
    write("read.py", script);
    const std::string out = path("read.txt");
    // std::system returns 0 only when python3 parsed every line and exited cleanly.
    ASSERT_EQ(std::system(("python3 " + path("read.py") + " " + path("changes.jsonl") + " > " + out).c_str()),
              0);
    const std::vector<std::string> read = lines_of(read_file(out));
    ASSERT_FALSE(read.empty());
    // The first printed line is the row count: one JSON row per change of the sample pair, 5.
    EXPECT_EQ(read[0], "5");
    EXPECT_NE(std::find(read.begin(), read.end(),
                        "changed|station|Station 102|Name|1412|Stations/Name|Sales # 1|Sales manager"),
              read.end())
        << read_file(out);
    // A setting's entity prints as nothing between its bars, the same empty entity summary_of()
    // names settings.
    EXPECT_NE(std::find(read.begin(), read.end(),
                        "changed||Music on hold|Music on hold|1134|System/Features/Music on hold|On|Off"),
              read.end())
        << read_file(out);
}

TEST_F(Changes, QuietColourAndFaults) {
    const Result quiet = run("changes -q old.kds new.kds");
    EXPECT_EQ(quiet.status, 1);
    // -q silences both streams yet keeps status 1 for files that differ.
    EXPECT_EQ(quiet.out + quiet.err, "");
    const std::string coloured = run("changes --color=always old.kds new.kds").out;
    // Forced colour shows the old value in red and the new one in green, each reset after.
    EXPECT_NE(coloured.find("\x1b[31mSales # 1\x1b[m \u2192 \x1b[32mSales manager\x1b[m"), std::string::npos)
        << coloured;
    // --color alone follows the terminal, and run() sends standard output to a file, so no escape
    // appears.
    EXPECT_EQ(run("changes --color old.kds new.kds").out.find('\x1b'), std::string::npos);  // not a terminal
    // An unknown format and a missing file both end with status 2, apart from diff's 0 and 1.
    EXPECT_EQ(run("changes --format csv old.kds new.kds").status, 2);
    EXPECT_EQ(run("changes old.kds missing.kds").status, 2);
}

}  // namespace
