#include <gtest/gtest.h>

#include <string>

#include "item_fixture.h"

namespace {

TEST_F(Items, TrunkOfPortByModuleTypeAndSplit) {
    TestKds kds(
        "kds 1\n"
        "record 424 2 - : u16:1\n"  // 8 ports, p -> p div 2, p mod 2
        "port 2 0 0 375\nport 2 0 1 376\nport 2 1 0 435\nport 2 1 1 436\nport 2 2 1 380\n"
        "port 2 3 0 400 invalid\nport 2 4 0 381\n"
        "record 424 3 - : u16:3\n"  // 30 ports, p -> 0, p
        "port 3 0 29 390\nport 3 0 30 391\n"
        "record 424 4 - : u16:65535\nport 4 0 0 376\n"
        "record 424 6 - : u16:7\nport 6 0 0 376\n"  // type without a port split
        "record 424 7 - : u16:9\nport 7 3 0 377\n"  // 8 ports, p -> p, 0
        "record 424 8 - : u16:144\nport 8 7 1 378\nport 8 8 0 379\n");
    struct Case {
        uint16_t slot, port;
        uint8_t result;
    };
    const Case cases[] = {
        {2, 0, 0xFE},  // logical port 375: a station
        {2, 1, 0},     // 376: trunk 0
        {2, 2, 59},    // 435: trunk 59
        {2, 3, 0xFE},  // 436: above the trunks
        {2, 5, 4},     // port 5 passed as 2, 1
        {2, 6, 0xFE},  // an invalid port
        {2, 4, 0xFF},  // the mapping does not know the port
        {2, 8, 0xFF},  // beyond the 8 ports of type 1
        {3, 29, 14},  {3, 30, 0xFF}, {4, 0, 0xFF}, {5, 0, 0xFF},  {6, 0, 0xFF},
        {7, 3, 1},    {7, 8, 0xFF},  {8, 15, 2},   {8, 16, 0xFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trunk_of_port(c.slot, c.port), c.result) << "slot " << c.slot << " port " << c.port;
    }
}

TEST_F(Items, TrunkPortRowsWalkSlotsAndPorts) {
    const std::string slot3 =
        "kds 1\nrecord 424 3 - : u16:9\nport 3 0 0 10\nport 3 1 0 380\nrecord 94 4 - : u16:6\n"
        "record 115 4 - : u16:5\nrecord 56 5 - : cells:\"2105\"\n";
    TestKds kds(slot3);
    // slot 2 has no module: the walk goes on at 300; 300 is a station port, 301 trunk 4
    cursor_at(125, 200);
    EXPECT_EQ(body(), "0302   7");  // table 94 at the trunk number
    EXPECT_EQ(current_index(), 301);
    set_current_index(302);
    EXPECT_EQ(body(), "");
    EXPECT_EQ(current_index(), 1300);  // no module in slot 13: the item ends
    EXPECT_EQ(body_at(150, 200), "0302  ");
    EXPECT_EQ(body_at(100, 300), "0302  " + blanks(8) + "2105  " + blanks(6) + blanks(8) + blanks(6));
}

TEST_F(Items, TrunkPortRowFills) {
    const std::string trunk = "kds 1\nrecord 424 2 - : u16:9\nport 2 0 0 380\n";  // position 200: trunk 4
    struct Case {
        uint16_t item;
        const char* records;
        std::string row;
    };
    const Case cases[] = {
        {247, "record 125 4 - : cells:\"12\"\n", "0201  12---" + blanks(15)},
        {247, "record 125 4 - : cells:\"1234567\"\n", "0201  1234567" + blanks(13)},
        {247, "", "0201  -----" + blanks(15)},
        {118, "record 384 4 - : u16:1\n", "0201  " + blanks(8) + "Busy"},
        {343, "record 416 4 - : u16:0\n", "0201  "},  // text 1144 is empty here
    };
    for (const Case& c : cases) {
        TestKds kds(trunk + c.records);
        EXPECT_EQ(body_at(c.item, 200), c.row) << "item " << c.item << " " << c.records;
    }
}

TEST_F(Items, LastPositionEndsTheItem) {
    {
        TestKds kds("kds 1\nrecord 424 13 - : u16:9\nport 13 0 0 10\n");
        EXPECT_EQ(body_at(125, 1300), "");
        EXPECT_EQ(current_index(), 1300);
    }
    TestKds kds("kds 1\nrecord 424 13 - : u16:9\nport 13 0 0 376\nrecord 94 0 - : u16:0\n");
    EXPECT_EQ(body_at(125, 1300), "1301   1");
}

TEST_F(Items, Item193AcceptsModuleTypes) {
    TestKds kds(
        "kds 1\nrecord 424 2 - : u16:1\nport 2 0 0 376\n"
        "record 424 3 - : u16:9\nport 3 0 0 377\nrecord 131 377 - : u16:1\nrecord 128 1 - : u16:2\n"
        "record 424 13 - : u16:1\nport 13 0 0 378\nrecord 131 378 - : u16:0\n");
    // the trunk in the module of type 1 is passed over; type 9 is accepted
    EXPECT_EQ(body_at(193, 200), "0301  " + pad("In", 20) + "Std");
    EXPECT_EQ(current_index(), 300);
    // at the last position the module type is not tested
    EXPECT_EQ(body_at(193, 301), "1301  " + pad("Out", 20));
    EXPECT_EQ(current_index(), 1300);
}

TEST_F(Items, ModulePortRows) {
    TestKds kds(
        "kds 1\nrecord 424 2 - : u16:1\nphyport 2 0 5\nphyport 2 1 6\nphyport 2 2 7\nphyport 2 3 8\n"
        "phyport 2 4 9\nport 2 0 0 5\nport 2 2 0 376\nport 2 3 0 375\nrecord 56 5 - : cells:\"2105\"\n"
        "record 476 2 0 : u16:0\n"
        "record 424 3 - : u16:3\nphyport 3 0 20\nphyport 3 1 21\n"
        "record 424 4 - : u16:144\nphyport 4 0 30\n"
        "record 424 5 - : u16:2\nphyport 5 0 40\n");
    struct Case {
        uint16_t item, index;
        std::string row;
        uint16_t index_after;
    };
    const Case cases[] = {
        {178, 200, "0201" + blanks(7) + pad("Std", 19), 200},
        {178, 204, "0401" + blanks(7) + blanks(19), 400},  // type 1 has 4 ports; type 3 is not listed
        {178, 401, "0501" + blanks(26), 500},              // port 1 of slot 4 unknown: next slot
        {180, 200, "0301" + blanks(26), 300},
        {180, 301, "", 1300},  // type 3: one port
        {182, 200, "0201  2105  ", 200},
        {182, 201, "0202  -------", 201},       // no logical port
        {182, 202, "0203  -------", 202},       // a trunk
        {182, 203, "0204  " + blanks(6), 203},  // station 375 without a call number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(body_at(c.item, c.index), c.row) << "item " << c.item << " index " << c.index;
        EXPECT_EQ(current_index(), c.index_after) << "item " << c.item << " index " << c.index;
    }
}

TEST_F(Items, Item292ListsNamedModules) {
    TestKds kds("kds 1\nrecord 424 2 - : u16:1\nrecord 424 3 - : u16:7\nrecord 424 4 - : u16:9\n");
    EXPECT_EQ(body_at(292, 2), " 2        Mod8");
    EXPECT_EQ(body_at(292, 3), " 4        Trk8");  // type 7 has no name
    EXPECT_EQ(current_index(), 4);
    EXPECT_EQ(body_at(292, 5), "");
    EXPECT_EQ(current_index(), 13);
}

TEST_F(Items, CountActiveDevices) {
    {
        TestKds kds(
            "kds 1\nrecord 132 0 - : u16:3\nrecord 132 1 - : u16:65535\n"
            "device 1 1\nrecord 156 1 0 : u16:0\nrecord 157 1 0 : u16:4\n"   // a hit in table 157
            "device 2 1\nrecord 156 2 3 : u16:1\nrecord 156 2 15 : u16:1\n"  // counted once
            "device 3 1\nrecord 156 3 0 : u16:1\n"                           // excluded by table 132
            "device 4 1\nrecord 156 4 0 : u16:0\nrecord 157 4 0 : u16:0\n"   // zero values only
            "record 156 5 0 : u16:1\n"                                       // no device
            "device 374 2\nrecord 157 374 15 : u16:1\n"
            "device 375 2\nrecord 156 375 0 : u16:1\n");  // beyond the devices counted
        EXPECT_EQ(count_active_devices(), 3);
    }
    std::string many = "kds 1\n";
    for (int d = 0; d < 300; ++d) {
        many += "device " + std::to_string(d) + " 1\nrecord 156 " + std::to_string(d) + " 0 : u16:1\n";
    }
    TestKds kds(many);
    EXPECT_EQ(count_active_devices(), 300);  // no wrap at 255
    EXPECT_EQ(body_at(77, 0), "300");
}

}  // namespace
