// The use counters behind the trace hooks; empty unless KDSPRINT_TRACE is defined.
#include "trace/trace.h"

#ifdef KDSPRINT_TRACE
#include "print/print_state.h"

namespace trace {

namespace {
uint8_t g_body_start = 0;  // line length when the body began
}  // namespace

// It is a function-local static, built on first use, so hooks that run before or during other
// static initialisation still find it.
Counts& counts() {
    static Counts c;
    return c;
}

void header_row(HeaderTable table, size_t row) {
    // Rows at or past kMaxRows are dropped without being counted.
    if (row < kMaxRows) ++counts().header_rows[size_t(table)][row];
}

void body_begin() { g_body_start = g_print.line.length; }

void body_end() {
    // Clamped to kLineSize so that a length past the buffer never reads beyond bytes.
    const unsigned end = g_print.line.length < kLineSize ? g_print.line.length : kLineSize;
    for (unsigned i = g_body_start; i < end; ++i) {
        const uint8_t b = g_print.line.bytes[i];
        // One byte other than a blank, CR or LF is enough: the item counts once for this body and
        // the scan stops.
        if (b != ' ' && b != '\r' && b != '\n') {
            if (current_item() < kMaxItems) ++counts().body_content[current_item()];
            return;
        }
    }
}

void rendered(uint32_t table) {
    if (table < kMaxTable) ++counts().rendered[table];
}

// A set, so an entry that prints many times counts once; the test only asks whether it is present.
void choice(const void* entry) { counts().choices.insert(entry); }

void item_line() {
    // Lines are kept only while the test sets keep_lines around a printout.
    if (!counts().keep_lines) return;
    const unsigned n = g_print.line.length < kLineSize ? g_print.line.length : kLineSize;
    counts().lines.push_back(
        {current_item(), current_index(), std::string(reinterpret_cast<const char*>(g_print.line.bytes), n)});
}

}  // namespace trace
#endif
