// Column headers: the header primitives and the headers of every print item.
#pragma once
#include <cstdint>

uint8_t header_put_text(uint16_t t);  // the text at its own length (at most 48); returns its count
void header_put_text_padded(uint16_t t, uint8_t w);
void header_put_text_path(uint16_t t, uint8_t w);
void header_put_text_path_after(uint16_t t, uint16_t anchor, uint8_t w);
void header_put_path_padded(uint16_t t, uint8_t w);
void header_put_path_after_padded(uint16_t t, uint16_t anchor, uint8_t w);
void header_put_path(uint16_t t);
void header_put_path_after(uint16_t t, uint16_t anchor);

void print_item_headers();  // the header of the current item and index
