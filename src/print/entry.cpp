// The exported entry points.
#include "kdsprint.h"
#include "print/delta.h"
#include "print/printout.h"

#define KDSPRINT_EXPORT extern "C" __attribute__((visibility("default")))

KDSPRINT_EXPORT int PrintKDS(int mode, void* kds, const char* file_name) {
    return print_kds(mode, kds, file_name);
}

KDSPRINT_EXPORT int PrintDeltaKDS(int mode, void* kds1, void* kds2, const char* name1, const char* name2,
                                  const char* out_name) {
    return print_delta_kds(mode, kds1, kds2, name1, name2, out_name);
}

KDSPRINT_EXPORT int PrintChangesKDS(int mode, void* kds1, void* kds2, const char* name1, const char* name2,
                                    const char* out_name) {
    return print_changes_kds(mode, kds1, kds2, name1, name2, out_name, nullptr);
}

KDSPRINT_EXPORT int PrintChangesKDSCounted(int mode, void* kds1, void* kds2, const char* name1,
                                           const char* name2, const char* out_name, KdsChangeCounts* counts) {
    return print_changes_kds(mode, kds1, kds2, name1, name2, out_name, counts);
}
