// Temporary placeholder until the difference printout lands.
#include "print/delta.h"

int print_delta_kds(int, void*, void*, const char*, const char*, const char*) { return 0; }
