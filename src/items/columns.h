// Row layouts of the item printers: a short list of steps per item, read by one interpreter.
// A step appends a field, a fill, a text or the entry number; fills count from the column that the
// last field (or the entry number in decimal) opened.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "print/item_tables.h"

// What an index argument of a field step stands for.
enum class Arg : uint8_t {
    None,      // 0xFFFF: no index
    Row,       // the row's entry: the station of a station row, the entry number i of a numbered row
    K,         // the sub-entry k of a ForK loop
    Value,     // the constant in Index::value
    Trunk,     // the trunk number t of a port row
    Logical,   // t + 376, the trunk's logical port number
    Index376,  // the current index + 376
};
inline constexpr unsigned kArgCount = 7;

struct Index {
    Arg arg;
    uint16_t value;  // 0 but for Arg::Value
};

inline constexpr Index kNone{Arg::None, 0};
inline constexpr Index kRow{Arg::Row, 0};
inline constexpr Index kK{Arg::K, 0};
inline constexpr Index kTrunk{Arg::Trunk, 0};
inline constexpr Index kLogical{Arg::Logical, 0};
inline constexpr Index kIndex376{Arg::Index376, 0};

enum class ColumnOp : uint8_t {
    End,                      // unused slot: the layout ends here
    Field,                    // print_field(value, index1, index2); opens a column of the field result
    BlanksTo,                 // blanks until the column holds width
    DashesTo,                 // "-" until the column holds width
    EmptyDashes,              // column still empty: width "-", which then count as the column
    EmptyDashesElseBlanksTo,  // column empty: value "-"; otherwise blanks until it holds width
    Blanks,                   // width blanks
    Chars,                    // width times the character value
    Text,                     // text value at its own length
    TextPadded,               // text value in width columns
    Z2,                       // entry number n = row + 1: two digits, zero-led
    B2,                       // n: two digits, blank-led
    U1,                       // n: its units digit
    L3,                       // n as a byte number, left-aligned in 3 columns
    L8,                       // n as a byte number, left-aligned in 8 columns
    D,                        // n in decimal; opens a column of its digits
    R3,                       // n in decimal, right-aligned in 3 columns
    ForK,                     // the steps up to Next repeat for k = 0 .. width - 1
    Next,
};

struct ColumnStep {
    ColumnOp op;
    uint16_t value;  // table, text id, character or dash count
    uint8_t width;
    Index index1;
    Index index2;
};

inline constexpr unsigned kMaxColumnSteps = 9;
using Steps = std::array<ColumnStep, kMaxColumnSteps>;

// Step makers, named as the layouts are written: "field T", "blanks to w", "4 b", ... Short names
// for the layout tables, which take them with "using namespace layout_steps".
namespace layout_steps {

constexpr Index N(uint16_t v) { return {Arg::Value, v}; }
constexpr ColumnStep F(uint16_t table, Index i1 = kRow, Index i2 = kNone) {
    return {ColumnOp::Field, table, 0, i1, i2};
}
constexpr ColumnStep BlanksTo(uint8_t w) { return {ColumnOp::BlanksTo, 0, w, kNone, kNone}; }
constexpr ColumnStep DashesTo(uint8_t w) { return {ColumnOp::DashesTo, 0, w, kNone, kNone}; }
constexpr ColumnStep EmptyDashes(uint8_t n) { return {ColumnOp::EmptyDashes, 0, n, kNone, kNone}; }
constexpr ColumnStep EmptyDashesElseBlanksTo(uint8_t n, uint8_t w) {
    return {ColumnOp::EmptyDashesElseBlanksTo, n, w, kNone, kNone};
}
constexpr ColumnStep B(uint8_t n) { return {ColumnOp::Blanks, 0, n, kNone, kNone}; }
constexpr ColumnStep Chars(uint8_t c, uint8_t n) { return {ColumnOp::Chars, c, n, kNone, kNone}; }
constexpr ColumnStep Text(uint16_t t) { return {ColumnOp::Text, t, 0, kNone, kNone}; }
constexpr ColumnStep TextPadded(uint16_t t, uint8_t w) { return {ColumnOp::TextPadded, t, w, kNone, kNone}; }
constexpr ColumnStep ForK(uint8_t count) { return {ColumnOp::ForK, 0, count, kNone, kNone}; }
constexpr ColumnStep Next() { return {ColumnOp::Next, 0, 0, kNone, kNone}; }
inline constexpr ColumnStep Z2{ColumnOp::Z2, 0, 0, kNone, kNone};
inline constexpr ColumnStep B2{ColumnOp::B2, 0, 0, kNone, kNone};
inline constexpr ColumnStep U1{ColumnOp::U1, 0, 0, kNone, kNone};
inline constexpr ColumnStep L3{ColumnOp::L3, 0, 0, kNone, kNone};
inline constexpr ColumnStep L8{ColumnOp::L8, 0, 0, kNone, kNone};
inline constexpr ColumnStep D{ColumnOp::D, 0, 0, kNone, kNone};
inline constexpr ColumnStep R3{ColumnOp::R3, 0, 0, kNone, kNone};

}  // namespace layout_steps

// The layout of one print item.
struct Layout {
    uint16_t item;
    Steps steps;
};

// What the index arguments and the entry number of a row refer to.
struct RowValues {
    uint16_t row;
    uint16_t trunk;
};

// Appends the steps for one row.
void put_steps(std::span<const ColumnStep> steps, RowValues values);

// Per print item, the row of its layout in one list of layouts, worked out when the list is compiled
// so that a row needs no search.
inline constexpr uint8_t kNoLayout = 0xFF;
using LayoutRows = std::array<uint8_t, kItemCount>;

template <std::size_t N>
constexpr LayoutRows layout_rows(const Layout (&layouts)[N]) {
    static_assert(N < kNoLayout, "layout rows fit a byte");
    LayoutRows rows{};
    rows.fill(kNoLayout);
    for (std::size_t r = N; r-- > 0;) rows[layouts[r].item] = uint8_t(r);  // the first row of an item wins
    return rows;
}

// The layout of the item, or nullptr.
inline const Layout* find_layout(std::span<const Layout> layouts, const LayoutRows& rows, uint16_t item) {
    if (item >= rows.size() || rows[item] == kNoLayout) return nullptr;
    return &layouts[rows[item]];
}
