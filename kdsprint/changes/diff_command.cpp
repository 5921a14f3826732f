#include "kdsprint/changes/diff_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "kdsprint.h"

namespace {

bool differ(const KdsChangeCounts& c) { return c.changed != 0 || c.added != 0 || c.removed != 0; }

// The summary line of diff --both on standard error.
void put_summary(const KdsChangeCounts& c) {
    if (!differ(c)) {
        std::fprintf(stderr, "no differences\n");
        return;
    }
    std::fprintf(stderr, "%u %s changed, %u added, %u removed\n", c.changed,
                 c.changed == 1 ? "entry" : "entries", c.added, c.removed);
}

// Writes nowhere, for --quiet: only the counts matter.
constexpr char kNowhere[] = "/dev/null";

}  // namespace

std::string color_fault(const char* value) {
    for (std::string_view when : {"auto", "always", "never"})
        if (when == value) return "";
    return "unknown value " + shown_name(value) + " for --color; it is auto, always or never";
}

bool use_color(const Options& o) {
    if (!o.has("--color")) return false;
    const char* when = o.value("--color");
    if (when != nullptr && std::strcmp(when, "always") == 0) return true;
    if (when != nullptr && std::strcmp(when, "never") == 0) return false;
    const char* no_color = std::getenv("NO_COLOR");
    if (no_color != nullptr && no_color[0] != '\0') return false;
    const char* out = o.value("-o");
    const bool to_stdout = out == nullptr || std::strcmp(out, "-") == 0;
    return to_stdout && isatty(STDOUT_FILENO) == 1;
}

bool quiet(const Options& o) { return o.has("-q") || o.has("--quiet"); }

int run_diff(const Options& o) {
    LoadedKds old_kds, new_kds;
    if (!load_kds(o, o.operands[0], old_kds) || !load_kds(o, o.operands[1], new_kds)) return kTrouble;
    const std::vector<const char*> labels = o.values("--label");
    if (labels.size() > 2) return usage_error(o, "--label is given at most twice: OLD's, then NEW's");
    KdsDeltaOptions options = {};
    options.view = o.has("--both") ? KDS_DELTA_BOTH : KDS_DELTA_EXACT;
    options.label1 = labels.size() > 0 ? labels[0] : nullptr;
    options.label2 = labels.size() > 1 ? labels[1] : nullptr;
    options.color = use_color(o);
    const int mode = o.has("--short") ? 1 : 0;
    const char* name2 = o.has("--now") ? nullptr : o.operands[1];
    KdsChangeCounts counts = {};
    auto print = [&](const char* file) {
        return PrintDeltaKDSWith(mode, old_kds.kds, new_kds.kds, o.operands[0], name2, file, &options,
                                 &counts);
    };
    if (quiet(o)) {
        if (print(kNowhere) != 1) return report_failure("compare", shown_name(o.operands[0]), kTrouble);
        return differ(counts) ? kDiffer : kSame;
    }
    if (write_printout(o.value("-o"), output_code_page(o, new_kds.kds), print) != kOk) return kTrouble;
    if (options.view == KDS_DELTA_BOTH) put_summary(counts);
    return differ(counts) ? kDiffer : kSame;
}
