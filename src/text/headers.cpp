#include "text/headers.h"

#include <algorithm>

#include "print/line.h"
#include "print/marks.h"
#include "print/print_state.h"
#include "text/format.h"
#include "text/header_table.h"
#include "text/language.h"
#include "text/menu.h"

namespace {

constexpr uint8_t kOwnLengthMax = 120;  // a text at its own length
constexpr uint8_t kPaddedTextMax = 20;  // a text in a padded column
constexpr unsigned kLabelSize = kMenuLabelLimit + 1;

struct Label {
    uint8_t chars[kLabelSize];
    uint8_t count;
};

Label path_label(uint16_t t, uint16_t anchor) {
    Label label = {};
    label.count = menu_path_label(t, anchor, label.chars, kMenuLabelLimit);
    return label;
}

// The label cut to w, then blanks up to w.
void put_label_padded(const Label& label, uint8_t w) {
    const uint8_t k = std::min(label.count, w);
    line_put_bytes(label.chars, k);
    line_put_spaces(uint8_t(w - k));
}

// Appends header_text of t cut to max and returns its count, even where the full line drops some
// of it. The text goes straight into the line where it surely fits, as it does but at a line's end.
uint8_t put_header_text(uint16_t t, uint8_t max) {
    const uint8_t limit = std::min(max, kHeaderTextMax);
    if (kLineSize - g_print.line.length >= limit) {
        const uint8_t n = header_text(t, g_print.line.bytes + g_print.line.length, limit);
        g_print.line.length = uint8_t(g_print.line.length + n);
        return n;
    }
    uint8_t text[kHeaderTextMax];
    const uint8_t n = header_text(t, text, limit);
    line_put_bytes(text, n);
    return n;
}

// The first characters of the text, at most 20 and at most w; returns their number.
uint8_t put_text_cut(uint16_t t, uint8_t w) { return put_header_text(t, std::min(kPaddedTextMax, w)); }

// The text, one blank, then its label searched after the anchor, padded: w characters in all.
// Returns the characters of the text.
uint8_t put_text_path(uint16_t t, uint16_t anchor, uint8_t w) {
    const uint8_t k = put_text_cut(t, w);
    line_put_char(' ');
    put_label_padded(path_label(t, anchor), w > k ? uint8_t(w - k - 1) : 0);
    return k;
}

// Whoever reads the line's marks learns where each title and path went; the printout pays one
// test per step.
void note(HeadKind kind, uint8_t at, unsigned size, const Step& s) {
    if (g_print.marks.on) note_head(kind, at, uint8_t(std::min(size, 255u)), s.text, s.anchor);
}

uint8_t line_at() { return g_print.line.length; }

// v from first to last: two digits (tens blank unless keep_zero), then the blanks.
void put_2digit_numbers(const Step& s) {
    for (unsigned v = s.first; v <= s.last; ++v) {
        note(HeadKind::Number, line_at(), 2, s);
        line_put_2digits(uint8_t(v), kNoSeparator, s.keep_zero);
        line_put_spaces(s.width);
    }
}

// v from first to last: the units digit, then the blanks.
void put_units_digits(const Step& s) {
    for (unsigned v = s.first; v <= s.last; ++v) {
        note(HeadKind::Number, line_at(), 1, s);
        line_put_char(units_digit(uint8_t(v)));
        line_put_spaces(s.width);
    }
}

// The text cut to the column, then blanks to its width.
void put_padded(const Step& s) {
    const uint8_t at = line_at();
    const uint8_t k = put_text_cut(s.text, s.width);
    note(HeadKind::Title, at, k, s);
    line_put_spaces(uint8_t(s.width - k));
}

// The path beside the text stands for the whole line.
void put_text_and_path(const Step& s) {
    const uint8_t at = line_at();
    const uint8_t k = put_text_path(s.text, s.anchor, s.width);
    note(HeadKind::Title, at, k, s);
    note(HeadKind::LinePath, uint8_t(at + k + 1), s.width > k ? s.width - k - 1 : 0, s);
}

// A digit is a column title (the numbered columns of a list); other characters join titles.
void put_char(const Step& s) {
    if (s.text >= '0' && s.text <= '9') note(HeadKind::Number, line_at(), 1, s);
    line_put_char(uint8_t(s.text));
}

void put_line_end(bool crlf) {
    if (crlf) {
        line_put_char('\r');
        line_put_char('\n');
    } else {
        line_end();
    }
    if (g_print.marks.on) note_head_row();
}

void perform(const Step& s) {
    const uint8_t at = line_at();
    switch (s.op) {
        case Op::End: return;
        case Op::T: note(HeadKind::Title, at, header_put_text(s.text), s); return;
        case Op::P: put_padded(s); return;
        case Op::TL: put_text_and_path(s); return;
        case Op::LP:
            note(HeadKind::Path, at, s.width, s);
            header_put_path_after_padded(s.text, s.anchor, s.width);
            return;
        case Op::L: {
            const Label label = path_label(s.text, s.anchor);
            note(HeadKind::Path, at, label.count, s);
            line_put_bytes(label.chars, label.count);
            return;
        }
        case Op::S: line_put_spaces(s.width); return;
        case Op::Ch: put_char(s); return;
        case Op::E: put_line_end(false); return;
        case Op::Crlf: put_line_end(true); return;
        case Op::N: put_2digit_numbers(s); return;
        case Op::U: put_units_digits(s); return;
    }
}

}  // namespace

uint8_t header_put_text(uint16_t t) { return put_header_text(t, kOwnLengthMax); }

void header_put_text_padded(uint16_t t, uint8_t w) { line_put_spaces(uint8_t(w - put_text_cut(t, w))); }

void header_put_text_path(uint16_t t, uint8_t w) { put_text_path(t, kNoAnchor, w); }

void header_put_text_path_after(uint16_t t, uint16_t anchor, uint8_t w) { put_text_path(t, anchor, w); }

void header_put_path_padded(uint16_t t, uint8_t w) { put_label_padded(path_label(t, kNoAnchor), w); }

void header_put_path_after_padded(uint16_t t, uint16_t anchor, uint8_t w) {
    put_label_padded(path_label(t, anchor), w);
}

void header_put_path(uint16_t t) { header_put_path_after(t, kNoAnchor); }

void header_put_path_after(uint16_t t, uint16_t anchor) {
    const Label label = path_label(t, anchor);
    line_put_bytes(label.chars, label.count);
}

namespace {
// The body starts where the steps end.
void perform_all(const HeaderSteps& steps) {
    for (const Step& s : steps) {
        if (s.op == Op::End) break;
        perform(s);
    }
    mark_header();
}
}  // namespace

// Most item lines have no header: they return before the steps' machinery is set up.
void print_item_headers() {
    const HeaderSteps& steps = item_header_steps(current_item(), current_index());
    if (steps[0].op != Op::End) perform_all(steps);
}
