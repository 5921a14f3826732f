// The library in a host that prints one KDS after another: a thousand calls in one process give
// the same bytes every time and leave the heap as they found it.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

#include "host_fixture.h"
#include "test_kds.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KDSPRINT_HEAP_FROM_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define KDSPRINT_HEAP_FROM_ASAN 1
#endif

#ifdef KDSPRINT_HEAP_FROM_ASAN
// The sanitizer runtime's count (g++ ships no header for it): under AddressSanitizer the heap is its.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes the process holds allocated on its heap.
size_t heap_in_use() {
#ifdef KDSPRINT_HEAP_FROM_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Calls alternate modes 0 and 1; every third call is a difference printout (the sample against an
// empty KDS, so that it shows the whole sample). Each output equals the first of its kind.
TEST(Repeat, ThousandPrintoutsInOneProcessStayTheSame) {
    const std::string name = sample_path();
    TestKds sample(read_file(name)), empty("kds 1\n");
    const std::string out = temp_path("printout.txt");
    std::array<std::string, 4> first;  // [difference printout? 2 : 0] + mode
    size_t heap_after_first_round = 0;
    for (int call = 0; call < 1000; ++call) {
        const int mode = call % 2;
        const bool delta = call % 3 == 2;
        const int written =
            delta ? PrintDeltaKDS(mode, empty.get(), sample.get(), name.c_str(), name.c_str(), out.c_str())
                  : PrintKDS(mode, sample.get(), out.c_str());
        ASSERT_EQ(written, 1) << "call " << call;
        std::string& expected = first[(delta ? 2 : 0) + mode];
        {
            const std::string printed = read_file(out);
            if (expected.empty()) expected = printed;
            ASSERT_EQ(printed, expected) << "call " << call;
        }
        if (call == 5) heap_after_first_round = heap_in_use();  // every kind printed once
    }
    EXPECT_NE(first[2].find("Acme Trading"), std::string::npos);  // the sample is new in the difference
    EXPECT_LE(heap_in_use(), heap_after_first_round) << "the heap grew over 994 calls";
}

}  // namespace
