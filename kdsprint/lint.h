// What a KDS that loads may still hold wrongly, in the words of the technician who edits it: a call
// number used twice, a value outside its choice list, a name longer than its column, a
// destination that names a station or group without a call number.
#pragma once
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>

// A warning found, its kind in a few words ("call number used twice") and its line in full.
struct LintWarning {
    const char* kind;
    size_t line;
    const std::string& text;  // "NAME:LINE: warning: ..."
};

// Calls warn for each fault of kds, loaded from text, in line order, until warn returns false; the
// lines of skip (statements in fault, which did not load) are not read.
void lint_kds(std::string_view name, std::string_view text, void* kds, const std::set<size_t>& skip,
              const std::function<bool(const LintWarning&)>& warn);
