// kdsprint: prints a KDS file, or the difference of two, through the print library.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <iconv.h>

#include "dtblib.h"
#include "external/dtb.h"
#include "external/langtab.h"
#include "kdsprint.h"
#include "langtab/codepages.h"

namespace {

enum class Cmd { Print, Diff, Texts, Check };
enum Exit { kOk = 0, kPrintFailed = 1, kUsage = 2 };

struct Command {
    const char* name;
    const char* usage;
    const char* help;
    Cmd cmd;
};
constexpr Command kCommands[] = {
    {"print", "[--short] [--utf8] KDS [-o OUT]", "printout of KDS (the short script with --short)",
     Cmd::Print},
    {"diff", "[--both] [--short] [--now] [--utf8] OLD NEW [-o OUT]",
     "what NEW shows new or changed against OLD (--now dates NEW with the current time);\n"
     "      --both: every differing entry both ways, old lines marked '- ', new lines '+ ',\n"
     "      and a summary line on standard error,\n"
     "      e.g. kdsprint diff --both examples/sample.kds examples/sample-changed.kds",
     Cmd::Diff},
    {"texts", "CODE", "every text id of language CODE as ID<TAB>text, in its code page", Cmd::Texts},
    {"check", "KDS", "load and validate KDS; one line of summary", Cmd::Check},
};

// ORDER LANG
#define KDS_LANGUAGE_ENTRY(code) {#code, texte_##code},
struct Language {
    const char* code;
    const char* const* texts;
};
const Language kLanguages[] = {KDS_LANGUAGES(KDS_LANGUAGE_ENTRY)};
#undef KDS_LANGUAGE_ENTRY

void print_help(FILE* to) {
    std::fprintf(to, "Usage: kdsprint COMMAND [OPTIONS]\n\nCommands:\n");
    for (const Command& c : kCommands)
        std::fprintf(to, "  kdsprint %s %s\n      %s\n", c.name, c.usage, c.help);
    std::fprintf(to,
                 "  kdsprint --help | --version\n\n"
                 "Without -o the printout goes to standard output. --utf8 converts it from the code page\n"
                 "of its language (a difference printout: NEW's language) to UTF-8.\n"
                 "Exit status: 0 done, 1 the printout could not be written, 2 usage or input error.\n"
                 "Languages: ");
    for (const Language& l : kLanguages) std::fprintf(to, "%s ", l.code);
    std::fprintf(to, "\n");
}

int usage_error(const char* message) {
    std::fprintf(stderr, "kdsprint: %s\nTry 'kdsprint --help'.\n", message);
    return kUsage;
}

struct Options {
    bool short_script = false, now = false, utf8 = false, both = false;
    const char* out = nullptr;
    std::vector<const char*> operands;
};

// Parses options shared by the commands; false (after a message) on an unknown one.
bool parse_options(int argc, char** argv, Options& o, bool allow_now, bool allow_utf8) {
    for (int i = 2; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--short") {
            o.short_script = true;
        } else if (a == "--utf8" && allow_utf8) {
            o.utf8 = true;
        } else if (a == "--now" && allow_now) {
            o.now = true;
        } else if (a == "--both" && allow_now) {  // diff only, as --now
            o.both = true;
        } else if (a == "-o") {
            if (++i == argc) return usage_error("-o needs a file name"), false;
            o.out = argv[i];
        } else if (a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "kdsprint: unknown option '%s'\n", argv[i]);
            return false;
        } else {
            o.operands.push_back(argv[i]);
        }
    }
    return true;
}

struct LoadedKds {
    void* kds = nullptr;
    ~LoadedKds() { dtb_close(kds); }
};

bool load(const char* path, LoadedKds& into) {
    char error[1024] = "";
    into.kds = dtb_open(path, error, sizeof error);
    if (into.kds == nullptr) std::fprintf(stderr, "kdsprint: %s\n", error);
    return into.kds != nullptr;
}

// Code page of the language stored in the KDS (table 10, entry 0), as the printout chooses it.
const char* kds_code_page(void* kds) {
    set_db_ptr(kds);
    uint8_t record[kMaxRecord] = {};
    const bool present = uint8_t(db_rddtb(10, 0, kNoIndex, record)) != 0;
    const uint8_t language = present && record[0] < kLanguageCount ? record[0] : 0;
    return kLanguageCodePages[language].code_page;
}

// Converts text from code_page to UTF-8; a byte the code page does not define becomes U+FFFD.
std::string to_utf8(const std::string& text, const char* code_page) {
    iconv_t cd = iconv_open("UTF-8", code_page);
    if (cd == iconv_t(-1)) return text;
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    while (in_left > 0) {
        char* to = buffer;
        size_t to_left = sizeof buffer;
        const size_t r = iconv(cd, &in, &in_left, &to, &to_left);
        out.append(buffer, size_t(to - buffer));
        if (r == size_t(-1) && errno != E2BIG) {
            out += "\xEF\xBF\xBD";
            ++in;
            --in_left;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

std::string read_all(const char* path, bool& ok) {
    std::string text;
    FILE* in = std::fopen(path, "rb");
    ok = in != nullptr;
    if (!ok) return text;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
    ok = !std::ferror(in);
    std::fclose(in);
    return text;
}

bool write_all(const char* path, const std::string& text) {
    FILE* to = path != nullptr ? std::fopen(path, "wb") : stdout;
    if (to == nullptr) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), to) == text.size();
    ok = (to == stdout ? std::fflush(to) : std::fclose(to)) == 0 && ok;
    return ok;
}

// Runs print straight into OUT, or into a temporary file that then goes to OUT or standard output,
// converted to UTF-8 from code_page unless that is null.
template <typename F>
int write_printout(const char* out, const char* code_page, F print) {
    if (out != nullptr && code_page == nullptr) {
        if (print(out) == 1) return kOk;
        std::fprintf(stderr, "kdsprint: cannot write %s\n", out);
        return kPrintFailed;
    }
    char temp[] = "/tmp/kdsprint-XXXXXX";
    int fd = mkstemp(temp);
    if (fd < 0) return std::perror("kdsprint: temporary file"), kPrintFailed;
    close(fd);
    bool ok = print(temp) == 1;
    std::string text = ok ? read_all(temp, ok) : std::string();
    std::remove(temp);
    if (ok && code_page != nullptr) text = to_utf8(text, code_page);
    if (!ok || !write_all(out, text)) {
        std::fprintf(stderr, "kdsprint: cannot write the printout to %s\n",
                     out != nullptr ? out : "standard output");
        return kPrintFailed;
    }
    return kOk;
}

int run_print(const Options& o) {
    if (o.operands.size() != 1) return usage_error("print takes one KDS file");
    LoadedKds kds;
    if (!load(o.operands[0], kds)) return kUsage;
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
    if (o.operands.size() != 2) return usage_error("diff takes two KDS files: OLD NEW");
    LoadedKds old_kds, new_kds;
    if (!load(o.operands[0], old_kds) || !load(o.operands[1], new_kds)) return kUsage;
    const int mode = o.short_script ? 1 : 0;
    const char* name2 = o.now ? nullptr : o.operands[1];
    const char* code_page = o.utf8 ? kds_code_page(new_kds.kds) : nullptr;
    if (o.both) return run_diff_both(o, old_kds.kds, new_kds.kds, name2, code_page);
    return write_printout(o.out, code_page, [&](const char* file) {
        return PrintDeltaKDS(mode, old_kds.kds, new_kds.kds, o.operands[0], name2, file);
    });
}

int run_texts(const Options& o) {
    if (o.operands.size() != 1 || o.out != nullptr || o.short_script)
        return usage_error("texts takes one language code");
    for (const Language& l : kLanguages) {
        if (std::strcmp(l.code, o.operands[0]) != 0) continue;
        for (unsigned id = 0; id < langtab_text_count; ++id)
            std::printf("%u\t%s\n", id, l.texts[id] != nullptr ? l.texts[id] : "");
        return std::fflush(stdout) == 0 ? kOk : kPrintFailed;
    }
    std::fprintf(stderr, "kdsprint: unknown language code '%s'\n", o.operands[0]);
    return kUsage;
}

int run_check(const Options& o) {
    if (o.operands.size() != 1 || o.out != nullptr || o.short_script)
        return usage_error("check takes one KDS file");
    LoadedKds kds;
    if (!load(o.operands[0], kds)) return kUsage;
    dtb_counts c{};
    dtb_count(kds.kds, &c);
    std::printf(
        "%s: ok: %zu records, %zu keyed records, %zu devices, %zu ports, %zu physical ports, country %u\n",
        o.operands[0], c.records, c.keyed_records, c.devices, c.ports, c.phyports, c.country);
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage_error("missing command");
    std::string_view first = argv[1];
    if (first == "--help" || first == "-h") return print_help(stdout), kOk;
    if (first == "--version") return std::printf("kdsprint %s\n", KDSPRINT_VERSION), kOk;
    for (const Command& c : kCommands) {
        if (first != c.name) continue;
        Options o;
        const bool printing = c.cmd == Cmd::Print || c.cmd == Cmd::Diff;
        if (!parse_options(argc, argv, o, c.cmd == Cmd::Diff, printing)) return kUsage;
        switch (c.cmd) {
            case Cmd::Print: return run_print(o);
            case Cmd::Diff: return run_diff(o);
            case Cmd::Texts: return run_texts(o);
            case Cmd::Check: return run_check(o);
        }
    }
    std::fprintf(stderr, "kdsprint: unknown command '%s'\n", argv[1]);
    return usage_error("commands: print, diff, texts, check");
}
