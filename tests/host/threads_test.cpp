// The library in a host with threads: a printout runs one at a time per process, and a call made
// while another runs returns at once with EBUSY, leaving no file, instead of mixing the two.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "host_fixture.h"
#include "test_kds.h"

namespace {

struct Tally {
    int printed = 0, busy = 0;
};

constexpr int kPrintouts = 30;

// Calls printouts of kind (0: PrintKDS, 1: PrintDeltaKDS) into out until kPrintouts are done,
// checking each call; after a busy one it lets the other thread go on.
void print_repeatedly(int kind, void* kds, const std::string& name, const std::string& out,
                      const std::string& expected, Tally& tally) {
    for (int call = 0; tally.printed < kPrintouts && call < 100000; ++call) {
        unlink(out.c_str());
        errno = 0;
        const int written = kind == 0 ? PrintKDS(0, kds, out.c_str())
                                      : PrintDeltaKDS(0, kds, kds, name.c_str(), name.c_str(), out.c_str());
        if (written == 1) {
            ++tally.printed;
            EXPECT_EQ(read_file(out), expected) << "kind " << kind << " call " << call;
        } else {
            ++tally.busy;
            EXPECT_EQ(errno, EBUSY) << "kind " << kind << " call " << call;
            EXPECT_NE(access(out.c_str(), F_OK), 0) << "a busy call created its file";
            std::this_thread::sleep_for(std::chrono::microseconds(200));  // the other goes on
        }
    }
}

TEST(Threads, ACallWhileAnotherPrintsReturnsBusyAndNeverMixes) {
    const std::string name = sample_path();
    TestKds sample(read_file(name));
    const std::string printout = print_to_string(0, sample.get());
    const std::string delta = delta_to_string(0, sample.get(), sample.get(), name);
    const std::string out1 = temp_path("one.txt"), out2 = temp_path("two.txt");
    Tally one, two;
    std::thread first([&] { print_repeatedly(0, sample.get(), name, out1, printout, one); });
    std::thread second([&] { print_repeatedly(1, sample.get(), name, out2, delta, two); });
    first.join();
    second.join();
    EXPECT_EQ(one.printed, kPrintouts);
    EXPECT_EQ(two.printed, kPrintouts);
    // Calls that met the other's printout (logged: a loaded machine may run the threads in turn).
    std::printf("busy calls: %d of printouts, %d of difference printouts\n", one.busy, two.busy);
    // Once both are done, the library is free again.
    EXPECT_EQ(print_to_string(0, sample.get()), printout);
}

}  // namespace
