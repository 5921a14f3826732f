// The difference printout and the changes printout behind the exported entry points.
#pragma once
#include "kdsprint.h"

int print_delta_kds(int mode, void* kds1, void* kds2, const char* name1, const char* name2,
                    const char* out_name);
// counts may be null.
int print_changes_kds(int mode, void* kds1, void* kds2, const char* name1, const char* name2,
                      const char* out_name, KdsChangeCounts* counts);
// options as the exported PrintDeltaKDSWith takes them; counts may be null.
int print_delta_with(int mode, void* kds1, void* kds2, const char* name1, const char* name2,
                     const char* out_name, const KdsDeltaOptions& options, KdsChangeCounts* counts);
