// The line buffer: the item line under construction.
#pragma once
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "print/print_state.h"

inline void line_clear() { g_print.line.length = 0; }

// Appends one byte; a full line drops it.
inline void line_put_char(uint8_t c) {
    if (g_print.line.length < kLineSize) g_print.line.bytes[g_print.line.length++] = c;
}

// How many of n bytes still fit the line.
inline unsigned line_room(unsigned n) {
    const unsigned free = kLineSize - g_print.line.length;
    return n < free ? n : free;
}

// Appends n bytes; what does not fit is dropped.
void line_put_bytes(const uint8_t* bytes, unsigned n);

// Appends the first k of kLineWord readable bytes, then blanks up to width (at most kLineWord);
// what does not fit is dropped. One word store: it may reach into the slack after the line, and it
// reads all kLineWord bytes, so the caller's bytes past k must be readable (and are then masked).
inline constexpr unsigned kLineWord = 8;
inline void line_put_word(const uint8_t* bytes, unsigned k, unsigned width) {
    static_assert(kLineSlack >= kLineWord, "a full line takes a word in its slack");
    assert(k <= width && width <= kLineWord && "a word holds the column");
    uint64_t word;
    std::memcpy(&word, bytes, kLineWord);
    uint64_t kept = ~uint64_t(0);  // the first k bytes in memory
    if (k < kLineWord)
        kept = std::endian::native == std::endian::little ? (uint64_t(1) << (8 * k)) - 1 : ~(kept >> (8 * k));
    word = (word & kept) | (0x2020202020202020u & ~kept);
    std::memcpy(g_print.line.bytes + g_print.line.length, &word, kLineWord);
    g_print.line.length = uint8_t(g_print.line.length + line_room(width));
}

// Appends n copies of c; what does not fit is dropped. Whole words are stored: the first 16 bytes
// always, with no test, as most runs are shorter; the last store may reach into the slack after the line.
inline void line_put_repeated(uint8_t c, unsigned n) {
    static_assert(kLineSlack >= 16, "a full line takes the first 16 bytes in its slack");
    const unsigned k = line_room(n);
    uint8_t* to = g_print.line.bytes + g_print.line.length;
    const uint64_t word = 0x0101010101010101u * c;
    for (unsigned i = 0;; i += 16) {
        std::memcpy(to + i, &word, 8);
        std::memcpy(to + i + 8, &word, 8);
        if (i + 16 >= k) break;
    }
    g_print.line.length = uint8_t(g_print.line.length + k);
}

// Appends a character taken from a record's text. A control character (0x00-0x1F, 0x7F) shows as
// '?': a name must not end a line of the printout or reach a terminal as a control sequence.
constexpr uint8_t record_char(uint8_t c) { return c < 0x20 || c == 0x7F ? '?' : c; }
inline void line_put_record_char(uint8_t c) { line_put_char(record_char(c)); }
void line_put_record_bytes(const uint8_t* bytes, unsigned n);

// Appends the line end of the selected KDS: CR LF, or LF alone when table 714 says so.
void line_end();
// Whether the KDS ends its lines with CR LF (else LF alone), as line_end writes them.
bool crlf_line_ends();
