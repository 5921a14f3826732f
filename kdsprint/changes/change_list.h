// The change list: what a change did to an installation, one line per changed value, grouped by
// what it belongs to (a station, a trunk, a setting) and in printout order, in words a technician
// reads aloud:
//
//   Station 110 (Sales # 3): added — Terminal type Standard, Name Sales # 3, Pickup group 01
//   Station 105 (Warehouse): removed
//   Station 102: Name [1412] Sales # 1 → Sales manager
//   Music on hold [1134]: On → Off
//
// Built from the printout models of the two KDS (views::Printout); used by 'kdsprint changes',
// the summary of 'kdsprint diff --both' and the change page of the HTML view.
#pragma once
#include <string>
#include <vector>

#include "kdsprint/views/model.h"

namespace changes {

enum class Kind : uint8_t { Added, Removed, Changed };

// One value: its column (title, menu path and its names) and its text before and after; "" where
// that side shows none. An added entity's values have only the new text, a removed one's the old.
struct Value {
    std::string title;
    std::string menu_path;
    std::vector<std::string> menu_names;
    std::string old_text, new_text;
};

// One line of the change list.
struct Change {
    Kind kind = Kind::Changed;
    views::EntityKind entity_kind = KDS_ENTITY_NONE;  // NONE: a setting or an entry of no entity
    std::string entity;     // its label: "Station 102", "Station 102 (index 7)" where two stations print
                            // 102, "Trunk 0201", "Music on hold": what the line is about
    std::string number;     // the entity's number as printed ("102", "0201", a row's "01"), or ""
    std::string name;       // the name the KDS gives a station or group ("Sales # 3"), or ""
    std::string section;    // the title of the section that shows the value
    unsigned position = 0;  // script position of the entry that shows it
    unsigned index = 0;     // that entry's index in its list
    unsigned section_position = 0;  // script position of that section's first entry
    size_t group = 0;               // changes of one entity (or one entry) share it
    std::vector<Value> values;      // Changed: the one changed value; Added/Removed: every value shown
};

struct ChangeList {
    std::vector<Change> changes;  // grouped by entity, in printout order
    int language = 0;             // of the new printout: the language of the lines' own words
};

// What NEW holds changed against OLD: the one comparison behind 'kdsprint changes', the summary of
// 'kdsprint diff --both' and the HTML change page. Entries pair by their list and what they stand
// for: a station, group, trunk, port or slot by its index, a numbered row by the number it prints, a
// setting by its place. An entry is there when it holds a value (dashes and blanks are the mark of
// none) or, for a station, group, trunk, port or slot, prints its number; one there on one side only
// is added or removed (an entity once for all its lists); one there on both sides gives a line per
// changed value. A value changes when what the KDS stores for it changes and it shows otherwise: a
// choice printed in another language is no change.
ChangeList compare(const views::Printout& old_printout, const views::Printout& new_printout);

// One change as a line of text, without line end; its own words in that language (ORDER LANG).
std::string text_line(const Change& change, bool color, int language);
// The lines as text, each ending in "\n"; with colour, old texts red and new ones green.
std::string text_lines(const ChangeList& list, bool color);
// One JSON object a line: change, entity (its kind), label, group (lines of one entity or entry
// share it: the summary counts them), number, name, section, and per value title, menu_path,
// menu_names (an array), old, new.
std::string json_lines(const ChangeList& list);
// "3 stations added, 1 removed, 2 settings changed" (no line end), or "no differences".
std::string summary(const ChangeList& list);

}  // namespace changes
