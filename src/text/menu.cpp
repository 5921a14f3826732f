#include "text/menu.h"

#include "text/language.h"

namespace {

constexpr uint16_t kLabelOpen = 1351;   // text before the node names of a label
constexpr uint16_t kLabelClose = 1352;  // text after them

const MenuNode& current_node(const WalkPosition& position) {
    const WalkPosition::Entry& entry = position.path[position.depth - 1];
    return entry.level->nodes[entry.index];
}

// Walks on until the current node carries the text; false when the walk ends first.
bool walk_to_text(WalkPosition& position, uint16_t text) {
    while (menu_walk_next(position)) {
        if (current_node(position).text == text) return true;
    }
    return false;
}

// Writes characters at positions 0 to limit of the destination; the rest are dropped.
struct LabelWriter {
    uint8_t* destination;
    uint8_t limit;
    unsigned count;

    void put(uint8_t c) {
        if (count <= limit) destination[count++] = c;
    }
    void put_text(uint16_t id) {
        uint8_t text[kHeaderTextMax];
        const uint8_t n = header_text(id, text, kHeaderTextMax);
        for (uint8_t i = 0; i < n; ++i) put(text[i]);
    }
    void put_name(const MenuNode& node) {
        for (unsigned i = 0; i < sizeof node.name && node.name[i] != '\0'; ++i) put(uint8_t(node.name[i]));
    }
};

}  // namespace

uint8_t menu_walk_next(WalkPosition& position) {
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

// The first top node is where the walk starts; it is never compared itself.
uint8_t menu_path_label(uint16_t t, uint16_t anchor, uint8_t* destination, uint8_t limit) {
    WalkPosition position = {};
    position.path[0] = {&kMenuTop, 0};
    position.depth = 1;
    if (anchor != kNoAnchor) walk_to_text(position, anchor);
    if (!walk_to_text(position, t)) return 0;

    LabelWriter label = {destination, limit, 0};
    label.put_text(kLabelOpen);
    for (uint8_t i = 0; i < position.depth; ++i) {
        const WalkPosition::Entry& entry = position.path[i];
        label.put_name(entry.level->nodes[entry.index]);
    }
    label.put_text(kLabelClose);
    return uint8_t(label.count);
}
