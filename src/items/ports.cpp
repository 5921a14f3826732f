// Slots and ports: trunk rows, module port rows, the slot list and the device count.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "external/dtb.h"
#include "fields/families.h"
#include "fields/field.h"
#include "items/body.h"
#include "items/columns.h"
#include "print/line.h"
#include "print/marks.h"
#include "print/print_state.h"
#include "print/read.h"
#include "text/format.h"
#include "text/headers.h"

namespace {

constexpr uint16_t kNoModule = 0xFFFF;
constexpr uint8_t kNoTrunk = 0xFE;  // the port exists but carries no trunk
constexpr uint8_t kNoPort = 0xFF;
constexpr uint16_t kFirstTrunk = 376;  // logical port numbers 376..435 are trunks 0..59
constexpr uint16_t kLastTrunk = 435;
constexpr uint16_t kLastStation = 375;
constexpr uint16_t kLastSlot = 13;

// How a relative port p becomes the two bytes after the slot in the port mapping call.
enum class Split : uint8_t {
    Pair,    // p div 2, p mod 2
    Second,  // 0, p
    First,   // p, 0
};

struct PortSplit {
    uint16_t type;
    uint8_t ports;
    Split split;
};

// clang-format off
constexpr PortSplit kPortSplits[] = {
    // type  ports  first, second
    {   1,     8,   Split::Pair  },
    {   2,     4,   Split::Pair  },
    { 144,    16,   Split::Pair  },
    {   3,    30,   Split::Second},
    { 146,    30,   Split::Second},
    {   9,     8,   Split::First },
    { 169,     8,   Split::First },
    {  14,     2,   Split::First },
    {  15,     4,   Split::First },
    { 161,     4,   Split::First },
    { 177,     4,   Split::First },
    { 235,     1,   Split::First },
};
// clang-format on

struct ModuleName {
    uint16_t type;
    uint16_t text;
};

// Text ids naming the module types; any other type has no name.
// clang-format off
constexpr ModuleName kModuleNames[] = {
    //  type  text      type  text      type  text      type  text
    {  1, 1286}, { 12, 1291}, {134, 1289}, {162, 1589},
    {  2, 1285}, { 13, 1292}, {136, 1288}, {169, 1272},
    {  3, 1278}, { 14, 1275}, {138, 1511}, {173, 1287},
    {  4, 1283}, { 15, 1276}, {140, 1510}, {177, 1271},
    {  5, 1282}, { 16, 1294}, {144, 1284}, {187, 1274},
    {  6, 1281}, { 23, 1280}, {146, 1268}, {226, 1290},
    {  8, 1293}, { 24, 1279}, {152, 1269}, {230, 1304},
    {  9, 1277}, {127, 1295}, {161, 1270}, {235, 1273},
};
// clang-format on

// Module types whose trunks the trunk line rows list.
constexpr uint16_t kAcceptedTrunkModules[] = {4, 9, 14, 15, 23, 24, 152, 161, 169, 177, 187};

// Ports of the modules that the module port rows list.
struct ModulePorts {
    uint16_t type;
    uint8_t ports;
};
constexpr ModulePorts kPortsOf178And182[] = {{1, 4}, {2, 2}, {144, 8}};
constexpr ModulePorts kPortsOf180[] = {{3, 1}, {146, 1}};

// Columns of the trunk port rows after the position columns: at t reads a trunk table at the trunk
// number, at T at the logical port number t + 376.
constexpr Layout kTrunkPortLayouts[] = {
    {100, {B(8), F(115, kTrunk), BlanksTo(12), B(8), F(116, kTrunk), B(6)}},
    {118, {B(8), F(384, kTrunk)}},
    {125, {F(94, kTrunk)}},
    {150, {F(450, kLogical)}},
    {247, {F(125, kTrunk), DashesTo(5), BlanksTo(20)}},
    {267, {F(405, kTrunk)}},
    {286, {F(49, kLogical)}},
    {343, {F(416, kTrunk)}},
};

constexpr Layout kTrunkLineLayouts[] = {
    {121, {F(127, kIndex376)}},
    {193, {F(131, kLogical), BlanksTo(20), F(128, kTrunk)}},
    {196, {F(572, kIndex376)}},
    {199, {F(575, kIndex376)}},
};

constexpr LayoutRows kTrunkPortLayoutRows = layout_rows(kTrunkPortLayouts);
constexpr LayoutRows kTrunkLineLayoutRows = layout_rows(kTrunkLineLayouts);

uint16_t slot_of_index() { return current_index() / 100; }
uint16_t port_of_index() { return current_index() % 100; }
bool at_last_index() { return int(current_index()) == int(repeat_count()) - 1; }
void next_index() { set_current_index(uint16_t(current_index() + 1)); }
// Position 0 of the next slot.
void next_slot() { set_current_index(uint16_t((slot_of_index() + 1) * 100)); }

// The module type in the slot, kNoModule when none is plugged in.
uint16_t module_type(uint16_t slot) {
    uint8_t record[kMaxRecord];
    if (read_record(424, slot, kNoIndex, record) == 0) return kNoModule;
    return field16(record, 0);
}

const PortSplit* find_split(uint16_t type) {
    const auto* it = std::find_if(std::begin(kPortSplits), std::end(kPortSplits),
                                  [type](const PortSplit& s) { return s.type == type; });
    return it == std::end(kPortSplits) ? nullptr : it;
}

uint8_t first_byte(const PortSplit& s, uint16_t p) {
    switch (s.split) {
        case Split::Pair: return uint8_t(p / 2);
        case Split::Second: return 0;
        case Split::First: return uint8_t(p);
    }
    return 0;
}

uint8_t second_byte(const PortSplit& s, uint16_t p) {
    switch (s.split) {
        case Split::Pair: return uint8_t(p % 2);
        case Split::Second: return uint8_t(p);
        case Split::First: return 0;
    }
    return 0;
}

std::span<const ModulePorts> module_ports_of_item() {
    switch (current_item()) {
        case 178:
        case 182: return kPortsOf178And182;
        case 180: return kPortsOf180;
        default: return {};
    }
}

// Slot, then relative port + 1, both zero-led in two digits.
void put_position_columns() {
    line_put_2digits(uint8_t(slot_of_index()), kNoSeparator, 1);
    line_put_2digits(uint8_t(port_of_index() + 1), kNoSeparator, 1);
}

// The position columns of a row that stands for a port of a module.
void put_port_position() {
    const uint8_t at = g_print.line.length;
    put_position_columns();
    mark_entity(Entity::Port, current_index(), at);
}

void put_trunk_row(std::span<const Layout> layouts, const LayoutRows& rows, uint8_t trunk) {
    const Layout* layout = find_layout(layouts, rows, current_item());
    if (layout == nullptr) return;
    const uint8_t at = g_print.line.length;
    put_position_columns();
    mark_entity(Entity::Trunk, trunk, at);
    line_put_spaces(2);
    put_steps(layout->steps, {current_index(), trunk});
}

// The station on the port (slot, relative port, 0), or 0xFFFF when it has none.
uint16_t station_on_port(uint16_t slot, uint16_t port) {
    uint16_t result[2] = {0, 0};
    if (db_calc_phy_to_log_port(uint8_t(slot), uint8_t(port), 0, result) != 1) return 0xFFFF;
    if (result[0] == 0 || result[1] > kLastStation) return 0xFFFF;
    return result[1];
}

// Item 182: the call number of the port's station, or 7 "-".
void put_port_station(uint16_t slot, uint16_t port) {
    const uint16_t station = station_on_port(slot, port);
    put_port_position();
    line_put_spaces(2);
    mark_cell(Mark::Value);
    if (station == 0xFFFF) {
        put_repeated('-', 7);
    } else {
        print_call_number(station, 6, 1);
    }
}

// Items 178 and 180: table 476 or 477 at the slot and relative port.
void put_port_setting(uint32_t table, uint16_t slot, uint16_t port) {
    put_port_position();
    line_put_spaces(7);
    const uint8_t n = print_field(table, slot, port);
    if (n < 19) line_put_spaces(uint8_t(19 - n));
}

// A first 16-bit field that is present and not 0.
bool has_value(uint32_t table, uint16_t index1, uint16_t index2) {
    uint8_t record[kMaxRecord];
    if (read_record(table, index1, index2, record) == 0) return false;
    return field16(record, 0) != 0;
}

bool device_is_active(uint16_t d) {
    for (uint16_t k = 0; k < 16; ++k) {
        if (has_value(156, d, k) || has_value(157, d, k)) return true;
    }
    return false;
}

// Up to four devices that the count leaves out; unused entries hold 0xFFFF.
std::array<uint16_t, 4> excluded_devices() {
    std::array<uint16_t, 4> list = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    for (uint16_t i = 0; i < list.size(); ++i) {
        uint8_t record[kMaxRecord];
        if (read_record(132, i, kNoIndex, record) != 0) list[i] = field16(record, 0);
    }
    return list;
}

}  // namespace

uint8_t trunk_of_port(uint16_t slot, uint16_t relative_port) {
    const uint16_t type = module_type(slot);
    if (type == kNoModule) return kNoPort;
    const PortSplit* split = find_split(type);
    if (split == nullptr || relative_port >= split->ports) return kNoPort;
    uint16_t result[2] = {0, 0};
    const uint8_t first = first_byte(*split, relative_port);
    const uint8_t second = second_byte(*split, relative_port);
    if (db_calc_phy_to_log_port(uint8_t(slot), first, second, result) != 1) return kNoPort;
    if (result[0] == 0) return kNoTrunk;
    const uint16_t logical = result[1];
    if (logical < kFirstTrunk || logical > kLastTrunk) return kNoTrunk;
    return uint8_t(logical - kFirstTrunk);
}

uint8_t next_trunk_port() {
    while (current_index() < repeat_count()) {
        const uint8_t r = trunk_of_port(slot_of_index(), port_of_index());
        if (r == kNoPort) {
            if (slot_of_index() >= kLastSlot) {
                set_current_index(uint16_t(repeat_count() - 1));
                return kNoPort;
            }
            next_slot();
        } else if (r == kNoTrunk) {
            if (at_last_index()) return kNoPort;
            next_index();
        } else {
            return r;
        }
    }
    return kNoPort;
}

uint8_t next_accepted_trunk_port() {
    for (;;) {
        const uint8_t r = next_trunk_port();
        if (r == kNoPort || at_last_index()) return r;
        const uint16_t type = module_type(slot_of_index());
        if (std::ranges::find(kAcceptedTrunkModules, type) != std::end(kAcceptedTrunkModules)) return r;
        next_index();
    }
}

uint16_t port_of_module(uint16_t slot, uint16_t relative_port) {
    const uint16_t type = module_type(slot);
    if (type == kNoModule) return 0xFFFF;
    const auto ports = module_ports_of_item();
    const auto it = std::ranges::find(ports, type, &ModulePorts::type);
    if (it == ports.end() || relative_port >= it->ports) return 0xFFFF;
    uint16_t result[2] = {0xFFFF, 0xFFFF};
    db_calc_slot_relport_phyport(uint8_t(slot), uint8_t(relative_port), result);
    return result[0];
}

uint16_t next_module_port() {
    while (current_index() < repeat_count()) {
        const uint16_t r = port_of_module(slot_of_index(), port_of_index());
        if (r != 0xFFFF) return r;
        if (slot_of_index() >= kLastSlot) {
            set_current_index(uint16_t(repeat_count() - 1));
            return 0xFFFF;
        }
        next_slot();
    }
    return 0xFFFF;
}

uint16_t module_name() {
    const uint16_t type = module_type(current_index());
    if (type == kNoModule) return 0xFFFF;
    const auto* it = std::ranges::find(kModuleNames, type, &ModuleName::type);
    return it == std::end(kModuleNames) ? 0xFFFF : it->text;
}

uint16_t next_named_slot() {
    for (; current_index() < repeat_count(); next_index()) {
        const uint16_t r = module_name();
        if (r != 0xFFFF) return r;
    }
    return 0xFFFF;
}

void print_trunk_port_row() {
    const uint8_t t = next_trunk_port();
    if (t != kNoPort) put_trunk_row(kTrunkPortLayouts, kTrunkPortLayoutRows, t);
}

void print_trunk_line_row() {
    const uint8_t t = next_accepted_trunk_port();
    if (t != kNoPort) put_trunk_row(kTrunkLineLayouts, kTrunkLineLayoutRows, t);
}

void print_module_port_row() {
    if (next_module_port() == 0xFFFF) return;
    const uint16_t slot = slot_of_index();
    const uint16_t port = port_of_index();
    switch (current_item()) {
        case 178: put_port_setting(476, slot, port); return;
        case 180: put_port_setting(477, slot, port); return;
        case 182: put_port_station(slot, port); return;
        default: return;
    }
}

void print_slot_row() {
    const uint16_t n = next_named_slot();
    if (n == 0xFFFF) return;
    const uint8_t at = g_print.line.length;
    line_put_2digits(uint8_t(current_index()), kNoSeparator, 0);
    mark_entity(Entity::Slot, current_index(), at);
    line_put_spaces(8);
    mark_cell(Mark::Value);
    header_put_text(n);
}

uint16_t count_active_devices() {
    const std::array<uint16_t, 4> excluded = excluded_devices();
    uint16_t count = 0;
    for (uint16_t d = 0; d < 375; ++d) {
        if (std::ranges::find(excluded, d) != excluded.end()) continue;
        if (db_rddtb_device_typ(d) == 0xFF) continue;
        if (device_is_active(d)) ++count;
    }
    return count;
}
