// The stand-in at its limits: a store that would outgrow its offsets, a record larger than the
// caller's buffer, a file above the size limit, endless input, memory that runs out, and the
// checking load after a failed fast one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "dtblib.h"
#include "external/dtb.h"
#include "kds.h"
#include "kds_load.h"
#include "test_kds.h"

namespace {

constexpr uint64_t kBlock = 1 << 16;  // the store's block size

// The store with its limit lowered to two blocks, as a store of 4 GiB would meet its own: it stores
// what fits, refuses the rest and reads back every record it took.
TEST(KdsLimits, StoreRefusesToGrowPastItsCapacity) {
    dtb::RecordStore store(2 * kBlock);
    uint8_t bytes[kMaxRecord];
    const auto fill = [&](uint32_t n) { std::memset(bytes, int(n % 251), sizeof bytes); };
    uint32_t stored = 0;
    for (fill(stored); store.add(5, stored, bytes, kMaxRecord, kMaxRecord); fill(++stored)) {
    }
    EXPECT_EQ(stored, 2 * (kBlock / (2 + kMaxRecord)));                     // each record: size, count, bytes
    EXPECT_FALSE(store.add(5, stored + 1, bytes, kMaxRecord, kMaxRecord));  // full stays full
    ASSERT_TRUE(store.finish());
    ASSERT_EQ(store.size(), stored);
    for (uint32_t i = 0; i < stored; ++i) {
        const dtb::RecordStore::View r = store.locate(5, i);
        fill(i);
        ASSERT_NE(r.bytes, nullptr) << i;
        ASSERT_EQ(r.size, kMaxRecord) << i;
        ASSERT_EQ(std::memcmp(r.bytes, bytes, kMaxRecord), 0) << i;
    }
    EXPECT_FALSE(store.replace(5, 0, bytes, kMaxRecord, kMaxRecord));  // no room: the record stays
    fill(0);
    EXPECT_EQ(std::memcmp(store.locate(5, 0).bytes, bytes, kMaxRecord), 0);
}

// A record of 255 bytes, more than any loaded record holds: a build with assertions stops at the
// store; without them, every read copies kMaxRecord bytes at most, by slot, by search and by key.
TEST(KdsLimits, ReadsCopyAtMostTheCallersBuffer) {
    uint8_t big[255];
    for (unsigned i = 0; i < sizeof big; ++i) big[i] = uint8_t(i);
#ifndef NDEBUG
    dtb::RecordStore store;
    EXPECT_DEATH(store.add(20, dtb::record_index(1, 2), big, 255, 255), "fits the read buffer");
    GTEST_SKIP() << "reads past the store's assertion are checked in builds without assertions";
#endif
    auto kds = std::make_unique<dtb::Kds>();
    kds->records.add(10, dtb::record_index(0, kNoIndex), big, 255, 255);  // the language record
    kds->records.add(20, dtb::record_index(1, 2), big, 255, 255);         // a slot
    kds->records.add(5000, dtb::record_index(1, 2), big, 255, 7);         // searched
    kds->keyed.add(30, 4, big, 255, 255);
    ASSERT_TRUE(kds->keyed.finish());
    ASSERT_TRUE(kds->records.finish(&kds->keyed));
    set_db_ptr(kds.get());
    struct Guarded {
        uint8_t buffer[kMaxRecord];
        uint8_t guard[256];
    };
    struct Case {
        uint32_t table;
        uint16_t index1, index2, key;
        int count;
    };
    const Case cases[] = {{20, 1, 2, 0, 255}, {5000, 1, 2, 0, 7}, {30, kNoIndex, kNoIndex, 4, 255}};
    for (const Case& c : cases) {
        Guarded g;
        std::memset(&g, 0xEE, sizeof g);
        const uint16_t words[2] = {c.key, kKeyedMark};
        std::memcpy(g.buffer, words, sizeof words);
        EXPECT_EQ(db_rddtb(c.table, c.index1, c.index2, g.buffer), c.count) << c.table;
        EXPECT_EQ(std::memcmp(g.buffer, big, kMaxRecord), 0) << c.table;
        for (uint8_t b : g.guard) ASSERT_EQ(b, 0xEE) << "table " << c.table << ": written past the buffer";
    }
    set_db_ptr(nullptr);
    // Changing the language copies the stored record into a buffer of its own.
    EXPECT_EQ(dtb_set_language(kds.get(), 3), 1);
    const dtb::RecordStore::View language = kds->records.locate(10, dtb::record_index(0, kNoIndex));
    EXPECT_EQ(language.bytes[0], 3);
    EXPECT_EQ(language.size, kMaxRecord);
}

TEST(KdsLimits, FilesAboveTheSizeLimitAreRefusedUnread) {
    char error[256] = "";
    // A size above the limit is not looked at: the text is never read.
    const char text[] = "kds 1\n";
    EXPECT_EQ(dtb_parse(text, DTB_MAX_KDS_SIZE + 1, "big\n.kds", error, sizeof error), nullptr);
    EXPECT_STREQ(error, "big\\x0A.kds: file too large");
    // A file with a hole: its size is enough to refuse it.
    const std::string big = temp_path("big.kds");
    const int fd = open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t(DTB_MAX_KDS_SIZE) + 1), 0);
    close(fd);
    EXPECT_EQ(dtb_open(big.c_str(), error, sizeof error), nullptr);
    EXPECT_EQ(std::string(error), big + ": file too large");
    unlink(big.c_str());
}

// Endless input under a memory limit: the load fails with a message, and the host goes on. The
// input is blank lines without end from a pipe, so that no line is too long. In a child process of
// its own, as the limit is the process's; not under AddressSanitizer, whose runtime needs more
// address space than any such limit leaves.
TEST(KdsLimits, EndlessInputRunsOutOfMemoryWithAMessage) {
#ifdef KDSPRINT_UNDER_ASAN
    GTEST_SKIP() << "a memory limit leaves AddressSanitizer no room";
#else
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        int lines[2];
        if (pipe(lines) != 0) _exit(2);
        if (fork() == 0) {  // the endless writer, until the reader has gone
            close(lines[0]);
            const std::string blank(65536, '\n');
            while (write(lines[1], blank.data(), blank.size()) > 0) {
            }
            _exit(0);
        }
        close(lines[1]);
        const rlimit limit{rlim_t(192) << 20, rlim_t(192) << 20};
        setrlimit(RLIMIT_AS, &limit);
        char error[256] = "";
        const std::string path = "/dev/fd/" + std::to_string(lines[0]);
        void* kds = dtb_open(path.c_str(), error, sizeof error);
        const bool written = write(ends[1], error, std::strlen(error)) >= 0;
        _exit(kds == nullptr && written ? 0 : 1);
    }
    close(ends[1]);
    std::string message;
    char chunk[256];
    for (ssize_t n; (n = read(ends[0], chunk, sizeof chunk)) > 0;) message.append(chunk, size_t(n));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(message.starts_with("/dev/fd/") && message.ends_with(": out of memory")) << message;
#endif
}

// A line longer than any statement ends the load at that line, whether the text is in memory, in a
// file or endless (/dev/zero: a line that never ends); a line of the longest length still loads.
TEST(KdsLimits, ALineLongerThanAnyStatementIsRefusedAtIt) {
    const std::string longest = "kds 1\n#" + std::string(65535, 'x') + "\r\nrecord 1 2 3 : 01\n";
    const std::string message = ":3: a line longer than 65536 bytes, more than any statement: not KDS text";
    char error[256] = "";
    void* kds = dtb_parse(longest.data(), longest.size(), "x.kds", error, sizeof error);
    EXPECT_NE(kds, nullptr) << error;
    dtb_close(kds);
    const std::string text = "kds 1\n# fine\n#" + std::string(65536, 'x') + "\nrecord 1 2 3 : 01\n";
    EXPECT_EQ(dtb_parse(text.data(), text.size(), "x.kds", error, sizeof error), nullptr);
    EXPECT_EQ(error, "x.kds" + message);
    // The check names it and goes on with the lines after it.
    std::string reported;
    size_t errors = 0;
    const auto report = [](void* user, const char* line) {
        *static_cast<std::string*>(user) += line + std::string("\n");
    };
    dtb_close(dtb_check(text.data(), text.size(), "x.kds", 20, report, &reported, &errors));
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(reported, "x.kds" + message + "\n");
    // A file: the line of 64 MB is refused when its first 64 KiB have passed, the rest unread.
    const std::string path = temp_path("long.kds");
    {
        std::ofstream file(path, std::ios::binary);
        file << "kds 1\n# fine\n";
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 64; ++i) file << block;
        file << "\n";
    }
    EXPECT_EQ(dtb_open(path.c_str(), error, sizeof error), nullptr);
    EXPECT_EQ(error, path + message);
    unlink(path.c_str());
    // Endless input: a line without end from a pipe, and /dev/zero, whose NUL bytes are no text.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        close(ends[0]);
        const std::string block(65536, 'x');
        while (write(ends[1], block.data(), block.size()) > 0) {
        }
        _exit(0);
    }
    close(ends[1]);
    const std::string endless = "/dev/fd/" + std::to_string(ends[0]);
    EXPECT_EQ(dtb_open(endless.c_str(), error, sizeof error), nullptr);
    close(ends[0]);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(error, endless + ":1: a line longer than 65536 bytes, more than any statement: not KDS text");
    EXPECT_EQ(dtb_open("/dev/zero", error, sizeof error), nullptr);
    EXPECT_STREQ(error, "/dev/zero:1: not a KDS text file: it holds a NUL byte, as binary files do");
}

// A binary file (a NUL byte: text holds none) is said to be no KDS text once, not line by line.
TEST(KdsLimits, BinaryInputIsNoKdsTextFile) {
    const std::string elf = std::string(
                                "\x7F"
                                "ELF\x02\x01\x01\0\0\0",
                                10) +
                            "\n\x01\x02 record\n\xFF\xFE\n";
    char error[256] = "";
    EXPECT_EQ(dtb_parse(elf.data(), elf.size(), "a.out", error, sizeof error), nullptr);
    EXPECT_STREQ(error, "a.out:1: not a KDS text file: it holds a NUL byte, as binary files do");
    std::string reported;
    size_t errors = 0;
    const auto report = [](void* user, const char* line) {
        *static_cast<std::string*>(user) += line + std::string("\n");
    };
    dtb_close(dtb_check(elf.data(), elf.size(), "a.out", 20, report, &reported, &errors));
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(reported, "a.out:1: not a KDS text file: it holds a NUL byte, as binary files do\n");
    const std::string later = std::string("kds 1\nrecord 1 2 3 : 01\n# a\0b\n", 28);
    EXPECT_EQ(dtb_parse(later.data(), later.size(), "x.kds", error, sizeof error), nullptr);
    EXPECT_STREQ(error, "x.kds:3: not a KDS text file: it holds a NUL byte, as binary files do");
}

// After a fast load fails, the checking load names the first fault by its line, whether the repeated
// record came in order or not.
TEST(KdsLimits, CheckingLoadFindsRepeatsInAndOutOfOrder) {
    struct Case {
        std::string tail;
        std::string error;  // empty: it loads
    };
    std::string in_order = "kds 1\n";
    for (int i = 0; i < 1000; ++i) in_order += "record 7 " + std::to_string(i) + " - : 01\n";
    const Case cases[] = {
        {"record 7 999 - : 02\n", "fixture:1002: duplicate record 7 999 - (first on line 1001)"},
        {"record 7 500 - : 02\n", "fixture:1002: duplicate record 7 500 - (first on line 502)"},
        {"record 3 0 - : 02\nrecord 3 0 - : 02\n",
         "fixture:1003: duplicate record 3 0 - (first on line 1002)"},
        {"record 3 0 - : 02\nrecord 8 0 - : 02\nrecord 3 0 - : 02\n",
         "fixture:1004: duplicate record 3 0 - (first on line 1002)"},
        {"record 3 0 - : 02\nrecord 8 0 - : 02\nrecord 8 0 - : 02\n",
         "fixture:1004: duplicate record 8 0 - (first on line 1003)"},
        {"keyed 9 2 : 01\nkeyed 9 1 : 01\nkeyed 9 2 : 01\n",
         "fixture:1004: duplicate keyed record 9 2 (first on line 1002)"},
        {"record 3 0 - : 02\nrecord 3 1 - : 02\nrecord 2 0 - : 02\n", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::unique_ptr<dtb::Kds> kds(dtb::load_kds("fixture", in_order + c.tail, error));
        EXPECT_EQ(kds == nullptr, !c.error.empty()) << c.tail;
        EXPECT_EQ(error, c.error) << c.tail;
    }
}

}  // namespace
