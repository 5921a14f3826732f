// The print run: scripts, cursor and item lines.
#pragma once
#include <cstdint>

void script_setup(int mode);  // mode 1: short script, else the main script
void run_start();
void print_item_line();
void item_enter();
bool cursor_advance();              // false: the script is exhausted
uint16_t feature_flag(uint16_t n);  // first field of record n of table 577, 0 when absent
bool heading_flag(uint16_t item);   // the item prints heading lines (difference printout)
