/*
 * Runs the html command: one KDS gives a printout page, two give a change page of old against new.
 * Each KDS is loaded and walked into a views::Printout by build_printout. The page functions lay
 * it out, and write_text writes it to the -o target. The title block names each operand by the
 * --label at its position, else by its path or the standard input name. It dates each operand by
 * its modification time.
 */
#include "html_command.h"

#include <cstdio>
#include <ctime>

#include "changes/change_list.h"
#include "changes/diff_command.h"
#include "languages.h"
#include "page.h"
#include "platform/platform.h"
#include "printout_page.h"
#include "views/model.h"

namespace {

// The modification time of the file at path as the title block shows it; "" when unknown.
std::string file_date(const char* path) {
    time_t when = 0;
    std::tm local{};
    // Either lookup failing leaves the date empty, and the title block then shows none.
    if (!platform::modified_time(path, when) || !platform::local_time(when, local)) return {};
    char text[32];
    // strftime returns 0 when the text does not fit; year-month-day hours:minutes takes 16
    // characters of the 32 bytes.
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) > 0 ? text : "";
}

// The file as the title block names it: by the nth --label where given; the file still dates it.
page::Source source_of(const Options& o, size_t n) {
    const char* path = o.operands[n];
    const bool standard_input = std::string_view(path) == "-";
    const std::vector<const char*> labels = o.values("--label");
    // Labels pair with operands by position: with one --label on a change page, only the old KDS
    // takes it.
    const char* shown = n < labels.size() ? labels[n] : standard_input ? kStandardInputName : path;
    // Standard input has no file to date.
    return {shown, standard_input ? "" : file_date(path)};
}

bool walk(const Options& o, const char* path, void* kds, views::Printout& printout) {
    if (views::build_printout(o.has("--short") ? 1 : 0, kds, printout)) return true;
    std::fprintf(stderr, "kdsprint: cannot walk the printout of %s: out of memory\n",
                 shown_name(path).c_str());
    return false;
}

int write_page(const Options& o, const page::Page& p) {
    return write_text(o.value("-o"), page::write_page(p));
}

// The change page exits as diff does: 0 the two print the same, 1 they differ, 2 trouble.
int run_change_page(const Options& o) {
    LoadedKds old_kds, new_kds;
    if (!load_kds(o, o.operands[0], old_kds) || !load_kds(o, o.operands[1], new_kds)) return kTrouble;
    views::Printout old_printout, new_printout;
    if (!walk(o, o.operands[0], old_kds.kds, old_printout) ||
        !walk(o, o.operands[1], new_kds.kds, new_printout))
        return kTrouble;
    const page::Printing printing{language_name(new_printout.language), o.has("--short")};
    // The page is written whether or not the two differ; only the exit status tells.
    const bool same = changes::compare(old_printout, new_printout).changes.empty();
    if (write_page(o, page::change_page(old_printout, new_printout, source_of(o, 0), source_of(o, 1),
                                        printing)) != kOk)
        return kTrouble;
    return same ? kSame : kDiffer;
}

}  // namespace

int run_html(const Options& o) {
    // A --label beyond the last operand would name nothing, so it is a usage error.
    if (o.values("--label").size() > o.operands.size())
        return usage_error(o, "--label is given at most once for each KDS");
    if (o.operands.size() == 2) return run_change_page(o);
    LoadedKds kds;
    if (!load_kds(o, o.operands[0], kds)) return kUsage;
    views::Printout printout;
    if (!walk(o, o.operands[0], kds.kds, printout)) return kWriteFailed;
    const page::Printing printing{language_name(printout.language), o.has("--short")};
    return write_page(o, page::printout_page(printout, source_of(o, 0), printing));
}
