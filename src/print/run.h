// The print run: scripts, cursor and item lines. The driver is the top layer of the printout: it
// calls down into the texts, fields and items, and nothing below includes it.
#pragma once
#include <cstdint>

void script_setup(int mode);  // mode 1: short script, else the main script
void run_start();
void print_item_line();
void item_enter();
bool cursor_advance();             // false: the script is exhausted
bool heading_flag(uint16_t item);  // the item prints heading lines (difference printout)
