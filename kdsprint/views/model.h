// The printout of a KDS as data for the command's views (print --used-only, --station, export, the
// change list, the HTML page), built from one typed walk of the print library (WalkKDS):
//
//   Printout     language and code page; every physical line; the sections
//     Line       one physical line: kind, bytes exactly as PrintKDS writes them (code page, line
//                end included), the same text in UTF-8, the section and entry it belongs to
//     Section    a list under its heading lines, or a single setting; printout order
//       Entry    one entry line (a list row or a setting): script position, item, entry index,
//                entity (kind and number as printed), cells
//         Cell   key or value, column title, menu path and its names, column and width, text
//
// Every text but Line::bytes is UTF-8, converted once from the code page of the printout's language.
// Columns count the bytes of the printout's line. The Printout owns everything; consumers read it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kdsprint.h"

namespace views {

inline constexpr size_t kNone = size_t(-1);

enum class LineKind : uint8_t { Other, Heading, Entry, Setting };

// What an entry's index counts: KDS_ENTITY_NONE, _STATION, _TRUNK, _PORT, _SLOT, _ROW or _GROUP.
using EntityKind = int;
// "station", "trunk", "port", "slot", "row", "group"; "" for none. The export writes these names.
const char* entity_name(EntityKind kind);

struct Cell {
    bool key = false;                     // the entry's number or a fixed label, not a value
    std::string title;                    // column title, or ""
    std::string menu_path;                // the digits in brackets ("1412"), or ""
    std::vector<std::string> menu_names;  // the menu path's names, top level first
    unsigned column = 0, width = 0;       // in its physical line, 0 first
    std::string text;                     // as printed, without trailing blanks
    std::string value;    // what the setting holds: text without blanks around and without "-" marks
    uint64_t stored = 0;  // values: a digest of the records it was read from (KdsCell.stored)

    bool empty() const { return value.empty(); }                       // blanks and '-' (an unset value) only
    std::string names(std::string_view separator = " \u203A ") const;  // "Stations › Names"
};

struct Entry {
    LineKind kind = LineKind::Entry;  // Entry or Setting
    unsigned position = 0, item = 0;  // script position and print item
    unsigned index = 0;               // entry index of the item's list
    EntityKind entity_kind = KDS_ENTITY_NONE;
    std::string entity;         // its number as printed, or ""
    std::string entity_name;    // a station's or group's name in the KDS, or ""
    unsigned entity_index = 0;  // station, trunk, port, slot or entry index
    size_t line = kNone;        // its first physical line in Printout::lines
    size_t lines = 0;           // how many it spans
    std::vector<Cell> cells;

    bool used() const;  // a value cell that is not empty
};

struct Section {
    std::string title;            // the titles of its first heading line that has any; a setting's title
    std::vector<size_t> heading;  // its heading lines in Printout::lines
    std::vector<Entry> entries;

    bool used() const;  // an entry that is used
};

struct Line {
    LineKind kind = LineKind::Other;
    std::string bytes;                      // as the printout has it, line end included
    std::string text;                       // the same in UTF-8
    std::string titles;                     // what its header printed but menu paths, blanks collapsed
    std::vector<std::string> menu_paths;    // the digits of the menu paths its header printed
    size_t section = kNone, entry = kNone;  // what it belongs to
};

struct Printout {
    int language = 0;               // the printout's language (table 10)
    const char* code_page = "";     // the code page of Line::bytes
    const char* line_end = "\r\n";  // how its lines end
    std::vector<Line> lines;
    std::vector<Section> sections;
};

// The printout of kds in mode (1: the short script, else the main script); false when the walk
// fails (out of memory).
bool build_printout(int mode, void* kds, Printout& printout);

// The entries of one entity (kind and number as printed), in printout order, with their sections.
struct EntityEntry {
    const Section* section;
    const Entry* entry;
};
std::vector<EntityEntry> entries_of(const Printout& printout, EntityKind kind, std::string_view entity);

}  // namespace views
