// Plain statement lines in one pass. Nearly every line of a KDS text file is written as
// "record T I1 I2 [count=N] : HH HH ..." with single blanks, decimal numbers and simple payload
// tokens; those are read here straight into the store, and so are keyed, device, port and phyport
// lines of that plain shape. Any other line, or one in fault (a duplicate device, port or
// phyport too), is left untouched for the general path, which then gives every message and
// warning.
//
// Every line read here ends with a line feed, and no rule accepts a line feed within a line: the
// scans stop at it without looking for the end of the text, and a character may be read whenever
// the one before it was not the line feed. Only the word compares look further ahead, up to the
// end of the text. The small readers are forced inline: as calls they cost more than they do.
//
// The general path reads the same grammar a second time: the statements in kds_load.cpp, their
// payload tokens in kds_payload.cpp. A change to what a line or token may be goes into both. The test
// KdsPlainLine.LoadsWhatTheGeneralPathLoads and the fuzz target fuzz/load_fuzz.cpp load the same text both
// ways and compare.
#include <cstring>

#include "kds_loader.h"

#define PLAIN_INLINE [[gnu::always_inline]] inline

namespace dtb {

namespace {

using Text = const char*;

// The payload bytes as the tokens give them, at most capacity.
struct Bytes {
    uint8_t* bytes;
    uint8_t capacity;
    uint8_t size = 0;

    bool room(unsigned n) const { return unsigned(capacity - size) >= n; }
    void put(uint8_t b) { bytes[size++] = b; }
};

// The text from at to end starts with word (without its NUL).
template <size_t N>
PLAIN_INLINE bool skip(Text& at, Text end, const char (&word)[N]) {
    if (size_t(end - at) < N - 1 || std::memcmp(at, word, N - 1) != 0) return false;
    at += N - 1;
    return true;
}

// 1..max_digits decimal digits, at most max in value.
PLAIN_INLINE bool decimal(Text& at, unsigned max_digits, uint64_t max, uint64_t& value) {
    Text p = at;
    uint64_t v = 0;
    for (unsigned d; (d = unsigned(*p) - '0') < 10; ++p) v = v * 10 + d;  // wraps only when too long
    if (p == at || size_t(p - at) > max_digits || v > max) return false;
    at = p;
    value = v;
    return true;
}

// A number operand and the blank after it; '-' stands for kNoIndex where dash allows it.
PLAIN_INLINE bool operand(Text& at, unsigned max_digits, uint64_t max, bool dash, uint64_t& value) {
    if (dash && *at == '-') {
        value = kNoIndex;
        ++at;
    } else if (!decimal(at, max_digits, max, value)) {
        return false;
    }
    return *at++ == ' ';
}

// Decimal digits, little-endian in width bytes.
PLAIN_INLINE bool number(Text& at, unsigned width, Bytes& out) {
    uint64_t value;
    if (!decimal(at, 10, uint64_t(0xFFFFFFFF) >> (32 - 8 * width), value) || !out.room(width)) return false;
    for (unsigned i = 0; i < width; ++i) out.put(uint8_t(value >> (8 * i)));
    return true;
}

// Printable ASCII without escapes up to the closing quote: one 16-bit cell per character, then the
// cell 0xFFFF.
PLAIN_INLINE bool plain_str(Text& at, Bytes& out) {
    for (; *at != '"'; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        if (c < 0x20 || c > 0x7E || c == '\\' || !out.room(2)) return false;
        out.put(c);
        out.put(0);
    }
    ++at;
    if (!out.room(2)) return false;
    out.put(0xFF);
    out.put(0xFF);
    return true;
}

// One payload token: a bare hex byte, u8:/u16:/u32: with a decimal number, or a plain str: text.
// What follows the token is the caller's to check.
PLAIN_INLINE bool token(Text& at, Text end, Bytes& out) {
    if (const int high = hex_value(at[0]); high >= 0) {  // no other kind starts with a hex digit
        if (!out.room(1)) return false;
        const int low = hex_value(at[1]);
        out.put(uint8_t(low >= 0 ? high << 4 | low : high));
        at += low >= 0 ? 2 : 1;
        return true;
    }
    if (skip(at, end, "u16:")) return number(at, 2, out);
    if (skip(at, end, "u8:")) return number(at, 1, out);
    if (skip(at, end, "u32:")) return number(at, 4, out);
    return skip(at, end, "str:\"") && plain_str(at, out);
}

// Where the next line starts when the line ends at at (LF or CR LF); null when it goes on.
PLAIN_INLINE Text line_end(Text at) {
    if (*at == '\r') ++at;
    return *at == '\n' ? at + 1 : nullptr;
}

// "[count=N] : TOKENS..." to the end of the line; returns where the next line starts, or null.
PLAIN_INLINE Text payload(Text at, Text end, Bytes& out, uint8_t& count) {
    uint64_t value = 0;
    const bool counted = skip(at, end, "count=");
    if (counted && !operand(at, 3, 255, false, value)) return nullptr;
    if (*at++ != ':') return nullptr;
    while (*at == ' ')
        if (!token(++at, end, out)) return nullptr;
    count = counted ? uint8_t(value) : out.size;
    return line_end(at);
}

// Bookkeeping of a statement line that the general path does too.
void count_line(Loader& l) {
    ++l.line;
    if (l.payload_line == 0) l.payload_line = l.line;
}

Text plain_record(Loader& l, Text at, Text end) {
    uint64_t table, index1, index2;
    if (!operand(at, 9, 0xFFFFFFFF, false, table) || !operand(at, 5, kMaxIndex, true, index1) ||
        !operand(at, 5, kMaxIndex, true, index2))
        return nullptr;
    uint8_t* const room = l.kds.records.room(kMaxRecord);
    if (room == nullptr) return nullptr;  // full: the general path says so
    Bytes out{room, kMaxRecord};
    uint8_t count;
    const Text next = payload(at, end, out, count);
    if (next == nullptr) return nullptr;
    count_line(l);
    const uint64_t key = record_key(uint32_t(table), uint16_t(index1), uint16_t(index2));
    l.kds.records.add_written(uint32_t(table), uint32_t(key), out.size, count);
    check_language(l, key, {out.bytes, out.size, count});
    return next;
}

Text plain_keyed(Loader& l, Text at, Text end) {
    uint64_t table, position;
    if (!operand(at, 9, 0xFFFFFFFF, false, table) || !operand(at, 5, 0xFFFF, false, position)) return nullptr;
    uint8_t* const room = l.kds.keyed.room(kMaxKeyedRecord);
    if (room == nullptr) return nullptr;
    Bytes out{room, kMaxKeyedRecord};
    uint8_t count;
    const Text next = payload(at, end, out, count);
    if (next == nullptr) return nullptr;
    count_line(l);
    l.kds.keyed.add_written(uint32_t(table), uint32_t(position), out.size, count);
    return next;
}

// device D TYPE
Text plain_device(Loader& l, Text at) {
    uint64_t device, type;
    if (!operand(at, 5, 0xFFFF, false, device) || !decimal(at, 3, 254, type)) return nullptr;
    const Text next = line_end(at);
    if (next == nullptr || !l.kds.devices.emplace(uint16_t(device), uint8_t(type)).second) return nullptr;
    ++l.line;
    return next;
}

// port S F X L [invalid]
Text plain_port(Loader& l, Text at, Text end) {
    uint64_t slot, first, second, logical;
    if (!operand(at, 3, 255, false, slot) || !operand(at, 3, 255, false, first) ||
        !operand(at, 3, 255, false, second) || !decimal(at, 5, 0xFFFF, logical))
        return nullptr;
    const bool invalid = skip(at, end, " invalid");
    const Text next = line_end(at);
    const uint32_t key = port_key(uint8_t(slot), uint8_t(first), uint8_t(second));
    if (next == nullptr || !l.kds.ports.emplace(key, Port{uint16_t(logical), !invalid}).second)
        return nullptr;
    ++l.line;
    return next;
}

// phyport S P N
Text plain_phyport(Loader& l, Text at) {
    uint64_t slot, relative, physical;
    if (!operand(at, 3, 255, false, slot) || !operand(at, 3, 255, false, relative) ||
        !decimal(at, 5, 0xFFFF, physical))
        return nullptr;
    const Text next = line_end(at);
    const uint16_t key = phyport_key(uint8_t(slot), uint8_t(relative));
    if (next == nullptr || !l.kds.phyports.emplace(key, uint16_t(physical)).second) return nullptr;
    ++l.line;
    return next;
}

}  // namespace

const char* load_plain_lines(Loader& l, const char* at, const char* fed, const char* end) {
    for (Text next; at != fed; at = next) {
        Text line = at;
        if (skip(line, end, "record ")) {
            next = plain_record(l, line, end);
        } else if (skip(line, end, "keyed ")) {
            next = plain_keyed(l, line, end);
        } else if (skip(line, end, "device ")) {
            next = plain_device(l, line);
        } else if (skip(line, end, "port ")) {
            next = plain_port(l, line, end);
        } else if (skip(line, end, "phyport ")) {
            next = plain_phyport(l, line);
        } else {
            break;
        }
        if (next == nullptr) break;
    }
    return at;
}

}  // namespace dtb
