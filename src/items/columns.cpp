#include "items/columns.h"

#include "fields/families.h"
#include "fields/field.h"
#include "print/line.h"
#include "print/print_state.h"
#include "text/format.h"
#include "text/headers.h"

namespace {

// Where the interpreter stands: the open column's width so far and the loop variable.
struct Walk {
    RowValues values;
    uint8_t column;
    uint16_t k;
};

uint16_t index_of(Index x, const Walk& w) {
    switch (x.arg) {
        case Arg::None: return kNoIndex;
        case Arg::Row: return w.values.row;
        case Arg::K: return w.k;
        case Arg::Value: return x.value;
        case Arg::Trunk: return w.values.trunk;
        case Arg::Logical: return uint16_t(w.values.trunk + 376);
        case Arg::Index376: return uint16_t(current_index() + 376);
    }
    return kNoIndex;
}

// Fills the open column with c up to width w.
void fill_to(Walk& w, uint8_t c, uint8_t width) {
    if (w.column >= width) return;
    put_repeated(c, width - w.column);
    w.column = width;
}

void put_empty_dashes(Walk& w, uint8_t n) {
    if (w.column != 0) return;
    put_repeated('-', n);
    w.column = n;
}

// The entry number n = row + 1 of a numbered row.
uint16_t entry_number(const Walk& w) { return uint16_t(w.values.row + 1); }

void put_empty_dashes_else_blanks(Walk& w, const Step& s) {
    if (w.column == 0) {
        put_empty_dashes(w, uint8_t(s.value));
    } else {
        fill_to(w, ' ', s.width);
    }
}

void put_step(const Step& s, Walk& w) {
    switch (s.op) {
        case Op::Field: w.column = print_field(s.value, index_of(s.index1, w), index_of(s.index2, w)); return;
        case Op::BlanksTo: fill_to(w, ' ', s.width); return;
        case Op::DashesTo: fill_to(w, '-', s.width); return;
        case Op::EmptyDashes: put_empty_dashes(w, s.width); return;
        case Op::EmptyDashesElseBlanksTo: put_empty_dashes_else_blanks(w, s); return;
        case Op::Blanks: line_put_spaces(s.width); return;
        case Op::Chars: put_repeated(uint8_t(s.value), s.width); return;
        case Op::Text: header_put_text(s.value); return;
        case Op::TextPadded: header_put_text_padded(s.value, s.width); return;
        case Op::Z2: line_put_2digits(uint8_t(entry_number(w)), kNoSeparator, 1); return;
        case Op::B2: line_put_2digits(uint8_t(entry_number(w)), kNoSeparator, 0); return;
        case Op::U1: line_put_char(units_digit(uint8_t(entry_number(w)))); return;
        case Op::L3: line_put_byte_number(uint8_t(entry_number(w)), 3, 1); return;
        case Op::L8: line_put_byte_number(uint8_t(entry_number(w)), 8, 1); return;
        case Op::D: w.column = put_decimal(entry_number(w), 0); return;
        case Op::R3: put_decimal(entry_number(w), 3); return;
        case Op::End:
        case Op::ForK:
        case Op::Next: return;  // handled by put_steps
    }
}

}  // namespace

void put_steps(std::span<const Step> steps, RowValues values) {
    Walk w{values, 0, 0};
    size_t loop_start = 0;
    uint8_t loop_count = 0;
    for (size_t at = 0; at < steps.size() && steps[at].op != Op::End; ++at) {
        const Step& s = steps[at];
        if (s.op == Op::ForK) {
            loop_start = at;
            loop_count = s.width;
            w.k = 0;
        } else if (s.op == Op::Next) {
            if (++w.k < loop_count) at = loop_start;
        } else {
            put_step(s, w);
        }
    }
}

const Layout* find_layout(std::span<const Layout> layouts, uint16_t item) {
    for (const Layout& l : layouts) {
        if (l.item == item) return &l;
    }
    return nullptr;
}
