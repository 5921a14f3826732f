// The output file and its 32 KB staging buffer.
#pragma once
#include <cstdint>

bool out_open(const char* file_name);  // false: not created, or no buffer
void out_flush();
void out_put_line();  // appends the line buffer
void out_put_byte(uint8_t b);
void out_put_bytes(const uint8_t* bytes, uint32_t count);
bool out_close();  // false when any write or the close failed
