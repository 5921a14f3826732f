// Item bodies: the dispatch from print item to body, and the item printers.
#pragma once
#include <cstdint>

void print_item_body();

// What an item's line is, from its body: column titles and line ends only (or nothing at all), or
// rows of keyed records, whose index counts the rows printed and not the records.
bool item_prints_headings(uint16_t item);
bool item_prints_keyed_rows(uint16_t item);

// Rows per station.
void print_station_row();
void print_station_entry_row();
void print_high_station_row();

// Slots and ports.
uint8_t trunk_of_port(uint16_t slot, uint16_t relative_port);  // 0..59, 0xFE no trunk, 0xFF no port
uint8_t next_trunk_port();
uint8_t next_accepted_trunk_port();
uint16_t port_of_module(uint16_t slot, uint16_t relative_port);
uint16_t next_module_port();
uint16_t module_name();
uint16_t next_named_slot();
void print_trunk_port_row();
void print_trunk_line_row();
void print_module_port_row();
void print_slot_row();
uint16_t count_active_devices();  // devices 0..374: at most 375

// Numbered rows.
void print_numbered_row();
void print_pair_row();
void print_keyed_row();
void print_number_list_row();
void print_fixed_row();
