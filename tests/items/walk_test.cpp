// Whole items: every repetition's item line, with the extra line end judged on the index the body left.
#include <gtest/gtest.h>

#include <string>

#include "item_fixture.h"
#include "print/line.h"
#include "print/run.h"

namespace {

// The item lines of all repetitions of the item, entered as a run enters it.
std::string item_lines(uint16_t item) {
    cursor_at(item, 0, 1);
    item_enter();
    std::string out;
    do {
        print_item_line();
        out += line_string();
    } while (cursor_advance());
    return out;
}

TEST_F(Items, ListWalksEndTheirItems) {
    struct Case {
        uint16_t item;
        const char* kds;
        std::string lines;
    };
    const Case cases[] = {
        // the last repetition finds no station and leaves the index at the repeat count: no extra line end
        {36, "record 124 4 - : u16:11\nrecord 124 9 - : u16:0\n",
         blanks(7) + "Grp 12\r\n" + blanks(7) + "Grp 01\r\n\r\n"},
        {22, "record 373 0 - : packed:\"1\"\nrecord 373 12 - : packed:\"2\"\n",
         "  0" + blanks(18) + "1\r\n 12" + blanks(18) + "2\r\n\r\n"},
        // item 19 ends at its last repetition: an extra line end
        {19, "keyed 83 5 : u16:5 u16:0 u16:0 packed:\"1\"\nkeyed 238 5 : u16:5 u16:0 u16:0 bytes:\"A\" ff\n",
         "005 A" + blanks(16) + "1" + blanks(38) + "\r\n\r\n\r\n"},
        // no module in slot 13: the index goes to 1300, the last repetition
        {125, "record 424 3 - : u16:9\nport 3 0 0 10\nport 3 1 0 380\n", "0302  \r\n\r\n\r\n"},
        // slot 12 is the last slot examined; the walk leaves the index at 13
        {292, "record 424 2 - : u16:1\nrecord 424 4 - : u16:9\n", " 2        Mod8\r\n 4        Trk8\r\n\r\n"},
        {292, "record 424 12 - : u16:1\n", "12        Mod8\r\n\r\n"},
    };
    for (const Case& c : cases) {
        TestKds kds(std::string("kds 1\n") + c.kds);
        EXPECT_EQ(item_lines(c.item), c.lines) << "item " << c.item;
    }
}

}  // namespace
