/*
 * Maps each rendered table number to its rendering, built from a constant list of rows in which
 * every row names the tables that share one rendering. Choice lists are named arrays of value and
 * text-id pairs that rows point at. build_index flattens the rows into table and row pairs sorted
 * by table. Static assertions over that index stop the build if a table sits in two rows, lies
 * below 4 or at kRenderedTableLimit or above, or is also a read-only table. kRenderingOf then
 * turns the index into a direct array, so find_rendering needs one array lookup per field, and
 * with tracing built in two functions list the table numbers and every choice entry.
 */
#include "fields/catalogue.h"

#include <algorithm>
#include <array>

#include "trace/trace.h"

namespace {

// Choice lists, each named once; the comment names the tables that share it.
constexpr Choice kNo[] = {{0, 617}};                  // yes/no: any other value is text 616
// Shared by the 21 tables of one row; values other than 0 and 1 append nothing, because that row
// uses nothing(kKept).
constexpr Choice k618or619[] = {{0, 618}, {1, 619}};  // 92, 101, 175, ... 536
// Only 0 is listed; the rows that pair this list with other_text(659) show text 660 for 0 and text
// 659 for any other value, such as 7.
constexpr Choice k660[] = {{0, 660}};                 // 105, 162, ... 415: any other value is 659
constexpr Choice kTab21[] = {{2, 744}, {4, 746}};
// Values step by 16 and only exact matches count: 32 shows text 1350, while 17 appends nothing
// under the row's nothing(kKept).
constexpr Choice kTab80[] = {{0, 1117}, {16, 1118}, {32, 1350}, {48, 1119}};
constexpr Choice kTab91[] = {{0, 724}, {1, 723}};
constexpr Choice kTab128[] = {{0, 724}, {1, 723}, {2, 640}};
constexpr Choice kTab131[] = {{0, 654}, {1, 655}};
constexpr Choice kTab196[] = {{0, 728}, {1, 729}};
constexpr Choice kTab214[] = {{0, 617}, {1, 751}, {2, 752}};
constexpr Choice kTab217[] = {{0, 759}, {1, 760}};
constexpr Choice kTab222[] = {{0, 769}, {1, 770}, {2, 771}};
constexpr Choice kTab223[] = {{0, 781}, {1, 782}};
constexpr Choice kTab224[] = {{0, 783}, {1, 784}};
constexpr Choice kTab225[] = {{0, 798}, {1, 797}};  // any other value is 1661
constexpr Choice kTab228[] = {{0, 860}, {1, 861}};
constexpr Choice kTab236[] = {{0, 856}, {1, 857}};
// Fifteen consecutive values from 0 to 14; 15 and above append nothing.
constexpr Choice kTab240[] = {{0, 660},  {1, 604},  {2, 820},  {3, 821},  {4, 822},
                              {5, 823},  {6, 824},  {7, 825},  {8, 837},  {9, 838},
                              {10, 839}, {11, 840}, {12, 841}, {13, 842}, {14, 601}};
constexpr Choice kTab245[] = {{0, 872}, {1, 873}};
constexpr Choice kTab249[] = {{0, 851}, {1, 852}};  // 249, 341
constexpr Choice kTab260[] = {{0, 877}, {1, 928}};
constexpr Choice kTab271[] = {{0, 899}, {1, 900}, {2, 901}};  // any other value is 898
constexpr Choice kTab272[] = {{0, 902}, {1, 903}, {2, 895}};  // 272, 273
constexpr Choice kTab307[] = {{0, 964}, {1, 965}, {2, 966}};
constexpr Choice kTab312[] = {{4, 978}, {8, 979}, {12, 980}, {16, 981}};
constexpr Choice kTab374[] = {{1, 1061}, {2, 1059}, {3, 1062}};
constexpr Choice kTab375[] = {{1, 1064}, {2, 1065}};
// Its row uses nothing(fixed(0)), so any value but 115 or 116 appends nothing and sets the field
// result to 0.
constexpr Choice kTab385[] = {{115, 1420}, {116, 1421}};
constexpr Choice kTab412[] = {{1, 1177}, {2, 1176}};
constexpr Choice kTab416[] = {{0, 1144}, {1, 1146}, {2, 1145}, {3, 1147}};
// 0xFFFF is an ordinary listed value here and shows text 1144, the same text that value 0 of table
// 416 shows.
constexpr Choice kTab452[] = {{1, 791}, {2, 1343}, {0xFFFF, 1144}};  // 452, 662, 663, 664
constexpr Choice kTab458[] = {{1, 625}, {2, 1313}};
constexpr Choice kTab476[] = {{0, 640}, {2, 641}, {3, 749}, {4, 644}, {11, 643}, {12, 952}};
// Values 17 and 43 share text 641.
constexpr Choice kTab477[] = {{17, 641}, {20, 643}, {21, 952}, {43, 641}};
constexpr Choice kTab494[] = {{0, 1126}, {1, 1127}};
constexpr Choice kTab548[] = {{0, 594}};  // any other value is 1311
// Only value 1 is listed, unlike k660, so 0 falls to the row's other text 659.
constexpr Choice kTab668[] = {{1, 660}};  // any other value is 659

// Padded choices. Table 10 holds a language index: one text per language but index 1.
constexpr Choice kTab10[] = {
    {0, 606},   {2, 609},   {3, 607},   {4, 612},   {5, 611},   {6, 608},   {7, 613},  {8, 610},  {9, 923},
    {10, 925},  {11, 927},  {12, 926},  {13, 924},  {14, 937},  {15, 955},  {16, 956}, {17, 957}, {18, 958},
    {19, 1486}, {20, 1487}, {21, 1526}, {22, 1673}, {23, 1674}, {24, 1672}, {25, 335}, {26, 336}};
constexpr Choice kTab45[] = {{0, 598}, {1, 599}};
constexpr Choice kTab134[] = {{0, 614}, {1, 615}};
// Value 7 is absent; with the row's blanks() it prints 23 blanks and sets the field result to 23.
constexpr Choice kTab141[] = {{1, 635}, {2, 636}, {3, 517}, {4, 515}, {5, 637},
                              {6, 506}, {8, 464}, {9, 638}, {10, 639}};
constexpr Choice kTab171[] = {{0, 1514}, {1, 628},  {2, 594},  {3, 649},
                              {4, 623},  {5, 1066}, {6, 1336}, {7, 1515}};
// As in kTab452, 0xFFFF is a listed value here and shows text 618.
constexpr Choice kTab265[] = {{0, 916}, {1, 917}, {0xFFFF, 618}};
constexpr Choice kTab351[] = {{1, 978}, {2, 1238}, {3, 1239}, {4, 1240}, {5, 1241}, {6, 985}, {7, 1242}};
constexpr Choice kTab451[] = {{1, 617}, {2, 1094}, {3, 1091}};

// A row naming more tables than this fails to compile. Shorter rows are padded with 0, which the
// index skips, so table 0 can never get a rendering.
inline constexpr unsigned kMaxTables = 23;  // the largest group: packed digit cells

struct CatalogueRow {
    uint16_t tables[kMaxTables];  // the tables sharing the rendering; unused slots 0
    Rendering rendering;
};

// clang-format off
constexpr CatalogueRow kRows[] = {
    // Members of the shared families.
    {{55, 73, 103, 108, 110, 145, 167, 309, 310, 311, 349, 355},                   chars()},
    {{350},                                                                         chars_or_digits()},
    {{5, 6, 44, 60, 106, 107, 125, 129, 148, 161, 246, 247, 257, 268, 269, 389, 392, 404, 409, 417,
      514, 556, 557},                                                               digits(0)},
    {{96},                                                                          digits(4)},
    {{18, 19, 30, 31, 32, 115, 116, 143, 147, 262, 398, 399, 426, 453, 460, 488, 661, 665, 666, 667},
                                        number(Form::CallNumber, mark("------", fixed(6)), fixed(6))},
    {{659},                             number(Form::CallNumber, no_test(), kKept)},
    {{25, 27, 28, 29, 50, 98, 99, 127, 202, 208, 226, 227, 261, 406, 569, 572, 575},
                                        text(list(kNo), other_text(616), kLength)},
    {{144, 152, 153, 154, 155, 305, 306}, number(Form::DecimalByte, no_test(), kLength)},

    // Text choices.   values               unlisted value         field result
    {{21},             text(list(kTab21),   nothing(kKept),        kLength)},
    {{80},             text(list(kTab80),   nothing(kKept),        kLength)},
    {{91},             text(list(kTab91),   nothing(kKept),        kLength)},
    {{92, 101, 175, 176, 177, 198, 199, 200, 215, 218, 233, 264, 270, 308, 383, 391, 400, 454, 459, 495,
      536},            text(list(k618or619), nothing(kKept),       kLength)},
    {{105, 162, 221, 258, 266, 279, 313, 384, 388, 390, 403, 415},
                       text(list(k660),     other_text(659),       kLength)},
    {{128},            text(list(kTab128),  nothing(fixed(0)),     kLength)},
    {{131},            text(list(kTab131),  nothing(fixed(0)),     kLength)},
    {{196},            text(list(kTab196),  nothing(kKept),        kLength)},
    {{214},            text(list(kTab214),  nothing(kKept),        kLength)},
    {{217},            text(list(kTab217),  nothing(kKept),        kKept)},
    {{222},            text(list(kTab222),  nothing(kKept),        kLength)},
    {{223},            text(list(kTab223),  nothing(kKept),        kLength)},
    {{224},            text(list(kTab224),  nothing(kKept),        kLength)},
    {{225},            text(list(kTab225),  other_text(1661),      kLength)},
    {{228},            text(list(kTab228),  nothing(kKept),        kLength)},
    {{236},            text(list(kTab236),  nothing(kKept),        kKept)},
    {{240},            text(list(kTab240),  nothing(kKept),        kLength)},
    {{245},            text(list(kTab245),  nothing(kKept),        kKept)},
    {{249, 341},       text(list(kTab249),  nothing(kKept),        kLength)},
    {{260},            text(list(kTab260),  nothing(kKept),        kLength)},
    {{271},            text(list(kTab271),  other_text(898),       kLength)},
    {{272, 273},       text(list(kTab272),  nothing(kKept),        kLength)},
    {{307},            text(list(kTab307),  nothing(kKept),        kLength)},
    {{312},            text(list(kTab312),  nothing(kKept),        kLength)},
    {{374},            text(list(kTab374),  nothing(fixed(0)),     kLength)},
    {{375},            text(list(kTab375),  nothing(fixed(0)),     kLength)},
    {{385},            text(list(kTab385),  nothing(fixed(0)),     kLength)},
    {{412},            text(list(kTab412),  nothing(fixed(0)),     kLength)},
    {{416},            text(list(kTab416),  nothing(fixed(0)),     kLength)},
    {{452, 662, 663, 664}, text(list(kTab452), nothing(kKept),     kLength)},
    {{458},            text(list(kTab458),  nothing(fixed(0)),     kLength)},
    {{476},            text(list(kTab476),  nothing(fixed(0)),     kLength)},
    {{477},            text(list(kTab477),  nothing(fixed(0)),     kLength)},
    {{494},            text(list(kTab494),  nothing(fixed(0)),     kLength)},
    {{548},            text(list(kTab548),  other_text(1311),      kLength)},
    {{668},            text(list(kTab668),  other_text(659),       kKept)},

    // Padded text choices.  width  values        unlisted value     field result
    {{10},             padded(20, list(kTab10),   nothing(kKept),    kKept)},
    {{45},             padded(20, list(kTab45),   nothing(kKept),    kKept)},
    {{134},            padded(20, list(kTab134),  nothing(kKept),    kKept)},
    {{141},            padded(23, list(kTab141),  blanks(),          fixed(23))},
    {{171},            padded(20, list(kTab171),  blanks(),          fixed(20))},
    {{265},            padded(19, list(kTab265),  nothing(kKept),    kKept)},
    {{351},            padded(14, list(kTab351),  nothing(fixed(0)), fixed(14))},
    {{451},            padded(20, list(kTab451),  blanks(),          fixed(20))},

    // Number renderings.                form                    for 0xFFFF              field result
    {{94, 117, 118, 119, 342, 405}, number(Form::PlusOneBlankLed,  nothing(fixed(0)),      fixed(2))},
    {{344, 345},                    number(Form::PlusOneZeroLed,   mark("-", fixed(1)),    fixed(2))},
    {{346, 418},                    number(Form::ByteZeroLed,      mark("-", fixed(1)),    fixed(2))},
    {{376, 394},                    number(Form::ByteZeroLed,      no_test(),              kKept)},
    {{347, 348},                    number(Form::UnitsByte,        mark("-", fixed(1)),    fixed(1))},
    {{353},                         number(Form::UnitsByteOneDash, mark("-", fixed(1)),    fixed(1))},
    {{229, 230, 231, 232, 244, 461}, number(Form::UnitsPlusOne,    mark("-", kKept),       kKept)},
    {{352},                         number(Form::TwoBytes,         mark("-", fixed(1)),    fixed(4))},
    {{395, 396},                    number(Form::Hundreds,         mark("----", kKept),    kKept)},
    {{411},                         number(Form::PortLocation,     mark("----", fixed(0)), fixed(4))},

    // Renderings of their own.
    {{4, 78},    own(OwnRendering::SubEntryNumbers)},
    {{8, 74},    own(OwnRendering::Amount)},
    {{11},       own(OwnRendering::Date)},
    {{15},       own(OwnRendering::Time)},
    {{24},       own(OwnRendering::TextOrTable260)},
    {{72, 250},  own(OwnRendering::PlainNumber)},
    {{83},       own(OwnRendering::KeyedNumber)},
    {{120},      own(OwnRendering::Destination)},
    {{121},      own(OwnRendering::CallOrKind)},
    {{149},      own(OwnRendering::KindDestination)},
    {{169},      own(OwnRendering::Form169)},
    {{212},      own(OwnRendering::Form212)},
    {{238},      own(OwnRendering::KeyedName)},
    {{302, 304}, own(OwnRendering::PrefixNumber)},
    {{512},      own(OwnRendering::Form512)},
    {{513},      own(OwnRendering::Number513)},
    {{515},      own(OwnRendering::Hex515)},
    {{516, 517}, own(OwnRendering::DigitKindChar)},
    {{656},      own(OwnRendering::PortLine)},
    {{658},      own(OwnRendering::DigitsLine)},
    {{660},      own(OwnRendering::ChoiceLine)},
    {{669},      own(OwnRendering::NumbersLine)},
};
// clang-format on

// Tables that item printers pass but that have no rendering: read, nothing appended.
constexpr uint16_t kReadOnly[] = {49, 378, 393, 413, 414, 442, 443, 444, 445, 450, 539};

// The rows indexed by table number, ascending, for the lookup.
struct IndexEntry {
    // row is the position in kRows; build_index asserts that the row count fits a byte.
    uint16_t table;
    uint8_t row;
};

// Counts the nonzero table slots across all rows, which fixes the size of the index array at
// compile time.
constexpr size_t table_count() {
    size_t n = 0;
    for (const CatalogueRow& row : kRows)
        for (uint16_t t : row.tables) n += t != 0;
    return n;
}

// Flattens every row's nonzero tables into table and row pairs and sorts them by table. A table
// listed in two rows ends up as two adjacent entries, which sorted_unique then rejects.
constexpr std::array<IndexEntry, table_count()> build_index() {
    static_assert(std::size(kRows) < 256, "row numbers fit a byte");
    std::array<IndexEntry, table_count()> index{};
    size_t n = 0;
    for (size_t r = 0; r < std::size(kRows); ++r)
        for (uint16_t t : kRows[r].tables)
            if (t != 0) index[n++] = {t, uint8_t(r)};
    std::sort(index.begin(), index.end(),
              [](const IndexEntry& a, const IndexEntry& b) { return a.table < b.table; });
    return index;
}

// Built during compilation; both the static checks below and the runtime array read it.
constexpr auto kIndex = build_index();

// Strictly ascending neighbours mean sorted with no repeats: if 249 appeared in two rows, two
// adjacent entries would read 249 and the assertion would stop the build.
constexpr bool sorted_unique(const std::array<IndexEntry, table_count()>& index) {
    for (size_t i = 1; i < index.size(); ++i)
        if (index[i - 1].table >= index[i].table) return false;
    return true;
}
static_assert(sorted_unique(kIndex), "each table number in one catalogue row only");
static_assert(kIndex.front().table >= 4, "renderings cover tables from 4 on");

// Binary search on table number; the comparator takes a uint32_t key, so any table number can be
// asked, and an absent one gives null.
constexpr const IndexEntry* find_entry(uint32_t table) {
    const IndexEntry* it = std::lower_bound(kIndex.begin(), kIndex.end(), table,
                                            [](const IndexEntry& e, uint32_t t) { return e.table < t; });
    return (it != kIndex.end() && it->table == table) ? it : nullptr;
}

// The parameter has exactly kReadOnly's length, so the check walks every read-only table through
// find_entry.
constexpr bool none_rendered(const uint16_t (&tables)[std::size(kReadOnly)]) {
    for (uint16_t t : tables)
        if (find_entry(t) != nullptr) return false;
    return true;
}
static_assert(none_rendered(kReadOnly), "read-only tables have no catalogue row");

// Guarantees that every index entry is a valid position in kRenderingOf.
static_assert(kIndex.back().table < kRenderedTableLimit, "the lookup covers every rendered table");

}  // namespace

// Starts from an all-null array and sets one pointer into kRows per index entry. A table with no
// row, e.g. read-only 49, stays null and is reported as read only, while 659 points at the row
// that renders call numbers without the 0xFFFF test.
const std::array<const Rendering*, kRenderedTableLimit> kRenderingOf = [] {
    std::array<const Rendering*, kRenderedTableLimit> of{};
    for (const IndexEntry& e : kIndex) of[e.table] = &kRows[e.row].rendering;
    return of;
}();

#ifdef KDSPRINT_TRACE
// Table numbers come out ascending, in the order kIndex holds them.
std::vector<uint32_t> trace::catalogue_tables() {
    std::vector<uint32_t> tables;
    for (const IndexEntry& e : kIndex) tables.push_back(e.table);
    return tables;
}

// Gives one entry per choice of every row, tagged with the row's first table, e.g. 92 for all 21
// tables sharing k618or619. Rows without a list have size 0 and add nothing.
std::vector<trace::ChoiceEntry> trace::catalogue_choices() {
    std::vector<ChoiceEntry> entries;
    for (const CatalogueRow& row : kRows) {
        const ChoiceList& list = row.rendering.choices;
        // list's static_assert keeps size below 256, so a uint8_t counter can reach it.
        for (uint8_t i = 0; i < list.size; ++i)
            entries.push_back({row.tables[0], list.items[i].value, &list.items[i]});
    }
    return entries;
}
#endif
