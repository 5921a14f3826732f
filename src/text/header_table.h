// The header table: the steps that build the column headers of each print item.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "text/menu.h"

// T text, P padded text, TL text and path, LP padded path, L path, S blanks, Ch one character,
// E line end, Crlf the bytes 13 10, N two-digit numbers, U units digits. End: unused slot.
enum class Op : uint8_t { End, T, P, TL, LP, L, S, Ch, E, Crlf, N, U };

struct Step {
    Op op;
    uint16_t text;    // T P TL LP L; the character of Ch
    uint16_t anchor;  // TL LP L: the label is searched after this text; kNoAnchor: from the top
    uint8_t width;    // P TL LP; the blanks of S, and after each number of N and U
    uint8_t first;    // N U: numbers first to last
    uint8_t last;
    uint8_t keep_zero;  // N: keep a tens "0"

    constexpr Step after(uint16_t a) const {
        Step s = *this;
        s.anchor = a;
        return s;
    }
};

inline constexpr unsigned kMaxHeaderSteps = 9;  // item 101 has the most
using HeaderSteps = std::array<Step, kMaxHeaderSteps>;

// The five header tables, in the order item_header_steps searches them; every count and check
// of the tables numbers them so.
enum class HeaderTable : uint8_t { Title, TextPath, Fixed, Index, Flag };
inline constexpr size_t kHeaderTables = 5;

// The steps of the item's header at the current index; all End when it has none there. Constant
// data: the header table is searched, never copied, for every item line.
const HeaderSteps& item_header_steps(uint16_t item, uint16_t index);
