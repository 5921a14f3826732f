#include "text/menu.h"

#include <algorithm>

#include "text/language.h"

namespace {

constexpr uint16_t kLabelOpen = 1351;   // text before the node names of a label
constexpr uint16_t kLabelClose = 1352;  // text after them

// The first position after start whose node carries the text; kMenuNone when there is none.
uint16_t position_after(uint16_t text, uint16_t start) {
    const MenuIndex::First* end = kMenuIndex.first + kMenuIndex.texts;
    const MenuIndex::First* f = std::lower_bound(
        kMenuIndex.first, end, text, [](const MenuIndex::First& e, uint16_t t) { return e.text < t; });
    if (f == end || f->text != text) return kMenuNone;
    uint16_t p = f->position;
    while (p != kMenuNone && p <= start) p = kMenuIndex.nodes[p].next_same;
    return p;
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
    void put_name(const MenuIndex::Node& node) {
        for (unsigned i = 0; i < sizeof node.name && node.name[i] != '\0'; ++i) put(uint8_t(node.name[i]));
    }
};

}  // namespace

// The first top node is where the walk starts; it is never compared itself. An anchor that no node
// carries ends the walk at the last top node, from where the search for t goes on into its subtree.
uint16_t menu_path_node(uint16_t t, uint16_t anchor) {
    uint16_t start = 0;
    if (anchor != kNoAnchor) {
        start = position_after(anchor, 0);
        if (start == kMenuNone) start = kMenuIndex.last_top;
    }
    return position_after(t, start);
}

uint8_t menu_path_label(uint16_t t, uint16_t anchor, uint8_t* destination, uint8_t limit) {
    const uint16_t node = menu_path_node(t, anchor);
    if (node == kMenuNone) return 0;

    uint16_t path[kMenuMaxDepth];
    unsigned depth = 0;
    for (uint16_t p = node; p != kMenuNone && depth < kMenuMaxDepth; p = kMenuIndex.nodes[p].parent)
        path[depth++] = p;
    LabelWriter label = {destination, limit, 0};
    label.put_text(kLabelOpen);
    while (depth > 0) label.put_name(kMenuIndex.nodes[path[--depth]]);
    label.put_text(kLabelClose);
    return uint8_t(label.count);
}
