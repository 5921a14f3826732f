// The body of the current print item: nothing, a line end, one field, or an item printer.
#include "items/body.h"

#include "fields/families.h"
#include "fields/field.h"
#include "items/body_table.h"
#include "items/columns.h"
#include "print/line.h"
#include "print/marks.h"
#include "print/print_state.h"
#include "print/read.h"
#include "text/format.h"
#include "text/headers.h"

namespace {

// Each Printer enumerator calls its own row printer; kBodyOf names one for items such as 19
// (KeyedRow) or 292 (SlotRow).
void print_with(Printer p) {
    switch (p) {
        case Printer::StationRow: print_station_row(); return;
        case Printer::StationEntryRow: print_station_entry_row(); return;
        case Printer::HighStationRow: print_high_station_row(); return;
        case Printer::TrunkPortRow: print_trunk_port_row(); return;
        case Printer::TrunkLineRow: print_trunk_line_row(); return;
        case Printer::ModulePortRow: print_module_port_row(); return;
        case Printer::SlotRow: print_slot_row(); return;
        case Printer::NumberedRow: print_numbered_row(); return;
        case Printer::PairRow: print_pair_row(); return;
        case Printer::KeyedRow: print_keyed_row(); return;
        case Printer::NumberListRow: print_number_list_row(); return;
        case Printer::FixedRow: print_fixed_row(); return;
    }
}

// Item 0: date and time of the KDS.
void print_item0_body() {
    line_put_spaces(3);
    print_field(11, kNoIndex, kNoIndex);
    line_put_spaces(3);
    print_field(15, kNoIndex, kNoIndex);
    line_end();
}

void print_own_body(const BodyRow& b) {
    switch (b.own) {
        case Own::Item0: print_item0_body(); return;
        // Only item 77 takes this body: it marks a value cell and prints the active device count
        // in decimal, at most 375, with no line end of its own.
        case Own::DeviceCount:
            mark_cell(Mark::Value);
            put_decimal(count_active_devices(), 0);
            return;
        // Here table holds a feature flag number, 2 for item 119 and 3 for item 197; a clear flag
        // leaves the item with no output at all.
        case Own::LineEndIfFlag:
            if (feature_flag(b.table) != 0) line_end();
            return;
        case Own::TrunkLineIfFlag:
            if (feature_flag(b.table) != 0) print_trunk_line_row();
            return;
        // Item 324 only: table 385 with no index, then a line end.
        case Own::FieldLineEnd:
            print_field(b.table, kNoIndex, kNoIndex);
            line_end();
            return;
    }
}

}  // namespace

void print_item_body() {
    const uint16_t item = current_item();
    // Items 293..296 are inside the range but keep the default Missing row, so they reach the
    // empty return below.
    if (item >= kBodyOf.size()) return;  // not a print item: no body
    const BodyRow& b = kBodyOf[item];
    switch (b.kind) {
        case Body::Missing:
        case Body::None: return;
        case Body::LineEnd: line_end(); return;
        case Body::Field: print_field(b.table, kNoIndex, kNoIndex); return;
        // FieldAtIndex reads the table at the current index, FieldAt at a constant, so items 243
        // and 244 print table 44 at indexes 0 and 1.
        case Body::FieldAtIndex: print_field(b.table, current_index(), kNoIndex); return;
        case Body::FieldAt: print_field(b.table, b.arg, kNoIndex); return;
        // For item 222 this gives text 758, one blank, then table 217 with no index.
        case Body::TextField:
            header_put_text(b.arg);
            line_put_char(' ');
            print_field(b.table, kNoIndex, kNoIndex);
            return;
        case Body::Own: print_own_body(b); return;
        case Body::Printer: print_with(b.printer); return;
    }
}

// True for None and LineEnd bodies and for LineEndIfFlag items whatever their flag holds; Missing
// rows and out-of-range items give false.
bool item_prints_headings(uint16_t item) {
    if (item >= kBodyOf.size()) return false;
    const BodyRow& b = kBodyOf[item];
    return b.kind == Body::None || b.kind == Body::LineEnd ||
           (b.kind == Body::Own && b.own == Own::LineEndIfFlag);
}

// Only item 19 is listed under KeyedRow, so only it returns true; out-of-range items give false.
bool item_prints_keyed_rows(uint16_t item) {
    return item < kBodyOf.size() && kBodyOf[item].kind == Body::Printer &&
           kBodyOf[item].printer == Printer::KeyedRow;
}
