#include "archive/change_report.h"

#include "kdsprint/changes/change_list.h"
#include "kdsprint/views/model.h"

namespace archive {

bool change_report(void* old_kds, void* new_kds, bool color, ChangeReport& report) {
    views::Printout old_printout, new_printout;
    if (!views::build_printout(0, old_kds, old_printout) || !views::build_printout(0, new_kds, new_printout))
        return false;
    const changes::ChangeList list = changes::compare(old_printout, new_printout);
    report.text = changes::text_lines(list, color);
    report.jsonl = changes::json_lines(list);
    report.summary = changes::summary(list);
    report.differ = !list.changes.empty();
    return true;
}

}  // namespace archive
