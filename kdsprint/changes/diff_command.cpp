/*
 * Implements the two comparing commands, diff and changes, with exit status kSame, kDiffer or
 * kTrouble. run_diff loads both KDS, turns the options into KdsDeltaOptions and prints through
 * PrintDeltaKDSWith, which also fills a KdsChangeCounts. Those counts choose the exit status and
 * the note that follows on standard error: an entity summary for --both, or a count of removed
 * entries for the exact view. Both notes build full printout models with views::build_printout and
 * compare them with changes::compare. run_changes uses that same model comparison and writes its
 * change list as text or as JSON lines.
 */
#include "kdsprint/changes/diff_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "kdsprint.h"
#include "kdsprint/changes/change_list.h"
#include "kdsprint/views/model.h"
#include "platform/platform.h"

namespace {

// Any nonzero count means the two KDS differ; run_diff uses this both for its exit status and to
// decide whether a note follows the printout.
bool differ(const KdsChangeCounts& c) { return c.changed != 0 || c.added != 0 || c.removed != 0; }

// Writes nowhere, for --quiet: only the counts matter.
constexpr char kNowhere[] = "/dev/null";

// The printout models of OLD and NEW; false after a message.
bool build_both(const Options& o, void* old_kds, void* new_kds, views::Printout& old_p,
                views::Printout& new_p) {
    // Mode 1 under --short, 0 otherwise: the same mode run_diff passes to PrintDeltaKDSWith, so
    // the models describe the same printout.
    const int mode = o.has("--short") ? 1 : 0;
    // NEW is built only if OLD's build succeeds; either failure gives the same out-of-memory
    // message.
    if (views::build_printout(mode, old_kds, old_p) && views::build_printout(mode, new_kds, new_p))
        return true;
    std::fprintf(stderr, "kdsprint: cannot compare %s and %s: out of memory\n",
                 shown_name(o.operands[0]).c_str(), shown_name(o.operands[1]).c_str());
    return false;
}

// The summary of diff --both, by entity: what a technician counts.
bool put_entity_summary(const Options& o, void* old_kds, void* new_kds) {
    views::Printout old_p, new_p;
    if (!build_both(o, old_kds, new_kds, old_p, new_p)) return false;
    // Standard error keeps the summary out of the printout, which may be going to standard output
    // or to -o.
    std::fprintf(stderr, "%s\n", changes::summary(changes::compare(old_p, new_p)).c_str());
    return true;
}

// The exact view shows what NEW has new or changed, and a removed entry as a blank row at most:
// the line that says how many the change list finds removed, and where they show.
bool put_removed_note(const Options& o, void* old_kds, void* new_kds) {
    // The both-ways view counts the entries only OLD shows at a fraction of the models' cost and
    // memory: without one there is nothing to say.
    KdsDeltaOptions both = {};
    // A second print in the both-ways view, sent to /dev/null, only to fill counts.removed. If it
    // succeeds and finds nothing removed, the costly models are skipped. If it fails, the code
    // falls through to the model comparison.
    both.view = KDS_DELTA_BOTH;
    KdsChangeCounts counts = {};
    if (PrintDeltaKDSWith(o.has("--short") ? 1 : 0, old_kds, new_kds, o.operands[0], o.operands[1], kNowhere,
                          &both, &counts) == 1 &&
        counts.removed == 0)
        return true;
    views::Printout old_p, new_p;
    if (!build_both(o, old_kds, new_kds, old_p, new_p)) return false;
    // The models are built only when the cheap count found removed entries or could not be taken.
    const auto list = changes::compare(old_p, new_p).changes;
    const auto removed = std::count_if(
        list.begin(), list.end(), [](const changes::Change& c) { return c.kind == changes::Kind::Removed; });
    // The models' change list decides in the end: when it finds no Removed change, nothing is
    // printed.
    if (removed == 0) return true;
    // Example with one removed entry: "1 entry removed, not shown by diff ...: 'kdsprint changes A
    // B' lists it, 'kdsprint diff --both A B' shows it".
    const std::string files = escaped_name(o.operands[0]) + " " + escaped_name(o.operands[1]);
    std::fprintf(stderr,
                 "%ld %s removed, not shown by diff (it shows what NEW has new or changed): "
                 "'kdsprint changes %s' lists %s, 'kdsprint diff --both %s' shows %s\n",
                 long(removed), removed == 1 ? "entry" : "entries", files.c_str(),
                 removed == 1 ? "it" : "them", files.c_str(), removed == 1 ? "it" : "them");
    return true;
}

}  // namespace

// Empty result means valid. The value is matched exactly, so "Always" or "alway" gets the message
// naming the three accepted words.
std::string color_fault(const char* value) {
    for (std::string_view when : {"auto", "always", "never"})
        if (when == value) return "";
    return "unknown value " + shown_name(value) + " for --color; it is auto, always or never";
}

bool use_color(const Options& o) {
    // Without --color there are never colours, whatever the terminal.
    if (!o.has("--color")) return false;
    const char* when = o.value("--color");
    // always and never settle it at once, so always wins over NO_COLOR. A plain --color (null
    // value) or auto goes on to the checks below.
    if (when != nullptr && std::strcmp(when, "always") == 0) return true;
    if (when != nullptr && std::strcmp(when, "never") == 0) return false;
    const char* no_color = std::getenv("NO_COLOR");
    // Under auto, a NO_COLOR set to anything non-empty turns colours off.
    if (no_color != nullptr && no_color[0] != '\0') return false;
    const char* out = o.value("-o");
    // Auto colours only output bound for standard output (no -o, or -o -), and only when the
    // platform reports a colour terminal.
    const bool to_stdout = out == nullptr || std::strcmp(out, "-") == 0;
    return to_stdout && platform::colour_terminal();
}

bool quiet(const Options& o) { return o.has("-q") || o.has("--quiet"); }

int run_diff(const Options& o) {
    LoadedKds old_kds, new_kds;
    // Loading stops at OLD's failure; LoadedKds closes whichever KDS did load when it leaves
    // scope.
    if (!load_kds(o, o.operands[0], old_kds) || !load_kds(o, o.operands[1], new_kds)) return kTrouble;
    const std::vector<const char*> labels = o.values("--label");
    // values returns the --label values in the order given: the first labels OLD, the second NEW.
    if (labels.size() > 2) return usage_error(o, "--label is given at most twice: OLD's, then NEW's");
    KdsDeltaOptions options = {};
    options.view = o.has("--both") ? KDS_DELTA_BOTH : KDS_DELTA_EXACT;
    options.label1 = labels.size() > 0 ? labels[0] : nullptr;
    options.label2 = labels.size() > 1 ? labels[1] : nullptr;
    options.mark = o.has("--mark");
    options.color = use_color(o);
    // Checked after the view is set, so --mark is refused unless --both is present.
    if (options.mark && options.view != KDS_DELTA_BOTH) return usage_error(o, "--mark needs --both");
    const int mode = o.has("--short") ? 1 : 0;
    // With --now, NEW's name is passed as null instead of its operand.
    const char* name2 = o.has("--now") ? nullptr : o.operands[1];
    KdsChangeCounts counts = {};
    // counts is captured by reference, so the call that write_printout makes fills the counts that
    // the code below reads.
    auto print = [&](const char* file) {
        return PrintDeltaKDSWith(mode, old_kds.kds, new_kds.kds, o.operands[0], name2, file, &options,
                                 &counts);
    };
    if (quiet(o)) {
        // --quiet still runs the whole comparison, into /dev/null, because the exit status needs
        // the counts; 1 is the success result.
        if (print(kNowhere) != 1) return report_failure("compare", shown_name(o.operands[0]), kTrouble);
        return differ(counts) ? kDiffer : kSame;
    }
    // The output takes NEW's code page (see output_code_page) and NEW's line ends.
    if (write_printout(o.value("-o"), output_code_page(o, new_kds.kds), print, kds_line_end(new_kds.kds)) !=
        kOk)
        return kTrouble;
    // The notes come only after the printout is written, so they never mix into a failed write.
    if (options.view == KDS_DELTA_BOTH && differ(counts) && !put_entity_summary(o, old_kds.kds, new_kds.kds))
        return kTrouble;
    if (options.view == KDS_DELTA_BOTH && !differ(counts)) std::fprintf(stderr, "no differences\n");
    if (options.view == KDS_DELTA_EXACT && differ(counts) && !put_removed_note(o, old_kds.kds, new_kds.kds))
        return kTrouble;
    return differ(counts) ? kDiffer : kSame;
}

// Only jsonl is a valid value; text output is what run_changes writes when --format is absent.
std::string changes_format_fault(const char* value) {
    if (std::strcmp(value, "jsonl") == 0) return "";
    return "unknown format " + shown_name(value) +
           " for changes; it writes text, or jsonl with --format jsonl";
}

int run_changes(const Options& o) {
    LoadedKds old_kds, new_kds;
    if (!load_kds(o, o.operands[0], old_kds) || !load_kds(o, o.operands[1], new_kds)) return kTrouble;
    const char* format = o.value("--format");
    if (format != nullptr && !changes_format_fault(format).empty())
        return usage_error(o, changes_format_fault(format));
    views::Printout old_p, new_p;
    if (!build_both(o, old_kds.kds, new_kds.kds, old_p, new_p)) return kTrouble;
    const changes::ChangeList list = changes::compare(old_p, new_p);
    // The status comes from the model comparison, not from PrintDeltaKDSWith counts, and is set
    // before --quiet returns, so quiet still reports it.
    const int status = list.changes.empty() ? kSame : kDiffer;
    if (quiet(o)) return status;
    const bool jsonl = format != nullptr && std::strcmp(format, "jsonl") == 0;
    // Colour applies only to text lines; JSON lines are written without it.
    const std::string text = jsonl ? changes::json_lines(list) : changes::text_lines(list, use_color(o));
    return write_text(o.value("-o"), text) == kOk ? status : kTrouble;
}
