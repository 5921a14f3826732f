#include "items/columns.h"

#include <array>

#include "fields/families.h"
#include "fields/field.h"
#include "print/line.h"
#include "print/print_state.h"
#include "text/format.h"
#include "text/headers.h"

namespace {

// Where the interpreter stands: the open column's width so far and, per kind of index argument,
// the value it stands for (the loop variable k among them).
struct Walk {
    RowValues values;
    uint8_t column;
    std::array<uint16_t, kArgCount> index;  // by Arg
};

constexpr size_t arg(Arg a) { return size_t(a); }

Walk start_walk(RowValues values) {
    Walk w{values, 0, {}};
    w.index[arg(Arg::None)] = kNoIndex;
    w.index[arg(Arg::Row)] = values.row;
    w.index[arg(Arg::K)] = 0;
    w.index[arg(Arg::Value)] = 0;
    w.index[arg(Arg::Trunk)] = values.trunk;
    w.index[arg(Arg::Logical)] = uint16_t(values.trunk + 376);
    w.index[arg(Arg::Index376)] = uint16_t(current_index() + 376);
    return w;
}

// An argument's value: its own for Arg::Value, whose base is 0; the others carry a value of 0.
uint16_t index_of(Index x, const Walk& w) { return uint16_t(w.index[arg(x.arg)] + x.value); }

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
    Walk w = start_walk(values);
    const Step* loop_start = nullptr;
    uint8_t loop_count = 0;
    const Step* const end = steps.data() + steps.size();
    for (const Step* s = steps.data(); s != end && s->op != Op::End; ++s) {
        if (s->op == Op::ForK) {
            loop_start = s;
            loop_count = s->width;
            w.index[arg(Arg::K)] = 0;
        } else if (s->op == Op::Next) {
            if (++w.index[arg(Arg::K)] < loop_count) s = loop_start;
        } else {
            put_step(*s, w);
        }
    }
}
