// Temporary placeholders until the menu tree and the column headers land.
#include "text/headers.h"
#include "text/menu.h"

// Reports no next node at once, so a walk loop using it stops after its first node.
uint8_t menu_walk_next(WalkPosition&) { return 0; }
// Returns 0 and leaves the destination untouched, as for a text that no node carries.
uint8_t menu_path_label(uint16_t, uint16_t, uint8_t*, uint8_t) { return 0; }
uint8_t header_put_text(uint16_t) { return 0; }
// These put nothing on the line.
void header_put_text_padded(uint16_t, uint8_t) {}
void header_put_text_path(uint16_t, uint8_t) {}
void header_put_text_path_after(uint16_t, uint16_t, uint8_t) {}
void header_put_path_padded(uint16_t, uint8_t) {}
void header_put_path_after_padded(uint16_t, uint16_t, uint8_t) {}
void header_put_path(uint16_t) {}
void header_put_path_after(uint16_t, uint16_t) {}
void print_item_headers() {}
