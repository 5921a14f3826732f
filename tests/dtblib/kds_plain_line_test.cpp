// The plain-line reader against the general path: for lines at the border of what it reads, both
// load the same KDS or fail with the same message. And the record store's order and duplicates
// whatever order the records come in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dtblib.h"
#include "kds.h"
#include "kds_load.h"
#include "test_kds.h"

namespace {

// Loads text both ways and expects the same KDS or the same error.
void expect_same_load(const std::string& text) {
    std::string plain_error, general_error;
    const std::unique_ptr<dtb::Kds> plain(dtb::load_kds("fixture", text, plain_error));
    const std::unique_ptr<dtb::Kds> general(dtb::load_kds("fixture", text, general_error, false));
    ASSERT_EQ(plain == nullptr, general == nullptr)
        << text << "\n  plain: " << plain_error << "\n  general: " << general_error;
    if (plain == nullptr) {
        EXPECT_EQ(plain_error, general_error) << text;
    } else {
        EXPECT_TRUE(*plain == *general) << text;
    }
}

TEST(KdsPlainLine, LoadsWhatTheGeneralPathLoads) {
    const std::string str51(51, 'x'), str52(52, 'x');
    std::string hex104, hex105;
    for (int i = 0; i < 104; ++i) hex104 += (i % 2 ? " 7f" : " A");
    hex105 = hex104 + " 00";
    const std::string lines[] = {
        // operands: decimal, leading zeros, '-', the largest, one too large, hex, too many digits
        "record 1 - - : 00 0A ff F",
        "record 007 0 65534 : 01",
        "record 999999999 - 1 : 01",
        "record 4294967295 - - : 01",
        "record 4294967296 - - : 01",
        "record 0x10 - - : 01",
        "record 1 65535 - : 00",
        "record 1 000001 - : 00",
        "record 1 -1 - : 00",
        "record 1 - -: 00",
        "record 1 -",
        // count
        "record 1 - - count=0 : 01 02",
        "record 1 - - count=255 : 01",
        "record 1 - - count=256 : 01",
        "record 1 - - count=0x10 : 01",
        "record 1 - - count= : 01",
        // blanks, comments, line ends
        "record 1 - - :",
        "record 1 - - : ",
        "record 1  - - : 00",
        "record\t1 - - : 00",
        "record 1 - - :\t00",
        "record 1 - - : 00 # comment",
        "record 1 - - : 00#comment",
        "record 1 - - : 00\r",
        "record 1 - - : 00\r\r",
        "record 1 - - : 00\rx",
        std::string("record 1 - - : 00") + '\0',
        "record 1 - - 00",
        "record 1 - - :00",
        // payload tokens
        "record 1 - - : u8:255 u16:65535 u32:4294967295 u16:0 u8:007",
        "record 1 - - : u8:256",
        "record 1 - - : u16:65536",
        "record 1 - - : u32:4294967296",
        "record 1 - - : u32:99999999999",
        "record 1 - - : u16:0x10",
        "record 1 - - : u8:",
        "record 1 - - : u16:1x",
        "record 1 - - : u64:1",
        "record 1 - - : str:\"A b#1~\" str:\"\"",
        "record 1 - - : str:\"a\\\"b\"",
        "record 1 - - : str:\"\xC3\xA9t\xC3\xA9\"",
        "record 1 - - : str:\"\x7F\"",
        "record 1 - - : str:\"abc",
        "record 1 - - : str:\"a\"b",
        "record 1 - - : str:abc",
        "record 1 - - : bytes:\"ab\" cells:\"12\" packed:\"3\"",
        "record 1 - - : b c d e f",
        "record 1 - - : 0x1F",
        "record 1 - - : 123",
        "record 1 - - : fg",
        // payload sizes: 104 bytes at most, 24 for keyed records
        "record 1 - - :" + hex104,
        "record 1 - - :" + hex105,
        "record 1 - - : str:\"" + str51 + "\"",
        "record 1 - - : str:\"" + str52 + "\"",
        "record 1 - - : 00 str:\"" + str51 + "\"",
        "record 1 - - : u32:1 u32:2 u32:3 u32:4 u32:5 u32:6 u32:7 u32:8 u32:9 u32:10 u32:11 u32:12 u32:13 "
        "u32:14 u32:15 u32:16 u32:17 u32:18 u32:19 u32:20 u32:21 u32:22 u32:23 u32:24 u32:25 u32:26 u32:27",
        // the language record and its warning
        "record 10 0 - : 01",
        "record 10 0 - : 1B",
        "record 10 0 - count=0 : 1B",
        // keyed records
        "keyed 83 1 : 01 02",
        "keyed 83 65535 count=7 : 01",
        "keyed 83 65536 : 00",
        "keyed 83 - : 00",
        "keyed 83 1 : u32:1 u32:2 u32:3 u32:4 u32:5 u32:6",
        "keyed 83 1 : u32:1 u32:2 u32:3 u32:4 u32:5 u32:6 00",
        "keyed 83 1",
        "keyedx 83 1 : 00",
        // devices, ports and physical ports
        "device 3 1",
        "device 65535 254",
        "device 65536 1",
        "device 3 255",
        "device 3 0x1",
        "device 3",
        "device 3 1 x",
        "port 1 2 3 4",
        "port 255 255 255 65535 invalid",
        "port 256 0 0 0",
        "port 1 2 3 65536",
        "port 1 2 3 4 valid",
        "port 1 2 3 4 invalidx",
        "port 1 2 3 4 invalid invalid",
        "port 1 2 3 4 ",
        "phyport 1 2 3",
        "phyport 255 255 65535",
        "phyport 1 2 65536",
        "phyport 1 2",
        "phyport 1 2 3 4",
        "recordx 1 - - : 00",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        expect_same_load("kds 1\n" + line + "\n");
        expect_same_load("kds 1\n" + line);  // no line end: always the general path
        // a fault after it names its line as before
        expect_same_load("kds 1\r\n" + line + "\r\nrecord 2 - - : 00\n\nrecord 3 - - : zz\n");
    }
}

TEST(KdsPlainLine, StatementOrderDuplicatesAndCharset) {
    const std::string texts[] = {
        "record 1 - - : 00\nkds 1\n",  // before the header
        "kds 1\nrecord 5 1 - : 00\nrecord 5 1 - : 01\n",
        "kds 1\nrecord 9 1 - : 00\nrecord 5 - - : 00\nrecord 5 - - : 01\n",
        "kds 1\nrecord 5 - - : 00\nrecord 9 1 - : 00\nrecord 5 - - : 01\nrecord 7 - - : 01\n",
        "kds 1\nkeyed 83 2 : 00\nkeyed 83 1 : 00\nkeyed 83 2 : 01\n",
        "kds 1\nrecord 2 - - : 00\ncharset utf-8\n",
        "kds 1\ncharset utf-8\nrecord 10 0 - : 01\nrecord 1 - - : str:\"\xC3\xA9\" str:\"ab\"\n",
        "kds 1\nrecord 1 - - : str:\"\xC3\xA9\"\nrecord 2 - - : str:\"ab\"\nrecord 3 - - : str:\"\xC3\"\n",
        "kds 1\ndevice 3 1\nport 1 2 3 4 invalid\nphyport 1 2 3\ncountry 49\nrecord 1 - - : 00\n",
        "kds 1\ndevice 7 1\ndevice 7 2\n",
        "kds 1\nport 1 2 3 4\nport 1 2 3 5 invalid\n",
        "kds 1\nphyport 1 2 3\nphyport 1 2 4\n",
    };
    for (const std::string& text : texts) expect_same_load(text);
}

// The store keeps its records in order whatever order they come in, and finds a repeated one among
// those added in order, those added out of order, and between the two.
TEST(KdsPlainLine, StoreOrderAndDuplicates) {
    struct Case {
        std::vector<uint32_t> tables;  // the order of adding; index = table % 3
        bool unique;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, true},
        {{5, 4, 3, 2, 1}, true},
        {{1, 2, 9, 3, 4, 10, 5}, true},
        {{2000, 1, 5000, 3, 1024, 7}, true},
        {{1, 2, 2}, false},
        {{9, 3, 5, 3}, false},
        {{3, 9, 3}, false},
        {{1, 5, 9, 2, 9}, false},
        {{9, 8, 1, 2, 3, 4, 5, 6, 7}, true},
    };
    for (const Case& c : cases) {
        dtb::RecordStore store;
        for (uint32_t t : c.tables) {
            const uint8_t byte = uint8_t(t);
            store.add(t, t % 3, &byte, 1, 1);
        }
        ASSERT_EQ(store.finish(), c.unique) << ::testing::PrintToString(c.tables);
        if (!c.unique) continue;
        EXPECT_EQ(store.size(), c.tables.size());
        for (uint32_t t : c.tables) {
            dtb::RecordStore::View v{};
            ASSERT_TRUE(store.find(t, t % 3, v)) << t;
            EXPECT_EQ(v.bytes[0], uint8_t(t));
            EXPECT_FALSE(store.find(t, t % 3 + 1, v)) << t;
        }
    }
}

// Tables listed in order with runs of records moved elsewhere, as files do, and with shuffled
// records: the store holds what a store filled in order holds, and finds a repeat anywhere.
TEST(KdsPlainLine, StoreMergesRunsAddedOutOfOrder) {
    struct Key {
        uint32_t table, index;
    };
    std::vector<Key> sorted;
    for (uint32_t table : {3u, 9u, 156u, 157u, 700u, 1023u, 1024u, 5000u})
        for (uint32_t index = 0; index < 40; ++index) sorted.push_back({table, index << 16 | 0xFFFF});
    const auto fill = [](dtb::RecordStore& store, const std::vector<Key>& keys) {
        for (const Key& k : keys) {
            const uint8_t bytes[] = {uint8_t(k.table), uint8_t(k.index >> 16)};
            store.add(k.table, k.index, bytes, 2, 2);
        }
        return store.finish();
    };
    dtb::RecordStore expected;
    ASSERT_TRUE(fill(expected, sorted));

    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        std::vector<Key> keys = sorted;
        if (round % 4 == 3) {
            std::shuffle(keys.begin(), keys.end(), random);
        } else {
            for (int move = 0; move < 1 + round % 4; ++move) {  // a run taken out and put elsewhere
                const size_t from = random() % keys.size(), length = 1 + random() % 60;
                const auto first = keys.begin() + ptrdiff_t(from);
                const auto last = keys.begin() + ptrdiff_t(std::min(keys.size(), from + length));
                std::vector<Key> run(first, last);
                keys.erase(first, last);
                keys.insert(keys.begin() + ptrdiff_t(random() % (keys.size() + 1)), run.begin(), run.end());
            }
        }
        dtb::RecordStore store;
        ASSERT_TRUE(fill(store, keys)) << round;
        EXPECT_TRUE(store.same_records(expected)) << round;

        keys.insert(keys.begin() + ptrdiff_t(random() % (keys.size() + 1)), keys[random() % keys.size()]);
        dtb::RecordStore repeated;
        EXPECT_FALSE(fill(repeated, keys)) << round;
    }
}

// A file read through a pipe has no size beforehand: the buffer grows as it is read.
TEST(KdsPlainLine, FileOfUnknownSizeLoads) {
    const std::string path = temp_path("fifo.kds");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::string text = "kds 1\n";
    for (int i = 0; i < 20000; ++i) text += "record 7 " + std::to_string(i) + " - : 01 02 03\n";
    std::thread writer([&] { std::ofstream(path, std::ios::binary) << text; });
    char error[256] = "";
    void* kds = dtb_open(path.c_str(), error, sizeof error);
    writer.join();
    ASSERT_NE(kds, nullptr) << error;
    dtb_counts counts{};
    dtb_count(kds, &counts);
    EXPECT_EQ(counts.records, 20000u);
    dtb_close(kds);
    std::filesystem::remove(path);
}

}  // namespace
