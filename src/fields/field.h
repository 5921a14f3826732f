// The field printer: one record of a numbered table, rendered by table number. The top layer of
// the fields: it reads the record, then calls the renderings of their own (renderings.h) or the
// shared ones (families.h), which call no field but for one recursion (table 24 prints table 260).
#pragma once
#include <cstdint>

// Reads the record and appends its rendering; returns the field result (0: absent). Its cell starts
// here (print/marks.h).
uint8_t print_field(uint32_t table, uint16_t index1, uint16_t index2);
// The same for a caller that has noted the cell itself.
uint8_t print_unmarked_field(uint32_t table, uint16_t index1, uint16_t index2);
