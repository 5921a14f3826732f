// Runs item bodies at a chosen item and current index, with a few texts set.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "items/body.h"
#include "print/item_tables.h"
#include "print/print_state.h"
#include "test_kds.h"
#include "test_texts.h"
#include "text/language.h"

inline std::string dashes(size_t n) { return std::string(n, '-'); }

// Puts the cursor on a one-entry script: the item at the index, with the item's own repeat count
// (60 for the items whose count follows a feature flag) unless repeat is given.
inline void cursor_at(uint16_t item, uint16_t index, uint16_t repeat = 0) {
    static uint16_t script[1];
    script[0] = item;
    if (repeat == 0) repeat = kItemInfo[item].repeat == Repeat::Fixed ? kItemInfo[item].count : 60;
    g_print.cursor = {
        .script = script, .script_size = 1, .position = 0, .repeat_count = repeat, .current_index = index};
}

// The body of the item at the cursor, on a fresh line.
inline std::string body() {
    line_reset();
    print_item_body();
    return line_string();
}

inline std::string body_at(uint16_t item, uint16_t index, uint16_t repeat = 0) {
    cursor_at(item, index, repeat);
    return body();
}

// One row of an item printer: the item at the index over a KDS (records without the "kds 1" line).
struct RowCase {
    uint16_t item, index;
    const char* kds;
    std::string row;
};

inline void check_rows(const RowCase* begin, const RowCase* end) {
    for (const RowCase* c = begin; c != end; ++c) {
        TestKds kds(std::string("kds 1\n") + c->kds);
        EXPECT_EQ(body_at(c->item, c->index), c->row) << "item " << c->item << " index " << c->index;
    }
}

class Items : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        test_texts_set({
            {616, "Yes"},    {617, "No"},      {618, "Off"},   {619, "On"},     {640, "Std"},
            {654, "Out"},    {655, "In"},      {660, "Free"},  {659, "Busy"},   {700, "Grp"},
            {1230, "Line"},  {1286, "Mod8"},   {1277, "Trk8"}, {1420, "T115"},  {1423, "First"},
            {1424, "Third"}, {1435, "Second"}, {1437, "Kind"}, {1514, "Plain"}, {758, "Say"},
            {799, "Ask"},    {557, "Nr"},
        });
    }
};
