// Per-item tables of the print scripts: repeat counts, start indexes, extra line ends, heading flags.
#pragma once
#include <array>
#include <cstdint>
#include <span>

inline constexpr uint16_t kItemCount = 375;  // print items 0..374

enum class Repeat : uint8_t {
    Fixed,  // ItemInfo::count
    Flag2,  // 60 when feature flag 2 is set, else 1
    Flag3,  // 60 when feature flag 3 is set, else 1
};
enum class Start : uint8_t { Zero, Slot2, Position200, CountryCode };
enum class Extra : uint8_t {
    None,
    Always,
    AtLast,       // when the body left the current index at repeat count - 1
    Flag2AtLast,  // the same, only when feature flag 2 is set
    Flag3AtLast,
};

struct ItemInfo {
    uint16_t count;
    Repeat repeat;
    Start start;
    Extra extra;
    bool heading;
    bool silent;  // prints no bytes at all, not even the closing line end
};

extern const std::array<ItemInfo, kItemCount> kItemInfo;
extern const std::span<const uint16_t> kMainScript;   // 372 entries
extern const std::span<const uint16_t> kShortScript;  // 37 entries
