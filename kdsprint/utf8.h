// UTF-8 as pages and JSON must carry it: a byte that starts no well-formed sequence (a file name's
// byte in another encoding, a code page byte that no conversion touched) stands as U+FFFD.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// The length of the well-formed UTF-8 sequence that s starts with (RFC 3629: no overlong form, no
// surrogate, nothing above U+10FFFF); 0 when it starts none.
constexpr size_t utf8_sequence(std::string_view s) {
    const auto byte = [&](size_t i) { return uint8_t(s[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    const size_t n = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (n == 0 || s.size() < n) return 0;
    // The second byte's range depends on the lead; the others are 0x80..0xBF.
    const uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < n; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return n;
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// Calls put(run) for text with each byte that starts no well-formed sequence as U+FFFD, and each
// sequence of two or more bytes whole; put_ascii(c) for every byte below 0x80.
template <typename PutAscii, typename Put>
void for_utf8(std::string_view text, PutAscii put_ascii, Put put) {
    for (size_t at = 0; at < text.size();) {
        if (uint8_t(text[at]) < 0x80) {
            put_ascii(text[at++]);
            continue;
        }
        const size_t n = utf8_sequence(text.substr(at));
        put(n == 0 ? kReplacementCharacter : text.substr(at, n));
        at += n == 0 ? 1 : n;
    }
}
