// The exported entry points. A printout works in process-wide state (the output buffer, the line,
// the selected KDS): each call takes the busy flag first, and a call that finds it taken returns
// at once instead of writing into the other's printout.
#include <atomic>
#include <cerrno>
#include <new>

#include "external/dtb.h"
#include "fields/record_facts.h"
#include "kdsprint.h"
#include "print/delta.h"
#include "print/marks.h"
#include "print/output.h"
#include "print/printout.h"
#include "print/walk.h"
#include "text/language.h"

#define KDSPRINT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::atomic<bool> g_busy{false};

// print() returns 0 for memory that runs out where it allocates with C++ (views, walks): no exception
// reaches a C host; the output file is closed with what it holds, and the marks of a walk left
// halfway go off, so that later printouts read without them.
template <typename Print>
int guarded(Print print) {
    try {
        return print();
    } catch (const std::bad_alloc&) {
        marks_switch(false);
        out_close();
        errno = ENOMEM;
        return 0;
    }
}

// print(), unless another printout runs: then 0 and errno EBUSY, with nothing written. A call that
// succeeds leaves errno as the caller had it, whatever the system calls on its way set.
template <typename Print>
int exclusive(Print print) {
    if (g_busy.exchange(true, std::memory_order_acquire)) {
        errno = EBUSY;
        return 0;
    }
    const int caller_errno = errno;
    const int result = guarded(print);
    if (result != 0) errno = caller_errno;
    g_busy.store(false, std::memory_order_release);
    return result;
}

}  // namespace

KDSPRINT_EXPORT int PrintKDS(int mode, void* kds, const char* file_name) {
    return exclusive([&] { return print_kds(mode, kds, file_name); });
}

KDSPRINT_EXPORT int PrintDeltaKDS(int mode, void* kds1, void* kds2, const char* name1, const char* name2,
                                  const char* out_name) {
    return exclusive([&] { return print_delta_kds(mode, kds1, kds2, name1, name2, out_name); });
}

KDSPRINT_EXPORT int PrintChangesKDS(int mode, void* kds1, void* kds2, const char* name1, const char* name2,
                                    const char* out_name) {
    return exclusive([&] { return print_changes_kds(mode, kds1, kds2, name1, name2, out_name, nullptr); });
}

KDSPRINT_EXPORT int PrintChangesKDSCounted(int mode, void* kds1, void* kds2, const char* name1,
                                           const char* name2, const char* out_name, KdsChangeCounts* counts) {
    return exclusive([&] { return print_changes_kds(mode, kds1, kds2, name1, name2, out_name, counts); });
}

KDSPRINT_EXPORT int PrintDeltaKDSWith(int mode, void* kds1, void* kds2, const char* name1, const char* name2,
                                      const char* out_name, const KdsDeltaOptions* options,
                                      KdsChangeCounts* counts) {
    const KdsDeltaOptions exact = {};
    return exclusive([&] {
        return print_delta_with(mode, kds1, kds2, name1, name2, out_name, options ? *options : exact, counts);
    });
}

KDSPRINT_EXPORT int WalkKDS(int mode, void* kds, KdsVisit visit, void* user) {
    return exclusive([&] { return walk_kds(mode, kds, visit, user); });
}

KDSPRINT_EXPORT int KdsLanguage(void* kds) {
    const int language = exclusive([&] {
        set_db_ptr(kds);
        return int(language_index()) + 1;  // 0 stays the busy answer
    });
    return language - 1;
}

KDSPRINT_EXPORT int KdsRecordFactsOf(void* kds, unsigned table, unsigned index1, unsigned index2,
                                     KdsRecordFacts* facts) {
    if (kds == nullptr || facts == nullptr || index1 > kNoIndex || index2 > kNoIndex) {
        errno = EINVAL;
        return 0;
    }
    return exclusive([&] {
        set_db_ptr(kds);
        record_facts(table, uint16_t(index1), uint16_t(index2), *facts);
        return 1;
    });
}

KDSPRINT_EXPORT const char* KdsLanguageText(int language, unsigned id) {
    return language < 0 ? nullptr : language_text(unsigned(language), id);
}
