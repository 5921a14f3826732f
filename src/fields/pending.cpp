// Temporary placeholders until the field printer lands.
#include "fields/field.h"

uint8_t print_field(uint32_t, uint16_t, uint16_t) { return 0; }
void print_call_number(uint16_t, uint8_t, uint8_t) {}
uint16_t port_location(uint16_t) { return 0xFFFF; }
void print_plain_number() {}
