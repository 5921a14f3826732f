// A printout allocates the same number of times whatever the KDS holds: the library is called as a
// host calls it, with every malloc of the process counted while it runs.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "dtblib.h"
#include "kdsprint.h"
#include "test_kds.h"

namespace {
bool g_counting = false;
size_t g_allocations = 0;
}  // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KDSPRINT_MALLOC_OF_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define KDSPRINT_MALLOC_OF_ASAN 1
#endif

#ifdef KDSPRINT_MALLOC_OF_ASAN
#define KDSPRINT_COUNTS_MALLOC 0  // the sanitizer owns malloc
#else
#define KDSPRINT_COUNTS_MALLOC 1

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);

void* malloc(size_t size) {
    if (g_counting) ++g_allocations;
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    if (g_counting) ++g_allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
    if (g_counting) ++g_allocations;
    return __libc_realloc(pointer, size);
}
}  // extern "C"
#endif

namespace {

// Every station with a call number and a name, every slot with a module and its ports, and
// a list of the given length: a KDS as large as wanted.
std::string installation(int stations) {
    std::string kds = "kds 1\nrecord 10 0 - : u8:1\nrecord 577 2 - : u16:1\n";
    for (int s = 0; s < stations; ++s) {
        kds += "record 56 " + std::to_string(s) + " - : cells:\"" + std::to_string(2000 + s) + "\"\n";
        kds += "record 55 " + std::to_string(s) + " - : str:\"Station " + std::to_string(s) + "\"\n";
    }
    for (int slot = 2; slot < 2 + stations / 40; ++slot) {
        kds += "record 424 " + std::to_string(slot) + " - : u16:1\n";
        for (int p = 0; p < 8; ++p)
            kds +=
                "port " + std::to_string(slot) + " " + std::to_string(p) + " 0 " + std::to_string(p) + "\n";
    }
    return kds;
}

template <typename Print>
size_t allocations_of(Print print) {
    g_allocations = 0;
    g_counting = true;
    const int done = print();
    g_counting = false;
    EXPECT_EQ(done, 1);
    return g_allocations;
}

TEST(Allocations, IndependentOfTheKdsSize) {
    if (!KDSPRINT_COUNTS_MALLOC) GTEST_SKIP() << "malloc is the sanitizer's";
    const TestKds empty("kds 1\n"), small(installation(3)), full(installation(376));
    const std::string out = temp_path("allocations.txt");
    size_t counts[3][3];
    const TestKds* kds[] = {&empty, &small, &full};
    // Once before counting: the C library sets up the time zone on the first local time.
    PrintDeltaKDS(0, empty.get(), empty.get(), "a", "b", out.c_str());
    for (int k = 0; k < 3; ++k) {
        void* const a = kds[k]->get();
        counts[k][0] = allocations_of([&] { return PrintKDS(0, a, out.c_str()); });
        counts[k][1] = allocations_of([&] { return PrintKDS(1, a, out.c_str()); });
        counts[k][2] =
            allocations_of([&] { return PrintDeltaKDS(0, empty.get(), a, "a", "b", out.c_str()); });
    }
    for (int mode = 0; mode < 3; ++mode) {
        EXPECT_GT(counts[0][mode], 0u) << "the count sees the output buffer";
        EXPECT_EQ(counts[1][mode], counts[0][mode]) << mode;
        EXPECT_EQ(counts[2][mode], counts[0][mode]) << mode;
    }
    std::remove(out.c_str());
}

// A load that fails at its end (a record repeated there) reads the file again to name the line. That
// pass keeps the keys of records that came out of order only, so it allocates about as often as a
// load that succeeds, not once more for every record.
TEST(Allocations, ARepeatedRecordAtTheEndCostsNoAllocationPerRecord) {
    if (!KDSPRINT_COUNTS_MALLOC) GTEST_SKIP() << "malloc is the sanitizer's";
    std::string text = "kds 1\n";
    for (int i = 0; i < 20000; ++i) text += "record 7 " + std::to_string(i) + " - : 01\n";
    const auto load_counted = [](const std::string& kds_text, bool loads) {
        char error[256] = "";
        g_allocations = 0;
        g_counting = true;
        void* kds = dtb_parse(kds_text.data(), kds_text.size(), "bulk.kds", error, sizeof error);
        g_counting = false;
        EXPECT_EQ(kds != nullptr, loads) << error;
        dtb_close(kds);
        return g_allocations;
    };
    const size_t whole = load_counted(text, true);
    const size_t repeated = load_counted(text + "record 7 19999 - : 02\n", false);
    EXPECT_LT(repeated, 2 * whole + 100) << "a load of " << whole << " allocations";
}

}  // namespace
