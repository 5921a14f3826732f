// kdsprint: prints a KDS file, or the difference of two, through the print library.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dtblib.h"
#include "external/dtb.h"
#include "external/langtab.h"
#include "io.h"
#include "kdsprint.h"
#include "languages.h"

namespace {

enum class Cmd : uint8_t { Print, Diff, Texts, Check };

// Options, as bits of the commands that take them.
enum Opt : uint8_t { kBoth = 1, kShort = 2, kLanguage = 4, kNow = 8, kUtf8 = 16, kOut = 32 };

struct OptionDef {
    std::string_view name;
    Opt opt;
    const char* argument;  // null: the option takes none
    const char* help;      // lines after the first are indented under it
};

// clang-format off
constexpr OptionDef kOptions[] = {
//   name          opt        argument  help
    {"--both",     kBoth,     nullptr,  "every differing entry both ways, old lines marked '- ', new lines\n"
                                        "'+ ', and a summary line on standard error; for example\n"
                                        "kdsprint diff --both examples/sample.kds examples/sample-changed.kds"},
    {"--short",    kShort,    nullptr,  "the short printout (mode 1) in place of the full one (mode 0)"},
    {"--language", kLanguage, "CODE",   "print as if table 10 of the KDS held language CODE: a code or a\n"
                                        "number of the language table below"},
    {"--now",      kNow,      nullptr,  "title NEW the way a host titles a KDS that is not saved: OLD's\n"
                                        "file name again, with the current date and time"},
    {"--utf8",     kUtf8,     nullptr,  "convert from the code page of the language (a difference printout:\n"
                                        "NEW's; with --language: CODE's) to UTF-8"},
    {"-o",         kOut,      "OUT",    "write to OUT, - for standard output (the default); OUT is replaced\n"
                                        "only by a complete printout, and never when it is an input KDS"},
};

struct Command {
    std::string_view name;
    Cmd cmd;
    uint8_t options;
    size_t operand_count;
    const char* operands;
    const char* summary;
};

constexpr Command kCommands[] = {
//   name     cmd         options                                    operands
    {"print", Cmd::Print, kShort | kLanguage | kUtf8 | kOut,         1, "KDS",
     "the printout of KDS"},
    {"diff",  Cmd::Diff,  kBoth | kShort | kLanguage | kNow | kUtf8 | kOut, 2, "OLD NEW",
     "the difference printout: what NEW shows new or changed against OLD"},
    {"texts", Cmd::Texts, kUtf8,                                     1, "CODE",
     "every text of language CODE as ID<TAB>text, in its code page"},
    {"check", Cmd::Check, 0,                                         1, "KDS",
     "load and validate KDS: one line of summary; warnings on standard error"},
};
// clang-format on

constexpr int kOptionColumn = 22;

struct Options {
    bool help = false, both = false, short_script = false, now = false, utf8 = false;
    int language = -1;  // -1: the KDS's own
    const char* out = nullptr;
    std::vector<const char*> operands;
};

std::string usage_line(const Command& c) {
    std::string line = "kdsprint " + std::string(c.name);
    for (const OptionDef& o : kOptions)
        if ((c.options & o.opt) != 0 && o.opt != kOut)
            line += " [" + std::string(o.name) +
                    (o.argument != nullptr ? std::string(" ") + o.argument : "") + "]";
    line += std::string(" ") + c.operands;
    return (c.options & kOut) != 0 ? line + " [-o OUT]" : line;
}

void print_options(FILE* to, uint8_t options) {
    for (const OptionDef& o : kOptions) {
        if ((options & o.opt) == 0) continue;
        const std::string name =
            std::string(o.name) + (o.argument != nullptr ? std::string(" ") + o.argument : "");
        std::fprintf(to, "  %-*s", kOptionColumn - 2, name.c_str());
        for (const char* c = o.help; *c != '\0'; ++c)
            *c == '\n' ? std::fprintf(to, "\n%*s", kOptionColumn, "") : std::fputc(*c, to);
        std::fputc('\n', to);
    }
}

void print_closing_notes(FILE* to, bool languages) {
    std::fprintf(
        to,
        "\nExit status: 0 done; 1 the output could not be written; 2 a usage or input error.\n"
        "A reader that closes the pipe early ends the command by SIGPIPE (status 141 in a shell).\n");
    if (!languages) return;
    std::fprintf(to, "\nLanguages (the number is the language in table 10 of a KDS):\n");
    print_language_table(to);
}

void print_help(FILE* to) {
    std::fprintf(to, "Usage: kdsprint COMMAND [OPTIONS] FILES\n\nCommands:\n");
    for (const Command& c : kCommands) std::fprintf(to, "  %s\n      %s\n", usage_line(c).c_str(), c.summary);
    std::fprintf(to,
                 "  kdsprint COMMAND --help\n      the usage of one command\n"
                 "  kdsprint --help | --version\n\nOptions:\n");
    print_options(to, 0xFF);
    std::fprintf(to, "  %-*sthe end of the options: every later argument is a file\n", kOptionColumn - 2,
                 "--");
    print_closing_notes(to, true);
}

void print_command_help(FILE* to, const Command& c) {
    std::fprintf(to, "Usage: %s\n  %s\n", usage_line(c).c_str(), c.summary);
    if (c.options != 0) std::fprintf(to, "\nOptions:\n");
    print_options(to, c.options);
    print_closing_notes(to, (c.options & kLanguage) != 0 || c.cmd == Cmd::Texts);
}

int usage_error(const std::string& message) {
    std::fprintf(stderr, "kdsprint: %s\nTry 'kdsprint --help'.\n", message.c_str());
    return kUsage;
}

// Levenshtein distance, for the option a misspelt one most likely meant.
size_t distance(std::string_view a, std::string_view b) {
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

int unknown_option(const Command& c, std::string_view name) {
    std::string message = "unknown option " + shown_name(name) + " for '" + std::string(c.name) + "'";
    for (const OptionDef& o : kOptions)
        if ((c.options & o.opt) != 0 && name.size() > 2 && distance(name, o.name) <= 2)
            return usage_error(message + "; did you mean '" + std::string(o.name) + "'?");
    return usage_error(message);
}

int set_option(const OptionDef& def, const char* value, Options& o) {
    switch (def.opt) {
        case kBoth: o.both = true; break;
        case kShort: o.short_script = true; break;
        case kNow: o.now = true; break;
        case kUtf8: o.utf8 = true; break;
        case kOut: o.out = value; break;
        case kLanguage:
            o.language = find_language(value);
            if (o.language < 0)
                return usage_error("unknown language " + shown_name(value) +
                                   " for --language; the codes are " + language_codes() +
                                   ", or their numbers 0 to 26");
            break;
    }
    return kOk;
}

// The options and operands after the command word; kUsage after a message.
int parse_options(const Command& c, int argc, char** argv, Options& o) {
    bool operands_only = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (operands_only || a.size() < 2 || a[0] != '-') {
            o.operands.push_back(argv[i]);
        } else if (a == "--") {
            operands_only = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            const size_t equals = a.starts_with("--") ? a.find('=') : std::string_view::npos;
            const std::string_view name = a.substr(0, equals);
            const auto def = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const OptionDef& d) {
                return (c.options & d.opt) != 0 && d.name == name;
            });
            if (def == std::end(kOptions)) return unknown_option(c, name);
            const char* value = equals != std::string_view::npos ? argv[i] + equals + 1 : nullptr;
            if (def->argument == nullptr && value != nullptr)
                return usage_error("option " + shown_name(name) + " takes no value");
            if (def->argument != nullptr && value == nullptr && ++i == argc)
                return usage_error("option " + shown_name(name) + " needs " + def->argument);
            if (def->argument != nullptr && value == nullptr) value = argv[i];
            if (set_option(*def, value, o) != kOk) return kUsage;
        }
    }
    return kOk;
}

struct LoadedKds {
    void* kds = nullptr;
    LoadedKds() = default;
    LoadedKds(const LoadedKds&) = delete;
    LoadedKds& operator=(const LoadedKds&) = delete;
    ~LoadedKds() { dtb_close(kds); }
};

// Loads path, set to print in language unless that is -1; false after a message.
bool load(const char* path, int language, LoadedKds& into) {
    FileText text;
    if (!read_input(path, text)) return false;
    char error[1024] = "";
    into.kds = dtb_parse(text.view().data(), text.view().size(), path, error, sizeof error);
    if (into.kds == nullptr) std::fprintf(stderr, "kdsprint: %s\n", error);
    if (into.kds != nullptr && language >= 0) dtb_set_language(into.kds, unsigned(language));
    return into.kds != nullptr;
}

// Code page of the language the KDS prints in (table 10, entry 0), as the printout chooses it.
const char* kds_code_page(void* kds) {
    set_db_ptr(kds);
    uint8_t record[kMaxRecord] = {};
    const bool present = uint8_t(db_rddtb(10, 0, kNoIndex, record)) != 0;
    return language_code_page(present && record[0] < kLanguageCount ? record[0] : 0);
}

int run_print(const Options& o) {
    LoadedKds kds;
    if (!load(o.operands[0], o.language, kds)) return kUsage;
    const int mode = o.short_script ? 1 : 0;
    const char* code_page = o.utf8 ? kds_code_page(kds.kds) : nullptr;
    return write_printout(o.out, code_page, [&](const char* file) { return PrintKDS(mode, kds.kds, file); });
}

// diff --both: the changes view, then one line of summary on standard error.
int run_diff_both(const Options& o, void* old_kds, void* new_kds, const char* name2, const char* code_page) {
    KdsChangeCounts counts = {};
    const int status = write_printout(o.out, code_page, [&](const char* file) {
        return PrintChangesKDSCounted(o.short_script ? 1 : 0, old_kds, new_kds, o.operands[0], name2, file,
                                      &counts);
    });
    if (status != kOk) return status;
    if (counts.changed == 0 && counts.added == 0 && counts.removed == 0) {
        std::fprintf(stderr, "no differences\n");
    } else {
        std::fprintf(stderr, "%u %s changed, %u added, %u removed\n", counts.changed,
                     counts.changed == 1 ? "entry" : "entries", counts.added, counts.removed);
    }
    return kOk;
}

int run_diff(const Options& o) {
    LoadedKds old_kds, new_kds;
    if (!load(o.operands[0], o.language, old_kds) || !load(o.operands[1], o.language, new_kds)) return kUsage;
    const int mode = o.short_script ? 1 : 0;
    const char* name2 = o.now ? nullptr : o.operands[1];
    const char* code_page = o.utf8 ? kds_code_page(new_kds.kds) : nullptr;
    if (o.both) return run_diff_both(o, old_kds.kds, new_kds.kds, name2, code_page);
    return write_printout(o.out, code_page, [&](const char* file) {
        return PrintDeltaKDS(mode, old_kds.kds, new_kds.kds, o.operands[0], name2, file);
    });
}

int run_texts(const Options& o) {
    const int language = find_language(o.operands[0]);
    if (language < 0)
        return usage_error("unknown language " + shown_name(o.operands[0]) + "; the codes are " +
                           language_codes() + ", or their numbers 0 to 26");
    const char* const* texts = language_texts(language);
    std::string all;
    for (unsigned id = 0; id < langtab_text_count; ++id)
        all += std::to_string(id) + "\t" + (texts[id] != nullptr ? texts[id] : "") + "\n";
    return write_stdout(o.utf8 ? to_utf8(all, language_code_page(language)) : all);
}

int run_check(const Options& o) {
    LoadedKds kds;
    if (!load(o.operands[0], -1, kds)) return kUsage;
    for (size_t n = 0; const char* warning = dtb_warning(kds.kds, n); ++n)
        std::fprintf(stderr, "kdsprint: %s\n", warning);
    dtb_counts c{};
    dtb_count(kds.kds, &c);
    std::printf(
        "%s: ok: %zu records, %zu keyed records, %zu devices, %zu ports, %zu physical ports, country %u\n",
        o.operands[0], c.records, c.keyed_records, c.devices, c.ports, c.phyports, c.country);
    return kOk;
}

int run(int argc, char** argv) {
    if (argc < 2) return usage_error("missing command");
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") return print_help(stdout), kOk;
    if (first == "--version") return std::printf("kdsprint %s\n", KDSPRINT_VERSION), kOk;
    const auto c = std::find_if(std::begin(kCommands), std::end(kCommands),
                                [&](const Command& command) { return command.name == first; });
    if (c == std::end(kCommands))
        return usage_error((first.starts_with("-") ? "unknown option " : "unknown command ") +
                           shown_name(first) + " (commands: print, diff, texts, check)");
    Options o;
    if (parse_options(*c, argc, argv, o) != kOk) return kUsage;
    if (o.help) return print_command_help(stdout, *c), kOk;
    if (o.operands.size() != c->operand_count)
        return usage_error(std::string(c->name) + " takes " + c->operands + ", given " +
                           std::to_string(o.operands.size()) + " argument" +
                           (o.operands.size() == 1 ? "" : "s") + " (usage: " + usage_line(*c) + ")");
    if (refuse_input_as_output(o.out, o.operands) != kOk) return kUsage;
    switch (c->cmd) {
        case Cmd::Print: return run_print(o);
        case Cmd::Diff: return run_diff(o);
        case Cmd::Texts: return run_texts(o);
        case Cmd::Check: return run_check(o);
    }
    return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
    output_setup();
    return close_stdout(run(argc, argv));
}
