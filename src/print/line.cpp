#include "print/line.h"

#include <algorithm>
#include <cstring>

#include "print/read.h"

namespace {
// How many of n bytes still fit the line.
unsigned room_for(unsigned n) { return std::min<unsigned>(n, kLineSize - g_print.line.length); }
}  // namespace

// Whole runs at once: blanks and digits make up most of a printout.
void line_put_bytes(const uint8_t* bytes, unsigned n) {
    const unsigned k = room_for(n);
    if (k != 0) std::memcpy(g_print.line.bytes + g_print.line.length, bytes, k);
    g_print.line.length = uint8_t(g_print.line.length + k);
}

void line_put_repeated(uint8_t c, unsigned n) {
    const unsigned k = room_for(n);
    std::memset(g_print.line.bytes + g_print.line.length, c, k);
    g_print.line.length = uint8_t(g_print.line.length + k);
}

void line_put_record_bytes(const uint8_t* bytes, unsigned n) {
    for (unsigned i = 0; i < n; ++i) line_put_record_char(bytes[i]);
}

void line_end() {
    uint8_t record[kMaxRecord];
    const uint8_t count = read_record(714, kNoIndex, kNoIndex, record);
    const uint16_t setting = field16(record, 0);
    if (count == 0 || setting == 0) line_put_char('\r');
    line_put_char('\n');
}
