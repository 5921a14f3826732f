// kdsprint changes: the change list, one line per changed value, by entity; and the summary of
// diff --both, which counts entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

class Changes : public Cli {
  protected:
    void SetUp() override {
        Cli::SetUp();
        write("old.kds", sample_text());
        write("new.kds", read_file(std::string(KDSPRINT_SOURCE) + "/examples/sample-changed.kds"));
    }

    // The sample with lines whose start is in drop left out and more lines added.
    std::string sample_edited(const std::vector<std::string>& drop, const std::string& more = "") const {
        std::string text;
        std::istringstream lines(sample_text());
        for (std::string line; std::getline(lines, line);) {
            const bool dropped = std::any_of(drop.begin(), drop.end(),
                                             [&](const std::string& d) { return line.starts_with(d); });
            if (!dropped) text += line + "\n";
        }
        return text + more;
    }
};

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
    const Result both = run("diff --both old.kds new.kds");
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.err, "1 setting changed, 1 station added, 1 removed, 1 changed, 1 trunk changed\n");
}

TEST_F(Changes, SwappingOldAndNewSwapsAddedAndRemoved) {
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
    EXPECT_EQ(both.err, "3 stations added\n");
    for (const std::string& line : lines_of(both.out)) {
        EXPECT_FALSE(line.starts_with("- ")) << line;  // no blank old row against each new one
        if (line.starts_with("+ ")) {
            EXPECT_NE(line.find("Lab # "), std::string::npos) << line;
        }
    }
}

TEST_F(Changes, AValueBlankedIsAChangeAndAWholeRowBlankedARemoval) {
    write("edited.kds",
          sample_edited({"record 55 6 ", "record 56 7 ", "record 55 7 ", "record 171 7 ", "record 99 7 "}));
    const Result r = run("changes old.kds edited.kds");
    EXPECT_EQ(lines_of(r.out), (std::vector<std::string>{
                                   "Station 106: Name [1412] Fax \u2192 (none)",
                                   "Station 107 (Alarm modem): removed",
                               }));
    EXPECT_EQ(run("diff --both old.kds edited.kds").err, "1 station removed, 1 changed\n");
}

TEST_F(Changes, JsonLinesReadByPython) {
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
    ASSERT_EQ(std::system(("python3 " + path("read.py") + " " + path("changes.jsonl") + " > " + out).c_str()),
              0);
    const std::vector<std::string> read = lines_of(read_file(out));
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read[0], "5");
    EXPECT_NE(std::find(read.begin(), read.end(),
                        "changed|station|Station 102|Name|1412|Stations/Name|Sales # 1|Sales manager"),
              read.end())
        << read_file(out);
    EXPECT_NE(std::find(read.begin(), read.end(),
                        "changed||Music on hold|Music on hold|1134|System/Features/Music on hold|On|Off"),
              read.end())
        << read_file(out);
}

TEST_F(Changes, QuietColourAndFaults) {
    const Result quiet = run("changes -q old.kds new.kds");
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.out + quiet.err, "");
    const std::string coloured = run("changes --color=always old.kds new.kds").out;
    EXPECT_NE(coloured.find("\x1b[31mSales # 1\x1b[m \u2192 \x1b[32mSales manager\x1b[m"), std::string::npos)
        << coloured;
    EXPECT_EQ(run("changes --color old.kds new.kds").out.find('\x1b'), std::string::npos);  // not a terminal
    EXPECT_EQ(run("changes --format csv old.kds new.kds").status, 2);
    EXPECT_EQ(run("changes old.kds missing.kds").status, 2);
}

}  // namespace
