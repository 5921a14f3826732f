#include "commands.h"

#include <cstdio>

#include "dtblib.h"
#include "external/langtab.h"
#include "kdsprint.h"
#include "languages.h"

namespace {

int unknown_language(const Options& o, const char* value) {
    return usage_error(o, "unknown language " + shown_name(value) + "; the codes are " + language_codes() +
                              ", or their numbers 0 to " + std::to_string(kLanguageCount - 1));
}

// diff --both: the changes view, then one line of summary on standard error.
int run_diff_both(const Options& o, void* old_kds, void* new_kds, const char* name2, const char* code_page) {
    KdsChangeCounts counts = {};
    const int status = write_printout(o.value("-o"), code_page, [&](const char* file) {
        return PrintChangesKDSCounted(o.has("--short") ? 1 : 0, old_kds, new_kds, o.operands[0], name2, file,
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

}  // namespace

std::string language_fault(const char* value) {
    if (find_language(value) >= 0) return "";
    return "unknown language " + shown_name(value) + " for --language; the codes are " + language_codes() +
           ", or their numbers 0 to " + std::to_string(kLanguageCount - 1);
}

int run_print(const Options& o) {
    LoadedKds kds;
    if (!load_kds(o, o.operands[0], kds)) return kUsage;
    const int mode = o.has("--short") ? 1 : 0;
    return write_printout(o.value("-o"), output_code_page(o, kds.kds),
                          [&](const char* file) { return PrintKDS(mode, kds.kds, file); });
}

int run_diff(const Options& o) {
    LoadedKds old_kds, new_kds;
    if (!load_kds(o, o.operands[0], old_kds) || !load_kds(o, o.operands[1], new_kds)) return kUsage;
    const int mode = o.has("--short") ? 1 : 0;
    const char* name2 = o.has("--now") ? nullptr : o.operands[1];
    const char* code_page = output_code_page(o, new_kds.kds);
    if (o.has("--both")) return run_diff_both(o, old_kds.kds, new_kds.kds, name2, code_page);
    return write_printout(o.value("-o"), code_page, [&](const char* file) {
        return PrintDeltaKDS(mode, old_kds.kds, new_kds.kds, o.operands[0], name2, file);
    });
}

int run_texts(const Options& o) {
    const int language = find_language(o.operands[0]);
    if (language < 0) return unknown_language(o, o.operands[0]);
    const char* const* texts = language_texts(language);
    std::string all;
    for (unsigned id = 0; id < langtab_text_count; ++id)
        all += std::to_string(id) + "\t" + (texts[id] != nullptr ? texts[id] : "") + "\n";
    const bool exact = o.later("--codepage", "--utf8");
    return write_stdout(exact ? all : to_utf8(all, language_code_page(language)));
}

int run_languages(const Options&) { return write_stdout(language_table()); }
