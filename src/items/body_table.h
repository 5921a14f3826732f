// The body of every print item, written as lists of items per kind of body, and the dense index
// per item that the dispatcher reads. Every print item 0..374 except 293..296 stands in exactly one list.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "print/item_list.h"
#include "print/item_tables.h"

enum class Body : uint8_t {
    Missing,       // 293..296: in no script
    None,          // nothing
    LineEnd,       // one line end
    Field,         // field table, no index
    FieldAtIndex,  // field table at the current index
    FieldAt,       // field table at the constant first index arg
    TextField,     // text arg, a blank, field table with no index
    Own,           // a body of its own
    Printer,       // an item printer
};

enum class Own : uint8_t {
    Item0,            // 3 b, field 11, 3 b, field 15, line end
    DeviceCount,      // the active devices in decimal
    LineEndIfFlag,    // a line end when feature flag table is set
    TrunkLineIfFlag,  // the trunk line row when feature flag table is set
    FieldLineEnd,     // field table, then a line end
};

enum class Printer : uint8_t {
    StationRow,
    StationEntryRow,
    HighStationRow,
    TrunkPortRow,
    TrunkLineRow,
    ModulePortRow,
    SlotRow,
    NumberedRow,
    PairRow,
    KeyedRow,
    NumberListRow,
    FixedRow,
};

struct BodyRow {
    Body kind = Body::Missing;
    uint16_t table = 0;  // table, or the feature flag of Own::*IfFlag
    uint16_t arg = 0;    // first index (FieldAt) or text id (TextField)
    Printer printer = Printer::StationRow;
    Own own = Own::Item0;
};

namespace body_lists {

using item_list::To;

struct ItemTable {
    uint16_t item;
    uint16_t table;
};
struct ItemTableAt {
    uint16_t item;
    uint16_t table;
    uint16_t index;
};
struct ItemTextTable {
    uint16_t item;
    uint16_t text;
    uint16_t table;
};
struct ItemOwn {
    uint16_t item;
    Own own;
    uint16_t table;
};
struct PrinterItems {
    Printer printer;
    std::span<const uint16_t> items;
};

// No body: the item line is its column headers and line ends.
// clang-format off
inline constexpr uint16_t kNoBody[] = {
    6, 9, 14, 17, 20, 24, 28, 31, 34, 37, 40, 43, 46, 81, 93, 95, 98, 101, 104, 108,
    111, 116, 120, 123, 126, 129, 136, 141, 144, 148, 151, 152, 156, 164, 171, 174, 183, 184,
    186, 188, 192, 195, 198, 203, 208, 212, 218, 245, 254, 257, 262, To(265), 268, 271, 274,
    277, 284, 287, 290, 300, 305, To(321), 341, 348, 349, 367, 368, 370, 374};
// clang-format on

// One line end: with the closing line end, the headers and an empty line.
inline constexpr uint16_t kLineEnd[] = {
    7,   10,  15,  18,  21,  25,  29,  32,  35,  38,  41,  44,  47,  49,  51,  53,  55,  57,
    59,  61,  63,  65,  67,  69,  71,  73,  75,  82,  92,  96,  99,  102, 105, 109, 113, 117,
    124, 127, 130, 137, 139, 142, 145, 149, 154, 157, 165, 167, 172, 175, 177, 179, 181, 189,
    191, 194, 229, 246, 248, 250, 255, 258, 260, 266, 269, 272, 275, 278, 285, 288, 291, 301,
    325, 327, 329, 331, 333, 335, 342, 351, 353, 355, 357, 359, 361, 363, 365, 371};

// One field with no index: item -> table.
inline constexpr ItemTable kField[] = {
    {1, 196},   {2, 101},   {3, 200},   {4, 198},   {5, 495},   {12, 73},   {13, 199},  {23, 374},
    {27, 376},  {78, 240},  {79, 249},  {80, 659},  {85, 32},   {86, 31},   {87, 92},   {88, 175},
    {89, 176},  {90, 177},  {91, 264},  {122, 25},  {132, 302}, {133, 304}, {134, 306}, {135, 305},
    {147, 394}, {159, 208}, {160, 222}, {161, 223}, {162, 224}, {163, 29},  {200, 214}, {201, 202},
    {205, 229}, {206, 453}, {207, 661}, {210, 230}, {211, 665}, {214, 231}, {215, 666}, {216, 232},
    {217, 244}, {220, 461}, {221, 667}, {224, 225}, {225, 383}, {231, 398}, {232, 399}, {233, 308},
    {234, 400}, {235, 80},  {236, 488}, {237, 403}, {238, 459}, {239, 261}, {240, 548}, {241, 569},
    {242, 668}, {252, 161}, {253, 404}, {282, 406}, {283, 28},  {297, 268}, {298, 269}, {299, 270},
    {303, 556}, {304, 557}, {322, 411}, {323, 412}, {328, 516}, {330, 517}, {337, 413}, {338, 414},
    {339, 415}, {340, 313}, {344, 417}, {345, 458}, {346, 27},  {347, 341}};

// One field at the current index: item -> table.
inline constexpr ItemTable kFieldAtIndex[] = {{112, 660}, {153, 669}, {169, 107}, {170, 106},
                                              {185, 658}, {187, 656}, {202, 21},  {204, 452},
                                              {209, 662}, {213, 663}, {219, 664}};

// One field at a constant first index: item -> table at index.
inline constexpr ItemTableAt kFieldAt[] = {{243, 44, 0}, {244, 44, 1}, {280, 212, 0}, {281, 212, 1}};

// A text, one blank, then one field with no index: item -> text, table.
inline constexpr ItemTextTable kTextField[] = {
    {222, 758, 217}, {223, 855, 236}, {226, 799, 226}, {227, 799, 227}, {228, 871, 245}};

// Bodies of their own.
inline constexpr ItemOwn kOwn[] = {
    {0, Own::Item0, 0},
    {77, Own::DeviceCount, 0},
    {119, Own::LineEndIfFlag, 2},
    {197, Own::LineEndIfFlag, 3},
    {121, Own::TrunkLineIfFlag, 2},
    {199, Own::TrunkLineIfFlag, 3},
    {324, Own::FieldLineEnd, 385},
};

// Item printers.
inline constexpr uint16_t kStationRowItems[] = {16, 30,  33,  39,  42,  45,  48,  50,  52,
                                                83, 106, 107, 114, 115, 146, 261, 334, 356};
inline constexpr uint16_t kStationEntryRowItems[] = {36};
inline constexpr uint16_t kHighStationRowItems[] = {84, 94, 97};
inline constexpr uint16_t kTrunkPortRowItems[] = {100, 118, 125, 150, 247, 267, 286, 343};
inline constexpr uint16_t kTrunkLineRowItems[] = {193, 196};
inline constexpr uint16_t kModulePortRowItems[] = {178, 180, 182};
inline constexpr uint16_t kSlotRowItems[] = {292};
inline constexpr uint16_t kNumberedRowItems[] = {8, 11, 26, 128, 131, 138, 166, 168, 190, 249, 251};
inline constexpr uint16_t kPairRowItems[] = {54, 56, 58, 60, 62, 64, 66, 68, 70, 72, 74, 76};
inline constexpr uint16_t kKeyedRowItems[] = {19};
inline constexpr uint16_t kNumberListRowItems[] = {22};
inline constexpr uint16_t kFixedRowItems[] = {103, 110, 140, 143, 155, 158, 173, 176, 230, 256, 259,
                                              270, 273, 276, 279, 289, 302, 326, 332, 336, 350, 352,
                                              354, 358, 360, 362, 364, 366, 369, 372, 373};

inline constexpr PrinterItems kPrinters[] = {
    {Printer::StationRow, kStationRowItems},
    {Printer::StationEntryRow, kStationEntryRowItems},
    {Printer::HighStationRow, kHighStationRowItems},
    {Printer::TrunkPortRow, kTrunkPortRowItems},
    {Printer::TrunkLineRow, kTrunkLineRowItems},
    {Printer::ModulePortRow, kModulePortRowItems},
    {Printer::SlotRow, kSlotRowItems},
    {Printer::NumberedRow, kNumberedRowItems},
    {Printer::PairRow, kPairRowItems},
    {Printer::KeyedRow, kKeyedRowItems},
    {Printer::NumberListRow, kNumberListRowItems},
    {Printer::FixedRow, kFixedRowItems},
};

// Calls visit(item, row) for every item of every list.
template <class Visit>
constexpr void for_each_body(Visit visit) {
    item_list::for_each_item(kNoBody, [&](uint16_t i, uint16_t) { visit(i, BodyRow{.kind = Body::None}); });
    item_list::for_each_item(kLineEnd,
                             [&](uint16_t i, uint16_t) { visit(i, BodyRow{.kind = Body::LineEnd}); });
    for (ItemTable r : kField) visit(r.item, BodyRow{.kind = Body::Field, .table = r.table});
    for (ItemTable r : kFieldAtIndex) visit(r.item, BodyRow{.kind = Body::FieldAtIndex, .table = r.table});
    for (ItemTableAt r : kFieldAt)
        visit(r.item, BodyRow{.kind = Body::FieldAt, .table = r.table, .arg = r.index});
    for (ItemTextTable r : kTextField) {
        visit(r.item, BodyRow{.kind = Body::TextField, .table = r.table, .arg = r.text});
    }
    for (ItemOwn r : kOwn) visit(r.item, BodyRow{.kind = Body::Own, .table = r.table, .own = r.own});
    for (PrinterItems p : kPrinters) {
        item_list::for_each_item(p.items, [&](uint16_t i, uint16_t) {
            visit(i, BodyRow{.kind = Body::Printer, .printer = p.printer});
        });
    }
}

// How many lists name each item.
constexpr std::array<uint8_t, kItemCount> count_lists() {
    std::array<uint8_t, kItemCount> count{};
    for_each_body([&](uint16_t item, BodyRow) { ++count[item]; });
    return count;
}

constexpr bool each_item_once(const std::array<uint8_t, kItemCount>& count) {
    for (uint16_t item = 0; item < kItemCount; ++item) {
        const bool in_no_script = item >= 293 && item <= 296;
        if (count[item] != (in_no_script ? 0 : 1)) return false;
    }
    return true;
}

constexpr std::array<BodyRow, kItemCount> build_body_index() {
    std::array<BodyRow, kItemCount> rows{};
    for_each_body([&](uint16_t item, BodyRow row) { rows[item] = row; });
    return rows;
}

}  // namespace body_lists

inline constexpr std::array<uint8_t, kItemCount> kListsOfItem = body_lists::count_lists();
static_assert(body_lists::each_item_once(kListsOfItem), "every print item but 293..296 has exactly one body");
inline constexpr std::array<BodyRow, kItemCount> kBodyOf = body_lists::build_body_index();
