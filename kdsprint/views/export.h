// The printout as records for scripts and spreadsheets: one record per cell, in UTF-8.
#pragma once
#include <string>

#include "views/model.h"

namespace views {

enum class Format : uint8_t { JsonLines, Csv };

// Where the records come from: the KDS file as named, and the installation's name (the system name
// setting, "" without one).
struct Source {
    std::string file;
    std::string system;
};

// A record per cell, with these fields in this order:
//   file, system   the source
//   section        the title of the section that holds the cell
//   item, index    print item and entry index (numbers)
//   entity_kind    "station", "group", "trunk", "port", "slot", "row", or "" for a setting
//   entity         the entity's number as printed ("102", "0201", a row's "01"), or ""
//   entity_name    the name the KDS gives a station or group, or ""
//   title          the cell's column title, or ""
//   menu_path      the digits of its menu path ("1412"), or ""
//   menu_names     the names of that path's menus, top level first: an array in JSON, joined by
//                  " › " in CSV
//   value          what the setting holds: blanks and the "-" of an unset value left out
//   text           the cell as printed, without trailing blanks
// The empty cells of unused entries are left out unless all. CSV writes a text that a spreadsheet
// would take for a formula (its first character "=", "+", "-", "@", a tab or a carriage return)
// after a "'", so that it shows as text; JSON keeps every text as it is.
std::string export_records(const Printout& printout, const Source& source, Format format, bool all);
// What comes before the records: the CSV header row; nothing for JSON Lines.
std::string export_header(Format format);
// The installation's name: the value of the system name setting, or "".
std::string system_name(const Printout& printout);

}  // namespace views
