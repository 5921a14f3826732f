// A printout, or the change between two, laid out as a page: the title block, the menu tree as its
// table of contents, one table per section, and a sheet per station; write_page makes it one
// self-contained HTML file (UTF-8, style and script inline, nothing fetched).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace page {

// A title or column title, with the menu path of what it names: the names of its menus, top level
// first, and its digits (empty: none).
struct Label {
    std::string text;
    std::vector<std::string> menus;
    std::string digits;
};

// Plain: a row of a printout. Unused: an entry without a value, hidden until asked for. On the
// change page: Added and Removed entries, and Changed ones, whose old cells stand beside the new.
enum class Mark : uint8_t { Plain, Unused, Added, Removed, Changed };

struct Row {
    Mark mark = Mark::Plain;
    Label label;                         // a setting's title; lists leave it empty
    std::vector<std::string> cells;      // a list's cells, its number first; a setting's value
    std::vector<std::string> old_cells;  // Changed: the cells before, as many as cells
    std::string sheet;                   // id of the sheet the number links to; empty: none
    std::string key;                     // pairs the row with its row in another printout
};

struct Section {
    std::string id;                 // anchor, unique in the page
    std::string title;              // heading
    std::vector<std::string> menu;  // names of the menu the table of contents lists it under
    bool settings = false;          // single settings: each row a label and a value
    bool numbered = false;          // a list whose first cell is the entry's number
    std::vector<Label> columns;     // a list's column titles, the number's first
    std::vector<Row> rows;
};

// All settings of one station (or another numbered thing), grouped by section.
struct Sheet {
    std::string id;     // anchor: "station-102"
    std::string title;  // "Station 102"
    std::string name;   // its name, as the index shows it beside the number; empty: none
    std::string number;
    std::vector<Section> groups;  // settings sections; a group's id is the section it comes from
};

struct Fact {
    std::string label, value;
};

// A line of the change list, linked to the sheet or section it is about (empty: none).
struct ChangeLine {
    std::string text, target;
};

// The page's own words; the command gives them in the printout's language.
struct Words {
    std::string contents = "Contents";
    std::string change_list = "Change list";
    std::string no_changes = "No changes.";
    std::string filter = "Filter";
    std::string filter_hint = "number or text";
    std::string show_unused = "Show unused entries";
    std::string old_side = "Old", new_side = "New";  // heads of a change's two columns
    std::string page_of = "page {page} of {pages}";  // foot of a printed page
    // The filter's count of rows: a form per plural category of the language ("one", "few", ...),
    // the last one also standing for any category not named.
    std::vector<std::pair<std::string, std::string>> rows_counted = {{"one", "{n} row"},
                                                                     {"other", "{n} rows"}};
};

struct Page {
    Words words;
    std::string lang;          // language tag of the printout's language
    std::string kind;          // what the page shows, over its heading: "Printout", "Changes"
    std::string installation;  // heading, window title and running header
    std::string date;          // running header
    std::string file;          // window title
    std::vector<Fact> facts;   // title block
    bool change = false;       // a change page: the change list, then the changed sections
    std::vector<ChangeLine> changes;
    std::vector<Section> sections;
    std::string sheets_title;  // heading of the index of sheets: "Stations"
    std::vector<Sheet> sheets;
};

// The page as one HTML document.
std::string write_page(const Page& p);

}  // namespace page
