// kdsprint archive: versions of every installation in a store, and the questions asked of them.
#pragma once
#include <string>

#include "cli.h"

int run_archive(const Options& o);
