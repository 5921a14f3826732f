// The golden printouts: which KDS each expected file in tests/golden is printed from, and how.
#pragma once
#include <string>

struct GoldenCase {
    const char* file;     // expected printout in tests/golden
    int mode;             // 1: the short script
    const char* kds;      // relative to the source tree
    const char* changed;  // non-null: the difference printout of kds and changed
    bool both = false;    // with changed: the changes view, both ways
};

// ORDER: the demo's three printouts, then one language of every other code page, then the changes view.
inline constexpr GoldenCase kGoldenCases[] = {
    {"sample.txt", 0, "examples/sample.kds", nullptr},
    {"sample-short.txt", 1, "examples/sample.kds", nullptr},
    {"sample-diff.txt", 0, "examples/sample.kds", "examples/sample-changed.kds"},
    {"sample-rus.txt", 0, "tests/golden/sample-rus.kds", nullptr},
    {"sample-gre.txt", 0, "tests/golden/sample-gre.kds", nullptr},
    {"sample-tsc.txt", 0, "tests/golden/sample-tsc.kds", nullptr},
    {"sample-chn.txt", 0, "tests/golden/sample-chn.kds", nullptr},
    {"sample-both.txt", 0, "examples/sample.kds", "examples/sample-changed.kds", true},
};

// Prints case c of the source tree at source into out_path; false with a message in error when a
// KDS does not load or the printout fails. The difference title names the files as the demo does
// and dates them from fixed modification times in UTC, so that it is the same on every checkout.
bool make_golden(const GoldenCase& c, const std::string& source, const std::string& out_path,
                 std::string& error);
