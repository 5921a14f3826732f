// Reads from loaded KDS: payload encoding, read counts, keyed reads, the port and device
// operations, and switching between several KDS.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kds_fixture.h"

namespace {

using namespace std::string_literals;

// Each case stores one record in table 7 and expects a read to return exactly the token bytes,
// with the count equal to their length. Numbers come out low byte first: u32:305419896, which is
// 0x12345678, gives 78 56 34 12. str text becomes two-byte cells closed by FF FF, and packed puts
// two digits in a byte.
TEST(KdsRead, PayloadTokensGiveTheirBytes) {
    struct Case {
        const char* tokens;
        std::string bytes;  // also the read count
    };
    // clang-format off
    const Case cases[] = {
        {"ff 0A a 7",                  "\xFF\x0A\x0A\x07"s},
        {"u8:0x7f u8:255",             "\x7F\xFF"s},
        {"u16:0x1234 u16:0XFFFF",      "\x34\x12\xFF\xFF"s},
        {"u32:305419896",              "\x78\x56\x34\x12"s},
        {"u32:0",                      "\0\0\0\0"s},
        {"str:\"Ab\"",                 "A\0b\0\xFF\xFF"s},
        {"str:\"\"",                   "\xFF\xFF"s},
        {"str:\"\\\"\\\\\\x80\\x00\"", "\"\0\\\0\x80\0\0\0\xFF\xFF"s},
        {"str:\"\xC3\xBC\"",           "\xC3\0\xBC\0\xFF\xFF"s},    // UTF-8 text: one cell per byte
        {"bytes:\"a b#c\"",            "a b#c"s},
        {"bytes:\"\\x0a\\xFF\"",       "\x0A\xFF"s},
        {"cells:\"2105\"",             "\x21\0\x05\0\xFF\0"s},       // even: end cell 0x00FF
        {"cells:\"210\"",              "\x21\0\x0F\0"s},             // odd: low half 15 ends
        {"cells:\"\"",                 "\xFF\0"s},
        {"cells:\"*#ABCDE9\"",         "\xBC\0\xAB\0\xCD\0\xE9\0\xFF\0"s},
        {"packed:\"2105\"",            "\x21\x05\xFF"s},
        {"packed:\"123\"",             "\x12\x3F"s},
        {"u8:1 u16:2 ff bytes:\"z\"",  "\x01\x02\x00\xFFz"s},      // tokens concatenate
    };
    // clang-format on
    for (const Case& c : cases) {
        // Only the tokens change between cases; the header and record head stay fixed, so any
        // difference in the bytes comes from the tokens.
        Kds kds("kds 1\nrecord 7 - - : "s + c.tokens + "\n");
        ASSERT_EQ(kds.error(), "") << c.tokens;
        kds.select();
        Read r(7, kNoIndex, kNoIndex);
        EXPECT_EQ(r.count, int(c.bytes.size())) << c.tokens;
        EXPECT_EQ(r.bytes(c.bytes.size()), c.bytes) << c.tokens;
        // The byte right after the payload must still hold the fill value, which shows the read
        // copies no more than the record's own bytes.
        EXPECT_EQ(r.buffer[c.bytes.size()], Read::kUntouched) << c.tokens;
    }
}

// count=255 on a two-byte payload reports 255 but copies two bytes, so byte 2 keeps the fill.
// count=1 on a u32 reports 1 yet copies all four bytes.
TEST(KdsRead, CountOverridesWhatIsReturnedNotWhatIsCopied) {
    Kds kds(
        "kds 1\n"
        "record 1 - - count=255 : 0A 0B\n"
        "record 2 - - count=1 : u32:0x04030201\n"
        "record 3 - - count=0 : 0A\n"
        "record 4 - - :\n"
        "record 5 - - : str:\"" +
        std::string(51, 'x') + "\"\n");  // the largest record
    ASSERT_EQ(kds.error(), "");
    kds.select();
    Read large(1, kNoIndex, kNoIndex);
    EXPECT_EQ(large.count, 255);
    EXPECT_EQ(large.bytes(3), "\x0A\x0B\xEE");
    Read small(2, kNoIndex, kNoIndex);
    EXPECT_EQ(small.count, 1);
    EXPECT_EQ(small.bytes(5), "\x01\x02\x03\x04\xEE");
    // Table 3 has count=0 and table 4 an empty payload, both written, while table 6 was never
    // written; all three must read alike as absent.
    for (uint32_t absent : {3u, 4u, 6u}) {
        Read r(absent, kNoIndex, kNoIndex);
        EXPECT_EQ(r.count, 0) << absent;
        EXPECT_EQ(r.buffer[4], Read::kUntouched) << absent;  // past the words a keyed read would set
    }
    // 51 characters make 51 two-byte cells plus the two-byte end cell: 51 × 2 + 2 = 104 bytes, the
    // largest payload, and nothing is written at kMaxRecord.
    Read full(5, kNoIndex, kNoIndex);
    EXPECT_EQ(full.count, 104);
    EXPECT_EQ(full.buffer[kMaxRecord], Read::kUntouched);
}

// Every payload size from 0 to the largest: the bytes arrive in order and not one byte more.
TEST(KdsRead, EveryPayloadSizeCopiesExactlyItsBytes) {
    // One record per size in table 9, with the size as its index and count=200 so the count never
    // gives the length away. Byte i of size s is s + 7i + 1 cut to 8 bits; size 3 holds 4, 11, 18.
    std::string text = "kds 1\n", payloads[kMaxRecord + 1];
    for (unsigned size = 0; size <= kMaxRecord; ++size) {
        text += "record 9 " + std::to_string(size) + " - count=200 :";
        for (unsigned i = 0; i < size; ++i) {
            payloads[size] += char(size + i * 7 + 1);
            text += " u8:" + std::to_string(uint8_t(size + i * 7 + 1));
        }
        text += "\n";
    }
    Kds kds(text);
    ASSERT_EQ(kds.error(), "");
    kds.select();
    for (unsigned size = 0; size <= kMaxRecord; ++size) {
        Read r(9, uint16_t(size), kNoIndex);
        EXPECT_EQ(r.count, 200) << size;
        EXPECT_EQ(r.bytes(size), payloads[size]) << size;
        // Everything in the buffer beyond the payload must still be 0xEE, not only the next byte.
        EXPECT_EQ(r.bytes(sizeof r.buffer).substr(size), std::string(sizeof r.buffer - size, '\xEE')) << size;
    }
}

// Sparse tables read alike whether they get direct slots or, once those run out, are searched:
// each of these spans most of an index range, more than half the slots of all sparse tables.
TEST(KdsRead, SparseTablesReadAlikeWithSlotsOrSearched) {
    // Each table gets indexes 0, 1, 33000 and 60000, storing t*3+i cut to 16 bits; table 900 with
    // index 60000 stores 2700 + 60000 = 62700.
    const uint32_t tables[] = {20, 21, 900};
    const uint16_t indexes[] = {0, 1, 33000, 60000};
    std::string text = "kds 1\n";
    for (uint32_t t : tables)
        for (uint16_t i : indexes)
            text += "record " + std::to_string(t) + " " + std::to_string(i) +
                    " - : u16:" + std::to_string(uint16_t(t * 3 + i)) + "\n";
    Kds kds(text);
    ASSERT_EQ(kds.error(), "");
    kds.select();
    for (uint32_t t : tables) {
        for (uint16_t i : indexes) {
            Read r(t, i, kNoIndex);
            EXPECT_EQ(r.count, 2) << t << " " << i;
            EXPECT_EQ(field16(r.buffer, 0), uint16_t(t * 3 + i)) << t << " " << i;
            // A second index of 0 must not match a record whose second index was written as "-".
            EXPECT_EQ(Read(t, i, 0).count, 0) << t << " " << i;
        }
        // Indexes next to the stored ones, and one near the top of the range, were never written
        // and must read as absent.
        for (uint16_t i : {2, 32999, 60001, 65534}) EXPECT_EQ(Read(t, i, kNoIndex).count, 0) << t << " " << i;
    }
}

// Table 56 has four records that differ only in which index is "-", so "-" and 0 are distinct
// keys. The last record uses the largest table number and index 65534 in both places.
TEST(KdsRead, IndexesSelectDistinctRecords) {
    Kds kds(
        "kds 1\n"
        "record 56 5 - : u8:1\n"
        "record 56 5 0 : u8:2\n"
        "record 56 - 5 : u8:3\n"
        "record 56 - - : u8:4\n"
        "record 4294967295 65534 65534 : u8:5\n");
    ASSERT_EQ(kds.error(), "");
    kds.select();
    struct Case {
        uint32_t table;
        uint16_t i1, i2;
        int value;
    };
    // A value of 0 means absent: (56, 0, 5) swaps the indexes of the third record, and (56, 5, 1)
    // has a second index no record has.
    const Case cases[] = {
        {56, 5, kNoIndex, 1},           {56, 5, 0, 2}, {56, kNoIndex, 5, 3}, {56, kNoIndex, kNoIndex, 4},
        {4294967295u, 65534, 65534, 5}, {56, 0, 5, 0}, {57, 5, kNoIndex, 0}, {56, 5, 1, 0},
    };
    for (const Case& c : cases) {
        Read r(c.table, c.i1, c.i2);
        EXPECT_EQ(r.count, c.value == 0 ? 0 : 1) << c.table << " " << c.i1 << " " << c.i2;
        if (c.value != 0) {
            EXPECT_EQ(r.buffer[0], c.value) << c.table << " " << c.i1 << " " << c.i2;
        }
    }
}

TEST(KdsRead, KeyedReadNeedsTheMarkBothIndexesAndAKeyedTable) {
    Kds kds(
        "kds 1\n"
        "keyed 83 7 : u16:7 u16:0 u16:0 packed:\"0891\"\n"
        "keyed 83 8 count=0 : u16:8\n"
        "record 83 - - : u8:0x55\n"
        "record 83 0 - : u8:0x66\n"
        "record 84 - - : u8:0x77\n");
    ASSERT_EQ(kds.error(), "");
    kds.select();
    // The payload u16:7 u16:0 u16:0 packed:"0891" is 07 00, 00 00, 00 00, 08 91 FF, nine bytes.
    // The key sits in the first word and is matched by the read.
    Read keyed(83, kNoIndex, kNoIndex, 7, kKeyedMark);
    EXPECT_EQ(keyed.count, 9);
    EXPECT_EQ(keyed.bytes(10), "\x07\0\0\0\0\0\x08\x91\xFF\xEE"s);  // copied from offset 0
    Read absent_key(83, kNoIndex, kNoIndex, 9, kKeyedMark);
    EXPECT_EQ(absent_key.count, 0);
    // With no record for key 9 the count is 0. The expected buffer keeps 09 00 in its first word,
    // gets FD FF in the second, and is untouched after that.
    EXPECT_EQ(absent_key.bytes(5), "\x09\0\xFD\xFF\xEE"s);
    EXPECT_EQ(Read(83, kNoIndex, kNoIndex, 8, kKeyedMark).count, 0);  // count=0: absent
    // without the mark, or with an index, or in a table without keyed records: a plain read
    EXPECT_EQ(Read(83, kNoIndex, kNoIndex, 7, 0xFFFC).buffer[0], 0x55);
    EXPECT_EQ(Read(83, 0, kNoIndex, 7, kKeyedMark).buffer[0], 0x66);
    // There is no record 83 - 0, so this plain read finds nothing even though key 7 exists as a
    // keyed record.
    EXPECT_EQ(Read(83, kNoIndex, 0, 7, kKeyedMark).count, 0);
    EXPECT_EQ(Read(84, kNoIndex, kNoIndex, 7, kKeyedMark).buffer[0], 0x77);
}

// Table 10 changing its language indexes the records again: a table whose keyed and plain records
// share the reads without indexes keeps them apart afterwards, in slots or searched.
TEST(KdsRead, KeyedReadsStayApartAfterTheLanguageChanges) {
    // The second text adds a record with both indexes to the same table, giving the re-indexing a
    // table with more kinds of record to keep apart.
    for (const char* plain :
         {"record 238 - - : u8:0x55\nrecord 238 1 - : u8:0x66\n",
          "record 238 - - : u8:0x55\nrecord 238 1 - : u8:0x66\nrecord 238 1 9 : u8:1\n"}) {
        Kds kds("kds 1\nkeyed 238 4 : u16:4 u8:0x44\n"s + plain);
        ASSERT_EQ(kds.error(), "") << plain;
        // Setting language 2 must succeed before reading; the reads after it check that the keyed
        // record and the plain one still return their own payloads.
        ASSERT_EQ(dtb_set_language(kds.get(), 2), 1);
        kds.select();
        EXPECT_EQ(Read(238, kNoIndex, kNoIndex, 4, kKeyedMark).bytes(4), "\x04\0\x44\xFF"s) << plain;
        EXPECT_EQ(Read(238, kNoIndex, kNoIndex, 4, 0).bytes(2), "\x55\0"s) << plain;
        EXPECT_EQ(Read(238, 1, kNoIndex).buffer[0], 0x66) << plain;
        // The language record, table 10 index 0, now reads back the language that was set.
        EXPECT_EQ(Read(10, 0, kNoIndex).buffer[0], 2) << plain;
    }
}

TEST(KdsRead, PortsPhysicalPortsDevicesAndCountry) {
    Kds kds(
        "kds 1\n"
        "country 255\n"
        "device 0 0\n"
        "device 65535 254\n"
        "port 2 1 0 5\n"
        "port 255 255 255 65535 invalid\n"
        "phyport 2 3 0\n"
        "phyport 255 255 65535\n");
    ASSERT_EQ(kds.error(), "");
    kds.select();
    EXPECT_EQ(db_rddtb_country_code(), 255);
    EXPECT_EQ(db_rddtb_device_typ(0), 0);
    EXPECT_EQ(db_rddtb_device_typ(65535), 254);
    // Device 1 is not listed, so its type reads as 0xFF.
    EXPECT_EQ(db_rddtb_device_typ(1), 0xFF);

    uint16_t result[2] = {0xAAAA, 0xBBBB};
    // The lookup takes the first three numbers of a port line. The expected words are 1 and 5 for
    // the plain port, and 0 and 65535 for the one marked invalid.
    EXPECT_EQ(db_calc_phy_to_log_port(2, 1, 0, result), 1);
    EXPECT_EQ(result[0], 1);
    EXPECT_EQ(result[1], 5);
    EXPECT_EQ(db_calc_phy_to_log_port(255, 255, 255, result), 1);
    EXPECT_EQ(result[0], 0);
    EXPECT_EQ(result[1], 65535);
    result[0] = result[1] = 0xAAAA;
    EXPECT_EQ(db_calc_phy_to_log_port(2, 0, 1, result), 0);
    EXPECT_EQ(result[0], 0xAAAA);  // unlisted: untouched
    EXPECT_EQ(result[1], 0xAAAA);

    // Physical ports map a slot and a port to the third number of a phyport line.
    EXPECT_EQ(db_calc_slot_relport_phyport(2, 3, result), 1);
    EXPECT_EQ(result[0], 0);
    EXPECT_EQ(db_calc_slot_relport_phyport(255, 255, result), 1);
    EXPECT_EQ(result[0], 65535);
    result[0] = 0;
    // Unlike the port lookup, a miss here sets the first word to 0xFFFF and leaves only the second
    // word as it was.
    EXPECT_EQ(db_calc_slot_relport_phyport(3, 2, result), 0);
    EXPECT_EQ(result[0], 0xFFFF);
    EXPECT_EQ(result[1], 0xAAAA);
}

TEST(KdsRead, SetDbPtrSwitchesBetweenOpenKds) {
    Kds first("kds 1\ncountry 1\nrecord 10 0 - : u8:3\ndevice 4 1\nport 1 0 0 376\nphyport 1 0 10\n");
    Kds second("kds 1\ncountry 2\nrecord 10 0 - : u8:4 u8:5\nkeyed 83 0 : u8:9\n");
    ASSERT_EQ(first.error() + second.error(), "");
    uint16_t result[2] = {};
    // Two rounds check that selecting the first KDS again after the second restores every answer.
    for (int round = 0; round < 2; ++round) {
        first.select();
        EXPECT_EQ(db_rddtb_country_code(), 1);
        EXPECT_EQ(Read(10, 0, kNoIndex).buffer[0], 3);
        // The first KDS has no keyed records, so a keyed read of table 83 finds nothing there
        // while the second finds 9.
        EXPECT_EQ(Read(83, kNoIndex, kNoIndex, 0, kKeyedMark).count, 0);
        EXPECT_EQ(db_rddtb_device_typ(4), 1);
        EXPECT_EQ(db_calc_phy_to_log_port(1, 0, 0, result), 1);
        second.select();
        EXPECT_EQ(db_rddtb_country_code(), 2);
        Read r(10, 0, kNoIndex);
        EXPECT_EQ(r.count, 2);
        EXPECT_EQ(r.buffer[0], 4);
        EXPECT_EQ(Read(83, kNoIndex, kNoIndex, 0, kKeyedMark).buffer[0], 9);
        EXPECT_EQ(db_rddtb_device_typ(4), 0xFF);
        EXPECT_EQ(db_calc_phy_to_log_port(1, 0, 0, result), 0);
        EXPECT_EQ(db_calc_slot_relport_phyport(1, 0, result), 0);
    }
}

// Records in any order: tables that fill their index range, sparse ones, two indexes, large
// table numbers. Every record reads back, and no index next to one does.
TEST(KdsRead, EveryRecordIsFoundWhateverTheOrder) {
    struct Stored {
        uint32_t table;
        uint16_t index1, index2;
    };
    std::vector<Stored> stored;
    for (uint16_t i = 0; i < 300; ++i) stored.push_back({5, i, kNoIndex});
    for (uint16_t i : {0, 7, 1000, 65534}) stored.push_back({6, i, kNoIndex});
    for (uint16_t i = 2; i < 14; ++i)
        for (uint16_t j = 0; j < 8; ++j) stored.push_back({57, i, j});
    for (uint32_t t : {0u, 1023u, 1024u, 70000u, 0xFFFFFFFFu}) stored.push_back({t, kNoIndex, kNoIndex});
    std::string text = "kds 1\n";
    for (size_t k = 0; k < stored.size(); ++k) {  // a fixed shuffle: 7 and the 405 records share no factor
        const Stored& s = stored[(k * 7 + 3) % stored.size()];
        auto index = [](uint16_t i) { return i == kNoIndex ? std::string("-") : std::to_string(i); };
        // << binds tighter than ^, so the value is table ^ (index1 << 8) ^ index2; table 57 with
        // indexes 2 and 3 gives 57 ^ 512 ^ 3 = 570.
        text += "record " + std::to_string(s.table) + " " + index(s.index1) + " " + index(s.index2) +
                " : u32:" + std::to_string(s.table ^ s.index1 << 8 ^ s.index2) + "\n";
    }
    Kds kds(text);
    ASSERT_EQ(kds.error(), "");
    kds.select();
    for (const Stored& s : stored) {
        Read r(s.table, s.index1, s.index2);
        EXPECT_EQ(r.count, 4) << s.table << " " << s.index1 << " " << s.index2;
        uint32_t value = 0;
        std::memcpy(&value, r.buffer, 4);
        EXPECT_EQ(value, uint32_t(s.table ^ s.index1 << 8 ^ s.index2)) << s.table << " " << s.index1;
    }
    // Each absent key sits next to stored ones: index 300 is one past 0–299, 57 2 8 is one past j
    // = 0–7, 57 14 0 is one past i = 2–13, and 1025 and 70001 follow stored tables.
    const Stored absent[] = {{5, 300, kNoIndex},
                             {5, 0, 0},
                             {6, 8, kNoIndex},
                             {57, 1, 0},
                             {57, 2, 8},
                             {57, 14, 0},
                             {1, 0, 0},
                             {1025, kNoIndex, kNoIndex},
                             {70001, kNoIndex, kNoIndex}};
    for (const Stored& s : absent)
        EXPECT_EQ(Read(s.table, s.index1, s.index2).count, 0) << s.table << " " << s.index1;
}

// No KDS selected, or the selected one closed: everything reads as absent.
TEST(KdsRead, NothingSelectedReadsAsAbsent) {
    // With nothing selected a miss behaves like a miss in a loaded KDS: country 0, device 0xFF,
    // the port lookup leaves the result alone, and the physical-port lookup sets 0xFFFF.
    auto expect_nothing = [] {
        Read r(10, 0, kNoIndex);
        EXPECT_EQ(r.count, 0);
        EXPECT_EQ(r.buffer[4], Read::kUntouched);
        EXPECT_EQ(db_rddtb_country_code(), 0);
        EXPECT_EQ(db_rddtb_device_typ(1), 0xFF);
        uint16_t result[2] = {7, 7};
        EXPECT_EQ(db_calc_phy_to_log_port(1, 0, 0, result), 0);
        EXPECT_EQ(result[0], 7);
        EXPECT_EQ(db_calc_slot_relport_phyport(1, 0, result), 0);
        EXPECT_EQ(result[0], 0xFFFF);
    };
    set_db_ptr(nullptr);
    expect_nothing();
    const std::string text =
        "kds 1\ncountry 3\nrecord 10 0 - : u8:1\ndevice 1 1\nport 1 0 0 1\nphyport 1 0 1\n";
    // No error buffer is given, with a size of 0, so this parse can only report success or failure
    // through its return value.
    void* kds = dtb_parse(text.data(), text.size(), "fixture", nullptr, 0);
    ASSERT_NE(kds, nullptr);
    set_db_ptr(kds);
    EXPECT_EQ(db_rddtb_country_code(), 3);
    // The KDS is closed while still selected and set_db_ptr is not called again, yet every read
    // must then act as if nothing were selected.
    dtb_close(kds);
    expect_nothing();
}

}  // namespace
