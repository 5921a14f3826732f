// How check shows the warnings of a file: the first ones in full, then only a count of each kind,
// so that what it keeps does not grow with their number; every one when asked.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class WarningTally {
  public:
    static constexpr size_t kShown = 100;  // warnings of a file shown in full

    explicit WarningTally(bool all) : all_(all) {}

    // Counts a warning of kind (a few words, "call number used twice"); true: show it in full.
    bool take(std::string_view kind);
    size_t total() const { return total_; }
    size_t left_out() const { return total_ - shown_; }
    // "N more warnings not shown: N1 KIND1, N2 KIND2; 'kdsprint check --all-warnings PATH' shows them all"
    std::string left_out_line(std::string_view path) const;
    // The kinds met, each with its warnings not shown: all that is kept, a few entries however many
    // warnings there are.
    const std::vector<std::pair<std::string, size_t>>& kinds() const { return kinds_; }

  private:
    bool all_;
    size_t total_ = 0, shown_ = 0;
    std::vector<std::pair<std::string, size_t>> kinds_;  // in the order first met
};
