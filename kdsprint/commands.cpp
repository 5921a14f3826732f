/*
 * Runs the print, texts and languages commands, and words the fault of an unknown language.
 * run_print loads the KDS unless the print view takes over. write_printout then calls PrintKDS on
 * the file it picks, in the KDS's code page and line end.
 */
#include "commands.h"

#include <cstdio>

#include "dtblib.h"
#include "kdsprint.h"
#include "languages.h"
#include "views/commands.h"

namespace {

int unknown_language(const Options& o, const char* value) {
    return usage_error(o, "unknown language " + shown_name(value) + "; the codes are " + language_codes() +
                              ", or their numbers 0 to " + std::to_string(KDS_LANGUAGE_COUNT - 1));
}

}  // namespace

std::string language_fault(const char* value) {
    if (find_language(value) >= 0) return "";
    return "unknown language " + shown_name(value) + " for --language; the codes are " + language_codes() +
           ", or their numbers 0 to " + std::to_string(KDS_LANGUAGE_COUNT - 1);
}

int run_print(const Options& o) {
    if (wants_print_view(o)) return run_print_view(o);
    LoadedKds kds;
    if (!load_kds(o, o.operands[0], kds)) return kUsage;
    // Mode 1 asks PrintKDS for the short printout, 0 for the full one.
    const int mode = o.has("--short") ? 1 : 0;
    return write_printout(
        o.value("-o"), output_code_page(o, kds.kds),
        [&](const char* file) { return PrintKDS(mode, kds.kds, file); }, kds_line_end(kds.kds));
}

int run_texts(const Options& o) {
    const int language = find_language(o.operands[0]);
    if (language < 0) return unknown_language(o, o.operands[0]);
    std::string all;
    // Ids run from 0 and stop at the first one with no text, so a gap ends the list.
    for (unsigned id = 0; const char* text = KdsLanguageText(language, id); ++id)
        all += std::to_string(id) + "\t" + text + "\n";
    const bool exact = o.later("--codepage", "--utf8");
    return write_stdout(exact ? all : to_utf8(all, language_code_page(language)));
}

int run_languages(const Options&) { return write_stdout(language_table()); }
