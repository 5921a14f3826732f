#include "items/columns.h"

#include <array>

#include "fields/families.h"
#include "fields/field.h"
#include "print/line.h"
#include "print/marks.h"
#include "print/print_state.h"
#include "text/format.h"
#include "text/headers.h"

namespace {

// Per kind of index argument, what it stands for in the row: filled once a row, read by a single
// indexed load per field. A switch on the kind in index_of reads more plainly but costs 2.2 % of the
// main printout's instructions (18.04 -> 18.43 million on the full-size KDS), 0.7 % of the short one.
using Indexes = std::array<uint16_t, kArgCount>;

constexpr size_t arg(Arg a) { return size_t(a); }

Indexes row_indexes(RowValues values) {
    Indexes index{};
    index[arg(Arg::None)] = kNoIndex;
    index[arg(Arg::Row)] = values.row;
    index[arg(Arg::K)] = 0;
    index[arg(Arg::Value)] = 0;
    index[arg(Arg::Trunk)] = values.trunk;
    index[arg(Arg::Logical)] = uint16_t(values.trunk + 376);
    index[arg(Arg::Index376)] = uint16_t(current_index() + 376);
    return index;
}

// An argument's value: its own for Arg::Value, whose base is 0; the others carry a value of 0.
uint16_t index_of(Index x, const Indexes& index) { return uint16_t(index[arg(x.arg)] + x.value); }

// Fills the open column with c up to width; returns the column's new width.
uint8_t fill_to(uint8_t column, uint8_t c, uint8_t width) {
    if (column >= width) return column;
    line_put_repeated(c, width - column);
    return width;
}

// An empty column gets n "-", which then count as the column.
uint8_t put_empty_dashes(uint8_t column, uint8_t n) {
    if (column != 0) return column;
    line_put_repeated('-', n);
    return n;
}

// An entry number of a numbered row: the row stands for its entry, and a second number in the row
// starts the cells of a second entry.
template <bool Marks, typename Put>
void put_number(uint16_t row, Put put) {
    const uint8_t at = g_print.line.length;
    put();
    if constexpr (Marks) note_entry_number(row, at);
}

// One loop over the steps: column, loop and index values stay in registers. Marks: the cell marks
// are on (print/marks.h), tested once a row by put_steps.
template <bool Marks>
void put_steps_as(std::span<const ColumnStep> steps, RowValues values) {
    Indexes index = row_indexes(values);
    uint16_t& k = index[arg(Arg::K)];
    const uint16_t n = uint16_t(values.row + 1);  // the entry number of a numbered row
    uint8_t column = 0;  // width of the column the last field or decimal entry number opened
    const ColumnStep* loop_start = nullptr;
    uint8_t loop_count = 0;
    const ColumnStep* const end = steps.data() + steps.size();
    for (const ColumnStep* s = steps.data(); s != end; ++s) {
        switch (s->op) {
            case ColumnOp::End: return;
            case ColumnOp::Field:
                if constexpr (Marks) note_cell(Mark::Value);
                column =
                    print_unmarked_field(s->value, index_of(s->index1, index), index_of(s->index2, index));
                break;
            case ColumnOp::BlanksTo: column = fill_to(column, ' ', s->width); break;
            case ColumnOp::DashesTo: column = fill_to(column, '-', s->width); break;
            case ColumnOp::EmptyDashes: column = put_empty_dashes(column, s->width); break;
            case ColumnOp::EmptyDashesElseBlanksTo:
                column = column == 0 ? put_empty_dashes(column, uint8_t(s->value))
                                     : fill_to(column, ' ', s->width);
                break;
            case ColumnOp::Blanks: line_put_repeated(' ', s->width); break;
            case ColumnOp::Chars: line_put_repeated(uint8_t(s->value), s->width); break;
            case ColumnOp::Text: header_put_text(s->value); break;
            case ColumnOp::TextPadded: header_put_text_padded(s->value, s->width); break;
            case ColumnOp::Z2:
                put_number<Marks>(values.row, [n] { line_put_2digits(uint8_t(n), kNoSeparator, 1); });
                break;
            case ColumnOp::B2:
                put_number<Marks>(values.row, [n] { line_put_2digits(uint8_t(n), kNoSeparator, 0); });
                break;
            case ColumnOp::U1:
                put_number<Marks>(values.row, [n] { line_put_char(units_digit(uint8_t(n))); });
                break;
            case ColumnOp::L3:
                put_number<Marks>(values.row, [n] { line_put_byte_number(uint8_t(n), 3, 1); });
                break;
            case ColumnOp::L8:
                put_number<Marks>(values.row, [n] { line_put_byte_number(uint8_t(n), 8, 1); });
                break;
            case ColumnOp::D:
                put_number<Marks>(values.row, [n, &column] { column = put_decimal(n, 0); });
                break;
            case ColumnOp::R3: put_number<Marks>(values.row, [n] { put_decimal(n, 3); }); break;
            case ColumnOp::ForK:
                loop_start = s;
                loop_count = s->width;
                k = 0;
                break;
            case ColumnOp::Next:
                if (++k < loop_count) s = loop_start;
                break;
        }
    }
}

}  // namespace

// The printout itself notes no cells: a copy of the loop without the marks spares it a test per
// field and entry number, 0.5 % of the main printout's instructions.
void put_steps(std::span<const ColumnStep> steps, RowValues values) {
    if (g_print.marks.on) {
        put_steps_as<true>(steps, values);
    } else {
        put_steps_as<false>(steps, values);
    }
}
