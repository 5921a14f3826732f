// What a checker asks of the library: the facts of a record as the printout shows it.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "host_fixture.h"

namespace {

std::string zeros(int words) {
    std::string tokens;
    for (int i = 0; i < words; ++i) tokens += " u16:0";
    return tokens;
}

// Stations 1 and 5 have call numbers; 7 has none.
const std::string kKds =
    "kds 1\n"
    "record 56 1 - : cells:\"1*2#\"\n"
    "record 56 5 - : cells:\"105\"\n"
    "record 55 1 - : str:\"Reception and front desk, ground\"\n"
    "record 55 5 - : str:\"Sales\"\n"
    "record 55 5 0 : str:\"Sales\"\n"
    "record 171 1 - : u16:3\n"
    "record 171 5 - : u16:99\n"
    "record 171 7 - : u16:0xFFFF\n"
    "record 116 0 - : u16:7\n"
    "record 116 1 - : u16:5\n"
    "record 120 0 0 : u16:7\n"
    "record 120 0 4 : u16:7\n"
    "record 120 0 5 : u16:7\n"
    "record 120 0 6 : u16:7\n"
    "record 120 0 7 : u16:600\n"
    "record 121 0 0 : u16:7\n"
    "record 121 0 20 : u16:7\n"
    "record 149 0 - :" +
    zeros(17) + " u16:0 u16:7\n" + "record 149 1 - :" + zeros(17) + " u16:1 u16:7\n" +
    "record 10 0 - : u8:99\n";

struct Case {
    unsigned table, index1, index2;
    int shown;
    int unlisted;
    unsigned station;  // 0xFFFF: none
    int station_unnumbered;
    const char* call_number;
    unsigned name_length;  // of a station's name; 0: no name
};

constexpr unsigned kNone = 0xFFFF;

// clang-format off
constexpr Case kCases[] = {
//   table index1 index2  shown unlisted station  unnumbered call    name
    {56,   1,     kNone,  1,    0,       kNone,   0,         "1*2#", 0},   // a call number as printed
    {56,   2,     kNone,  0,    0,       kNone,   0,         "",     0},   // absent
    {55,   1,     kNone,  1,    0,       kNone,   0,         "",     32},  // wider than its column
    {55,   5,     kNone,  1,    0,       kNone,   0,         "",     5},
    {55,   5,     0,      1,    0,       kNone,   0,         "",     0},   // not the station's name
    {171,  1,     kNone,  1,    0,       kNone,   0,         "",     0},   // a listed choice
    {171,  5,     kNone,  1,    1,       kNone,   0,         "",     0},   // none of them: blank
    {171,  7,     kNone,  1,    0,       kNone,   0,         "",     0},   // no value
    {116,  0,     kNone,  1,    0,       7,       1,         "",     0},   // a station without number
    {116,  1,     kNone,  1,    0,       5,       0,         "",     0},
    {120,  0,     0,      1,    0,       7,       1,         "",     0},   // destinations
    {120,  0,     4,      1,    0,       kNone,   0,         "",     0},   // a number, not a station
    {120,  0,     5,      1,    0,       7,       1,         "",     0},
    {120,  0,     6,      1,    0,       kNone,   0,         "",     0},   // a kind
    {120,  0,     7,      1,    0,       kNone,   0,         "",     0},   // a code, not a station
    {121,  0,     0,      1,    0,       7,       1,         "",     0},
    {121,  0,     20,     1,    0,       kNone,   0,         "",     0},
    {149,  0,     kNone,  1,    0,       7,       1,         "",     0},   // kind 0: a station
    {149,  1,     kNone,  1,    0,       kNone,   0,         "",     0},   // kind 1: digits
    {10,   0,     kNone,  0,    0,       kNone,   0,         "",     0},   // checked by the loader
};
// clang-format on

TEST(RecordFacts, SayWhatThePrintoutShows) {
    TestKds kds(kKds);
    for (const Case& c : kCases) {
        KdsRecordFacts facts;
        ASSERT_EQ(KdsRecordFactsOf(kds.get(), c.table, c.index1, c.index2, &facts), 1);
        const std::string record =
            std::to_string(c.table) + " " + std::to_string(c.index1) + " " + std::to_string(c.index2);
        EXPECT_EQ(facts.shown, c.shown) << record;
        EXPECT_EQ(facts.unlisted, c.unlisted) << record;
        EXPECT_EQ(facts.station, c.station) << record;
        EXPECT_EQ(facts.station_unnumbered, c.station_unnumbered) << record;
        EXPECT_STREQ(facts.call_number, c.call_number) << record;
        EXPECT_EQ(facts.name_length, c.name_length) << record;
        EXPECT_EQ(facts.name_of, c.name_length != 0 ? KDS_ENTITY_STATION : KDS_ENTITY_NONE) << record;
    }
    KdsRecordFacts facts;
    ASSERT_EQ(KdsRecordFactsOf(kds.get(), 171, 5, kNone, &facts), 1);
    EXPECT_EQ(facts.value, 99u);
    ASSERT_EQ(facts.choice_count, 8u);  // the terminal types 0 to 7
    for (unsigned i = 0; i < facts.choice_count; ++i) EXPECT_EQ(facts.choices[i], i);
    ASSERT_EQ(KdsRecordFactsOf(kds.get(), 55, 1, kNone, &facts), 1);
    EXPECT_EQ(facts.name_width, 16u);
}

TEST(RecordFacts, RefusesWhatItCannotAnswer) {
    TestKds kds(kKds);
    KdsRecordFacts facts;
    errno = 0;
    EXPECT_EQ(KdsRecordFactsOf(nullptr, 56, 1, kNone, &facts), 0);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(KdsRecordFactsOf(kds.get(), 56, 0x10001, kNone, &facts), 0);  // not read as station 1
    EXPECT_EQ(errno, EINVAL);
    // From a walk's visit, as from another thread: busy.
    struct Seen {
        void* kds;
        int result = -1, error = 0;
    } seen{kds.get()};
    WalkKDS(
        0, kds.get(),
        [](void* user, const KdsLine*) {
            auto& s = *static_cast<Seen*>(user);
            KdsRecordFacts f;
            s.result = KdsRecordFactsOf(s.kds, 56, 1, 0xFFFF, &f);
            s.error = errno;
            return 1;
        },
        &seen);
    EXPECT_EQ(seen.result, 0);
    EXPECT_EQ(seen.error, EBUSY);
}

}  // namespace
