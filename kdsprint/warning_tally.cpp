/*
 * Counts a file's warnings. The first kShown are shown in full, or every one when all_ is set;
 * each later warning only raises its kind's count in kinds_.
 */
#include "warning_tally.h"

bool WarningTally::take(std::string_view kind) {
    ++total_;
    // shown_ rises only here, which keeps left_out() = total_ - shown_ exact.
    if (all_ || shown_ < kShown) return ++shown_, true;
    for (auto& [name, count] : kinds_)
        if (name == kind) return ++count, false;
    kinds_.emplace_back(kind, 1);
    return false;
}

std::string WarningTally::left_out_line(std::string_view path) const {
    std::string line =
        std::to_string(left_out()) + " more warning" + (left_out() == 1 ? "" : "s") + " not shown: ";
    for (size_t i = 0; i < kinds_.size(); ++i)
        line += (i == 0 ? "" : ", ") + std::to_string(kinds_[i].second) + " " + kinds_[i].first;
    return line + "; 'kdsprint check --all-warnings " + std::string(path) + "' shows them all";
}
