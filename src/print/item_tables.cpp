/*
 * Builds at compile time the per-item print facts and the two scripts that give the order in which
 * items print. Each fact list is written compactly with Row() values and To() runs, and
 * item_list::for_each_item expands it. build_item_info starts every item from the same defaults
 * and applies the lists in a fixed order, so a later list replaces what an earlier one set for the
 * same field. The main script joins item ranges from kMainSegments. The results are published as
 * kItemInfo, kMainScript and kShortScript.
 */
#include "print/item_tables.h"

#include "print/item_list.h"

namespace {

using item_list::Row;
using item_list::To;

// To() and Row() set the bits 0x4000 and 0x8000, so an item number must stay below kRunMark or a
// plain item would be read as a mark.
static_assert(kItemCount < item_list::kRunMark, "item numbers leave the list marks free");

// clang-format off
// Repeat counts; every item not listed repeats once.
constexpr uint16_t kRepeatCounts[] = {
//   count      print items
    Row(2),    17, 49, 51, 93, 139, 154, 229, 327, 329, 351, 353, 357, 359, 361, 363, 365,
    Row(3),    326, 332,
    Row(4),    173, 256, 259, 270, 273, 276, 279, 289,
    Row(5),    56, 58, 60, 62, 64, 68, 70, 72, 74, 76, 230,
    Row(6),    143, 153, 155, 302,
    Row(7),    352, 354,
    Row(10),   140, 158, 185, 187,
    Row(13),   292,
    Row(16),   8, 11, 26, 128, 131, 138, 166, 168, 176, 190, 249, 251,
    Row(25),   66,
    Row(50),   54,
    Row(64),   372,
    Row(70),   103, 110, 112,
    Row(100),  336,
    Row(150),  84, 97, 107, 115,
    Row(254),  350, 358, 360, 362, 364, 366,
    Row(300),  94,
    Row(376),  16, 30, 33, 36, 39, 42, 45, 48, 50, 52, 83, 106, 114, 146, 261, 334, 356,
    Row(514),  369,
    Row(1000), 19, 22,
    Row(1301), 100, 118, 125, 150, 178, 180, 182, 193, 247, 267, 286, 343,
};

// Items that a feature flag repeats 60 times, with the extra line end they then take; the flag
// unset, once.
struct FlagRow {
    uint16_t item;
    Repeat repeat;
    Extra extra;
};
// These rows are applied directly rather than through for_each_item, since each one sets two
// fields for a single item.
constexpr FlagRow kFlagRows[] = {
//   item  repeat         extra line end
    {121,  Repeat::Flag2, Extra::Flag2AtLast},
    {196,  Repeat::Flag3, Extra::AtLast},
    {199,  Repeat::Flag3, Extra::Flag3AtLast},
};

// Items with no count of their own: one repetition that prints nothing.
constexpr uint16_t kSilentItems[] = {262, To(264), 305, To(321)};

// These are the same twelve items that kRepeatCounts gives the count 1301.
constexpr uint16_t kStartAt200[] = {100, 118, 125, 150, 178, 180, 182, 193, 247, 267, 286, 343};
constexpr uint16_t kStartAtCountryCode[] = {169, 170};
constexpr uint16_t kStartAtSlot2[] = {292};

constexpr uint16_t kExtraAlways[] = {0,   5,   13,  23,  27,  79,  91,  122, 135, 147, 162, 163,
                                     170, 201, 228, 244, 253, 299, 303, 304, 340, 345, 349};
// To(242) follows 239, so it expands to 240..242; items 239 through 242 all get Extra::AtLast.
constexpr uint16_t kExtraAtLast[] = {
    8,   11,  16,  19,  22,  26,  30,  33,  36,  39,  42,  45,  48,  50,  52,  54,  56,  58,  60,
    62,  64,  66,  68,  70,  72,  74,  76,  80,  83,  84,  93,  94,  97,  100, 103, 107, 110, 112,
    115, 118, 125, 128, 131, 138, 140, 143, 146, 150, 153, 155, 158, 166, 168, 173, 176, 178, 180,
    182, 187, 190, 193, 221, 224, 230, 239, To(242), 247, 249, 251, 256, 259, 261, 267, 270,
    273, 276, 279, 286, 289, 292, 302, 326, 328, 330, 332, 334, 336, 343, 350, 352, 354, 356, 358,
    360, 362, 364, 366, 372};

constexpr uint16_t kHeadingItems[] = {
    6,   7,   9,   10,  14,  15,  17,  18,  20,  21,  24,  25,  28,  29,  31,  32,  34,  35,  37,
    38,  40,  41,  43,  44,  46,  47,  49,  51,  53,  55,  57,  59,  61,  63,  65,  67,  69,  71,
    73,  75,  81,  82,  92,  93,  95,  96,  98,  99,  101, 102, 104, 105, 108, 109, 111, 113, 116,
    117, 119, 120, 123, 124, 126, 127, 129, 130, 136, 137, 139, 141, 142, 144, 145, 148, 149, 151,
    152, 154, 156, 157, 164, 165, 167, 171, 172, 174, 175, 177, 179, 181, 183, 184, 186, 188, 189,
    191, 192, 194, 195, 197, 198, 203, 208, 212, 218, 229, 245, 246, 248, 250, 254, 255, 257, 258,
    260, 262, 263, 265, 266, 268, 269, 271, 272, 274, 275, 277, 278, 284, 285, 287, 288, 290, 291,
    299, 300, 305, 307, 309, 311, 312, 314, 315, 318, 319, 325, 327, 329, 331, 333, 335, 341, 342,
    348, 349, 351, 353, 355, 357, 359, 361, 363, 365, 367, 368, 370, 371};

// clang-format on

constexpr std::array<ItemInfo, kItemCount> build_item_info() {
    std::array<ItemInfo, kItemCount> info{};
    // Defaults: one Fixed repetition starting at Start::Zero with no extra line end, and both
    // flags false.
    for (ItemInfo& i : info) i = {1, Repeat::Fixed, Start::Zero, Extra::None, false, false};
    // The count is the value of the last Row() before the item, e.g. 94 follows Row(300) and gets
    // 300.
    item_list::for_each_item(kRepeatCounts, [&](uint16_t item, uint16_t count) { info[item].count = count; });
    item_list::for_each_item(kSilentItems, [&](uint16_t item, uint16_t) { info[item].silent = true; });
    item_list::for_each_item(kStartAt200,
                             [&](uint16_t item, uint16_t) { info[item].start = Start::Position200; });
    item_list::for_each_item(kStartAtCountryCode,
                             [&](uint16_t item, uint16_t) { info[item].start = Start::CountryCode; });
    item_list::for_each_item(kStartAtSlot2,
                             [&](uint16_t item, uint16_t) { info[item].start = Start::Slot2; });
    item_list::for_each_item(kExtraAlways,
                             [&](uint16_t item, uint16_t) { info[item].extra = Extra::Always; });
    // The AtLast list is applied after the Always list, so an item named in both would end with
    // AtLast.
    item_list::for_each_item(kExtraAtLast,
                             [&](uint16_t item, uint16_t) { info[item].extra = Extra::AtLast; });
    // The flag rows come after both extra lists, so their extra value replaces anything set for
    // these items before.
    for (const FlagRow& r : kFlagRows) {
        info[r.item].repeat = r.repeat;
        info[r.item].extra = r.extra;
    }
    item_list::for_each_item(kHeadingItems, [&](uint16_t item, uint16_t) { info[item].heading = true; });
    return info;
}

// Segments of the main script: items first..last in order.
struct Segment {
    uint16_t first, last;
};
// The order is not simply ascending: 234 appears twice around 233, 299 follows 300..302, and
// 293..296 are left out.
constexpr Segment kMainSegments[] = {
    {0, 232}, {234, 234}, {233, 233}, {234, 234}, {235, 292}, {297, 298}, {300, 302}, {299, 299}, {303, 374},
};

// Sums the inclusive range sizes; for example {0, 232} adds 233 and {234, 234} adds 1.
constexpr size_t main_script_size() {
    size_t n = 0;
    for (Segment s : kMainSegments) n += size_t(s.last - s.first + 1);
    return n;
}

// The array size comes from main_script_size(), so every slot is filled exactly once, in segment
// order.
constexpr auto build_main_script() {
    std::array<uint16_t, main_script_size()> script{};
    size_t n = 0;
    for (Segment s : kMainSegments)
        for (uint16_t item = s.first; item <= s.last; ++item) script[n++] = item;
    return script;
}

constexpr auto kMainScriptData = build_main_script();
// The segment sizes are 233+1+1+1+58+2+3+1+72, which gives 372.
static_assert(kMainScriptData.size() == 372);

constexpr uint16_t kShortScriptData[] = {0,   6,   7,   8,   9,   10,  11,  12,  17,  18,  19, 20, 21,
                                         22,  23,  27,  28,  29,  30,  34,  35,  36,  43,  44, 45, 141,
                                         142, 147, 156, 157, 158, 234, 337, 370, 371, 372, 374};
static_assert(std::size(kShortScriptData) == 37);

constexpr auto kItemInfoData = build_item_info();
// These checks confirm that Row values, To runs and the silent runs expanded as intended: 241 lies
// inside To(242), and 322 lies just past To(321).
static_assert(kItemInfoData[94].count == 300 && kItemInfoData[241].extra == Extra::AtLast &&
              kItemInfoData[264].silent && kItemInfoData[321].silent && !kItemInfoData[322].silent);

}  // namespace

const std::array<ItemInfo, kItemCount> kItemInfo = kItemInfoData;
const std::span<const uint16_t> kMainScript = kMainScriptData;
const std::span<const uint16_t> kShortScript = kShortScriptData;
