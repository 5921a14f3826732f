#include "print/line.h"

#include <cstring>

#include "print/read.h"

// Most runs are short: they are copied in at most two overlapping words (three bytes for one to
// three), not by a library call.
void line_put_bytes(const uint8_t* bytes, unsigned n) {
    const unsigned k = line_room(n);
    uint8_t* to = g_print.line.bytes + g_print.line.length;
    if (k == 0) return;
    if (k < 4) {
        to[0] = bytes[0];
        to[k / 2] = bytes[k / 2];
        to[k - 1] = bytes[k - 1];
    } else if (k < 8) {
        std::memcpy(to, bytes, 4);
        std::memcpy(to + k - 4, bytes + k - 4, 4);
    } else if (k <= 16) {
        std::memcpy(to, bytes, 8);
        std::memcpy(to + k - 8, bytes + k - 8, 8);
    } else {
        std::memcpy(to, bytes, k);
    }
    g_print.line.length = uint8_t(g_print.line.length + k);
}

void line_put_record_bytes(const uint8_t* bytes, unsigned n) {
    for (unsigned i = 0; i < n; ++i) line_put_record_char(bytes[i]);
}

bool crlf_line_ends() {
    uint8_t record[kMaxRecord];
    const uint8_t count = read_record(714, kNoIndex, kNoIndex, record);
    return count == 0 || field16(record, 0) == 0;
}

void line_end() {
    if (crlf_line_ends()) line_put_char('\r');
    line_put_char('\n');
}
