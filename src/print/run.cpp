/*
 * Moves a cursor through the selected print script. Each entry names a print item, and that item's
 * table row gives its repeat count, start index, extra line end and silence. item_enter sets the
 * count and index for the entry under the cursor, print_item_line builds that item's line, and
 * cursor_advance steps the index and then the entry. run_start prints entry 0 after the leading
 * line end and leaves entry 1 entered.
 */
#include "print/run.h"

#include "external/dtb.h"
#include "items/body.h"
#include "print/item_tables.h"
#include "print/line.h"
#include "print/print_state.h"
#include "print/read.h"
#include "text/headers.h"
#include "text/language.h"
#include "trace/trace.h"

namespace {

const ItemInfo& item_info() { return kItemInfo[current_item()]; }

bool at_last_repetition() { return int(current_index()) == int(repeat_count()) - 1; }

uint16_t item_repeat_count(const ItemInfo& info) {
    switch (info.repeat) {
        case Repeat::Fixed: return info.count;
        case Repeat::Flag2: return feature_flag(2) != 0 ? 60 : 1;
        case Repeat::Flag3: return feature_flag(3) != 0 ? 60 : 1;
    }
    return 1;
}

uint16_t item_start_index(const ItemInfo& info) {
    switch (info.start) {
        case Start::Zero: return 0;
        case Start::Slot2: return 2;
        case Start::Position200: return 200;
        // The country code is cut to a byte, so this start index lies in 0..255.
        case Start::CountryCode: return uint8_t(db_rddtb_country_code());
    }
    return 0;
}

bool wants_extra_line_end(const ItemInfo& info) {
    switch (info.extra) {
        case Extra::None: return false;
        case Extra::Always: return true;
        case Extra::AtLast: return at_last_repetition();
        case Extra::Flag2AtLast: return feature_flag(2) != 0 && at_last_repetition();
        case Extra::Flag3AtLast: return feature_flag(3) != 0 && at_last_repetition();
    }
    return false;
}

}  // namespace

bool heading_flag(uint16_t item) { return item < kItemCount && kItemInfo[item].heading; }

void script_setup(int mode) {
    const auto script = mode == 1 ? kShortScript : kMainScript;
    g_print.cursor = {.script = script.data(),
                      .script_size = uint16_t(script.size()),
                      .position = 0,
                      .repeat_count = 1,
                      .current_index = 0};
    text_tables_setup();
}

void item_enter() {
    const ItemInfo& info = item_info();
    g_print.cursor.repeat_count = item_repeat_count(info);
    // Item 19 walks the key of tables 83 and 238, and the walk starts again from key 0 each time
    // the item is entered.
    if (current_item() == 19) g_print.keyed_position = 0;
    set_current_index(item_start_index(info));
}

void print_item_line() {
    const ItemInfo& info = item_info();
    // The line of item 0 is not cleared and keeps what the buffer already holds, such as the
    // leading line end that run_start writes.
    if (current_item() != 0) line_clear();
    // A silent item leaves an empty line, or only what item 0 kept, and gets no line end.
    if (info.silent) return;
    print_item_headers();
    KDSPRINT_TRACE_HOOK(body_begin());
    print_item_body();
    KDSPRINT_TRACE_HOOK(body_end());
    // The extra line end comes before the closing one, which leaves an empty line after the item.
    if (wants_extra_line_end(info)) line_end();
    line_end();
    KDSPRINT_TRACE_HOOK(item_line());
}

void run_start() {
    line_clear();
    line_end();
    item_enter();
    print_item_line();
    g_print.cursor.position = 1;
    item_enter();
}

bool cursor_advance() {
    Cursor& c = g_print.cursor;
    // With repeat count 60 and start 0, indexes 0..59 print before the next entry. With start 200
    // and count 1, the test 200 < 0 fails at once, so the entry prints once.
    if (int(c.current_index) < int(c.repeat_count) - 1) {
        ++c.current_index;
        return true;
    }
    // On the last entry the cursor stays where it is and the run ends.
    if (c.position + 1 >= c.script_size) return false;
    ++c.position;
    item_enter();
    return true;
}
