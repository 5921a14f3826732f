// Rows of a fixed layout per item, entry i = the current index, entry number n = i + 1.
#include <cstdint>

#include "items/body.h"
#include "items/columns.h"
#include "print/print_state.h"

namespace {

using namespace layout_steps;

// Field T reads table T at entry i; T[k] at entry i, sub-entry k; T(a, b) at a, b as written.
constexpr Layout kFixedLayouts[] = {
    {103, {Z2, B(8), ForK(4), F(120, kRow, kK), EmptyDashes(6), BlanksTo(7), Next()}},
    {110,
     {Z2, B(8), B(8), F(120, kRow, N(4)), BlanksTo(12), F(120, kRow, N(5)), BlanksTo(20),
      F(120, kRow, N(6))}},
    {140, {Z2, B(5), ForK(4), F(19, kRow, kK), BlanksTo(7), Next()}},
    {143, {U1, B(11), F(392)}},
    {155, {U1, B(17), ForK(6), F(454, kRow, kK), BlanksTo(9), Next()}},
    {158, {Z2, B(2), F(110), EmptyDashesElseBlanksTo(24, 25), F(108), EmptyDashes(24)}},
    {173, {U1, B(19), F(395)}},
    {176, {Z2, B(18), F(396)}},
    {230, {U1, B(3), F(262)}},
    {256, {Z2, B(5), F(30), BlanksTo(20), F(18), BlanksTo(20)}},
    {259, {Z2, B(5), F(24), BlanksTo(20), F(228), BlanksTo(20)}},
    {270, {Z2, B(2), F(141), F(144), BlanksTo(20), F(143), BlanksTo(7), F(145)}},
    {273, {Z2, B(9), F(494), BlanksTo(20), F(149), BlanksTo(24), F(147), BlanksTo(20)}},
    {276, {Z2, B(9), F(148), BlanksTo(24), F(152), BlanksTo(20), F(153), BlanksTo(20)}},
    {279, {Z2, B(9), F(154), BlanksTo(20), F(155), BlanksTo(20), F(167), BlanksTo(20)}},
    {289, {Z2, B(2), F(212, N(2), kRow), BlanksTo(20), F(212, N(3), kRow)}},
    {302, {B2, B(2), F(409), BlanksTo(40), Chars('*', 6), B(2), F(536)}},
    {332, {TextPadded(1437, 13), B2, B(5), F(512, kNone, kNone)}},
    {336, {Text(1230), B(1), R3, Chars(':', 1), B(1), F(514)}},
    {350, {D, BlanksTo(6), F(349), BlanksTo(17), F(350), BlanksTo(41), F(351)}},
    {352, {B2, B(8), ForK(8), F(352, kRow, kK), BlanksTo(6), Next()}},
    {354, {B2, B(8), ForK(8), F(353, kRow, kK), BlanksTo(6), Next()}},
    {358, {L8, ForK(16), F(344, kRow, kK), BlanksTo(4), Next()}},
    {360, {L8, ForK(16), F(345, kRow, kK), BlanksTo(4), Next()}},
    {362, {L8, ForK(16), F(346, kRow, kK), BlanksTo(4), Next()}},
    {364, {L8, ForK(16), F(347, kRow, kK), BlanksTo(4), Next()}},
    {366, {L8, ForK(16), F(348, kRow, kK), BlanksTo(4), Next()}},
    {369, {D, BlanksTo(6), F(355), BlanksTo(30), F(342)}},
    {372, {Z2, B(8), F(539), BlanksTo(20), F(389), BlanksTo(20), F(426), BlanksTo(20)}},
    {373, {F(442, kNone, kNone), F(445, kNone, kNone), F(443, kNone, kNone), F(444, kNone, kNone)}},
};

// Built at compile time: each listed item maps to its row in kFixedLayouts, the first row winning
// if an item were listed twice; every other item, 326 included, maps to kNoLayout.
constexpr LayoutRows kFixedLayoutRows = layout_rows(kFixedLayouts);

// Item 326: one row per entry i = 0, 1, 2, each a text and table 515 at its own first index.
constexpr Steps kRowsOf326[] = {
    {TextPadded(1423, 20), F(515, N(1), kNone)},
    {TextPadded(1435, 20), F(515, N(0), kNone)},
    {TextPadded(1424, 20), F(515, N(2), kNone)},
};

}  // namespace

// Each row passes {i, 0}: Arg::Row reads entry i, the entry number is n = i + 1, and Trunk and
// Logical resolve to 0 and 376. For item 103 at i = 2: Z2 prints 03, eight blanks, then for k =
// 0..3 table 120 at (2, k), six dashes if that field's column is empty, blanks to 7.
void print_fixed_row() {
    const uint16_t i = current_index();
    // Item 326 has a separate layout for each entry, which one Layout per item cannot hold, so it
    // is handled before the lookup; i = 1 prints text 1435 padded to 20 and table 515 at first
    // index 0, and i of 3 or more prints nothing.
    if (current_item() == 326) {
        if (i < std::size(kRowsOf326)) put_steps(kRowsOf326[i], {i, 0});
        return;
    }
    // An item with no fixed layout, or one outside the item range, gets nullptr and prints
    // nothing.
    const Layout* layout = find_layout(kFixedLayouts, kFixedLayoutRows, current_item());
    if (layout != nullptr) put_steps(layout->steps, {i, 0});
}
