// The menu tree of the management tool and the menu path label of a text id.
#pragma once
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

uint8_t menu_walk_next(WalkPosition& position);
// Label of the first node with text t (after the first node with text anchor, unless kNoAnchor);
// 0 and the destination untouched when there is none. The destination holds limit + 1 bytes.
uint8_t menu_path_label(uint16_t t, uint16_t anchor, uint8_t* destination, uint8_t limit);
