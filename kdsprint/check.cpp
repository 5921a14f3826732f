// kdsprint check: every KDS named checked, its errors and warnings on standard error in the order
// of their lines, a summary line each on standard output. Warnings go out as they are found, the
// first ones in full and then a count of each kind (every one with --all-warnings): a file of
// millions of them costs no more memory than its load.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "dtblib.h"
#include "lint.h"
#include "warning_tally.h"

namespace {

// The exit status of --strict for warnings alone; errors stay kUsage.
constexpr int kWarned = 1;

// Errors of a file reported before its check stops.
constexpr size_t kMaxErrors = 20;

// The errors and warnings of a file, shown in the order of their lines: the loader's (few: its
// errors stop at kMaxErrors, its warnings are bounded) are held until the checker's warnings, which
// come in line order, have passed their lines.
struct Found {
    std::string_view name;
    bool quiet;
    WarningTally tally;
    std::deque<std::pair<size_t, std::string>> held;  // the loader's, by line
    std::set<size_t> error_lines;

    Found(std::string_view n, bool q, bool all) : name(n), quiet(q), tally(all) {}

    void say(const std::string& message, const char* kind) {
        if (kind == nullptr) {
            std::fprintf(stderr, "kdsprint: %s\n", message.c_str());
        } else if (tally.take(kind) && !quiet) {
            std::fprintf(stderr, "kdsprint: %s\n", message.c_str());
        }
    }
    // A line of the loader.
    void add(std::string_view message) {
        size_t line = 0;
        const std::string_view after = message.substr(std::min(name.size() + 1, message.size()));
        std::from_chars(after.data(), after.data() + after.size(), line);
        if (message.find(": warning: ") == std::string_view::npos) error_lines.insert(line);
        held.emplace_back(line, message);
    }
    // The loader's lines before line (all: SIZE_MAX).
    void say_held_before(size_t line) {
        for (; !held.empty() && held.front().first < line; held.pop_front()) {
            const std::string& message = held.front().second;
            say(message, message.find(": warning: ") != std::string::npos ? "load warning" : nullptr);
        }
    }
    void say_checked(const LintWarning& w) {
        say_held_before(w.line + 1);
        say(w.text, w.kind);
    }
};

void report(void* user, const char* line) { static_cast<Found*>(user)->add(line); }

std::string plural(size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Checks one file: kUsage when it has errors, kWarned when --strict and it has warnings, else kOk.
// The semantic warnings read what loaded, with the statements in fault left out.
int check_file(const Options& o, const char* path) {
    FileText text;
    if (!read_input(path, text)) return kUsage;
    const char* name = path == std::string_view("-") ? kStandardInputName : path;
    Found found(name, o.has("--quiet"), o.has("--all-warnings"));
    size_t errors = 0;
    LoadedKds kds;
    kds.kds = dtb_check(text.view().data(), text.view().size(), name, kMaxErrors, report, &found, &errors);
    std::stable_sort(found.held.begin(), found.held.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (kds.kds != nullptr)
        lint_kds(name, text.view(), kds.kds, found.error_lines, [&](const LintWarning& w) {
            found.say_checked(w);
            return true;
        });
    found.say_held_before(SIZE_MAX);
    if (!found.quiet && found.tally.left_out() != 0)
        std::fprintf(stderr, "kdsprint: %s: %s\n", name, found.tally.left_out_line(path).c_str());
    const size_t total = found.tally.total();
    const std::string warnings = total == 0 ? "" : "; " + plural(total, "warning");
    if (errors != 0) {
        std::printf("%s: %s%s\n", path, plural(errors, "error").c_str(), warnings.c_str());
        return kUsage;
    }
    dtb_counts c{};
    dtb_count(kds.kds, &c);
    std::printf(
        "%s: ok: %zu records, %zu keyed records, %zu devices, %zu ports, %zu physical ports, country %u%s\n",
        path, c.records, c.keyed_records, c.devices, c.ports, c.phyports, c.country, warnings.c_str());
    return total != 0 && o.has("--strict") ? kWarned : kOk;
}

}  // namespace

int run_check(const Options& o) {
    int status = kOk;
    for (const char* path : o.operands) status = std::max(status, check_file(o, path));
    return status;
}
