#include "print/line.h"

#include "print/read.h"

void line_put_bytes(const uint8_t* bytes, unsigned n) {
    for (unsigned i = 0; i < n; ++i) line_put_char(bytes[i]);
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
