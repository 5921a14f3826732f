// Use counters for the corpus test: which print items printed body content, which header rows
// and which renderings a set of printouts used. Compiled in only when KDSPRINT_TRACE is defined
// (the corpus test's own build of the library code); in the shipped library every hook is empty.
#pragma once
#include <cstddef>
#include <cstdint>

#ifdef KDSPRINT_TRACE
#include <array>
#include <set>
#include <string>
#include <vector>

#include "text/header_table.h"

namespace trace {

using ::HeaderTable;
using ::kHeaderTables;
inline constexpr size_t kMaxRows = 512;
inline constexpr size_t kMaxItems = 375;
inline constexpr size_t kMaxTable = 1024;

// One item line as the print run finished it.
struct ItemLine {
    uint16_t item;
    uint16_t index;
    std::string bytes;
};

struct Counts {
    std::array<std::array<uint32_t, kMaxRows>, kHeaderTables> header_rows{};
    std::array<uint32_t, kMaxItems> body_content{};  // bodies that appended more than blanks and line ends
    std::array<uint32_t, kMaxTable> rendered{};      // reads handed to a rendering, by table
    std::set<const void*> choices;                   // the choice list entries that printed their text
    std::vector<ItemLine> lines;                     // kept only while keep_lines is set
    bool keep_lines = false;
};

Counts& counts();

// Hooks.
void header_row(HeaderTable table, size_t row);
void body_begin();
void body_end();
void rendered(uint32_t table);
void choice(const void* entry);
void item_line();

// What the constant tables hold, for the test to compare the counters with.
std::array<std::vector<uint16_t>, kHeaderTables> header_row_items();  // the item of each row
std::vector<uint32_t> catalogue_tables();                             // every table with a rendering

// One entry of a choice list: the table it serves, its value and where it is stored.
struct ChoiceEntry {
    uint32_t table;
    uint16_t value;
    const void* entry;
};
std::vector<ChoiceEntry> catalogue_choices();  // the lists of the catalogue, once per list
std::vector<ChoiceEntry> own_choices();        // the lists of the renderings of their own

}  // namespace trace

#define KDSPRINT_TRACE_HOOK(call) trace::call
#else
#define KDSPRINT_TRACE_HOOK(call) static_cast<void>(0)
#endif
