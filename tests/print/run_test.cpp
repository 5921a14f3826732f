/*
 * Checks the order in which a script run visits items and how often each repeats. walk sets up a
 * script mode, enters the first item, then records one (item, index) pair per step until
 * cursor_advance returns false. items_in_order and indexes_by_item are two views of that same
 * sequence. Every test that walks first builds a TestKds, whose constructor selects that KDS for
 * the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "print/item_tables.h"
#include "print/print_state.h"
#include "print/run.h"
#include "test_kds.h"
#include "test_texts.h"

namespace {

// The repetitions a run gives, as (item, current index) pairs in order, bodies aside.
std::vector<std::pair<uint16_t, uint16_t>> walk(int mode) {
    std::vector<std::pair<uint16_t, uint16_t>> seen;
    script_setup(mode);
    item_enter();
    // The do-while records the state on entry before any advance, so an item that runs once still
    // gives one pair; the step that makes cursor_advance return false is not recorded.
    do seen.emplace_back(current_item(), current_index());
    while (cursor_advance());
    return seen;
}

// The items of a run in order, the repetitions of an item as one entry.
std::vector<uint16_t> items_in_order(int mode) {
    std::vector<uint16_t> items;
    // Only neighbouring pairs collapse, so an item visited again after another item, such as 234
    // around 233, shows up twice.
    for (auto [item, index] : walk(mode))
        if (items.empty() || items.back() != item) items.push_back(item);
    return items;
}

std::map<uint16_t, std::vector<uint16_t>> indexes_by_item(int mode) {
    std::map<uint16_t, std::vector<uint16_t>> by_item;
    // The map orders items by number, so order across items is lost, while each item's indexes
    // keep the order in which they were walked.
    for (auto [item, index] : walk(mode)) by_item[item].push_back(index);
    return by_item;
}

TEST(Script, MainScriptOrderAndItems) {
    TestKds kds("kds 1\n");
    const std::vector<uint16_t> items = items_in_order(0);
    // 372 entries in all: item 234 counts twice, and items 293 to 296 never appear.
    ASSERT_EQ(items.size(), 372u);
    const std::vector<uint16_t> around_233 = {232, 234, 233, 234, 235};
    EXPECT_EQ(std::vector<uint16_t>(items.begin() + 232, items.begin() + 237), around_233);
    const std::vector<uint16_t> around_299 = {292, 297, 298, 300, 301, 302, 299, 303};
    // Item 299 comes after 302 instead of in number order.
    EXPECT_EQ(std::vector<uint16_t>(items.begin() + 293, items.begin() + 301), around_299);
    for (uint16_t missing = 293; missing <= 296; ++missing)
        EXPECT_EQ(std::count(items.begin(), items.end(), missing), 0) << missing;
}

TEST(Script, RepeatCountsAndStartIndexes) {
    TestKds kds("kds 1\ncountry 49\n");
    auto by_item = indexes_by_item(0);
    struct Case {
        uint16_t item;
        size_t repetitions;
        uint16_t first;
    };
    const Case cases[] = {
        {0, 1, 0},    {17, 2, 0},   {94, 300, 0},  {100, 1101, 200}, {193, 1101, 200}, {169, 1, 49},
        {170, 1, 49}, {292, 11, 2}, {19, 1000, 0}, {369, 514, 0},    {121, 1, 0},      {196, 1, 0},
        {199, 1, 0},  {262, 1, 0},  {321, 1, 0},   {1, 1, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(by_item[c.item].size(), c.repetitions) << "item " << c.item;
        EXPECT_EQ(by_item[c.item].front(), c.first) << "item " << c.item;
    }
    // 1101 repetitions from 200 end at 200 + 1101 - 1 = 1300.
    EXPECT_EQ(by_item[100].back(), 1300);
    EXPECT_EQ(by_item[234].size(), 2u);  // before and after item 233
}

TEST(Script, FeatureFlagsSetRepeatCounts) {
    // Only field 3 of record 577 set gives item 121 one repetition and items 196 and 199 sixty
    // each. Field 2 set to 7 swaps this for 121 and 196. The second TestKds selects itself over
    // the first.
    TestKds only_flag3("kds 1\nrecord 577 3 - : u16:1\n");
    auto by_item = indexes_by_item(0);
    EXPECT_EQ(by_item[121].size(), 1u);
    EXPECT_EQ(by_item[196].size(), 60u);
    EXPECT_EQ(by_item[199].size(), 60u);
    TestKds only_flag2("kds 1\nrecord 577 2 - : u16:7\n");
    by_item = indexes_by_item(0);
    EXPECT_EQ(by_item[121].size(), 60u);
    EXPECT_EQ(by_item[196].size(), 1u);
}

TEST(Script, ShortScriptThenMainScript) {
    TestKds kds("kds 1\n");
    const std::vector<uint16_t> expected = {0,   6,   7,   8,   9,   10,  11,  12,  17,  18,  19, 20, 21,
                                            22,  23,  27,  28,  29,  30,  34,  35,  36,  43,  44, 45, 141,
                                            142, 147, 156, 157, 158, 234, 337, 370, 371, 372, 374};
    // Mode 1 runs the short script, 37 items.
    EXPECT_EQ(items_in_order(1), expected);
    EXPECT_EQ(walk(0).front().first, 0);
    EXPECT_EQ(indexes_by_item(0).size(), 371u);  // 372 entries, item 234 twice
}

TEST(Script, HeadingFlags) {
    for (uint16_t item : {6, 7, 93, 299, 305, 371}) EXPECT_TRUE(heading_flag(item)) << item;
    // 0xFFFF checks a number far past the last item.
    for (uint16_t item : {0, 5, 8, 94, 306, 374, 375, 0xFFFF}) EXPECT_FALSE(heading_flag(item)) << item;
}

}  // namespace
