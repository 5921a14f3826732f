// The page of a printout and of a change, laid out from a model of a few sections.
#include <gtest/gtest.h>

#include <string>

#include "printout_page.h"

namespace {

using views::Cell;
using views::Entry;
using views::LineKind;

// Key cells start with true and carry no path or menu names; value cells carry digits and the menu
// names that printout_page groups sections by, as the tests below show.
Cell key(const char* title, const char* text) { return {true, title, "", {}, 0, 7, text, text}; }
Cell value(const char* title, const char* path, std::vector<std::string> names, const char* text) {
    return {false, title, path, std::move(names), 7, 20, text, text};
}

Entry setting(unsigned position, Cell c) {
    Entry e;
    e.kind = LineKind::Setting;
    e.position = position;
    e.cells = {std::move(c)};
    return e;
}

// Every station shares position 30, so all station entries fall into one list; entity holds the
// number that names the station's sheet, as "station-102".
Entry station(unsigned index, const char* number, const char* type, const char* name) {
    Entry e;
    e.position = 30;
    e.index = index;
    e.entity_index = index;
    e.entity_kind = KDS_ENTITY_STATION;
    e.entity = number;
    e.cells = {key("Number", number), value("Terminal type", "1411", {"Stations", "Terminal types"}, type),
               value("Name", "1412", {"Stations", "Names"}, name)};
    return e;
}

// An office of three settings and a station list; name renames station 102, with adds 105.
views::Printout office(const char* name = "Sales # 1", bool with = false, const char* music = "On") {
    views::Printout p;
    p.language = 1;
    p.code_page = "WINDOWS-1252";
    // Dialing method and music on hold share the menu path System and Features, so printout_page
    // merges them into one Features table; the system name lies under System alone.
    views::Section dialing{
        "Dialing method",
        {},
        {setting(2, value("Dialing method", "1131", {"System", "Features", "Dialing method"}, "Tone"))}};
    views::Section music_on_hold{
        "Music on hold",
        {},
        {setting(3, value("Music on hold", "1134", {"System", "Features", "Music on hold"}, music))}};
    views::Section system{
        "System name",
        {},
        {setting(9, value("System name", "116", {"System", "System name"}, "Acme <Trading>"))}};
    views::Section stations{"Number Terminal type Name", {}, {}};
    stations.entries = {station(0, "100", "Standard", "Reception"), station(2, "102", "Standard", name),
                        station(3, "103", "", "")};
    if (with) stations.entries.push_back(station(5, "105", "Analog", "Warehouse"));
    p.sections = {dialing, music_on_hold, system, stations};
    return p;
}

// Returns the first section with that title, or nullptr when none matches.
const page::Section* find(const page::Page& p, const std::string& title) {
    for (const page::Section& s : p.sections)
        if (s.title == title) return &s;
    return nullptr;
}

TEST(PrintoutPage, SectionsMenusAndSheets) {
    const page::Page p =
        page::printout_page(office(), {"office.kds", "2024-03-14 09:30"}, {"English (US)", false});
    EXPECT_EQ(p.installation, "Acme <Trading>");
    EXPECT_EQ(p.lang, "en-US");
    // The two settings of one menu make one table, named after it and listed under its parent.
    const page::Section* features = find(p, "Features");
    ASSERT_NE(features, nullptr);
    EXPECT_TRUE(features->settings);
    EXPECT_EQ(features->rows.size(), 2u);
    EXPECT_EQ(features->menu, std::vector<std::string>{"System"});
    // The list: its number heads each row and links to the station's sheet; an entry without a
    // value is marked unused.
    const page::Section* list = find(p, "Terminal type, Name");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->numbered);
    EXPECT_EQ(list->menu, std::vector<std::string>{"Stations"});
    ASSERT_EQ(list->rows.size(), 3u);
    EXPECT_EQ(list->rows[1].cells, (std::vector<std::string>{"102", "Standard", "Sales # 1"}));
    EXPECT_EQ(list->rows[1].sheet, "station-102");
    EXPECT_EQ(list->rows[2].mark, page::Mark::Unused);
    // Only two of the three stations get a sheet, and station 102 is the second.
    ASSERT_EQ(p.sheets.size(), 2u);
    EXPECT_EQ(p.sheets[1].id, "station-102");
    EXPECT_EQ(p.sheets[1].name, "Sales # 1");
    ASSERT_EQ(p.sheets[1].groups.size(), 1u);
    // A sheet's group points back to the list section by its id.
    EXPECT_EQ(p.sheets[1].groups[0].id, list->id);
}

TEST(ChangePage, AddedRemovedAndChangedRowsAndTheirList) {
    const page::Source old_file{"old.kds", ""}, new_file{"new.kds", ""};
    const page::Page p = page::change_page(office(), office("Sales manager", true, "Off"), old_file, new_file,
                                           {"English (US)", false});
    // Unchanged sections are left out: the dialing method and system name sections have no changes
    // and so are missing.
    ASSERT_EQ(p.sections.size(), 2u);
    const page::Section& features = p.sections[0];
    // The unchanged dialing row is dropped from the Features table; only music on hold stays.
    ASSERT_EQ(features.rows.size(), 1u);
    EXPECT_EQ(features.rows[0].mark, page::Mark::Changed);
    EXPECT_EQ(features.rows[0].old_cells, std::vector<std::string>{"On"});
    const page::Section& list = p.sections[1];
    // Stations 100 and 103 are unchanged and left out, so 102 comes first and 105 second.
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].mark, page::Mark::Changed);
    EXPECT_EQ(list.rows[1].mark, page::Mark::Added);
    // Each change reads as one line, in section order, naming a setting by its digits and a
    // station by its number.
    const std::vector<std::string> expected = {
        "Music on hold [1134]: On \xE2\x86\x92 Off",
        "Station 102: Name [1412] Sales # 1 \xE2\x86\x92 Sales manager",
        "Station 105: added \xE2\x80\x94 Terminal type Analog, Name Warehouse",
    };
    ASSERT_EQ(p.changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(p.changes[i].text, expected[i]);
    // Swapped, the added station is removed.
    const page::Page back = page::change_page(office("Sales manager", true, "Off"), office(), new_file,
                                              old_file, {"English (US)", false});
    ASSERT_EQ(back.sections.size(), 2u);
    // The removed row keeps the old station's cells, so its name still shows.
    EXPECT_EQ(back.sections[1].rows[1].mark, page::Mark::Removed);
    EXPECT_EQ(back.sections[1].rows[1].cells[2], "Warehouse");
}

TEST(ChangePage, SamePrintoutsChangeNothing) {
    const page::Page p =
        page::change_page(office(), office(), {"a.kds", ""}, {"b.kds", ""}, {"English (US)", false});
    // With equal printouts no section or change remains, and the written page says so.
    EXPECT_TRUE(p.sections.empty());
    EXPECT_TRUE(p.changes.empty());
    EXPECT_NE(page::write_page(p).find("No changes."), std::string::npos);
}

}  // namespace
