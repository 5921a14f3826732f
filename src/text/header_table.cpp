/*
 * Keeps constant tables that give each print item the steps of its column header, and answers
 * item_header_steps with a reference into them. Title rows and text-path rows store only text
 * numbers, and their steps are generated at compile time. Fixed, index and flag rows store step
 * arrays, and a When condition picks among them. Static asserts check that each table ascends by
 * item and condition, and that no item sits in two tables. kItemRows, also built at compile time,
 * records each item's kind, table, first row and row count, so a lookup is one array index plus a
 * short scan; under KDSPRINT_TRACE each lookup reports the row it chose.
 */
#include "text/header_table.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "print/item_tables.h"
#include "print/read.h"
#include "trace/trace.h"

namespace {

// Step makers, named after the header notation; .after(a) searches the label after anchor a.
constexpr Step T(uint16_t t) { return {Op::T, t, kNoAnchor, 0, 0, 0, 0}; }
// P cuts the text to at most 20 characters and to w, then pads with blanks to w.
constexpr Step P(uint16_t t, uint8_t w) { return {Op::P, t, kNoAnchor, w, 0, 0, 0}; }
// TL writes the text, one blank, then the path label padded so that the whole takes w columns.
constexpr Step TL(uint16_t t, uint8_t w) { return {Op::TL, t, kNoAnchor, w, 0, 0, 0}; }
// LP writes only the path label, cut and padded to w.
constexpr Step LP(uint16_t t, uint8_t w) { return {Op::LP, t, kNoAnchor, w, 0, 0, 0}; }
// L writes the whole path label at its own length, with no padding.
constexpr Step L(uint16_t t) { return {Op::L, t, kNoAnchor, 0, 0, 0, 0}; }
// S keeps its blank count in width, the field perform reads for S.
constexpr Step S(uint8_t n) { return {Op::S, 0, kNoAnchor, n, 0, 0, 0}; }
// Ch keeps the character in the text field; when performed, a digit is also marked as a number
// column.
constexpr Step CH(char c) { return {Op::Ch, uint8_t(c), kNoAnchor, 0, 0, 0, 0}; }
constexpr Step E() { return {Op::E, 0, kNoAnchor, 0, 0, 0, 0}; }
// Crlf writes the bytes 13 10 into the line itself, while E calls line_end.
constexpr Step CRLF() { return {Op::Crlf, 0, kNoAnchor, 0, 0, 0, 0}; }
// N k..m, keep-zero z; S n
constexpr Step N(uint8_t k, uint8_t m, uint8_t z, uint8_t n) { return {Op::N, 0, kNoAnchor, n, k, m, z}; }
// U k..m; S n
constexpr Step U(uint8_t k, uint8_t m, uint8_t n) { return {Op::U, 0, kNoAnchor, n, k, m, 0}; }

// Width of every generated title step. Example: a 12-character text takes 12 columns, a blank
// takes 1, and the label is padded to 27, giving 40 in all.
constexpr uint8_t kTitleWidth = 40;

// Items whose header is a title with its menu path: TL text/40.
struct TitleRow {
    // Print item number. It must be below kItemCount, which sorted_unique checks through the last
    // row only.
    uint16_t item;
    uint16_t text;
};

// Items whose header is T text, S 1, L path.
struct TextPathRow {
    uint16_t item;
    uint16_t text;
    // Text whose menu path label follows the blank, searched from the top of the menu.
    uint16_t path;
};

// Numeric values matter: row_key adds them to item * 8, so an item's Index0 row sorts just before
// its Index1 row. Flag2 and Flag3 test feature_flag(2) and feature_flag(3).
enum class When : uint8_t { Always, Index0, Index1, Flag2, Flag3 };

struct HeaderRow {
    uint16_t item;
    When when;
    // Slots left out of an initialiser are value-initialised to Op::End, the first enumerator,
    // which stops perform_all.
    HeaderSteps steps;
};

// clang-format off
constexpr TitleRow kTitleRows[] = {
//   item  text
    {  1,  725}, {  2,  646}, {  3,  560}, {  4,  726}, {  5, 1057}, { 12,  494}, { 13,  727}, { 23, 1060},
    { 27, 1062}, { 77,  490}, { 78,  849}, { 79, 1296}, { 85,  450}, { 86,  451}, { 87,  512}, { 88,  452},
    { 89,  513}, { 90,  518}, { 91,  913}, {111, 1650}, {122,  465}, {132,  967}, {133,  969}, {134,  970},
    {135,  971}, {147, 1095}, {151, 1662}, {159,  738}, {160,  766}, {161,  779}, {162,  780}, {163,  504},
    {169, 1508}, {170, 1509}, {183, 1646}, {184, 1647}, {186, 1648}, {200,  506}, {201,  473}, {202,  742},
    {203, 1340}, {205, 1341}, {208, 1665}, {210,  788}, {212, 1664}, {214,  789}, {216,  790}, {217,  853},
    {218, 1663}, {220, 1302}, {222,  854}, {224,  792}, {225,  996}, {226,  794}, {227,  795}, {228,  870},
    {231, 1114}, {232, 1191}, {233,  976}, {234, 1115}, {235, 1116}, {236, 1120}, {237, 1121}, {238,  529},
    {239, 1344}, {240, 1310}, {241, 1517}, {242, 1660}, {243,  474}, {244,  475}, {252, 1123}, {253, 1124},
    {280,  754}, {281,  802}, {293,  892}, {294,  893}, {295,  894}, {296,  954}, {297,  922}, {298,  921},
    {299,  896}, {303, 1496}, {304, 1497}, {322, 1136}, {323, 1137}, {324, 1349}, {325, 1422}, {331, 1427},
    {333, 1441}, {335, 1425}, {338, 1140}, {339, 1141}, {340,  977}, {344, 1178}, {345, 1312}, {346,  529},
    {347,  850},
};

// Example: item 53 prints text 820 at its own length, a blank, then the label of text 814.
constexpr TextPathRow kTextPathRows[] = {
//  item  text  path
    { 53, 820, 814},
    { 55, 821, 815},
    { 57, 822, 816},
    { 59, 823, 817},
    { 61, 824, 818},
    { 63, 825, 819},
    { 65, 837, 831},
    { 67, 838, 832},
    { 69, 839, 833},
    { 71, 840, 834},
    { 73, 841, 835},
    { 75, 842, 836},
};

// The other headers that never change.
constexpr HeaderRow kFixedRows[] = {
//  item  when          steps
    {  0, When::Always, {T(501), CH('/'), T(500), CH(':')}},
    {  6, When::Always, {P(564, 5), P(493, 40)}},
    {  7, When::Always, {S(5), L(493)}},
    {  9, When::Always, {P(564, 5), P(813, 40)}},
    { 10, When::Always, {S(5), L(813)}},
    { 14, When::Always, {P(557, 7), P(1300, 40)}},
    { 15, When::Always, {S(7), LP(1300, 40)}},
    { 18, When::Always, {S(4), LP(809, 17), L(808)}},
    { 20, When::Always, {P(1059, 21), P(1058, 40)}},
    { 21, When::Always, {S(21), L(1059)}},
    { 24, When::Always, {P(564, 5), P(1063, 40)}},
    { 25, When::Always, {S(5), L(1063)}},
    { 28, When::Always, {P(557, 7), P(440, 20), P(441, 17), P(443, 20)}},
    { 29, When::Always, {S(7), LP(440, 20), LP(441, 17), LP(443, 20)}},
    { 31, When::Always, {P(557, 7), P(648, 20), P(1068, 20), P(446, 20)}},
    { 32, When::Always, {S(7), LP(648, 20), LP(1068, 20), LP(446, 20)}},
    { 34, When::Always, {P(557, 7), P(448, 21)}},
    { 35, When::Always, {S(7), LP(448, 21)}},
    { 37, When::Always, {P(557, 7), P(449, 20), T(750)}},
    { 38, When::Always, {S(7), LP(449, 20), L(750)}},
    { 40, When::Always, {P(557, 7), P(775, 20), P(757, 20), P(778, 20)}},
    { 41, When::Always, {S(7), LP(775, 20), LP(757, 20), L(778)}},
    { 43, When::Always, {P(557, 7), P(767, 20), P(502, 20)}},
    { 44, When::Always, {S(7), LP(767, 20), LP(502, 20)}},
    { 46, When::Always, {P(557, 7), P(1070, 20), P(1211, 20), T(510)}},
    { 47, When::Always, {S(7), LP(1070, 20), LP(1211, 20), L(510)}},
    { 80, When::Always, {TL(1649, 40), P(668, 10)}},
    { 81, When::Always, {P(557, 7), T(442)}},
    { 82, When::Always, {P(568, 7), L(442)}},
    { 92, When::Always, {T(456), S(1), L(508)}},
    { 95, When::Always, {P(568, 7), P(507, 20), P(509, 17)}},
    { 96, When::Always, {S(7), LP(507, 20), LP(509, 17)}},
    { 98, When::Always, {P(1298, 6), P(454, 20), P(455, 20)}},
    { 99, When::Always, {S(6), LP(454, 20), LP(455, 20)}},
    {101, When::Always, {P(577, 10), CH('1'), S(6), CH('2'), S(6), CH('3'), S(6), CH('4'), S(6)}},
    {102, When::Always, {S(10), LP(462, 28)}},
    {104, When::Always, {P(557, 7), P(459, 20), P(460, 20), T(461)}},
    {105, When::Always, {S(7), LP(459, 20), LP(460, 20), L(461)}},
    {108, When::Always, {P(577, 10), P(463, 20), P(453, 20), T(464)}},
    {109, When::Always, {S(10), LP(463, 20), LP(453, 20), L(464)}},
    {113, When::Always, {P(557, 7), P(963, 19), L(963)}},
    {116, When::Always, {P(1298, 6), T(1334)}},
    {117, When::Always, {S(6), L(1334)}},
    {123, When::Always, {P(1298, 6), T(466)}},
    {124, When::Always, {S(6), L(466)}},
    {126, When::Always, {P(564, 5), P(471, 20), P(467, 20), P(470, 20)}},
    {127, When::Always, {S(5), LP(471, 20), LP(467, 20), L(470)}},
    {129, When::Always, {P(564, 5), P(469, 19), P(915, 19), P(918, 19)}},
    {130, When::Always, {S(5), LP(469, 19), LP(915, 19), LP(918, 19)}},
    {136, When::Always, {P(564, 5), P(468, 20)}},
    {137, When::Always, {S(5), LP(468, 20)}},
    {141, When::Always, {P(1091, 12), T(904)}},
    {142, When::Always, {S(12), L(1092)}},
    {144, When::Always, {P(557, 7), P(1308, 20), P(1309, 20), T(1096)}},
    {145, When::Always, {S(7), LP(1308, 20), LP(1309, 20), L(1151)}},
    {148, When::Always, {P(1298, 6), T(1096)}},
    {149, When::Always, {S(6), L(1173)}},
    {152, When::Always, {P(1659, 40), P(1657, 40), P(1658, 40)}},
    {156, When::Always, {P(567, 4), P(498, 25), T(499)}},
    {157, When::Always, {S(4), LP(498, 25), L(499)}},
    {164, When::Always, {P(564, 5), P(972, 19), P(973, 19), P(974, 19)}},
    {165, When::Always, {S(5), LP(972, 19), LP(973, 19), LP(974, 19)}},
    {167, When::Always, {P(564, 5), TL(975, 40)}},
    {171, When::Always, {P(1213, 20), T(1257)}},
    {172, When::Always, {S(20), L(1213)}},
    {174, When::Always, {P(1214, 20), T(1257)}},
    {175, When::Always, {S(20), L(1214)}},
    {177, When::Always, {TL(505, 40), E(), P(1257, 6), P(633, 19)}},
    {179, When::Always, {TL(1042, 40), E(), P(1257, 6), P(633, 19)}},
    {181, When::Always, {TL(1339, 40), E(), P(1257, 6), P(557, 7)}},
    {188, When::Always, {P(564, 5), P(563, 20), P(511, 20)}},
    {189, When::Always, {S(5), LP(563, 20), LP(511, 20)}},
    {191, When::Always, {P(1298, 6), P(514, 20), T(510)}},
    {192, When::Always, {S(6), LP(514, 20), L(510).after(436)}},
    {194, When::Always, {P(558, 6), P(1481, 20)}},
    {195, When::Always, {S(6), L(1481).after(436)}},
    {204, When::Always, {P(730, 40)}},  // 209, 213 and 219 alike
    {206, When::Always, {P(1343, 40)}},  // 211, 215 and 221 alike
    {207, When::Always, {P(1669, 40)}},
    {209, When::Always, {P(730, 40)}},  // as 204
    {211, When::Always, {P(1343, 40)}},  // as 206
    {213, When::Always, {P(730, 40)}},  // as 204
    {215, When::Always, {P(1343, 40)}},  // as 206
    {219, When::Always, {P(730, 40)}},  // as 204
    {221, When::Always, {P(1343, 40)}},  // as 206
    {223, When::Always, {TL(457, 40).after(757)}},
    {245, When::Always, {P(1298, 6), P(476, 20)}},
    {246, When::Always, {S(6), LP(476, 20)}},
    {248, When::Always, {P(564, 5), TL(477, 40)}},
    {250, When::Always, {P(564, 5), TL(478, 40)}},
    {254, When::Always, {P(858, 7), P(515, 20), P(516, 20)}},
    {255, When::Always, {S(7), LP(515, 20), LP(516, 20)}},
    {257, When::Always, {P(858, 7), P(517, 20), P(800, 20)}},
    {258, When::Always, {S(7), LP(517, 20), LP(800, 20)}},
    {260, When::Always, {P(557, 7), TL(920, 40)}},
    {265, When::Always, {P(1298, 6), T(1125)}},
    {266, When::Always, {S(6), L(1125)}},
    {268, When::Always, {P(567, 4), P(580, 23), P(519, 20), P(557, 7), T(520)}},
    {269, When::Always, {S(4), LP(580, 23), LP(519, 20), LP(557, 7), L(520)}},
    {271, When::Always, {P(582, 11), P(580, 20), P(522, 24), T(523)}},
    {272, When::Always, {S(11), LP(580, 20).after(580), LP(522, 24), L(523)}},
    {274, When::Always, {P(582, 11), P(524, 24), P(525, 20), T(526)}},
    {275, When::Always, {S(11), LP(524, 24), LP(525, 20), L(526)}},
    {277, When::Always, {P(582, 11), P(527, 20), P(647, 20), P(528, 20)}},
    {278, When::Always, {S(11), LP(527, 20), LP(647, 20), LP(528, 20)}},
    {282, When::Always, {TL(1132, 40).after(457)}},
    {283, When::Always, {TL(890, 40).after(1132)}},
    {284, When::Always, {P(1298, 6), T(1173)}},
    {285, When::Always, {S(6), L(558).after(1132)}},
    {287, When::Always, {P(567, 4), P(864, 20), T(802)}},
    {288, When::Always, {S(4), LP(864, 20), L(802).after(864)}},
    {290, When::Always, {P(567, 4), T(1251)}},
    {291, When::Always, {S(4), L(1251)}},
    {300, When::Always, {P(567, 4), P(554, 40), P(530, 6), S(2), P(1442, 16)}},
    {301, When::Always, {S(4), LP(554, 40), LP(530, 6), S(2), LP(1442, 16)}},
    {337, When::Always, {LP(1139, 40).after(1138)}},
    {341, When::Always, {P(1298, 6), T(1143)}},
    {342, When::Always, {S(6), L(1143)}},
    {348, When::Always, {P(1228, 6), P(770, 17), P(1226, 41), P(580, 14)}},
    {349, When::Always, {P(1228, 6), LP(770, 17).after(1225), LP(1226, 41).after(1225),
                         L(580).after(1225)}},
    {355, When::Always, {P(557, 7), TL(888, 40)}},
    {367, When::Always, {P(1228, 6), P(934, 30), T(1219)}},
    {368, When::Always, {S(6), LP(934, 30), L(1219)}},
    {370, When::Always, {P(1471, 10), P(1469, 20), P(1069, 20), T(1470)}},
    {371, When::Always, {S(10), LP(1469, 20), LP(1069, 20), L(1470)}},
};

// Second lines shared by several items.
constexpr HeaderSteps kItem49Line1 = {S(7), N(1, 16, 0, 2)};
// Text 1244 padded to 10, then 01 to 08, each followed by 4 blanks; keep_zero 1 keeps the tens
// "0", so 1 prints "01" rather than " 1".
constexpr HeaderSteps kItem351Line1 = {P(1244, 10), N(1, 8, 1, 4)};
// Text 1235 padded to 10, then 01 to 16, each followed by 2 blanks.
constexpr HeaderSteps kItem357Line1 = {P(1235, 10), N(1, 16, 1, 2)};

// Headers of items with two repetitions: one line at index 0, another at index 1, none after.
constexpr HeaderRow kIndexRows[] = {
//  item  when          steps
    { 17, When::Index0, {T(438)}},
    { 17, When::Index1, {P(567, 4), P(809, 17), T(808)}},
    { 49, When::Index0, {P(557, 7), T(487), CRLF(), S(7), P(444, 20), S(1), L(444)}},
    { 49, When::Index1, kItem49Line1},
    { 51, When::Index0, {P(557, 7), T(487), CRLF(), S(7), P(445, 20), S(1), L(445)}},
    { 51, When::Index1, kItem49Line1},  // as item 49
    { 93, When::Index0, {P(568, 7), N(1, 10, 1, 5)}},
    { 93, When::Index1, {S(7), N(11, 20, 1, 5)}},
    {139, When::Index0, {TL(472, 40)}},
    {139, When::Index1, {P(568, 7), U(1, 4, 6)}},
    {154, When::Index0, {TL(1102, 40)}},
    {154, When::Index1, {P(568, 9), P(1105, 9), U(1, 6, 8)}},
    {229, When::Index0, {TL(890, 40)}},
    {229, When::Index1, {P(567, 4), P(557, 7)}},
    {327, When::Index0, {T(1231), S(1), T(904)}},
    {327, When::Index1, {P(1062, 18), P(768, 18), P(1426, 18)}},
    {329, When::Index0, {T(1231), S(1), T(1436)}},
    {329, When::Index1, {P(1062, 18), P(768, 18), P(1426, 18)}},
    {351, When::Index0, {TL(1246, 40)}},
    {351, When::Index1, kItem351Line1},
    {353, When::Index0, {TL(1247, 40)}},
    {353, When::Index1, kItem351Line1},  // as item 351
    {357, When::Index0, {TL(565, 40)}},
    {357, When::Index1, kItem357Line1},
    {359, When::Index0, {TL(1222, 40)}},
    {359, When::Index1, kItem357Line1},  // as item 357
    {361, When::Index0, {TL(1254, 40)}},
    {361, When::Index1, kItem357Line1},  // as item 357
    {363, When::Index0, {TL(1223, 40)}},
    {363, When::Index1, kItem357Line1},  // as item 357
    {365, When::Index0, {TL(1224, 40)}},
    {365, When::Index1, kItem357Line1},  // as item 357
};

// Headers shown only while a feature flag is set.
constexpr HeaderRow kFlagRows[] = {
//  item  when          steps
    {119, When::Flag2,  {P(558, 6), P(458, 20)}},
    {120, When::Flag2,  {S(6), L(458).after(423)}},
    {197, When::Flag3,  {P(558, 6), P(1480, 20)}},
    {198, When::Flag3,  {S(6), L(1480).after(436)}},
};
// clang-format on

constexpr unsigned row_key(const TitleRow& row) { return row.item * 8u; }
constexpr unsigned row_key(const TextPathRow& row) { return row.item * 8u; }
// When has five values, all below 8, so keys of different items never overlap. Item 17 gets key
// 137 for Index0 and 138 for Index1.
constexpr unsigned row_key(const HeaderRow& row) { return row.item * 8u + unsigned(row.when); }

// True only when keys strictly ascend, which also rules out a second row with the same item and
// condition.
template <typename Row, size_t Size>
constexpr bool sorted_unique(const Row (&rows)[Size]) {
    for (size_t i = 1; i < Size; ++i) {
        if (row_key(rows[i - 1]) >= row_key(rows[i])) return false;
    }
    // Rows ascend, so bounding the last item bounds them all; this lets kItemRows and claim index
    // by item with no range check.
    return rows[Size - 1].item < kItemCount;
}
// A failed check stops the build; locate depends on each item's rows being adjacent and in key
// order.
static_assert(sorted_unique(kTitleRows), "title rows: one per item, ascending");
static_assert(sorted_unique(kTextPathRows), "text and path rows: one per item, ascending");
static_assert(sorted_unique(kFixedRows), "fixed rows: one per item, ascending");
static_assert(sorted_unique(kIndexRows), "index rows: one per item and index, ascending");
static_assert(sorted_unique(kFlagRows), "flag rows: one per item, ascending");

// Marks each item of rows as owned by table, and fails when another table already owns it. Repeats
// within the same table pass, which the two rows per item in kIndexRows need.
template <typename Row, size_t Size>
constexpr bool claim(std::array<uint8_t, kItemCount>& owner, const Row (&rows)[Size], uint8_t table) {
    for (const Row& row : rows) {
        if (owner[row.item] != 0 && owner[row.item] != table) return false;
        owner[row.item] = table;
    }
    return true;
}
// Tables are numbered from 1, since 0 in owner means the item is not claimed yet.
constexpr bool each_item_in_one_table() {
    std::array<uint8_t, kItemCount> owner = {};
    return claim(owner, kTitleRows, 1) && claim(owner, kTextPathRows, 2) && claim(owner, kFixedRows, 3) &&
           claim(owner, kIndexRows, 4) && claim(owner, kFlagRows, 5);
}
static_assert(each_item_in_one_table(), "an item has its header in one table only");

// Where each item's header rows are, found once when the library is built instead of per line.
enum class Kind : uint8_t { None, Title, TextPath, Steps };
// Value-initialised entries have Kind::None, so an item in no table yields kNoSteps.
struct ItemRows {
    Kind kind;
    uint8_t table;   // Steps: the step table
    uint16_t first;  // the item's first row in its table
    // 1 for title, text-path, fixed and flag items; 2 for every item in kIndexRows.
    uint8_t count;
};

// Scans rows in order, so the first row seen for an item is its lowest row number; later rows of
// the same item only raise count.
template <typename Row, size_t Size>
constexpr void locate(std::array<ItemRows, kItemCount>& where, const Row (&rows)[Size], Kind kind,
                      uint8_t table) {
    for (size_t r = 0; r < Size; ++r) {
        ItemRows& w = where[rows[r].item];
        // Example: item 17 is at rows 0 and 1 of kIndexRows; row 0 sets first 0, and the two
        // increments give count 2.
        if (w.count == 0) w = {kind, table, uint16_t(r), 0};
        ++w.count;
    }
}

// Evaluated at compile time. The table argument for step rows must match the order in kStepTables:
// fixed 0, index 1, flag 2.
constexpr std::array<ItemRows, kItemCount> kItemRows = [] {
    std::array<ItemRows, kItemCount> where{};
    locate(where, kTitleRows, Kind::Title, 0);
    locate(where, kTextPathRows, Kind::TextPath, 0);
    locate(where, kFixedRows, Kind::Steps, 0);
    locate(where, kIndexRows, Kind::Steps, 1);
    locate(where, kFlagRows, Kind::Steps, 2);
    return where;
}();

// Index rows match only indexes 0 and 1, so from index 2 on such an item has no header. Flag rows
// call feature_flag on each lookup, so a flag change shows on the next item line.
bool when_holds(When when, uint16_t index) {
    switch (when) {
        case When::Always: return true;
        case When::Index0: return index == 0;
        case When::Index1: return index == 1;
        case When::Flag2: return feature_flag(2) != 0;
        case When::Flag3: return feature_flag(3) != 0;
    }
    // Reached only for a value outside the five enumerators.
    return false;
}

// Indexed by ItemRows::table. The spans view static arrays, so a row returned by reference stays
// valid for the whole run.
constexpr std::span<const HeaderRow> kStepTables[] = {kFixedRows, kIndexRows, kFlagRows};

// The steps of the title and text-path rows, made once when the library is built.
template <size_t Size>
constexpr std::array<HeaderSteps, Size> title_steps(const TitleRow (&rows)[Size]) {
    std::array<HeaderSteps, Size> steps{};
    // One TL step of width 40; the remaining slots are End.
    for (size_t r = 0; r < Size; ++r) steps[r] = {TL(rows[r].text, kTitleWidth)};
    return steps;
}
template <size_t Size>
constexpr std::array<HeaderSteps, Size> text_path_steps(const TextPathRow (&rows)[Size]) {
    std::array<HeaderSteps, Size> steps{};
    // T prints the text at its own length, S(1) one blank, and L the full label searched from the
    // top.
    for (size_t r = 0; r < Size; ++r) steps[r] = {T(rows[r].text), S(1), L(rows[r].path)};
    return steps;
}
// Kept as static constants, so item_header_steps can return references to them as it does into the
// step tables.
constexpr auto kTitleSteps = title_steps(kTitleRows);
constexpr auto kTextPathSteps = text_path_steps(kTextPathRows);
// Every slot is End, which print_item_headers sees in the first slot and so skips the header.
constexpr HeaderSteps kNoSteps{};

}  // namespace

// Title and text-path items have one row, used at every index. Step items scan their adjacent rows
// and return the first whose condition holds. Example: item 17 at index 1 skips row 0 (Index0) and
// returns row 1; at index 2 neither row holds and kNoSteps is returned.
const HeaderSteps& item_header_steps(uint16_t item, uint16_t index) {
    // Guards the kItemRows index; the tables' own items are checked at compile time, but callers
    // can pass any item.
    if (item >= kItemCount) return kNoSteps;
    const ItemRows& w = kItemRows[item];
    switch (w.kind) {
        case Kind::None: return kNoSteps;
        case Kind::Title:
            KDSPRINT_TRACE_HOOK(header_row(trace::HeaderTable::Title, w.first));
            return kTitleSteps[w.first];
        case Kind::TextPath:
            KDSPRINT_TRACE_HOOK(header_row(trace::HeaderTable::TextPath, w.first));
            return kTextPathSteps[w.first];
        case Kind::Steps:
            for (size_t r = w.first; r < size_t(w.first) + w.count; ++r) {
                const HeaderRow& row = kStepTables[w.table][r];
                if (!when_holds(row.when, index)) continue;
                // Fixed, Index and Flag follow Title and TextPath in HeaderTable, so step table 0
                // reports as table 2; r is the row within that table.
                KDSPRINT_TRACE_HOOK(header_row(trace::HeaderTable(w.table + 2), r));
                return row.steps;
            }
            return kNoSteps;
    }
    return kNoSteps;
}

#ifdef KDSPRINT_TRACE
namespace {
// Lists items in row order with repeats, so each index item appears twice, matching the row
// numbers the trace hook reports.
template <typename Row, size_t Size>
std::vector<uint16_t> items_of(const Row (&rows)[Size]) {
    std::vector<uint16_t> items;
    for (const Row& row : rows) items.push_back(row.item);
    return items;
}
}  // namespace

// The order of the lists is the HeaderTable order, so entry k lists the items of table k.
std::array<std::vector<uint16_t>, trace::kHeaderTables> trace::header_row_items() {
    return {items_of(kTitleRows), items_of(kTextPathRows), items_of(kFixedRows), items_of(kIndexRows),
            items_of(kFlagRows)};
}
#endif
