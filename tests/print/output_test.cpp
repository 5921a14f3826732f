#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "print/delta.h"
#include "print/line.h"
#include "print/output.h"
#include "print/printout.h"
#include "test_kds.h"
#include "test_texts.h"

namespace {

off_t file_size(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

TEST(Output, FlushesOnlyWhenTheBufferWouldHold32768Bytes) {
    const std::string path = temp_path("out.txt");
    ASSERT_TRUE(out_open(path.c_str()));
    std::vector<uint8_t> block(32766, 'x');
    out_put_bytes(block.data(), 16383);
    out_put_bytes(block.data() + 16383, 16383);
    out_put_byte('a');
    EXPECT_EQ(file_size(path), 0);  // 32767 bytes wait
    out_put_byte('b');
    EXPECT_EQ(file_size(path), 32767);  // flushed before the byte that would fill it
    line_reset();
    out_put_line();  // an empty line adds nothing
    ASSERT_TRUE(out_close());
    EXPECT_EQ(file_size(path), 32768);
    EXPECT_EQ(read_file(path).back(), 'b');
}

TEST(Output, OpenFailsForAPathThatCannotBeCreated) {
    EXPECT_FALSE(out_open("/nonexistent-folder/out.txt"));
    EXPECT_EQ(print_kds(0, nullptr, "/nonexistent-folder/out.txt"), 0);
}

TEST(Output, WriteErrorsAreReported) {
    TestKds kds("kds 1\n");
    EXPECT_EQ(print_kds(0, kds.get(), "/dev/full"), 0);
}

TEST(Output, ClosedPipeIsReportedWithoutSignal) {
    TestKds kds("kds 1\n");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    const std::string path = "/proc/self/fd/" + std::to_string(fds[1]);
    EXPECT_EQ(print_kds(0, kds.get(), path.c_str()), 0);  // SIGPIPE would end the test here
    close(fds[1]);
}

TEST(Line, AppendsBeyond128BytesAreDropped) {
    line_reset();
    for (int i = 0; i < 200; ++i) line_put_char('x');
    EXPECT_EQ(line_string(), std::string(128, 'x'));
}

TEST(Line, LineEndFollowsTable714) {
    struct Case {
        const char* kds;
        const char* end;
    };
    const Case cases[] = {
        {"kds 1\n", "\r\n"},                            // absent: CR LF
        {"kds 1\nrecord 714 - - : u16:0\n", "\r\n"},    // 0: CR LF
        {"kds 1\nrecord 714 - - : u16:1\n", "\n"},      // any other value: LF
        {"kds 1\nrecord 714 - - : u16:0x100\n", "\n"},  // the whole first field counts
    };
    for (const Case& c : cases) {
        TestKds kds(c.kds);
        line_reset();
        line_end();
        EXPECT_EQ(line_string(), c.end) << c.kds;
    }
}

// A leading line end, then item 0; only the headers of items 49 and 51 put CR LF whatever table 714 says.
TEST(Printout, BeginsWithALineEndAndEndsEveryLineAsTable714Says) {
    TestKds kds("kds 1\nrecord 714 - - : u16:1\n");
    const std::string path = temp_path("print.txt");
    ASSERT_EQ(print_kds(0, kds.get(), path.c_str()), 1);
    const std::string text = read_file(path);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(0, 1), "\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 2);
}

}  // namespace
