// The views of the command: print --used-only, --station, --trunk and --menu-names, and export.
#pragma once
#include <string>

#include "cli.h"

// Whether print is asked for a view rather than the exact printout.
bool wants_print_view(const Options& o);
// print with --used-only, --station N, --trunk N or --menu-names.
int run_print_view(const Options& o);
// export: one record per cell, JSON Lines or CSV.
int run_export(const Options& o);

// The fault of a --format value; empty when it names a format.
std::string format_fault(const char* value);
