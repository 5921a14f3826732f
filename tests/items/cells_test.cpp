// Cells and entities that the item printers mark while marks are on, read back by line_facts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_fixture.h"
#include "print/marks.h"
#include "print/walk.h"

namespace {

struct Facts {
    Entity entity;
    uint16_t entity_index;
    std::string entity_text;
    std::vector<std::string> cells;  // text, "#" before a key cell
    bool has_values;
};

Facts facts_of(uint16_t item, uint16_t index) {
    g_print.marks = {};
    marks_switch(true);
    const std::string line = body_at(item, index);
    LineFacts f;
    line_facts(g_print.line, g_print.marks, f);
    marks_switch(false);
    Facts out = {f.entity, f.entity_index, line.substr(f.entity_at, f.entity_size), {}, f.has_values};
    for (unsigned i = 0; i < f.count; ++i) {
        const CellSpan& c = f.cells[i];
        out.cells.push_back((c.kind == Mark::Key ? "#" : "") + line.substr(c.offset, c.size));
    }
    return out;
}

TEST_F(Items, RowsMarkTheirEntityAndCells) {
    struct Case {
        uint16_t item, index;
        const char* kds;
        Entity entity;
        uint16_t entity_index;
        const char* entity_text;
        std::vector<std::string> cells;
        bool has_values;
    };
    const Case cases[] = {
        // a station row: the call number names it, each field is a cell, absent ones empty
        {30,
         5,
         "record 56 5 - : cells:\"2105\"\nrecord 55 5 - : str:\"Anna\"\n",
         Entity::Station,
         5,
         "2105",
         {"#2105", "", "Anna", ""},
         true},
        // an unused station: its cells are all empty
        {30, 6, "", Entity::Station, 6, "", {"", "", ""}, false},
        // item 94, odd index: the second half of station 436 + 3, no call number printed
        {94,
         7,
         "record 56 439 - : cells:\"439\"\nrecord 121 439 12 : u16:5\nrecord 56 5 - : cells:\"77\"\n",
         Entity::Station,
         439,
         "",
         {"------", "------", "77", "------", "------", "------", "------", "------", "------", "------"},
         true},
        // a numbered row: its two-digit number
        {8, 2, "record 72 2 - : u16:42\n", Entity::Row, 2, "03", {"#03", "42"}, true},
        // a row of two entries: a key cell for each
        {54,
         0,
         "record 5 0 - : cells:\"911\"\n",
         Entity::Row,
         0,
         "1",
         {"#1", "911" + dashes(22), "#2", dashes(25)},
         true},
        // only dashes: no value
        {83, 2, "record 56 2 - : cells:\"22\"\n", Entity::Station, 2, "22", {"#22", dashes(12)}, false},
    };
    for (const Case& c : cases) {
        TestKds kds(std::string("kds 1\n") + c.kds);
        const Facts f = facts_of(c.item, c.index);
        EXPECT_EQ(f.entity, c.entity) << "item " << c.item;
        EXPECT_EQ(f.entity_index, c.entity_index) << "item " << c.item;
        EXPECT_EQ(f.entity_text, c.entity_text) << "item " << c.item;
        EXPECT_EQ(f.cells, c.cells) << "item " << c.item;
        EXPECT_EQ(f.has_values, c.has_values) << "item " << c.item;
    }
}

TEST_F(Items, MarksStayOffForThePrintout) {
    TestKds kds("kds 1\nrecord 56 5 - : cells:\"2105\"\n");
    g_print.marks = {};
    body_at(30, 5);
    EXPECT_EQ(g_print.marks.count, 0);
    EXPECT_EQ(g_print.marks.entity, Entity::None);
}

}  // namespace
