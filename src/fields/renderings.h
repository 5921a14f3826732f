// Renderings of their own: tables that read a second table, combine fields, let an index choose
// the form, or put a numbered label in front of the value.
#pragma once
#include <cstdint>

#include "fields/catalogue.h"

// Renders the record just read (count: its read count); returns the field result.
uint8_t render_own(OwnRendering own, uint16_t index1, uint16_t index2, uint8_t count);
