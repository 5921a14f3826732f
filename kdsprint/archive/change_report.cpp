/*
 * Turns parsed installations into the change list and pages that the changes and html commands
 * produce. Each call first builds full printouts with views::build_printout, then hands them to
 * the changes library or the page writer. The three functions share no state, and each reports a
 * failed build as false or as an empty string.
 */
#include "archive/change_report.h"

#include "kdsprint/changes/change_list.h"
#include "kdsprint/html/printout_page.h"
#include "kdsprint/languages.h"
#include "kdsprint/views/model.h"

namespace archive {

// Both printouts must build before any field is set, so when this returns false the report keeps
// what it held before.
bool change_report(void* old_kds, void* new_kds, bool color, ChangeReport& report) {
    views::Printout old_printout, new_printout;
    if (!views::build_printout(0, old_kds, old_printout) || !views::build_printout(0, new_kds, new_printout))
        return false;
    const changes::ChangeList list = changes::compare(old_printout, new_printout);
    report.text = changes::text_lines(list, color);
    report.jsonl = changes::json_lines(list);
    report.summary = changes::summary(list);
    // differ comes from the change list itself rather than from the summary text.
    report.differ = !list.changes.empty();
    return true;
}

std::string printout_page(void* kds, const std::string& name, const std::string& date) {
    views::Printout printout;
    if (!views::build_printout(0, kds, printout)) return "";
    const page::Printing printing{language_name(printout.language), false};
    return page::write_page(page::printout_page(printout, {name, date}, printing));
}

std::string change_page(const PageSource& old_version, const PageSource& new_version) {
    views::Printout old_printout, new_printout;
    if (!views::build_printout(0, old_version.kds, old_printout) ||
        !views::build_printout(0, new_version.kds, new_printout))
        return "";
    // The page takes its language from the new version's printout, even when the old one differs.
    const page::Printing printing{language_name(new_printout.language), false};
    return page::write_page(page::change_page(old_printout, new_printout,
                                              {old_version.name, old_version.date},
                                              {new_version.name, new_version.date}, printing));
}

}  // namespace archive
