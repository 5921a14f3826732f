// errno as kdsprint.h promises it, for every entry point: left as it was by a call that returns 1
// and by a null file name, set to the system's reason when the output file cannot be created, to
// EINVAL for a fact asked wrongly and to EBUSY while another printout runs.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "host_fixture.h"
#include "test_kds.h"

namespace {

constexpr int kBefore = 12345;  // no errno value: shows that a call left errno alone

// Adapts one printing entry point to a common (kds, out, name) shape so each loop below can call
// them all alike. The two-KDS calls pass the same handle and name as both sides.
struct Call {
    const char* entry_point;
    std::function<int(void* kds, const char* out, const char* name)> call;
};

// visit_nothing lets a walk run to its end, so WalkKDS returns 1. visit_stop stops it at the first
// line, so WalkKDS returns 0.
int visit_nothing(void*, const KdsLine*) { return 0; }
int visit_stop(void*, const KdsLine*) { return 1; }

const Call kCalls[] = {
    {"PrintKDS", [](void* k, const char* out, const char*) { return PrintKDS(0, k, out); }},
    {"PrintDeltaKDS",
     [](void* k, const char* out, const char* n) { return PrintDeltaKDS(0, k, k, n, n, out); }},
    {"PrintDeltaKDS, name2 null",
     [](void* k, const char* out, const char* n) { return PrintDeltaKDS(0, k, k, n, nullptr, out); }},
    {"PrintChangesKDS",
     [](void* k, const char* out, const char* n) { return PrintChangesKDS(0, k, k, n, n, out); }},
    {"PrintChangesKDSCounted",
     [](void* k, const char* out, const char* n) {
         KdsChangeCounts counts;
         return PrintChangesKDSCounted(0, k, k, n, n, out, &counts);
     }},
    {"PrintDeltaKDSWith",
     [](void* k, const char* out, const char* n) {
         // Both views are requested, with "a" and "b" as the two labels and both trailing fields
         // set to 1.
         const KdsDeltaOptions both = {KDS_DELTA_BOTH, "a", "b", 1, 1};
         return PrintDeltaKDSWith(0, k, k, n, n, out, &both, nullptr);
     }},
};

// What each output name does to errno, for names of input files that exist and that do not.
TEST(Errno, EveryPrintingEntryPointAsTheHeaderSays) {
    // A KDS with a single record, item 56, is enough for every entry point to print something.
    TestKds kds("kds 1\nrecord 56 0 - : cells:\"100\"\n");
    const std::string good = temp_path("out.txt");
    // This folder is never created, so opening the output fails with ENOENT.
    const std::string no_folder = temp_path("missing") + "/out.txt";
    // The input names cover a file that exists, one that does not, and null. The errno expected
    // depends only on the output name, never on the input name.
    const std::string existing = write_temp("in.kds", "kds 1\n");
    struct Case {
        const char* what;
        const char* out;
        int returned, errno_after;
    } const cases[] = {
        {"written", good.c_str(), 1, kBefore},
        {"null output name", nullptr, 0, kBefore},
        {"output in a missing folder", no_folder.c_str(), 0, ENOENT},
    };
    // Six calls, three output cases and three input names give 54 checks.
    for (const Call& c : kCalls)
        for (const Case& k : cases)
            for (const char* name :
                 {existing.c_str(), "/nonexistent/in.kds", static_cast<const char*>(nullptr)}) {
                // kBefore is stored before every call, so a call that leaves errno alone is
                // detected each time.
                errno = kBefore;
                const int returned = c.call(kds.get(), k.out, name);
                // errno is read straight after the call, before the EXPECT macros and their
                // streams run.
                const int after = errno;
                EXPECT_EQ(returned, k.returned) << c.entry_point << ", " << k.what;
                EXPECT_EQ(after, k.errno_after) << c.entry_point << ", " << k.what << ", input name "
                                                << (name != nullptr ? name : "null");
            }
}

TEST(Errno, BusyWalkLanguageAndFacts) {
    TestKds kds("kds 1\nrecord 56 0 - : cells:\"100\"\n");
    KdsRecordFacts facts;
    struct Case {
        const char* what;
        std::function<int()> call;
        int returned, errno_after;
    } const cases[] = {
        {"WalkKDS to the end", [&] { return WalkKDS(0, kds.get(), visit_nothing, nullptr); }, 1, kBefore},
        {"WalkKDS stopped by visit", [&] { return WalkKDS(0, kds.get(), visit_stop, nullptr); }, 0, kBefore},
        {"WalkKDS without visit", [&] { return WalkKDS(0, kds.get(), nullptr, nullptr); }, 0, kBefore},
        {"KdsLanguage", [&] { return KdsLanguage(kds.get()); }, 0, kBefore},
        {"KdsRecordFactsOf", [&] { return KdsRecordFactsOf(kds.get(), 56, 0, 0xFFFF, &facts); }, 1, kBefore},
        {"KdsRecordFactsOf, null facts", [&] { return KdsRecordFactsOf(kds.get(), 56, 0, 0, nullptr); }, 0,
         EINVAL},
        {"KdsRecordFactsOf, index above 0xFFFF",
         [&] { return KdsRecordFactsOf(kds.get(), 56, 0x10000, 0, &facts); }, 0, EINVAL},
    };
    for (const Case& c : cases) {
        errno = kBefore;
        EXPECT_EQ(c.call(), c.returned) << c.what;
        EXPECT_EQ(errno, c.errno_after) << c.what;
    }
}

// Every entry point called from a walk's visit finds the library busy: 0 (-1 for KdsLanguage), EBUSY.
TEST(Errno, EveryEntryPointIsBusyInsideAWalk) {
    TestKds kds("kds 1\nrecord 56 0 - : cells:\"100\"\n");
    struct Inner {
        void* kds;
        std::string out;
        std::vector<std::string> faults;
    } inner{kds.get(), temp_path("inner.txt"), {}};
    // Calls every entry point from inside a walk and records each one that does not fail with
    // EBUSY. Failing here means returning 0, or -1 for KdsLanguage.
    const auto visit = [](void* user, const KdsLine*) {
        auto& in = *static_cast<Inner*>(user);
        for (const Call& c : kCalls) {
            errno = kBefore;
            if (c.call(in.kds, in.out.c_str(), "x") != 0 || errno != EBUSY)
                in.faults.push_back(c.entry_point);
        }
        KdsRecordFacts facts;
        errno = kBefore;
        if (KdsRecordFactsOf(in.kds, 56, 0, 0xFFFF, &facts) != 0 || errno != EBUSY)
            in.faults.push_back("KdsRecordFactsOf");
        errno = kBefore;
        if (KdsLanguage(in.kds) != -1 || errno != EBUSY) in.faults.push_back("KdsLanguage");
        errno = kBefore;
        // A nested walk must itself be refused, even though the visitor it is given would accept
        // every line.
        if (WalkKDS(0, in.kds, visit_nothing, nullptr) != 0 || errno != EBUSY) in.faults.push_back("WalkKDS");
        // Returning 1 stops the outer walk after its first line, so each nested check runs once
        // and the outer WalkKDS returns 0.
        return 1;
    };
    EXPECT_EQ(WalkKDS(0, kds.get(), visit, &inner), 0);
    // Lists the names of the entry points that were not busy, for the failure message.
    EXPECT_TRUE(inner.faults.empty()) << ::testing::PrintToString(inner.faults);
}

}  // namespace
