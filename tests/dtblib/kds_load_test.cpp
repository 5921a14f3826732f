// Loading KDS text: what loads, every fault with its line and message, and hostile input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "kds.h"
#include "kds_fixture.h"
#include "test_kds.h"

namespace {

const std::string kHeader = "kds 1\n";

// KDSPRINT_SOURCE is a macro naming the source tree; the sample installation is read from there,
// so the test does not depend on the working directory.
std::string sample_path() { return std::string(KDSPRINT_SOURCE) + "/examples/sample.kds"; }

// Every case must fail to load. The message must start with the file name and line and contain the
// fragment, so one case can pin down just the part it is about.
TEST(KdsLoad, FaultsNameTheLineAndWhatIsWrong) {
    struct Case {
        std::string text;
        const char* where;    // the message starts with it
        const char* message;  // and holds it
    };
    // The size cases follow from str storing two bytes per character plus a two-byte end, as the
    // charset tests show for "é" (E9 00 FF FF): 52 characters give 52*2+2 = 106 bytes, and 51 give
    // exactly the record limit of 104.
    const Case cases[] = {
        // header
        {"", "fixture:1: ", "missing 'kds 1' header"},
        {"# only a comment\n\n", "fixture:1: ", "missing 'kds 1' header"},
        {"country 1\nkds 1\n", "fixture:1: ", "missing 'kds 1' header before 'country'"},
        {"kds 2\n", "fixture:1: ", "unsupported KDS version 2"},
        {"kds 1\n# again\nkds 1\n", "fixture:3: ", "second 'kds' header (first on line 1)"},
        {"kds\n", "fixture:1: ", "kds: missing version"},
        {"kds 1 2\n", "fixture:1: ", "unexpected '2' at the end of 'kds 1'"},
        // statements and their numbers
        {kHeader + "records 1 - - : 00\n", "fixture:2: ", "unknown statement 'records'"},
        {kHeader + "Record 1 - - : 00\n", "fixture:2: ", "unknown statement 'Record'"},
        {kHeader + "country 256\n", "fixture:2: ", "country code 256 is out of range 0..255"},
        {kHeader + "country 1\n\ncountry 1\n",
         "fixture:4: ", "duplicate 'country' statement (first on line 2)"},
        {kHeader + "country -1\n", "fixture:2: ", "bad country code '-1'"},
        {kHeader + "country 0x\n", "fixture:2: ", "bad country code '0x'"},
        {kHeader + "country 1x\n", "fixture:2: ", "bad country code '1x'"},
        {kHeader + "record 4294967296 - - : 00\n",
         "fixture:2: ", "table 4294967296 is out of range 0..4294967295"},
        {kHeader + "record 99999999999999999999999 - - : 00\n",
         "fixture:2: ", "table 99999999999999999999999 is out"},
        {kHeader + "record 1 65535 - : 00\n", "fixture:2: ", "index1 65535 is out of range 0..65534"},
        {kHeader + "record 1 - x : 00\n", "fixture:2: ", "bad index2 'x'"},
        {kHeader + "record 1 -\n", "fixture:2: ", "record: missing index2"},
        {kHeader + "record 1 - - 00\n", "fixture:2: ", "missing ':' before the payload, found '00'"},
        {kHeader + "record 1 - -\n",
         "fixture:2: ", "missing ':' before the payload, found the end of the line"},
        {kHeader + "record 1 - -: 00\n", "fixture:2: ", "bad index2 '-:'"},
        {kHeader + "record 1 - - count=256 : 00\n", "fixture:2: ", "count 256 is out of range 0..255"},
        {kHeader + "record 1 - - count= : 00\n", "fixture:2: ", "bad count ''"},
        {kHeader + "record 1 - - count=1 count=1 : 00\n", "fixture:2: ", "found 'count=1'"},
        {kHeader + "keyed 1 65536 : 00\n", "fixture:2: ", "key position 65536 is out of range 0..65535"},
        {kHeader + "keyed 1 - : 00\n", "fixture:2: ", "bad key position '-'"},
        {kHeader + "device 65536 1\n", "fixture:2: ", "device 65536 is out of range 0..65535"},
        {kHeader + "device 1 255\n", "fixture:2: ", "device type 255 is out of range 0..254"},
        {kHeader + "port 1 2 3 4 valid\n",
         "fixture:2: ", "unexpected 'valid' at the end of 'port S F X L [invalid]'"},
        {kHeader + "port 1 2 3 4 invalid invalid\n", "fixture:2: ", "unexpected 'invalid'"},
        {kHeader + "port 256 0 0 0\n", "fixture:2: ", "slot 256 is out of range 0..255"},
        {kHeader + "phyport 1 2\n", "fixture:2: ",
         "phyport: missing physical port; a phyport needs a slot, the relative port and the physical port "
         "(phyport S P N)"},
        // a line that reaches the payload before its indexes says what it needs
        {kHeader + "record 5 1 : u8:1\n", "fixture:2: ",
         "record: missing index2; a record needs a table number and two indexes: a number or '-' for none"},
        {kHeader + "record 5 count=2 : u8:1\n", "fixture:2: ", "record: missing index1; a record needs"},
        {kHeader + "recrod 5 1 - : u8:1\n",
         "fixture:2: ", "unknown statement 'recrod'; did you mean 'record'?"},
        {kHeader + "frob 1\n", "fixture:2: ",
         "unknown statement 'frob' (statements: kds, charset, country, record, keyed, device, port, "
         "phyport)"},
        {kHeader + "phyport 1 2 65536\n", "fixture:2: ", "physical port 65536 is out of range 0..65535"},
        // duplicates, however the numbers are written
        {kHeader + "record 56 5 - : 00\nrecord 0x38 05 - : 01\n",
         "fixture:3: ", "duplicate record 0x38 05 - (first on line 2)"},
        {kHeader + "keyed 83 1 : 00\n# between\nkeyed 83 1 : 01\n",
         "fixture:4: ", "duplicate keyed record 83 1 (first on line 2)"},
        {kHeader + "device 7 1\ndevice 7 2\n", "fixture:3: ", "duplicate device 7 (first on line 2)"},
        {kHeader + "port 1 2 3 4\nport 1 2 3 5 invalid\n",
         "fixture:3: ", "duplicate port 1 2 3 (first on line 2)"},
        {kHeader + "phyport 1 2 3\nphyport 1 2 4\n",
         "fixture:3: ", "duplicate phyport 1 2 (first on line 2)"},
        {kHeader + "record 9 1 2 : 00\nrecord 9 1 - : 00\n  record  9 0x1 - : 01\n",
         "fixture:4: ", "duplicate record 9 0x1 - (first on line 3)"},
        // the first fault wins: a duplicate before a bad line, a bad line before a duplicate
        {kHeader + "record 9 1 - : 00\nrecord 5 - - : 00\nrecord 9 1 - : 01\nrecord x - - : 00\n",
         "fixture:4: ", "duplicate record 9 1 -"},
        {kHeader + "record 2000 1 2 : 00\nrecord y - - : 00\nrecord 2000 1 2 : 00\n",
         "fixture:3: ", "bad table 'y'"},
        // payload tokens
        {kHeader + "record 1 - - : u8:300\n", "fixture:2: ", "u8 value 300 does not fit in 8 bits"},
        {kHeader + "record 1 - - : u16:65536\n", "fixture:2: ", "u16 value 65536 does not fit in 16 bits"},
        {kHeader + "record 1 - - : u32:0x100000000\n",
         "fixture:2: ", "u32 value 0x100000000 does not fit in 32 bits"},
        {kHeader + "record 1 - - : u8:abc\n", "fixture:2: ", "bad u8 value 'abc'"},
        {kHeader + "record 1 - - : u16:\n", "fixture:2: ", "bad u16 value ''"},
        {kHeader + "record 1 - - : 0x1F\n", "fixture:2: ", "unknown payload token '0x1F'"},
        {kHeader + "record 1 - - : 123\n", "fixture:2: ", "unknown payload token '123'"},
        {kHeader + "record 1 - - : fg\n", "fixture:2: ", "unknown payload token 'fg'"},
        {kHeader + "record 1 - - : u64:1\n", "fixture:2: ", "unknown payload token 'u64:1'"},
        {kHeader + "record 1 - - : str:\"abc\n", "fixture:2: ", "unterminated quote in 'str:\"abc'"},
        {kHeader + "record 1 - - : str:\"abc\\\"\n", "fixture:2: ", "unterminated quote"},
        {kHeader + "record 1 - - : str:abc\n", "fixture:2: ", "expected a quoted text in 'str:abc'"},
        {kHeader + "record 1 - - : str:\"a\"b\n", "fixture:2: ", "unexpected text after the closing quote"},
        {kHeader + "record 1 - - : bytes:\"\\q\"\n", "fixture:2: ", "bad escape in 'bytes:\"\\q\"'"},
        {kHeader + "record 1 - - : bytes:\"\\x4\"\n", "fixture:2: ", "bad escape"},
        {kHeader + "record 1 - - : cells:\"12F\"\n",
         "fixture:2: ", "bad digit character 'F' in 'cells:\"12F\"'"},
        {kHeader + "record 1 - - : packed:\"1 2\"\n", "fixture:2: ", "bad digit character ' '"},
        {kHeader + "record 1 - - : cells:\"1a\"\n", "fixture:2: ", "bad digit character 'a'"},
        // payload sizes: 51 characters make 104 bytes, 52 too many; keyed records hold 24
        {kHeader + "record 1 - - : str:\"" + std::string(52, 'x') + "\"\n",
         "fixture:2: ", "record payload of 106 bytes is longer than 104"},
        {kHeader + "keyed 1 1 : bytes:\"" + std::string(25, 'x') + "\"\n",
         "fixture:2: ", "keyed payload of 25 bytes is longer than 24"},
        // line counting: comments, blank lines and CR LF ends count as lines
        {kHeader + "# comment\r\n\r\n  \t\nbogus\r\n", "fixture:5: ", "unknown statement 'bogus'"},
        {kHeader + "rec" + '\0' + "ord 1 - - : 00\n",
         "fixture:2: ", "not a KDS text file: it holds a NUL byte"},
    };
    // Kds parses under the name "fixture", and error() is empty whenever the parse returned a KDS,
    // so a null get() is the real sign of failure.
    for (const Case& c : cases) {
        Kds kds(c.text);
        const std::string error = kds.error();
        EXPECT_EQ(kds.get(), nullptr) << c.text;
        // rfind with position 0 can only match at the start, so this is a starts-with test for the
        // line prefix.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << "\n  error: " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  error: " << error;
        // A fault message is always one line, whatever bytes the input held.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// A UTF-8 byte order mark before the header is skipped. Blanks and tabs separate tokens, a comment
// may follow any statement, CR LF ends a line, and the last line may lack a line end.
TEST(KdsLoad, SeparatorsCommentsAndLineEnds) {
    Kds bom("\xEF\xBB\xBFkds 1\n");  // a UTF-8 byte order mark before the header is skipped
    EXPECT_EQ(bom.error(), "");

    // A '#' inside a quote is text, and a '#' right after a token starts a comment without a blank
    // before it.
    Kds kds(
        "  kds\t1  # header\r\n"
        "\trecord 1\t-\t- :\tbytes:\"a # b\"   # the quote keeps blanks and '#'\r\n"
        "record 2 - - : 41#no blank needed before a comment\n"
        "country 0x31");  // no line end on the last line
    ASSERT_EQ(kds.error(), "");
    kds.select();
    // "-" in the text is read back as kNoIndex. A count of 5 shows the quoted "a # b" was kept
    // whole, with its blanks and '#'.
    Read one(1, kNoIndex, kNoIndex);
    EXPECT_EQ(one.count, 5);
    EXPECT_EQ(one.bytes(5), "a # b");
    // "41" is one bare byte token, so the record holds one byte.
    EXPECT_EQ(Read(2, kNoIndex, kNoIndex).count, 1);
    // The country code may be written in hex: 0x31 is 49.
    EXPECT_EQ(db_rddtb_country_code(), 0x31);
}

// The sample installation loads and holds every kind of statement.
TEST(KdsLoad, SampleFileLoads) {
    // The sample installation must hold more than 20 records and at least one of every other kind,
    // so a sample that loses a statement kind fails here.
    char error[256] = "";
    void* kds = dtb_open(sample_path().c_str(), error, sizeof error);
    ASSERT_NE(kds, nullptr) << error;
    dtb_counts c{};
    dtb_count(kds, &c);
    EXPECT_GT(c.records, 20u);
    EXPECT_GT(c.keyed_records, 0u);
    EXPECT_GT(c.devices, 0u);
    EXPECT_GT(c.ports, 0u);
    EXPECT_GT(c.phyports, 0u);
    set_db_ptr(kds);
    // Table 10, index 0 holds the language in its first byte. Languages above 26 draw a warning,
    // so the sample's must lie in 0..26.
    Read language(10, 0, kNoIndex);
    EXPECT_EQ(language.count, 1);
    EXPECT_LT(language.buffer[0], 27);
    dtb_close(kds);
}

// Presetting records to 5 shows that dtb_count on a null KDS writes zeros rather than leaving the
// struct alone.
TEST(KdsLoad, CountsOfNothing) {
    dtb_counts c{};
    c.records = 5;
    dtb_count(nullptr, &c);
    EXPECT_EQ(c.records, 0u);
    Kds kds("kds 1\n");
    dtb_count(kds.get(), &c);
    EXPECT_EQ(c.records + c.keyed_records + c.devices + c.ports + c.phyports + c.country, 0u);
    // A null counts pointer and a null KDS handle are both accepted without effect.
    dtb_count(kds.get(), nullptr);  // no crash
    dtb_close(nullptr);             // no-op
}

TEST(KdsLoad, FilesThatGiveNoText) {
    char error[256] = "";
    const std::string missing = "/nonexistent/dir/x.kds";
    EXPECT_EQ(dtb_open(missing.c_str(), error, sizeof error), nullptr);
    EXPECT_EQ(std::string(error), missing + ":0: cannot open: No such file or directory");

    const std::string folder = std::filesystem::temp_directory_path().string();
    // A directory yields no text either. Only the "cannot " prefix is checked, so the exact reason
    // given is left open.
    EXPECT_EQ(dtb_open(folder.c_str(), error, sizeof error), nullptr);
    EXPECT_EQ(std::string(error).rfind(folder + ":0: cannot ", 0), 0u) << error;

    // A null path is named "<no path>" in the message.
    EXPECT_EQ(dtb_open(nullptr, error, sizeof error), nullptr);
    EXPECT_EQ(std::string(error).rfind("<no path>:0: cannot open", 0), 0u) << error;
}

// A file's faults use its path as the name, with the line of the bad token.
TEST(KdsLoad, FileFaultsNameThePath) {
    const std::string path = temp_path("bad.kds");
    // The temporary ofstream is flushed and closed at the end of this statement, so the file is
    // complete before dtb_open reads it.
    std::ofstream(path) << "kds 1\nrecord 1 - - : zz\n";
    char error[256] = "";
    EXPECT_EQ(dtb_open(path.c_str(), error, sizeof error), nullptr);
    EXPECT_EQ(std::string(error).rfind(path + ":2: unknown payload token 'zz'", 0), 0u) << error;
    std::filesystem::remove(path);
}

// The error is cut to the size passed, not the array's. Size 5 leaves "fixt" plus its NUL, and
// error[5] keeps its 'x', so nothing past the given size is written. Size 1 leaves only the NUL.
TEST(KdsLoad, ErrorIsCutToItsBuffer) {
    const std::string text = "bogus\n";
    char error[8];
    std::memset(error, 'x', sizeof error);
    EXPECT_EQ(dtb_parse(text.data(), text.size(), "fixture", error, 5), nullptr);
    EXPECT_STREQ(error, "fixt");
    EXPECT_EQ(error[5], 'x');
    EXPECT_EQ(dtb_parse(text.data(), text.size(), "fixture", error, 1), nullptr);
    EXPECT_STREQ(error, "");
    // A null error buffer with size 0 is accepted. Null text of length 0 with no name is named
    // "<memory...", cut here to seven characters and a NUL in the eight-byte buffer.
    EXPECT_EQ(dtb_parse(text.data(), text.size(), "fixture", nullptr, 0), nullptr);
    EXPECT_EQ(dtb_parse(nullptr, 0, nullptr, error, sizeof error), nullptr);  // empty text, no name
    EXPECT_STREQ(error, "<memory");
}

// Control bytes in the file name and in a token are written as \xNN, so "a\nb" becomes "a\x0Ab". A
// 200-byte token is cut with "...", which keeps the message under 200 bytes.
TEST(KdsLoad, ControlBytesInNamesAndTokensStayOnOneLine) {
    const std::string text = "kds 1\nrecord 1 - - : \x01\x7F\r" + std::string(200, 'q') + "\n";
    char error[512] = "";
    EXPECT_EQ(dtb_parse(text.data(), text.size(), "a\nb", error, sizeof error), nullptr);
    const std::string message = error;
    EXPECT_EQ(message.rfind("a\\x0Ab:2: unknown payload token '\\x01\\x7F\\x0D", 0), 0u) << message;
    EXPECT_NE(message.find("...'"), std::string::npos) << message;  // a long token is cut
    EXPECT_LT(message.size(), 200u);
}

// Arbitrary bytes, cut and mangled sample text, long lines: a load either works or fails with one
// line; the sanitizer build checks that nothing is read or written out of bounds.
TEST(KdsLoad, HostileInputNeverBreaksTheLoader) {
    const std::string sample = read_file(sample_path());
    ASSERT_FALSE(sample.empty());
    // A fixed seed makes every round repeat exactly, so a failing round can be rerun.
    std::mt19937 random(2024);
    // These are the characters the grammar uses, plus an embedded NUL and CR. sizeof minus one
    // drops only the literal's terminating NUL, so the embedded one can still be picked.
    const char alphabet[] = "kds 1\n\t:-\"\\#xfF0123456789ustrbyecldpk=\0\r";
    // Each round takes a random-length prefix of the sample and changes up to seven bytes: odd
    // rounds put in any byte, even rounds a grammar character, which more often reaches deep
    // parser states.
    for (int round = 0; round < 3000; ++round) {
        std::string text = sample.substr(0, random() % (sample.size() + 1));
        for (int flips = random() % 8; flips > 0 && !text.empty(); --flips)
            text[random() % text.size()] =
                round % 2 ? char(random()) : alphabet[random() % (sizeof alphabet - 1)];
        // A 64-byte buffer cuts most messages, so the cutting path runs under the fuzzer too.
        char error[64];
        void* kds = dtb_parse(text.data(), text.size(), "fuzz", error, sizeof error);
        if (kds == nullptr) {
            EXPECT_EQ(std::string(error).find('\n'), std::string::npos);
        }
        // dtb_close is called on failures too, since it takes null as a no-op.
        dtb_close(kds);
    }
    // The longest line: many tokens, many quotes.
    std::string huge = "kds 1\nrecord 1 - - :";
    while (huge.size() < 6 + 65536 - 3) huge += " ff";
    Kds many_tokens(huge);
    EXPECT_EQ(many_tokens.error(), "fixture:2: record payload of 21840 bytes is longer than 104");
    // "record 2 - - : str:" is 19 bytes, so this line is exactly 65536 bytes, the longest
    // accepted, and its quotes never close.
    Kds many_quotes("kds 1\nrecord 2 - - : str:" + std::string(65536 - 19, '"') + "\n");
    EXPECT_EQ(many_quotes.error().rfind("fixture:2: unterminated quote in 'str:\"\"\"", 0), 0u)
        << many_quotes.error();
    // One byte more is no statement at all.
    Kds longer(huge + " ff");
    EXPECT_EQ(longer.error(),
              "fixture:2: a line longer than 65536 bytes, more than any statement: not KDS text");
}

}  // namespace

namespace {

// Collects the check's reported lines, its error count and the KDS it returns; the destructor
// closes that KDS, which may be null.
struct Checked {
    std::vector<std::string> lines;
    size_t errors = 0;
    void* kds = nullptr;
    ~Checked() { dtb_close(kds); }
};

// The lambda captures nothing, so it converts to the plain function pointer dtb_check takes. Its
// user pointer is the lines vector, and each report is appended in the order it arrives.
void check(const std::string& text, size_t max_errors, Checked& c) {
    c.kds = dtb_check(
        text.data(), text.size(), "f", max_errors,
        [](void* user, const char* line) { static_cast<std::vector<std::string>*>(user)->push_back(line); },
        &c.lines, &c.errors);
}

}  // namespace

TEST(KdsCheck, EveryFaultInTheOrderOfItsLinesAndWhatLoadedBesides) {
    Checked c;
    check(
        "kds 1\nrecord 5 1 : u8:1\nrecord 10 0 - : u8:40\nrecrod 1 - - : 00\nrecord 9 - - : u16:7\n"
        "record 9 - - : u16:8\nrecord 1 - - : str:\"Caf\xC3\xA9\"\n",
        20, c);
    EXPECT_EQ(c.errors, 3u);
    ASSERT_EQ(c.lines.size(), 5u);
    EXPECT_EQ(c.lines[0].rfind("f:2: record: missing index2", 0), 0u) << c.lines[0];
    EXPECT_EQ(c.lines[1].rfind("f:3: warning: language 40 in table 10", 0), 0u) << c.lines[1];
    EXPECT_EQ(c.lines[2], "f:4: unknown statement 'recrod'; did you mean 'record'?");
    EXPECT_EQ(c.lines[3], "f:6: duplicate record 9 - - (first on line 5)");
    EXPECT_EQ(c.lines[4].rfind("f:7: warning: 'str:", 0), 0u) << c.lines[4];
    // what loaded: the statements without a fault, the first of the duplicates
    ASSERT_NE(c.kds, nullptr);
    // The KDS keeps the first of the duplicate records: u16:7 gives two bytes with 7 first. The
    // faulty record 5 1 was left out, and its read returns 0.
    set_db_ptr(c.kds);
    uint8_t record[kMaxRecord] = {};
    EXPECT_EQ(db_rddtb(9, kNoIndex, kNoIndex, record), 2);
    EXPECT_EQ(record[0], 7);
    EXPECT_EQ(db_rddtb(5, 1, kNoIndex, record), 0);
}

TEST(KdsCheck, StopsAtItsLimitAndAgreesWithTheLoadOnAGoodFile) {
    std::string text = "kds 1\n";
    for (int i = 0; i < 30; ++i) text += "record x - - : 00\n";
    Checked many;
    check(text, 20, many);
    EXPECT_EQ(many.errors, 21u);
    EXPECT_EQ(many.lines.back(), "f:21: too many errors (20); the check stops here");
    EXPECT_EQ(many.kds, nullptr);

    Checked missing;
    check("record 1 - - : 00\nkds 2\n", 20, missing);
    EXPECT_EQ(missing.lines,
              (std::vector<std::string>{"f:1: missing 'kds 1' header before 'record'",
                                        "f:2: unsupported KDS version 2 (only 'kds 1' is known)"}));

    // On a file without faults, the KDS the check returns compares equal, by dtb::Kds's
    // operator==, to the one the normal load builds.
    Checked good;
    const std::string sample = read_file(std::string(KDSPRINT_SOURCE) + "/examples/sample.kds");
    check(sample, 20, good);
    EXPECT_EQ(good.errors, 0u);
    EXPECT_TRUE(good.lines.empty());
    Kds loaded(sample);
    EXPECT_TRUE(*static_cast<dtb::Kds*>(good.kds) == *static_cast<dtb::Kds*>(loaded.get()));
}
