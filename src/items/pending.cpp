// Temporary placeholders until the item bodies land.
#include "items/body.h"

void print_item_body() {}
void print_station_row() {}
void print_station_entry_row() {}
void print_high_station_row() {}
// Always returns 0xFF, the value ports.cpp uses for "no port", so any walk over trunk ports here
// finds none.
uint8_t trunk_of_port(uint16_t, uint16_t) { return 0xFF; }
uint8_t next_trunk_port() { return 0xFF; }
uint8_t next_accepted_trunk_port() { return 0xFF; }
// Returns 0xFFFF, the "no port" answer, so module port and slot rows print nothing.
uint16_t port_of_module(uint16_t, uint16_t) { return 0xFFFF; }
uint16_t next_module_port() { return 0xFFFF; }
uint16_t module_name() { return 0xFFFF; }
uint16_t next_named_slot() { return 0xFFFF; }
void print_trunk_port_row() {}
void print_trunk_line_row() {}
void print_module_port_row() {}
void print_slot_row() {}
// Reports zero devices whatever the tables hold.
uint16_t count_active_devices() { return 0; }
void print_numbered_row() {}
void print_pair_row() {}
void print_keyed_row() {}
void print_number_list_row() {}
void print_fixed_row() {}
