// The field printer: one record of a numbered table, rendered by table number.
#pragma once
#include <cstdint>

// Reads the record and appends its rendering; returns the field result (0: absent).
uint8_t print_field(uint32_t table, uint16_t index1, uint16_t index2);
// Call number of the station in exactly width columns (align 0 right, 1 left; other: nothing).
void print_call_number(uint16_t station, uint8_t width, uint8_t align);
uint16_t port_location(uint16_t port);  // slot * 100 + local number + 1, or 0xFFFF
void print_plain_number();              // table 72 (item 8) or 250 (item 11) at the current index

inline constexpr unsigned kKeyedPayload = 6;  // offset of a keyed record's payload
