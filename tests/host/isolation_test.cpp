// A printout depends on its KDS alone: no rendering shows a byte that an earlier read left, of this
// KDS or another, in this printout or an earlier one, in either run of a difference printout.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "host_fixture.h"
#include "kdsprint.h"
#include "test_kds.h"

namespace {

// The sample with every record's payload dropped: each read reports more bytes than it stores.
std::string unstored(const std::string& kds) {
    std::istringstream in(kds);
    std::string out, line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if ((line.starts_with("record ") || line.starts_with("keyed ")) && colon != std::string::npos) {
            std::string head = line.substr(0, colon);
            const size_t count = head.find(" count=");
            if (count != std::string::npos) head.erase(count);
            line = head + " count=104 :";
        }
        out += line + '\n';
    }
    return out;
}

const std::string kAcme = "kds 1\nrecord 73 - - : str:\"Acme\"\n";
const std::string kFiveUnstored = "kds 1\nrecord 73 - - count=5 :\n";

// The line of the system name (text 116), without its line end.
std::string system_name_line(const std::string& printout) {
    std::istringstream in(printout);
    std::string line;
    while (std::getline(in, line))
        if (line.find("[116]") != std::string::npos) return line.substr(0, line.find('\r'));
    return "";
}

// The printout of the KDS file by the command: a process that printed nothing before.
std::string print_alone(const std::string& kds, const std::string& mode, const std::string& out) {
    const std::string cmd =
        std::string(KDSPRINT_BIN) + " print --codepage " + mode + " " + kds + " -o " + out;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return read_file(out);
}

TEST(Isolation, ReadCountBeyondTheStoredBytesShowsZeroBytes) {
    const std::string fresh = print_alone(write_temp("five.kds", kFiveUnstored), "", temp_path("five.txt"));
    // Zero bytes, as control characters shown as '?'.
    EXPECT_TRUE(system_name_line(fresh).ends_with(" ?????")) << system_name_line(fresh);

    TestKds acme(kAcme), five(kFiveUnstored);
    EXPECT_EQ(print_to_string(0, acme.get()).find("Acme") != std::string::npos, true);
    EXPECT_EQ(print_to_string(0, five.get()), fresh);  // after another customer's printout
}

TEST(Isolation, DifferencePrintoutSeesTheBytesOfEachKds) {
    TestKds acme(kAcme), five(kFiveUnstored);
    const std::string name = write_temp("name.kds", "kds 1\n");
    for (int mode : {0, 1}) {
        const std::string changed = delta_to_string(mode, acme.get(), five.get(), name);
        EXPECT_TRUE(system_name_line(changed).ends_with(" ?????")) << changed;
        const std::string back = delta_to_string(mode, five.get(), acme.get(), name);
        EXPECT_TRUE(system_name_line(back).ends_with(" Acme")) << back;
    }
}

// Printing KDS A, then B, in one process gives B's bytes exactly as printing B alone; B reads every
// record of the sample with nothing stored, so every rendering reaches past what its read stored.
TEST(Isolation, PrintoutAfterAnotherEqualsThePrintoutAlone) {
    const std::string sample = read_file(sample_path());
    const std::string b_text = unstored(sample);
    const std::string b_path = write_temp("b.kds", b_text);
    TestKds a(sample), b(b_text);
    for (const char* mode : {"", "--short"}) {
        const std::string alone = print_alone(b_path, mode, temp_path("alone.txt"));
        const int m = *mode == '\0' ? 0 : 1;
        print_to_string(m, a.get());
        EXPECT_EQ(print_to_string(m, b.get()), alone) << "mode " << m;

        // The difference printout of A and B after both printouts equals that of a fresh process.
        const std::string a_path = write_temp("a.kds", sample);
        const std::string cmd = std::string(KDSPRINT_BIN) + " diff --codepage " + mode + " " + a_path + " " +
                                b_path + " -o " + temp_path("diff.txt");
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << cmd;  // 1: the two KDS differ
        const std::string delta = temp_path("delta.txt");
        EXPECT_EQ(PrintDeltaKDS(m, a.get(), b.get(), a_path.c_str(), b_path.c_str(), delta.c_str()), 1);
        EXPECT_EQ(read_file(delta), read_file(temp_path("diff.txt"))) << "mode " << m;
    }
}

}  // namespace
