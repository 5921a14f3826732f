// The menu tree of the management tool and the menu path label of a text id.
#pragma once
#include <algorithm>
#include <cstdint>

inline constexpr uint16_t kNoAnchor = 0;
inline constexpr uint8_t kMenuLabelLimit = 20;  // a label holds at most limit + 1 characters

struct MenuLevel;
struct MenuNode {
    char name[4];  // NUL-padded when shorter
    uint16_t text;
    const MenuLevel* child;  // nullptr: no children
};
struct MenuLevel {
    uint8_t count;
    const MenuNode* nodes;
};

inline constexpr unsigned kMenuMaxDepth = 6;
struct WalkPosition {
    struct Entry {
        const MenuLevel* level;
        uint8_t index;
    } path[kMenuMaxDepth];
    uint8_t depth;  // entries in use; path[depth - 1] is the current node
};

extern const MenuLevel kMenuTop;

// Moves to the next node in pre-order; 0 when there is none (the position then stays at the last
// top node).
constexpr uint8_t menu_walk_next(WalkPosition& position) {
    bool backtracking = false;
    for (;;) {
        WalkPosition::Entry& entry = position.path[position.depth - 1];
        const MenuNode& node = entry.level->nodes[entry.index];
        if (node.child != nullptr && !backtracking && position.depth < kMenuMaxDepth) {
            position.path[position.depth++] = {node.child, 0};
            return 1;
        }
        if (entry.index + 1 < entry.level->count) {
            ++entry.index;
            return 1;
        }
        if (position.depth <= 1) return 0;
        --position.depth;
        backtracking = true;
    }
}

// The nodes in the order of the walk, so that a label is found without walking: position 0 is the
// first top node, where every walk starts. Built from the tree when the library is compiled.
inline constexpr uint16_t kMenuNone = 0xFFFF;
inline constexpr unsigned kMenuIndexMax = 512;  // room for the tree's nodes
struct MenuIndex {
    struct Node {
        uint16_t text;
        uint16_t parent;     // position; kMenuNone for a top node
        uint16_t next_same;  // the next position with the same text; kMenuNone after the last
        char name[4];
    };
    struct First {  // the first position of each text, sorted by text
        uint16_t text;
        uint16_t position;
    };
    uint16_t count;
    uint16_t last_top;  // position of the last top node
    uint16_t texts;     // entries of first
    Node nodes[kMenuIndexMax];
    First first[kMenuIndexMax];
};
constexpr MenuIndex make_menu_index(const MenuLevel& top);
extern const MenuIndex kMenuIndex;

// Label of the first node with text t (after the first node with text anchor, unless kNoAnchor);
// 0 and the destination untouched when there is none. The destination holds limit + 1 bytes.
uint8_t menu_path_label(uint16_t t, uint16_t anchor, uint8_t* destination, uint8_t limit);
// Position in kMenuIndex of the node that label names; kMenuNone when there is none.
uint16_t menu_path_node(uint16_t t, uint16_t anchor);

namespace menu_detail {
// Chains the node at position to the earlier ones with its text, or starts its text's entry.
constexpr void index_text(MenuIndex& index, uint16_t position, uint16_t (&last)[kMenuIndexMax]) {
    const uint16_t text = index.nodes[position].text;
    for (uint16_t f = 0; f < index.texts; ++f) {
        if (index.first[f].text != text) continue;
        index.nodes[last[f]].next_same = position;
        last[f] = position;
        return;
    }
    last[index.texts] = position;
    index.first[index.texts++] = {text, position};
}
}  // namespace menu_detail

constexpr MenuIndex make_menu_index(const MenuLevel& top) {
    MenuIndex index{};
    uint16_t last[kMenuIndexMax] = {};  // per entry of first: the last position with its text
    uint16_t at_depth[kMenuMaxDepth] = {};
    WalkPosition position = {};
    position.path[0] = {&top, 0};
    position.depth = 1;
    do {
        const WalkPosition::Entry& entry = position.path[position.depth - 1];
        const MenuNode& node = entry.level->nodes[entry.index];
        const uint16_t p = index.count++;
        at_depth[position.depth - 1] = p;
        if (position.depth == 1) index.last_top = p;
        index.nodes[p] = {node.text,
                          position.depth == 1 ? kMenuNone : at_depth[position.depth - 2],
                          kMenuNone,
                          {node.name[0], node.name[1], node.name[2], node.name[3]}};
        menu_detail::index_text(index, p, last);
    } while (menu_walk_next(position));
    std::sort(index.first, index.first + index.texts,
              [](const MenuIndex::First& a, const MenuIndex::First& b) { return a.text < b.text; });
    return index;
}
