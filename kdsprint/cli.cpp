/*
 * Parses and dispatches the kdsprint command line, and holds what commands share for loading and
 * printing a KDS. run_command_line stores the command and option tables in globals that every
 * lookup and help text reads. It answers top-level --help and --version and catches an option
 * before the command or an unknown command. Then parse_arguments fills an Options, taking long
 * options with '=', unique long prefixes and "--". Operand count, a single standard input and
 * input-as-output are checked before the pager starts and the command's run function is called.
 * load_kds, output_code_page and kds_line_end are the shared steps commands call once they run.
 */
#include "cli.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "dtblib.h"
#include "kdsprint.h"
#include "languages.h"
#include "lint.h"

namespace {

// The tables of the command line that runs: help and usage messages read them.
std::span<const Command> g_commands;
// Both spans are set by run_command_line before any lookup, and find_option, find_command and the
// help texts read them.
std::span<const OptionDef> g_options;

// Option help starts at column 22: two blanks, then the name padded to 20.
constexpr int kOptionColumn = 22;
// In the top help, each command's summary starts at column 32.
constexpr int kCommandColumn = 32;

// The blank-separated words of list, in order.
std::vector<std::string_view> words(std::string_view list) {
    // Example: "-o  --quiet" gives "-o" and "--quiet". The empty word between the two blanks is
    // skipped, because end equals at there.
    std::vector<std::string_view> found;
    for (size_t at = 0; at < list.size();) {
        const size_t end = std::min(list.find(' ', at), list.size());
        if (end > at) found.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return found;
}

const OptionDef* find_option(std::string_view name) {
    for (const OptionDef& d : g_options)
        if (d.name == name) return &d;
    return nullptr;
}

const Command* find_command(std::string_view name) {
    for (const Command& c : g_commands)
        if (c.name == name) return &c;
    return nullptr;
}

// An exact word match: a command taking "--used-only" does not take "--used"; prefixes are
// command_option's business.
bool takes(const Command& c, std::string_view option) {
    const auto names = words(c.options);
    return std::find(names.begin(), names.end(), option) != names.end();
}

// Levenshtein distance, for the name a misspelt one most likely meant.
size_t distance(std::string_view a, std::string_view b) {
    // One row of the edit-distance table is kept. diagonal carries the previous row's value at j-1
    // before row[j] is overwritten. Example: "--colr" against "--color" gives 1.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            diagonal = std::exchange(
                row[j], std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])}));
    }
    return row[b.size()];
}

// "; did you mean 'NAME'?" for the nearest of names within two edits, else nothing.
std::string did_you_mean(std::string_view given, const std::vector<std::string_view>& names) {
    // Names under three characters get no guess, since "-x" is within two edits of every short
    // option. Otherwise the first name within two edits, in table order, is suggested.
    if (given.size() < 3) return "";
    for (std::string_view name : names)
        if (distance(given, name) <= 2) return "; did you mean '" + std::string(name) + "'?";
    return "";
}

std::string command_list() {
    std::string list;
    for (const Command& c : g_commands) list += (list.empty() ? "" : ", ") + std::string(c.name);
    return list;
}

std::string usage_line(const Command& c) {
    std::string line = "kdsprint " + std::string(c.name);
    if (!c.options.empty()) line += " [OPTION]...";
    if (*c.operands != '\0') line += std::string(" ") + c.operands;
    return line;
}

int top_usage_error(const std::string& message) {
    std::fprintf(stderr, "kdsprint: %s\nTry 'kdsprint --help'.\n", message.c_str());
    return kUsage;
}

// One option's line(s): its name and argument, then its help, all of it or its first line.
void put_option(std::string& to, const OptionDef& o, bool first_line_only) {
    // An argument in "[=WORD]" form is appended with no blank, to read "--name[=WORD]"; any other
    // gets a blank, as in "--name WORD".
    std::string name = std::string(o.name);
    if (o.argument != nullptr) name += (o.argument[0] == '[' ? "" : " ") + std::string(o.argument);
    char head[64];
    std::snprintf(head, sizeof head, "  %-*s", kOptionColumn - 2, name.c_str());
    to += head;
    // A name wider than 19 characters would leave no blank before column 22, so its help starts on
    // the next line, indented 22.
    if (name.size() > size_t(kOptionColumn - 3)) to += "\n" + std::string(kOptionColumn, ' ');
    // The first line break of the help becomes ":" plus a break, and every break is followed by a
    // 22-blank indent. With first_line_only, the text stops at the first break.
    for (const char* c = o.help; *c != '\0'; ++c) {
        if (*c != '\n') {
            to += *c;
        } else if (first_line_only) {
            break;
        } else {
            to += (c == std::strchr(o.help, '\n') ? ":\n" : "\n") + std::string(kOptionColumn, ' ');
        }
    }
    to += '\n';
}

// The status line for commands whose Command row has no exit_status of its own.
constexpr const char* kExitStatus =
    "Exit status: 0 done; 1 the output could not be written; 2 a usage or input error.\n";

std::string top_help() {
    std::string help =
        "Usage: kdsprint COMMAND [OPTION]... FILE...\n"
        "Printouts of a KDS, the customer database of a PBX, and of the difference of two.\n\nCommands:\n";
    for (const Command& c : g_commands) {
        // Commands without operands show just their name. snprintf cuts a line over 255
        // characters.
        const std::string usage = "kdsprint " + std::string(c.name) + (*c.operands ? " " : "") + c.operands;
        char line[256];
        std::snprintf(line, sizeof line, "  %-*s%s\n", kCommandColumn - 2, usage.c_str(), c.summary);
        help += line;
    }
    help += "\nCommon options (after the command; 'kdsprint help COMMAND' shows all of its options):\n";
    for (const OptionDef& o : g_options)
        if (o.common) put_option(help, o, true);
    help += "  --help, --version\nA KDS named - is standard input. A terminal pages through $PAGER.\n";
    return help + kExitStatus;
}

std::string command_help(const Command& c) {
    std::string summary = c.summary;
    // The summary is written in lower case for the table and capitalised here to open a sentence.
    summary[0] = char(std::toupper(uint8_t(summary[0])));
    std::string help = "Usage: " + usage_line(c) + "\n" + summary + ".\n";
    if (!c.options.empty()) help += "\nOptions:\n";
    // Options follow the order of the command's word list. A row in own_help wins over the shared
    // table, and a name in neither is left out.
    for (std::string_view name : words(c.options)) {
        const auto own = std::find_if(c.own_help.begin(), c.own_help.end(),
                                      [&](const OptionDef& d) { return d.name == name; });
        if (own != c.own_help.end()) {
            put_option(help, *own, false);
        } else if (const OptionDef* o = find_option(name)) {
            put_option(help, *o, false);
        }
    }
    if (c.pages)
        help +=
            "\nOn a terminal, the output goes through $PAGER (less -FRX when unset) unless\n"
            "--no-pager is given.";
    // When the pager paragraph was added it lacks a final line end, so one more comes before the
    // blank line.
    help += std::string(c.pages ? "\n" : "") + "\n" + (c.exit_status ? c.exit_status : kExitStatus) +
            "A reader that closes the pipe early ends the command by SIGPIPE (status 141 in a shell).\n";
    return help;
}

// "options go after the command": argv with the command word moved to the front of the options.
int option_before_command(int argc, char** argv) {
    std::string message = "options go after the command";
    // Looks from argv[2] for a command word and suggests the line with it moved to the front:
    // "kdsprint --quiet diff a b" gives "kdsprint diff --quiet a b". With no command word found,
    // the message has no suggestion.
    for (int i = 2; i < argc; ++i) {
        if (find_command(argv[i]) == nullptr) continue;
        message += ": kdsprint " + std::string(argv[i]);
        for (int j = 1; j < argc; ++j)
            if (j != i) message += " " + std::string(argv[j]);
        break;
    }
    return top_usage_error(message);
}

int unknown_command(std::string_view first) {
    std::vector<std::string_view> names;
    for (const Command& c : g_commands) names.push_back(c.name);
    const std::string guess = did_you_mean(first, names);
    if (!guess.empty()) return top_usage_error("unknown command " + shown_name(first) + guess);
    // With no close name, a word starting with '-' is called an option, and the message lists
    // every command.
    return top_usage_error((first.starts_with("-") ? "unknown option " : "unknown command ") +
                           shown_name(first) + " (commands: " + command_list() + ")");
}

// Options of GNU diff that a user types first, and what kdsprint diff offers in their place.
struct ForeignOption {
    // A row matches only when both the command and the option name match, and then its hint
    // replaces the did-you-mean guess.
    std::string_view command, name;
    const char* hint;
};
// clang-format off
constexpr ForeignOption kForeignOptions[] = {
    {"diff", "-u",          "; for changes both ways, old lines '- ' and new lines '+ ', use --both"},
    {"diff", "--unified",   "; for changes both ways, old lines '- ' and new lines '+ ', use --both"},
    {"diff", "-r",          "; it compares two KDS files, not folders: --both shows every change both ways"},
    {"diff", "--recursive", "; it compares two KDS files, not folders: --both shows every change both ways"},
};
// clang-format on

int unknown_option(const Options& o, std::string_view name) {
    const std::string message =
        "unknown option " + shown_name(name) + " for '" + std::string(o.command.name) + "'";
    for (const ForeignOption& f : kForeignOptions)
        if (f.command == o.command.name && f.name == name) return usage_error(o, message + f.hint);
    return usage_error(o, message + did_you_mean(name, words(o.command.options)));
}

// The option of the command that name stands for: itself, or as getopt_long takes it, the one long
// option it is a prefix of ("--used" for "--used-only"). Null after a message when there is none
// or name is a prefix of several.
const OptionDef* command_option(const Options& o, std::string_view name, int& status) {
    // status stays kUsage on every null return, so parse_option can return it directly. The exact
    // name is tried first.
    status = kUsage;
    if (takes(o.command, name)) return status = kOk, find_option(name);
    // Prefixes are taken only for long options, and "--" alone is refused. A short option that is
    // not taken, such as "-ofile", is simply unknown.
    if (!name.starts_with("--") || name.size() < 3) return unknown_option(o, name), nullptr;
    std::vector<std::string_view> candidates;
    // Only the command's own options are candidates. Example: "--used" with "--used-only" and no
    // other "--used..." option resolves to "--used-only".
    for (std::string_view option : words(o.command.options))
        if (option.starts_with(name)) candidates.push_back(option);
    if (candidates.size() == 1) return status = kOk, find_option(candidates[0]);
    if (candidates.empty()) return unknown_option(o, name), nullptr;
    std::string list;
    for (std::string_view c : candidates) list += " '" + std::string(c) + "'";
    usage_error(o, "option " + shown_name(name) + " is ambiguous; possibilities:" + list);
    return nullptr;
}

// One option at argv[i], moving i past its value; kUsage after a message.
int parse_option(Options& o, int argc, char** argv, int& i) {
    const std::string_view a = argv[i];
    // Only a long option splits at '=': "--color=never" becomes name "--color", value "never",
    // while "-o=x" is looked up whole.
    const size_t equals = a.starts_with("--") ? a.find('=') : std::string_view::npos;
    int status = kOk;
    const OptionDef* def = command_option(o, a.substr(0, equals), status);
    if (def == nullptr) return status;
    const std::string_view name = def->name;
    // The value points into argv just past '='; "--color=" gives an empty string, not null.
    const char* value = equals != std::string_view::npos ? argv[i] + equals + 1 : nullptr;
    // An optional argument is taken only after '='. A required one takes the next argument, moving
    // i past it, and is missing when nothing follows.
    const bool optional = def->argument != nullptr && def->argument[0] == '[';
    if (def->argument == nullptr && value != nullptr)
        return usage_error(o, "option " + shown_name(name) + " takes no value");
    if (def->argument != nullptr && !optional && value == nullptr) {
        if (++i == argc) return usage_error(o, "option " + shown_name(name) + " needs " + def->argument);
        value = argv[i];
    }
    // The check runs only on a value, so an optional option given bare is stored with a null value
    // unchecked.
    if (value != nullptr && def->check != nullptr) {
        const std::string fault = def->check(value);
        if (!fault.empty()) return usage_error(o, fault);
    }
    o.add(*def, value);
    return kOk;
}

// The options and operands after the command word; kUsage after a message.
int parse_arguments(Options& o, int argc, char** argv, bool& help) {
    bool operands_only = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        // A lone "-" (size 1) is an operand: standard input. After "--" every argument is an
        // operand.
        if (operands_only || a.size() < 2 || a[0] != '-') {
            o.operands.push_back(argv[i]);
        } else if (a == "--") {
            operands_only = true;
        } else if (a == "--help" || a == "-h") {
            // --help only sets the flag and parsing goes on, so an earlier or later bad option
            // still ends in a usage error before the help is shown.
            help = true;
        } else if (parse_option(o, argc, argv, i) != kOk) {
            return kUsage;
        }
    }
    return kOk;
}

// Too many operands, the last of them not a KDS: most likely an output file meant for -o.
std::string output_hint(const Options& o) {
    // Example: a command that takes -o with at most two operands, given "a.kds b.kds out.txt",
    // gets the hint "name it after -o: ... a.kds b.kds -o out.txt". A last operand ending ".kds"
    // gets no hint.
    const std::string_view last = o.operands.back();
    if (!takes(o.command, "-o") || o.operands.size() != o.command.max_operands + 1 || last.ends_with(".kds"))
        return "";
    std::string line = "kdsprint " + std::string(o.command.name);
    for (size_t i = 0; i + 1 < o.operands.size(); ++i) line += " " + std::string(o.operands[i]);
    return "; to write to " + shown_name(last) + ", name it after -o: " + line + " -o " + std::string(last);
}

int check_operand_count(const Options& o) {
    const size_t n = o.operands.size();
    // max_operands may be kAnyNumber, the largest size_t, so no count is too many.
    if (n >= o.command.min_operands && n <= o.command.max_operands) return kOk;
    std::string message =
        std::string(o.command.name) + " takes " +
        (*o.command.operands != '\0' ? std::string(o.command.operands) + ", given " + std::to_string(n) +
                                           " argument" + (n == 1 ? "" : "s")
                                     : "no arguments, given " + std::to_string(n));
    const std::string hint = n > o.command.max_operands ? output_hint(o) : "";
    return usage_error(o, message + (hint.empty() ? " (usage: " + usage_line(o.command) + ")" : hint));
}

int check_standard_input(const Options& o) {
    // More than one "-" is refused because standard input can be read only once.
    if (std::count_if(o.operands.begin(), o.operands.end(),
                      [](const char* a) { return a == std::string_view("-"); }) > 1)
        return usage_error(o, "standard input (-) can be read only once");
    return kOk;
}

}  // namespace

const char* Options::value(std::string_view name) const {
    const long at = last(name);
    return at >= 0 ? given_[size_t(at)].value : nullptr;
}

std::vector<const char*> Options::values(std::string_view name) const {
    // The result is discarded: the call only aborts on a name missing from the table, as value and
    // has do.
    last(name);  // the name's check
    std::vector<const char*> all;
    for (const Given& g : given_)
        if (g.def->name == name && g.value != nullptr) all.push_back(g.value);
    return all;
}

long Options::last(std::string_view name) const {
    // A name not in the table is a fault of the calling code, not of the user, so the program
    // aborts instead of answering false.
    if (std::none_of(known_.begin(), known_.end(), [&](const OptionDef& d) { return d.name == name; })) {
        std::fprintf(stderr, "kdsprint: the option table has no %.*s\n", int(name.size()), name.data());
        std::abort();
    }
    // Searching from the end gives the last occurrence; -1 when absent makes later(a, b) false
    // when neither option is given.
    for (size_t i = given_.size(); i-- > 0;)
        if (given_[i].def->name == name) return long(i);
    return -1;
}

int usage_error(const Options& o, const std::string& message) {
    std::fprintf(stderr, "kdsprint: %s\nTry 'kdsprint %.*s --help'.\n", message.c_str(),
                 int(o.command.name.size()), o.command.name.data());
    return kUsage;
}

int run_help(const Options& o) {
    if (o.operands.empty()) return write_stdout(top_help());
    const Command* c = find_command(o.operands[0]);
    if (c == nullptr) return unknown_command(o.operands[0]);
    return write_stdout(command_help(*c));
}

int run_command_line(int argc, char** argv, std::span<const Command> commands,
                     std::span<const OptionDef> options) {
    // Set before anything else, since every lookup and help text below reads them.
    g_commands = commands;
    g_options = options;
    if (argc < 2) return top_usage_error("missing command");
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") return write_stdout(top_help());
    if (first == "--version") return write_stdout("kdsprint " KDSPRINT_VERSION "\n");
    // The part before any '=' is looked up among all options, so "kdsprint --quiet diff a b" is
    // caught here and not called an unknown command.
    if (find_option(first.substr(0, first.find('='))) != nullptr) return option_before_command(argc, argv);
    const Command* c = find_command(first);
    if (c == nullptr) return unknown_command(first);
    Options o(*c, options);
    bool help = false;
    if (parse_arguments(o, argc, argv, help) != kOk) return kUsage;
    // Help is shown only after parsing succeeded, and before the operand checks, so "kdsprint diff
    // --help" needs no operands.
    if (help) return write_stdout(command_help(*c));
    if (check_operand_count(o) != kOk || check_standard_input(o) != kOk) return kUsage;
    // For commands without -o, out stays null and the output is standard output.
    const char* out = takes(*c, "-o") ? o.value("-o") : nullptr;
    if (refuse_input_as_output(out, o.operands) != kOk) return kUsage;
    // Only output bound for standard output is paged; -o - counts as standard output.
    if (c->pages && !o.has("--no-pager") && (out == nullptr || out == std::string_view("-")))
        page_standard_output();
    return c->run(o);
}

LoadedKds::~LoadedKds() { dtb_close(kds); }

namespace {

// A printout shows the first warnings of its KDS, so that they do not bury it; check lists them all.
constexpr size_t kShownWarnings = 10;

void show_load_warnings(const char* path, const char* name, std::string_view text, void* kds) {
    // One counter covers both the load warnings and the lint warnings. The first ten are shown;
    // the eleventh brings the single "more than 10" line and a false result.
    size_t shown = 0;
    const auto show = [&](const char* warning) {
        if (shown++ < kShownWarnings) {
            input_message(warning);
            return true;
        }
        input_message(std::string(name) + ": more than " + std::to_string(kShownWarnings) +
                      " warnings; 'kdsprint check --all-warnings " + path + "' lists them all");
        return false;
    };
    // The walk over load warnings ends when dtb_warning returns null or when show refuses.
    for (size_t n = 0; const char* warning = dtb_warning(kds, n); ++n)
        if (!show(warning)) return;
    lint_kds(name, text, kds, {}, [&](const LintWarning& w) { return show(w.text.c_str()); });
}

}  // namespace

bool load_kds(const Options& o, const char* path, LoadedKds& into) {
    FileText text;
    if (!read_input(path, text)) return false;
    const char* name = path == std::string_view("-") ? kStandardInputName : path;
    // Filled by the parser on failure and printed as the message.
    char error[1024] = "";
    // In another language the names are stored in its code page: the same letters.
    const char* language = o.value("--language");
    into.kds = language == nullptr
                   ? dtb_parse(text.view().data(), text.view().size(), name, error, sizeof error)
                   : dtb_parse_in(text.view().data(), text.view().size(), name,
                                  unsigned(find_language(language)), error, sizeof error);
    if (into.kds == nullptr) {
        std::fprintf(stderr, "kdsprint: %s\n", error);
        return false;
    }
    // Either -q or --quiet silences the load warnings; errors still print.
    if (!o.has("--quiet") && !o.has("-q")) show_load_warnings(path, name, text.view(), into.kds);
    return true;
}

const char* output_code_page(const Options& o, void* kds) {
    // Null (the exact bytes) only when --codepage was given after the last --utf8 or without any;
    // with neither option, the language's code page is used.
    if (o.later("--codepage", "--utf8")) return nullptr;
    const int language = KdsLanguage(kds);
    // A negative language falls back to language 0's code page.
    return language_code_page(language >= 0 ? language : 0);
}

namespace {

// The walk's first line is the printout's leading line end, the one the KDS asks for.
int take_line_end(void* user, const KdsLine* line) {
    // Writes "\r\n" or "\n" through user, whichever the line given ends with.
    const std::string_view bytes(line->bytes, line->size);
    *static_cast<const char**>(user) = bytes.ends_with("\r\n") ? "\r\n" : "\n";
    return 1;
}

}  // namespace

const char* kds_line_end(void* kds) {
    // "\r\n" stays the answer when the walk hands the callback no line.
    const char* end = "\r\n";
    WalkKDS(0, kds, take_line_end, &end);
    return end;
}
