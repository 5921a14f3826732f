// The commands that compare two KDS: diff (the exact and the both-ways difference printout) and
// changes (the change list), with diff's habits: exit status 0 when the two KDS print the same, 1
// when they differ, 2 on trouble; --quiet; --color.
#pragma once
#include <string>

#include "kdsprint/cli.h"

// Exit statuses of the comparing commands, as diff has them.
enum CompareExit { kSame = 0, kDiffer = 1, kTrouble = 2 };
inline constexpr const char* kCompareExitStatus =
    "Exit status: 0 the two KDS print the same; 1 they differ; 2 trouble: a usage or input error,\n"
    "or the output could not be written.\n";

int run_diff(const Options& o);
int run_changes(const Options& o);

// The fault of a --format value for changes (jsonl; text is the default); empty when valid.
std::string changes_format_fault(const char* value);

// The fault of a --color value (auto, always, never); empty when valid.
std::string color_fault(const char* value);

// Whether --color asks for colours on standard output (or -o OUT): always; auto only on a terminal
// and when NO_COLOR is unset or empty. Plain --color is auto, as in diff; without it, none.
bool use_color(const Options& o);

// -q or --quiet: no output, only the exit status.
bool quiet(const Options& o);
