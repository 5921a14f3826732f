// The command as scripts and technicians use it: commands, options, help, messages and exit statuses.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <string>

#include "cli_fixture.h"
#include "external/langtab.h"

namespace {

using Kdsprint = Cli;

// Converts bytes in code_page to UTF-8 with iconv in one call. A failed conversion fails the test,
// and the text converted up to that point is still returned.
std::string from_code_page(const std::string& text, const char* code_page) {
    iconv_t cd = iconv_open("UTF-8", code_page);
    // UTF-8 needs at most four bytes per character, and every character takes at least one input
    // byte. So four times the input size cannot run out.
    std::string out(text.size() * 4, '\0');
    // iconv's POSIX signature takes char** for its input, so the const is cast away.
    char* in = const_cast<char*>(text.data());
    char* to = out.data();
    size_t in_left = text.size(), to_left = out.size();
    // iconv reports failure as (size_t)-1.
    const size_t converted = iconv(cd, &in, &in_left, &to, &to_left);
    iconv_close(cd);
    EXPECT_NE(converted, size_t(-1)) << code_page;
    // to_left is the unused tail of the buffer, so cutting it off leaves just the converted bytes.
    out.resize(out.size() - to_left);
    return out;
}

TEST_F(Kdsprint, HelpFitsAScreenAndLanguagesListsTheTable) {
    const Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    // At most 24 line ends, so the whole help fits a 24-line terminal without scrolling.
    EXPECT_LE(std::count(help.out.begin(), help.out.end(), '\n'), 24) << help.out;
    for (const char* word :
         {"kdsprint print KDS", "kdsprint diff OLD NEW", "kdsprint check KDS...", "kdsprint texts CODE",
          "kdsprint languages", "kdsprint help [COMMAND]", "--short", "--language CODE", "--codepage",
          "--no-pager", "-o OUT", "Exit status"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    EXPECT_EQ(run("help").out, help.out);
    EXPECT_EQ(run("-h").out, help.out);
    const Result languages = run("languages");
    EXPECT_EQ(languages.status, 0);
    // Every row but the header starts with "\n", so it can only match at the start of a line. The
    // spaces check the column layout.
    for (const char* row :
         {"number  code  language           code page\n", "\n     0  brd   German (Germany)   CP1252\n",
          "\n    17  rus   Russian            CP1251\n", "\n    21  chn   Chinese            GBK\n",
          "\n    26  kat   Catalan            CP1252\n"})
        EXPECT_NE(languages.out.find(row), std::string::npos) << row;
    EXPECT_EQ(run("--version").status, 0);
}

TEST_F(Kdsprint, EveryCommandShowsItsOwnUsageAndOptions) {
    struct Case {
        const char* args;
        const char* usage;
        const char* option;  // one it takes
        const char* absent;  // an option of another command
    };
    // Each option is preceded by "\n  ", so it matches only as an entry in the options list.
    // "check x.kds --help" shows that --help after an argument still gives help. "help languages"
    // has no options, so its empty option always matches.
    const Case cases[] = {
        {"print --help", "Usage: kdsprint print [OPTION]... KDS\nThe printout of KDS.\n", "\n  --utf8 ",
         "--now"},
        {"help print", "Usage: kdsprint print [OPTION]... KDS\n", "\n  --quiet ", "--both"},
        {"diff -h", "Usage: kdsprint diff [OPTION]... OLD NEW\n", "\n  --now ", "--version"},
        {"texts --help", "Usage: kdsprint texts [OPTION]... CODE\n", "\n  --codepage ", "--short"},
        {"check x.kds --help", "Usage: kdsprint check [OPTION]... KDS...\n", "\n  --quiet ", "--utf8"},
        {"help languages", "Usage: kdsprint languages\n", "", "--utf8"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args << r.err;
        // An rfind at position 0 that returns 0 means the output begins with the usage line.
        EXPECT_EQ(r.out.rfind(c.usage, 0), 0u) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.option), std::string::npos) << c.args;
        EXPECT_EQ(r.out.find(c.absent), std::string::npos) << c.args;
        EXPECT_EQ(r.err, "") << c.args;
    }
}

TEST_F(Kdsprint, UsageErrorsSayWhatIsWrongAndExit2) {
    write("A", "kds 1\n");
    struct Case {
        std::string args;
        std::string message;  // the first line of standard error
        std::string command;  // whose help the second line points to
    };
    // The list every unknown language error ends with: the 27 codes in order, then the range of
    // their numbers.
    const std::string codes =
        "the codes are brd usa fra gbr spa itl ndl por fin tsc dan swe nor tur tlk pol hun rus "
        "gre slo cro chn lit let est slw kat, or their numbers 0 to 26";
    // An empty command means the error points to the general --help, not to a command's help.
    const Case cases[] = {
        {"", "missing command", ""},
        {"frobnicate",
         "unknown command 'frobnicate' (commands: print, export, diff, changes, check, texts, html, "
         "languages, "
         "help)",
         ""},
        {"pritn A", "unknown command 'pritn'; did you mean 'print'?", ""},
        {"chek A", "unknown command 'chek'; did you mean 'check'?", ""},
        {"help prnt", "unknown command 'prnt'; did you mean 'print'?", ""},
        {"--bogus",
         "unknown option '--bogus' (commands: print, export, diff, changes, check, texts, html, languages, "
         "help)",
         ""},
        {"--utf8 print A", "options go after the command: kdsprint print --utf8 A", ""},
        {"--language=fra diff A A", "options go after the command: kdsprint diff --language=fra A A", ""},
        {"--short", "options go after the command", ""},
        {"print", "print takes KDS, given 0 arguments (usage: kdsprint print [OPTION]... KDS)", "print"},
        {"print A out.txt",
         "print takes KDS, given 2 arguments; to write to 'out.txt', name it after -o: kdsprint print A -o "
         "out.txt",
         "print"},
        {"print A A.kds", "print takes KDS, given 2 arguments (usage: kdsprint print [OPTION]... KDS)",
         "print"},
        {"diff A", "diff takes OLD NEW, given 1 argument", "diff"},
        {"diff - -", "standard input (-) can be read only once", "diff"},
        {"check", "check takes KDS..., given 0 arguments (usage: kdsprint check [OPTION]... KDS...)",
         "check"},
        {"languages A", "languages takes no arguments, given 1 (usage: kdsprint languages)", "languages"},
        {"print --bogus A", "unknown option '--bogus' for 'print'", "print"},
        {"print --shrot A", "unknown option '--shrot' for 'print'; did you mean '--short'?", "print"},
        {"print A --langauge fra", "unknown option '--langauge' for 'print'; did you mean '--language'?",
         "print"},
        {"print --now A", "unknown option '--now' for 'print'", "print"},
        {"check --short A", "unknown option '--short' for 'check'", "check"},
        {"print -x A", "unknown option '-x' for 'print'", "print"},
        {"print A -o", "option '-o' needs OUT", "print"},
        {"print A --language", "option '--language' needs CODE", "print"},
        {"print --short=1 A", "option '--short' takes no value", "print"},
        {"print --language xyz A", "unknown language 'xyz' for --language; " + codes, "print"},
        {"print --language=27 A", "unknown language '27' for --language; " + codes, "print"},
        {"diff --language -1 A A", "unknown language '-1' for --language; " + codes, "diff"},
        {"texts xyz", "unknown language 'xyz'; " + codes, "texts"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err.rfind("kdsprint: " + c.message, 0), 0u) << c.args << "\n" << r.err;
        // Usage errors that belong to a command point to that command's help.
        const std::string help = c.command.empty() ? "--help" : c.command + " --help";
        EXPECT_TRUE(r.err.ends_with("\nTry 'kdsprint " + help + "'.\n")) << r.err;
        // Exactly two line ends: the message on one line and the "Try" line, with nothing else.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST_F(Kdsprint, WritesUtf8UnlessTheCodePageIsAskedFor) {
    write("s.kds", sample_text());
    // Without an option the printout is UTF-8; --codepage gives the bytes of the KDS's language's
    // code page, where ü is the single byte 0xFC.
    const Result utf8 = run("print s.kds"), exact = run("print --codepage s.kds");
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    EXPECT_NE(utf8.out.find("Müller"), std::string::npos);
    EXPECT_EQ(exact.out.find("Müller"), std::string::npos);
    EXPECT_NE(exact.out.find("M\xFCller"), std::string::npos);
    // The library's bytes, in UTF-8 with one line end throughout (the sample's: LF)
    EXPECT_TRUE(utf8.out == lf_only(from_code_page(exact.out, "CP1252")));
    // Of --utf8 and --codepage, whichever comes last decides the output.
    EXPECT_TRUE(run("print --utf8 s.kds").out == utf8.out);
    EXPECT_TRUE(run("print --utf8 --codepage s.kds").out == exact.out);
    EXPECT_TRUE(run("print --codepage --utf8 s.kds").out == utf8.out);
    EXPECT_EQ(run("print --codepage s.kds -o out.txt").status, 0);
    EXPECT_TRUE(read_file(path("out.txt")) == exact.out);
}

TEST_F(Kdsprint, ADashReadsTheKdsFromStandardInput) {
    const std::string kds = write("s.kds", sample_text());
    RunSetup in;
    in.in = kds;
    // "-o -" names standard output as OUT, so the printout of piped input must equal the printout
    // of the file.
    const Result piped = run("print - -o -", in);
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(piped.out == run("print s.kds").out);
    const Result diff = run("diff s.kds -", in);  // titled with the name - and no date
    EXPECT_EQ(diff.status, 0) << diff.err;
    const std::string same = run("diff s.kds s.kds").out;
    // The two titles differ, since one names "-" and has no date. So only the line counts are
    // compared, and the status shows no difference.
    EXPECT_EQ(std::count(diff.out.begin(), diff.out.end(), '\n'), std::count(same.begin(), same.end(), '\n'));
    EXPECT_EQ(run("check -", in).out.rfind("-: ok: ", 0), 0u);
    // Errors in piped input are named "<stdin>" and carry the line number, here 2.
    write("bad.kds", "kds 1\nrecord 5 x - : u8:1\n");
    in.in = path("bad.kds");
    const Result bad = run("print -", in);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err.rfind("kdsprint: <stdin>:2: ", 0), 0u) << bad.err;
}

TEST_F(Kdsprint, FileErrorsNameTheFileAndTheReason) {
    std::filesystem::create_directories(path("folder"));
    const std::string kds = write("a.kds", "kds 1\n");
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // Failing to open or read an input exits with 2; failing to write OUT exits with 1.
    const Case cases[] = {
        {"print missing.kds", 2, "kdsprint: cannot open 'missing.kds': No such file or directory\n"},
        {"diff a.kds missing.kds", 2, "kdsprint: cannot open 'missing.kds': No such file or directory\n"},
        {"check folder", 2, "kdsprint: cannot read 'folder': Is a directory\n"},
        {"print a.kds -o /nonexistent/x", 1,
         "kdsprint: cannot write '/nonexistent/x': No such file or directory\n"},
        {"print a.kds -o folder", 1, "kdsprint: cannot write 'folder': Is a directory\n"},
        {"print --utf8 a.kds -o no/x", 1, "kdsprint: cannot write 'no/x': No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err, c.message) << c.args;
    }
}

TEST_F(Kdsprint, MalformedKdsNamesFileAndLineAndLeavesNoOutput) {
    const std::string kds = write("bad.kds", "kds 1\n\nrecord 5 x - : u8:1\n");
    Result r = run("print " + kds + " -o " + path("out.txt"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("kdsprint: " + kds + ":3: bad index1 'x'", 0), 0u) << r.err;
    // The only line end is the last character, so the message is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("out.txt")));
}

TEST_F(Kdsprint, ExistingOutputIsNotTruncatedOnInputError) {
    // "kds 2" is rejected. Because of that, out.txt must keep its old text rather than be emptied.
    const std::string kds = write("bad.kds", "kds 2\n");
    const std::string out = write("out.txt", "keep me");
    EXPECT_EQ(run("print " + kds + " -o " + out).status, 2);
    EXPECT_EQ(read_file(out), "keep me");
}

TEST_F(Kdsprint, PrintsToFileOrStandardOutputAlike) {
    const std::string kds = write("a.kds", "kds 1\nrecord 714 - - : u16:1\n");
    Result to_file = run("print " + kds + " -o " + path("out.txt"));
    EXPECT_EQ(to_file.status, 0) << to_file.err;
    // Four spellings of the same command. The 'A' in each is replaced by the path; "print" has no
    // capital A, so find hits the placeholder.
    for (const char* args : {"print A", "print A -o -", "print -o - A", "print -- A"}) {
        std::string line = args;
        line.replace(line.find('A'), 1, kds);
        const Result to_stdout = run(line);
        EXPECT_EQ(to_stdout.status, 0) << args << to_stdout.err;
        EXPECT_EQ(to_stdout.out, read_file(path("out.txt"))) << args;
    }
    // Every printout begins with a line end.
    EXPECT_EQ(read_file(path("out.txt")).substr(0, 1), "\n");
    Result short_print = run("print --short " + kds);
    EXPECT_EQ(short_print.status, 0);
    EXPECT_LT(short_print.out.size(), read_file(path("out.txt")).size());
}

TEST_F(Kdsprint, AFileNamedLikeAnOptionAfterTheEndOfOptions) {
    write("-a.kds", "kds 1\n");
    const Result r = run("print -o out.txt -- -a.kds");
    EXPECT_EQ(r.status, 0) << r.err;
    // Without "--", "-a.kds" is read as an option, which is a usage error.
    EXPECT_EQ(run("print -a.kds").status, 2);
}

TEST_F(Kdsprint, CheckSummarisesAValidFile) {
    const std::string kds = write("a.kds", "kds 1\ncountry 7\nrecord 10 0 - : u8:1\ndevice 3 1\n");
    Result r = run("check " + kds);
    EXPECT_EQ(r.status, 0) << r.err;
    // One record, one device and the country from the "country" statement. Keyed records and ports
    // are zero.
    EXPECT_EQ(r.out,
              kds + ": ok: 1 records, 0 keyed records, 1 devices, 0 ports, 0 physical ports, country 7\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(Kdsprint, CheckWarnsOfUtf8TextAndALanguageTheTextsDoNotHave) {
    write("a.kds",
          "kds 1\nrecord 10 0 - : u8:30\nrecord 73 - - : str:\"Réception\"\nrecord 55 0 - : "
          "str:\"Caf\\xE9\"\n");
    const Result r = run("check a.kds");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("a.kds: ok: 3 records", 0), 0u) << r.out;
    EXPECT_EQ(
        r.err,
        "kdsprint: a.kds:2: warning: language 30 in table 10 is above 26; the printout is in language 0 "
        "(brd)\n"
        "kdsprint: a.kds:3: warning: 'str:\"Réception\"' holds UTF-8 text, stored as its bytes; add 'charset "
        "utf-8' after 'kds 1' to store it in the code page of the KDS's language\n");
}

TEST_F(Kdsprint, CheckReportsEveryErrorAndWhatThePrintoutWouldShowWrongly) {
    write("a.kds",
          "kds 1\n"
          "record 56 0 - : cells:\"100\"\n"
          "record 56 1 - : cells:\"101\"\n"
          "recrod 56 2 - : cells:\"102\"\n"
          "record 56 3 - : cells:\"101\"\n"
          "record 55 1 : str:\"Sales\"\n"
          "record 171 0 - : u16:99\n"
          "record 55 0 - : str:\"Reception and front desk, ground\"\n"
          "record 56 0 - : cells:\"109\"\n"
          "record 116 0 - : u16:7\n");
    write("b.kds", "kds 1\nrecord 56 0 - : cells:\"100\"\n");
    const Result r = run("check a.kds b.kds");
    // One file with errors makes the whole check exit with 2, even though b.kds is fine.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out,
              "a.kds: 3 errors; 4 warnings\nb.kds: ok: 1 records, 0 keyed records, 0 devices, 0 ports, "
              "0 physical ports, country 0\n");
    const std::string expected[] = {
        "a.kds:4: unknown statement 'recrod'; did you mean 'record'?",
        "a.kds:5: warning: call number 101 is given to a second station (first on line 3); each station "
        "needs a call number of its own",
        "a.kds:6: record: missing index2; a record needs a table number and two indexes: a number or '-' for "
        "none (record T I1 I2 [count=N] : TOKENS...)",
        "a.kds:7: warning: record 171 0 -: 99 is none of the values of table 171 (0, 1, 2, 3, 4, 5, 6, 7); "
        "the "
        "printout leaves it blank",
        "a.kds:8: warning: the name of station 100 has 32 characters, more than its column's 16: the columns "
        "after it move right",
        "a.kds:9: duplicate record 56 0 - (first on line 2)",
        "a.kds:10: warning: record 116 0 - names a station without a call number (index 7, none in table "
        "56): the printout leaves it blank",
    };
    std::string err;
    for (const std::string& line : expected) err += "kdsprint: " + line + "\n";
    EXPECT_EQ(r.err, err);
    // errors only
    const Result quiet = run("check --quiet a.kds");
    EXPECT_EQ(quiet.err.find("warning"), std::string::npos) << quiet.err;
    // --quiet hides the four warnings but keeps the three error lines, and the summary still
    // counts all seven.
    EXPECT_EQ(std::count(quiet.err.begin(), quiet.err.end(), '\n'), 3);
    EXPECT_EQ(quiet.out, "a.kds: 3 errors; 4 warnings\n");  // counted, not shown
}

TEST_F(Kdsprint, PrintAndDiffWarnAsCheckDoesUnlessQuiet) {
    write("w.kds",
          "kds 1\nrecord 56 0 - : cells:\"100\"\nrecord 56 1 - : cells:\"100\"\nrecord 171 0 - : u16:99\n");
    const std::string warnings =
        "kdsprint: w.kds:3: warning: call number 100 is given to a second station (first on line 2); each "
        "station needs a call number of its own\n"
        "kdsprint: w.kds:4: warning: record 171 0 -: 99 is none of the values of table 171 (0, 1, 2, 3, 4, "
        "5, 6, "
        "7); the printout leaves it blank\n";
    EXPECT_EQ(run("check w.kds").err, warnings);
    EXPECT_EQ(run("print w.kds").err, warnings);
    // diff loads and warns about each input on its own, so the same file given twice gives every
    // warning twice.
    EXPECT_EQ(run("diff w.kds w.kds").err, warnings + warnings);
    for (const char* args : {"print --quiet w.kds", "diff --quiet w.kds w.kds"}) {
        const Result quiet = run(args);
        EXPECT_EQ(quiet.status, 0) << args;
        EXPECT_EQ(quiet.err, "") << args;
    }
    EXPECT_EQ(run("check " + std::string(KDSPRINT_SOURCE) + "/examples/sample.kds").err, "");
}

TEST_F(Kdsprint, PrintShowsTheFirstTenWarningsAndPointsToCheck) {
    std::string kds = "kds 1\n";
    for (int station = 0; station < 12; ++station)
        kds += "record 171 " + std::to_string(station) + " - : u16:99\n";
    write("many.kds", kds);
    const Result print = run("print many.kds");
    EXPECT_EQ(print.status, 0);
    EXPECT_EQ(std::count(print.err.begin(), print.err.end(), '\n'), 11) << print.err;
    EXPECT_NE(print.err.find("many.kds:11: warning: record 171 9 -"), std::string::npos) << print.err;
    EXPECT_TRUE(print.err.ends_with(
        "kdsprint: many.kds: more than 10 warnings; 'kdsprint check many.kds' lists them all\n"))
        << print.err;
    const Result check = run("check many.kds");
    EXPECT_EQ(std::count(check.err.begin(), check.err.end(), '\n'), 12) << check.err;
    EXPECT_NE(check.out.find("; 12 warnings"), std::string::npos) << check.out;
}

TEST_F(Kdsprint, TextsListsEveryTextIdOfALanguage) {
    Result r = run("texts --codepage gbr");
    ASSERT_EQ(r.status, 0) << r.err;
    size_t lines = 0;
    for (char c : r.out) lines += c == '\n';
    // One output line per text id, so the number of lines equals the table's text count.
    EXPECT_EQ(lines, langtab_text_count);
    if (langtab_text_count > 417) {
        const std::string line417 = "\n417\t" + std::string(texte_gbr[417]) + "\n";
        EXPECT_NE(r.out.find(line417), std::string::npos);
    }
    // The language number 3 and the upper case code GBR must select the same table as "gbr".
    EXPECT_EQ(run("texts --codepage 3").out, r.out);
    EXPECT_EQ(run("texts --codepage GBR").out, r.out);
}

TEST_F(Kdsprint, TextsInUtf8OrTheCodePage) {
    struct Case {
        const char* code;
        const char* code_page;
    };
    for (const Case c :
         {Case{"rus", "CP1251"}, Case{"gre", "CP1253"}, Case{"chn", "GBK"}, Case{"tsc", "CP1250"}}) {
        const Result exact = run(std::string("texts --codepage ") + c.code);
        const Result utf8 = run(std::string("texts ") + c.code);
        ASSERT_EQ(utf8.status, 0) << utf8.err;
        // The UTF-8 output must be exactly the code page output run through iconv. The --codepage
        // output must differ from it, so these languages really use bytes outside ASCII.
        EXPECT_EQ(utf8.out, from_code_page(exact.out, c.code_page)) << c.code;
        EXPECT_NE(utf8.out, exact.out) << c.code;
        EXPECT_EQ(run(std::string("texts --codepage --utf8 ") + c.code).out, utf8.out) << c.code;
        EXPECT_EQ(run(std::string("texts --utf8 --codepage ") + c.code).out, exact.out) << c.code;
    }
}

TEST_F(Kdsprint, LanguagePrintsAsIfTableTenHeldIt) {
    // names in ASCII, the same letters in every code page
    std::string sample = sample_as_written();
    // "Müller" is 7 bytes in UTF-8, because ü takes two, so all of it becomes "Mueller".
    sample.replace(sample.find("Müller"), 7, "Mueller");
    const std::string stored = "record 10 0 - : u8:1\n";
    ASSERT_NE(sample.find(stored), std::string::npos);
    // Returns the sample with table 10 holding the given language instead of 1. The file keeps
    // every other byte, so it differs from usa/s.kds only there.
    auto with_language = [&](int language) {
        std::string kds = sample;
        return kds.replace(kds.find(stored), stored.size(),
                           "record 10 0 - : u8:" + std::to_string(language) + "\n");
    };
    write("usa/s.kds", sample);
    struct Case {
        const char* option;
        int language;
    };
    // Codes in either case and plain numbers must each print the same as a file that stores that
    // language itself.
    for (const Case c : {Case{"fra", 2}, Case{"FRA", 2}, Case{"17", 17}, Case{"chn", 21}, Case{"brd", 0}}) {
        write("own/s.kds", with_language(c.language));
        const Result own = run("print own/s.kds");
        const Result chosen = run(std::string("print --language ") + c.option + " usa/s.kds");
        ASSERT_EQ(chosen.status, 0) << chosen.err;
        EXPECT_TRUE(chosen.out == own.out) << c.option;
        EXPECT_TRUE(run(std::string("print --short --language=") + c.option + " usa/s.kds").out ==
                    run("print --short own/s.kds").out)
            << c.option;
    }
    // Language 1 (usa) is stored in usa/s.kds, so choosing French must change the printout.
    EXPECT_FALSE(run("print --language fra usa/s.kds").out == run("print usa/s.kds").out);
    // --utf8 converts from the code page of the language chosen, not of the one stored
    const Result utf8 = run("print --utf8 --language rus usa/s.kds");
    EXPECT_TRUE(utf8.out ==
                lf_only(from_code_page(run("print --codepage --language rus usa/s.kds").out, "CP1251")));
}

TEST_F(Kdsprint, LanguageInTheDifferencePrintoutAppliesToBoth) {
    std::string sample = sample_as_written();
    sample.replace(sample.find("Müller"), 7, "Mueller");  // the same letters in every code page
    const std::string stored = "record 10 0 - : u8:1\n", name = "record 73 - - : str:\"Acme Trading\"";
    // Returns the sample with the language in table 10 and the system name in record 73 replaced.
    auto variant = [&](int language, const std::string& system_name) {
        std::string kds = sample;
        kds.replace(kds.find(stored), stored.size(), "record 10 0 - : u8:" + std::to_string(language) + "\n");
        return kds.replace(kds.find(name), name.size(), "record 73 - - : str:\"" + system_name + "\"");
    };
    // old and new under the same names in two folders, dated alike: the titles match
    write("a/old.kds", variant(0, "Acme Trading"));
    write("a/new.kds", variant(18, "Acme Holding"));
    write("b/old.kds", variant(2, "Acme Trading"));
    write("b/new.kds", variant(2, "Acme Holding"));
    const auto date = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    for (const char* file : {"a/old.kds", "a/new.kds", "b/old.kds", "b/new.kds"})
        std::filesystem::last_write_time(path(file), date);
    // Each diff runs inside its own folder, so both titles show just old.kds and new.kds.
    RunSetup in_a, in_b;
    in_a.cwd = path("a");
    in_b.cwd = path("b");
    const Result chosen = run("diff --language fra old.kds new.kds", in_a);
    const Result own = run("diff old.kds new.kds", in_b);
    // The system names differ, so the comparison exits with 1 and shows the new name.
    ASSERT_EQ(chosen.status, 1) << chosen.err;  // they differ
    EXPECT_EQ(chosen.out, own.out);
    EXPECT_NE(chosen.out.find("Acme Holding"), std::string::npos) << chosen.out;
}

TEST_F(Kdsprint, NamesKeepTheirLettersInAnotherLanguage) {
    struct Case {
        const char* language;
        const char* name;  // as the printout shows it in UTF-8
        bool warned;
    };
    // Where a language's code page lacks a letter, the printout shows '?' and gives one warning.
    // The last case keeps both letters with no warning.
    const Case cases[] = {
        {"brd", "Müller & Søn", false}, {"tsc", "Müller & S?n", true}, {"rus", "M?ller & S?n", true},
        {"gre", "M?ller & S?n", true},  {"chn", "Müller & S?n", true}, {"tur", "Müller & Søn", false},
    };
    // a file with the charset, and one in the code page of its language (brd: CP1252)
    write("u.kds", "kds 1\ncharset utf-8\nrecord 10 0 - : u8:0\nrecord 73 - - : str:\"Müller & Søn\"\n");
    write("c.kds", "kds 1\nrecord 10 0 - : u8:0\nrecord 73 - - : str:\"M\\xFCller & S\xF8n\"\n");
    for (const char* file : {"u.kds", "c.kds"}) {
        for (const Case& c : cases) {
            const Result r = run(std::string("print --language ") + c.language + " " + file);
            ASSERT_EQ(r.status, 0) << file << " " << c.language << r.err;
            EXPECT_NE(r.out.find(c.name), std::string::npos) << file << " " << c.language;
            const std::string warning =
                "kdsprint: " + std::string(file) + (file == std::string("u.kds") ? ":4" : ":3") +
                ": warning: record 73 - -: 'str:\"" +
                (file == std::string("u.kds") ? "Müller & Søn" : "M\\xFCller & S\xF8n") +
                "\"' has a letter that ";
            // A warning is expected only where a letter is lost, and then as the only line on
            // standard error.
            EXPECT_EQ(r.err.rfind(warning, 0) == 0, c.warned) << file << " " << c.language << "\n" << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.warned ? 1 : 0) << r.err;
        }
    }
    // the sample, Russian: "M?ller" and one warning, never another letter
    const Result rus = run("print --language rus " + std::string(KDSPRINT_SOURCE) + "/examples/sample.kds");
    EXPECT_NE(rus.out.find("M?ller"), std::string::npos);
    EXPECT_EQ(std::count(rus.err.begin(), rus.err.end(), '\n'), 1) << rus.err;
    EXPECT_NE(rus.err.find("CP1251, the code page of language 17 (rus), lacks: printed as '?'"),
              std::string::npos);
}

TEST_F(Kdsprint, Utf8KdsPrintsItsNamesInEveryCodePage) {
    struct Case {
        int language;
        const char* name;
    };
    // Languages 2, 0, 9, 17, 18 and 21, each with a name written in letters of its own script.
    const Case cases[] = {
        {2, "Réception Côté"}, {0, "Müller & Söhne"}, {9, "Příjem hovorů"},
        {17, "Приём звонков"}, {18, "Υποδοχή"},       {21, "接待处"},
    };
    for (const Case& c : cases) {
        write("u.kds", "kds 1\ncharset utf-8\nrecord 73 - - : str:\"" + std::string(c.name) +
                           "\"\nrecord 10 0 - : u8:" + std::to_string(c.language) + "\n");
        const Result r = run("print --utf8 u.kds");
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        EXPECT_NE(r.out.find(c.name), std::string::npos) << c.name;
        // Every letter of each name exists in its language's code page, so check finds nothing to
        // warn about.
        EXPECT_EQ(run("check u.kds").err, "") << c.name;
    }
}

TEST_F(Kdsprint, CharacterOutsideTheCodePageIsALineNumberedError) {
    write("out.txt", "keep me");
    write("u.kds", "kds 1\ncharset utf-8\nrecord 10 0 - : u8:17\n\nrecord 73 - - : str:\"Café\"\n");
    const Result r = run("print u.kds -o out.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(
        r.err,
        "kdsprint: u.kds:5: 'é' (U+00E9) is not in CP1251 in 'str:\"Café\"'; text is stored in CP1251, the "
        "code page of the KDS's language 17 (rus): write another letter, the byte as \\xNN, or another "
        "language in table 10\n");
    // The error comes before anything is written, so out.txt keeps its old text.
    EXPECT_EQ(read_file(path("out.txt")), "keep me");
}

}  // namespace
