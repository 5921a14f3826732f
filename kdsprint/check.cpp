// kdsprint check: every KDS named checked, its errors and warnings on standard error in the order
// of their lines, a summary line each on standard output.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "dtblib.h"
#include "lint.h"

namespace {

// The exit status of --strict for warnings alone; errors stay kUsage.
constexpr int kWarned = 1;

// Errors of a file reported before its check stops.
constexpr size_t kMaxErrors = 20;

// The errors and warnings of a file, to be shown in the order of their lines.
struct Found {
    std::string_view name;
    size_t warnings = 0;
    std::vector<std::pair<size_t, std::string>> lines;
    std::set<size_t> error_lines;

    void add(std::string_view message) {
        const bool warning = message.find(": warning: ") != std::string_view::npos;
        warnings += warning;
        size_t line = 0;
        const std::string_view after = message.substr(std::min(name.size() + 1, message.size()));
        std::from_chars(after.data(), after.data() + after.size(), line);
        if (!warning) error_lines.insert(line);
        lines.emplace_back(line, message);
    }
    void show(bool quiet) {
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [line, message] : lines)
            if (!quiet || message.find(": warning: ") == std::string::npos)
                std::fprintf(stderr, "kdsprint: %s\n", message.c_str());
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
    Found found;
    found.name = name;
    size_t errors = 0;
    LoadedKds kds;
    kds.kds = dtb_check(text.view().data(), text.view().size(), name, kMaxErrors, report, &found, &errors);
    if (kds.kds != nullptr)
        lint_kds(name, text.view(), kds.kds, found.error_lines, [&](const std::string& w) {
            found.add(w);
            return true;
        });
    found.show(o.has("--quiet"));
    const std::string warnings = found.warnings == 0 ? "" : "; " + plural(found.warnings, "warning");
    if (errors != 0) {
        std::printf("%s: %s%s\n", path, plural(errors, "error").c_str(), warnings.c_str());
        return kUsage;
    }
    dtb_counts c{};
    dtb_count(kds.kds, &c);
    std::printf(
        "%s: ok: %zu records, %zu keyed records, %zu devices, %zu ports, %zu physical ports, country %u%s\n",
        path, c.records, c.keyed_records, c.devices, c.ports, c.phyports, c.country, warnings.c_str());
    return found.warnings != 0 && o.has("--strict") ? kWarned : kOk;
}

}  // namespace

int run_check(const Options& o) {
    int status = kOk;
    for (const char* path : o.operands) status = std::max(status, check_file(o, path));
    return status;
}
