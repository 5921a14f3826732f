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

// The print run from the first item line to the last: take() gets each item line as it stands
// finished in the line buffer (the first one with the printout's leading line end before it, the
// cursor already on the second entry) and returns false to stop the run there. The printout and
// the walk both run the script through it. Returns whether the run reached the end.
template <typename Take>
bool run_script(Take take) {
    run_start();
    if (!take()) return false;
    do {
        print_item_line();
        if (!take()) return false;
    } while (cursor_advance());
    return true;
}
