// Renderings of their own: tables that read a second table, combine fields, let an index choose
// the form, or put a numbered label in front of the value.
#pragma once
#include <cstdint>

#include "fields/catalogue.h"

// Renders the record just read (count: its read count); returns the field result.
uint8_t render_own(OwnRendering own, uint16_t index1, uint16_t index2, uint8_t count);

// The station whose call number render_own prints for the record (count: its read count), or
// kNoValue: what a checker compares with the stations that have one.
uint16_t own_named_station(OwnRendering own, uint16_t index2, const uint8_t* record);
