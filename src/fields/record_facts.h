// What the printout makes of one record, for a checker: the values it leaves blank, the stations it
// names, the names that overrun their column. The field printer's knowledge, asked without printing.
#pragma once
#include <cstdint>

#include "kdsprint.h"

// Fills facts for the record of the selected KDS (see KdsRecordFactsOf).
void record_facts(uint32_t table, uint16_t index1, uint16_t index2, KdsRecordFacts& facts);
