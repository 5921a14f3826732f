// kdsprint: prints a KDS file, or the difference of two, through the print library. The commands
// and options are rows of the two tables below; each command's code is in a file of its own.
#include <iterator>

#include "archive/archive_command.h"
#include "changes/diff_command.h"
#include "cli.h"
#include "commands.h"
#include "html/html_command.h"
#include "platform/platform.h"
#include "views/commands.h"

namespace {

// clang-format off
constexpr OptionDef kOptions[] = {
//   name          argument  common  check             help: the first line alone in 'kdsprint --help'
    {"-o",         "OUT",    true,   nullptr,          "write to OUT, not to standard output\n"
                                                       "OUT is replaced only by a complete output, and never when it is\n"
                                                       "an input KDS; - is standard output"},
    {"--language", "CODE",   true,   language_fault,   "print as if table 10 of the KDS held language CODE\n"
                                                       "a code or a number of 'kdsprint languages'; names keep their\n"
                                                       "letters, a letter the language lacks shows as '?'"},
    {"--short",    nullptr,  true,   nullptr,          "the short printout (mode 1), not the full one (mode 0)"},
    {"--codepage", nullptr,  true,   nullptr,          "the exact bytes a host gets, not UTF-8 text\n"
                                                       "in the code page of the printout's language"},
    {"--utf8",     nullptr,  false,  nullptr,          "UTF-8 text (the default; undoes an earlier --codepage)"},
    {"--quiet",    nullptr,  false,  nullptr,          "no warnings about the KDS on standard error\n"
                                                       "diff and changes: no output at all, only the exit status"},
    {"-q",         nullptr,  false,  nullptr,          "the same as --quiet"},
    {"--no-pager", nullptr,  true,   nullptr,          "write to the terminal directly, not through the pager"},
    {"--both",     nullptr,  false,  nullptr,          "every differing entry both ways\n"
                                                       "old lines marked '- ', new lines '+ ', and a summary line on\n"
                                                       "standard error"},
    {"--mark",     nullptr,  false,  nullptr,          "with --both: a line of '^' under the changed cells of each pair"},
    {"--color",    "[=WHEN]", false, color_fault,      "colours: with --both, old lines red, new lines green, changed cells\n"
                                                       "reversed; changes: old values red, new ones green\n"
                                                       "WHEN is auto (plain --color: only on a terminal, and not when\n"
                                                       "NO_COLOR is set), always or never (the default)"},
    {"--label",    "LABEL",  false,  nullptr,          "show LABEL in the title in place of a file name\n"
                                                       "the first --label names OLD, the second NEW; the files' dates stay"},
    {"--now",      nullptr,  false,  nullptr,          "date NEW now, as a host dates a KDS that is not saved\n"
                                                       "the title names OLD's file twice, NEW with the current date and\n"
                                                       "time"},
    {"--used-only", nullptr, false,  nullptr,          "leave out the entries that hold no value, and empty sections\n"
                                                       "every line kept is as in the printout; for example\n"
                                                       "kdsprint print --used-only office.kds"},
    {"--station",  "N",      false,  nullptr,          "every setting of station N, section by section\n"
                                                       "N is the call number as printed, or the station's name (a part\n"
                                                       "of it names the one station whose name holds it); a line each:\n"
                                                       "'  Name [1412]  Sales # 1'; for example\n"
                                                       "kdsprint print --station 102 office.kds\n"
                                                       "kdsprint print --station 'Sales # 1' office.kds"},
    {"--trunk",    "N",      false,  nullptr,          "every setting of trunk N, as --station shows a station's\n"
                                                       "N is its slot and port as printed: --trunk 0201; with\n"
                                                       "--station too, the station's sheet and then the trunk's"},
    {"--menu-names", nullptr, false, nullptr,          "end with the names of the menu paths shown\n"
                                                       "a line each, in the printout's language:\n"
                                                       "[1412]  Stations \u203A Name"},
    {"--format",   "FORMAT", false,  format_fault,     "jsonl (the default) or csv; changes: jsonl in place of text\n"
                                                       "jsonl: a JSON object a line; csv: RFC 4180, a header row;\n"
                                                       "kdsprint export --format csv office.kds -o office.csv"},
    {"--all",      nullptr,  false,  nullptr,          "also the entries that hold no value"},
    {"--strict",   nullptr,  false,  nullptr,          "warnings fail the check too: exit status 1"},
    {"--store",    "STORE",  false,  nullptr,          "the archive: a SQLite file, or postgresql://HOST/DB (the password\n"
                                                       "through ~/.pgpass or PGPASSWORD); default $KDSPRINT_ARCHIVE, else\n"
                                                       "~/.local/share/kdsprint/archive.sqlite"},
    {"--site",     "NAME",   false,  nullptr,          "add: the installation's name in the archive (default: its system\n"
                                                       "name); search: only installations NAME ('*' and '?' match any)"},
    {"--by",       "WHO",    false,  nullptr,          "who made the version added"},
    {"--ticket",   "ID",     false,  nullptr,          "the ticket or order of the version added"},
    {"--note",     "TEXT",   false,  nullptr,          "a note on the version added"},
    {"--since",    "DATE",   false,  nullptr,          "changes since the version in effect at DATE (UTC, 2026-03-14 or\n"
                                                       "2026-03-14T09:30)"},
    {"--since-by", "WHO",    false,  nullptr,          "changes since the last version WHO added"},
    {"--path",     "DIGITS", false,  nullptr,          "search: cells of menu path DIGITS (1617)"},
    {"--title",    "TEXT",   false,  nullptr,          "search: cells of column title TEXT ('*' and '?' match any)"},
    {"--entity",   "N",      false,  nullptr,          "search: cells of station, trunk or row N as printed"},
    {"--all-versions", nullptr, false, nullptr,        "search: every version, not only the last of each installation"},
    {"--all-warnings", nullptr, false, nullptr,        "every warning in full, not only the first 100 and a count\n"
                                                       "of each kind of the others"},
};

// What --quiet does in check: the lines that the table's row gives diff do not apply.
constexpr OptionDef kCheckHelp[] = {
    {"--quiet",    nullptr,  true,   nullptr,          "no warnings on standard error, only the errors\n"
                                                       "the summary line of each KDS still counts them"},
};

// What --label and --quiet do in html: the page has no title line of its own, and is written
// whatever --quiet.
constexpr OptionDef kHtmlHelp[] = {
    {"--label",    "LABEL",  false,  nullptr,          "name the KDS LABEL in the title block, not by its file name\n"
                                                       "for a change, the first --label names OLD, the second NEW"},
    {"--quiet",    nullptr,  true,   nullptr,          "no warnings about the KDS on standard error"},
};

// Help text for html, passed in its row of kCommands below. It gives two sets of statuses because
// html takes either one operand, a KDS made into a page, or two, OLD and NEW, compared as diff
// compares them. With one KDS the first line applies; with two, the second line's meanings apply,
// so a status of 1 then means that the two differ, not that the output could not be written.
constexpr const char* kHtmlExitStatus =
    "Exit status: 0 done; 1 the output could not be written; 2 a usage or input error.\n"
    "For OLD NEW, as diff: 0 the two KDS print the same; 1 they differ; 2 trouble.\n";

// The commands, one row each, handed whole to run_command_line: the name typed after kdsprint, the
// function run for it, the fewest and most operands with the usage shown for them, the option
// names it takes as one blank-separated string, a flag under the pages heading, and a summary. The
// counts give print one KDS, export and check one or more, diff and changes exactly two, html one
// or two, archive at least one, languages none and help none or one. diff, changes, check and html
// add exit status text; check and html also add option help of their own.
constexpr Command kCommands[] = {
//   name         run            operands: min, max, usage
//   options that it takes                             pages
//   summary
    {"print",     run_print,     1, 1,          "KDS",
     "--short --used-only --station --trunk --menu-names --language --codepage --utf8 --quiet --no-pager -o",
                                                       true,
     "the printout of KDS"},

    {"export",    run_export,    1, kAnyNumber, "KDS...",
     "--format --all --short --language --quiet -o",
                                                       false,
     "the printouts' cells as records: JSON Lines or CSV, UTF-8"},

    {"diff",      run_diff,      2, 2,          "OLD NEW",
     "--both --mark --color --label --short --language --now --codepage --utf8 --quiet -q --no-pager -o",
                                                       true,
     "what NEW shows new or changed against OLD",
     kCompareExitStatus},

    {"changes",   run_changes,   2, 2,          "OLD NEW",
     "--format --color --short --language --quiet -q --no-pager -o",
                                                       true,
     "what changed, one line a value, by station, trunk or setting",
     kCompareExitStatus},

    {"check",     run_check,     1, kAnyNumber, "KDS...",
     "--strict --all-warnings --quiet",
                                                       false,
     "every error and warning of each KDS, and a summary",
     kCheckExitStatus, kCheckHelp},

    {"texts",     run_texts,     1, 1,          "CODE",
     "--codepage --utf8 --no-pager",
                                                       true,
     "every text of language CODE as ID<TAB>text"},

    {"html",      run_html,      1, 2,          "KDS | OLD NEW",
     "--label --short --language --quiet -o",
                                                       false,
     "one HTML page of KDS, or of the change from OLD to NEW",
     kHtmlExitStatus, kHtmlHelp},

    {"archive",   run_archive,   1, kAnyNumber, "COMMAND...",
     "--store --site --by --ticket --note --since --since-by --path --title --entity --all-versions --format --color --quiet -o",
                                                       true,
     "versions of every installation: add, show, log, changes, search, html"},

    {"languages", run_languages, 0, 0,          "",
     "",
                                                       false,
     "the languages: number, code, name and code page"},

    {"help",      run_help,      0, 1,          "[COMMAND]",
     "",
                                                       false,
     "this help, or the usage and options of COMMAND"},
};
// clang-format on

}  // namespace

// The whole command: arguments made ready, signals set, then the command line run against the two
// tables. Its status passes through close_stdout last of all, after every command has written, so
// standard output is flushed and closed once and the pager, when one was started, is waited for. A
// write that fails only at that final flush, such as to a full disk or a closed pipe, still turns
// a status of kOk into kWriteFailed, with a message.
int main(int argc, char** argv) {
    // Comes before anything reads argv: run_command_line is given argc and argv only after
    // platform::utf8_arguments has had them, so every command, operand and option name matched
    // against the tables is read as that call leaves it.
    platform::utf8_arguments(argc, argv);
    // Placed before the first write, and so before the pager can start, so that every write to
    // standard output happens under the signal dispositions it sets.
    output_setup();
    // Every name in the option strings of kCommands is a name in kOptions. kCheckHelp and
    // kHtmlHelp repeat two of those names, --quiet and --label, with help of their own, and they
    // reach run_command_line only through the check and html rows.
    return close_stdout(run_command_line(argc, argv, kCommands, kOptions));
}
