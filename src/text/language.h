// Language of the selected KDS and the texts of that language.
#pragma once
#include <cstdint>

inline constexpr uint8_t kHeaderTextMax = 48;  // header_text never gives more
inline constexpr uint8_t kTextEnd = 0xFF;      // ends a text like NUL does

void text_tables_setup();
uint8_t language_index();              // table 10 entry 0, first byte; 0 when absent or above 26
const uint8_t* text_get(uint16_t id);  // text of the current language; "" for an id without text
// Text id of a language, "" for an id without text; null for a language or id out of range.
const char* language_text(unsigned language, unsigned id);
// Copies up to max bytes until NUL or 0xFF; stores that ending byte when count < max.
uint8_t copy_bounded(const uint8_t* source, uint8_t* destination, uint8_t max);
uint8_t text_copy(uint16_t id, uint8_t* destination, uint8_t max);
// First characters of the text, at most kHeaderTextMax and at most max, with no ending byte: what
// copy_bounded would put in a 48-byte scratch buffer, cut to max, without the scratch copy. Defined
// here: with the walk as another caller, the compiler no longer inlined it into the column titles,
// and the printout paid 0.35 % more for the calls.
inline uint8_t header_text(uint16_t id, uint8_t* destination, uint8_t max) {
    const uint8_t* text = text_get(id);
    const uint8_t limit = max < kHeaderTextMax ? max : kHeaderTextMax;
    uint8_t count = 0;
    for (; count < limit && text[count] != 0 && text[count] != kTextEnd; ++count)
        destination[count] = text[count];
    return count;
}
const char* delta_title_format();
