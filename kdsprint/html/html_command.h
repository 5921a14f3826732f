// kdsprint html: the page of a printout, or of the change between two KDS.
#pragma once
#include "cli.h"

int run_html(const Options& o);
