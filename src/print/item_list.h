// Lists of print items as the tables write them: To(m) after an item k stands for the run k..m,
// and Row(v) gives the items after it, up to the next Row(), the value v.
#pragma once
#include <cstdint>
#include <span>

namespace item_list {

inline constexpr uint16_t kRunMark = 0x4000;  // To(m)
inline constexpr uint16_t kRowMark = 0x8000;  // Row(v)

constexpr uint16_t To(uint16_t last) { return uint16_t(kRunMark | last); }
constexpr uint16_t Row(uint16_t value) { return uint16_t(kRowMark | value); }

// Calls visit(item, value) for every item of list, runs expanded; value is that of the last Row()
// before the item, 0 before any.
template <class Visit>
constexpr void for_each_item(std::span<const uint16_t> list, Visit visit) {
    uint16_t value = 0, previous = 0;
    for (uint16_t entry : list) {
        if (entry & kRowMark) {
            value = uint16_t(entry & ~kRowMark);
        } else if (entry & kRunMark) {
            for (uint16_t item = uint16_t(previous + 1); item <= (entry & ~kRunMark); ++item)
                visit(item, value);
        } else {
            visit(entry, value);
            previous = entry;
        }
    }
}

}  // namespace item_list
