// The commands of kdsprint that print through the library, and check.
#pragma once
#include <string>

#include "cli.h"

int run_print(const Options& o);
int run_check(const Options& o);
inline constexpr const char* kCheckExitStatus =
    "Exit status: 0 no errors (with --strict, no warnings either); 1 with --strict, warnings but no\n"
    "errors; 2 errors, a usage error, or a KDS that cannot be read.\n";
int run_texts(const Options& o);
int run_languages(const Options& o);

// The fault of a language code or number given to an option; empty when there is a language.
std::string language_fault(const char* value);
