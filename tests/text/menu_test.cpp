#include "text/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "test_kds.h"
#include "test_texts.h"
#include "text/language.h"

namespace {

class MenuTest : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        test_texts_set({{1351, "["}, {1352, "]"}});
    }
    TestKds kds_{"kds 1\n"};
};

constexpr uint8_t kUntouched = 0xAA;

// The label of t after anchor in a 32-byte buffer; what lies beyond the count must stay untouched.
std::string label_of(uint16_t t, uint16_t anchor) {
    uint8_t buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), kUntouched);
    const uint8_t count = menu_path_label(t, anchor, buffer, kMenuLabelLimit);
    EXPECT_TRUE(std::all_of(buffer + count, std::end(buffer), [](uint8_t b) { return b == kUntouched; }))
        << "written beyond the label of " << t;
    return text_of(buffer, count);
}

unsigned count_levels(const MenuLevel& level) {
    unsigned levels = 1;
    for (unsigned i = 0; i < level.count; ++i) {
        if (level.nodes[i].child != nullptr) levels += count_levels(*level.nodes[i].child);
    }
    return levels;
}

TEST(MenuTree, NodesLevelsAndTopMenus) {
    EXPECT_EQ(kMenuTop.count, 26);
    EXPECT_EQ(count_levels(kMenuTop), 84u);

    WalkPosition position = {};
    position.path[0] = {&kMenuTop, 0};
    position.depth = 1;
    unsigned nodes = 1;
    unsigned deepest = 1;
    while (menu_walk_next(position)) {
        ++nodes;
        deepest = std::max<unsigned>(deepest, position.depth);
    }
    EXPECT_EQ(nodes, 397u);
    EXPECT_EQ(deepest, 5u);
    // the end of the walk leaves the position at the last top menu
    EXPECT_EQ(position.depth, 1);
    EXPECT_EQ(position.path[0].index, 25);
    EXPECT_EQ(menu_walk_next(position), 0);
}

TEST_F(MenuTest, LabelsFramedByTexts1351And1352) {
    struct Case {
        uint16_t t, anchor;
        const char* label;
    };
    const Case cases[] = {
        {725, kNoAnchor, "[1131]"},    // 11, 3, 1
        {1151, kNoAnchor, "[16101]"},  // first of 16 10 1 and 18 3 1 1
        {457, 757, "[1618]"},          // the first 457 after 14 23 is 16 18, outside the anchor's subtree
        {854, 757, "[22141]"},         // anchor 14 23 first, then 22 14 1
        {580, 580, "[271]"},           // the anchor 26 1 itself is not compared
        {580, kNoAnchor, "[261]"},
        {730, 1665, "[2213221]"},  // the 730 under 22 13 2 2
        {897, kNoAnchor, "[99]"},  // the last node
        {809, kNoAnchor, ""},      // on no node
        {725, 809, ""},            // the anchor on no node ends the walk
        {725, 1352, ""},           // nothing with 725 after the anchor
        {427, kNoAnchor, ""},      // the first top menu is where the walk starts
    };
    for (const Case& c : cases) EXPECT_EQ(label_of(c.t, c.anchor), c.label) << c.t << " after " << c.anchor;
}

// The label the walk itself finds: walk to the anchor, then on to t; names framed by "[" and "]".
std::string walked_label(uint16_t t, uint16_t anchor) {
    WalkPosition position = {};
    position.path[0] = {&kMenuTop, 0};
    position.depth = 1;
    auto walk_to = [&position](uint16_t text) {
        while (menu_walk_next(position)) {
            const WalkPosition::Entry& e = position.path[position.depth - 1];
            if (e.level->nodes[e.index].text == text) return true;
        }
        return false;
    };
    if (anchor != kNoAnchor) walk_to(anchor);
    if (!walk_to(t)) return "";
    std::string label = "[";
    for (unsigned i = 0; i < position.depth; ++i) {
        const MenuNode& node = position.path[i].level->nodes[position.path[i].index];
        label += std::string(node.name, strnlen(node.name, sizeof node.name));
    }
    return (label + "]").substr(0, kMenuLabelLimit + 1);
}

// The labels found without walking are the walk's own, for every text and anchor on the tree and
// for ids on no node.
TEST_F(MenuTest, LabelsAreTheWalksForEveryTextAndAnchor) {
    std::vector<uint16_t> ids = {0, 1, 809, 1352, 65535};
    WalkPosition position = {};
    position.path[0] = {&kMenuTop, 0};
    position.depth = 1;
    do {
        const WalkPosition::Entry& e = position.path[position.depth - 1];
        ids.push_back(e.level->nodes[e.index].text);
    } while (menu_walk_next(position));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (uint16_t anchor : ids)
        for (uint16_t t : ids)
            ASSERT_EQ(label_of(t, anchor), walked_label(t, anchor)) << t << " after " << anchor;
}

TEST_F(MenuTest, LabelCutAfterLimitPlusOneCharacters) {
    test_text_set(1351, "ABCDEFGHIJKLMNOPQR");  // 18 characters
    EXPECT_EQ(label_of(1151, kNoAnchor), "ABCDEFGHIJKLMNOPQR161");
    test_text_set(1351, "");
    test_text_set(1352, "");
    EXPECT_EQ(label_of(1151, kNoAnchor), "16101");
    test_text_set(1352, "0123456789012345678901234567890123456789");
    EXPECT_EQ(label_of(725, kNoAnchor), "113101234567890123456");  // 21 characters
}

}  // namespace
