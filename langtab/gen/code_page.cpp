/*
 * Converts UTF-8 texts strictly into a language's code page, through iconv or, on Windows, through
 * platform functions. CodePage opens its converter once, and convert runs convert_all over the
 * whole text. On failure problem_at names the bad byte or character at the stop. A result holding
 * 0xFF is refused too, and ending_byte_character finds the character that produced it by
 * converting one character at a time. decode_lossy converts the other way, with '?' for bytes the
 * code page does not define.
 */
#include "code_page.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#ifdef _WIN32
#include "platform/windows/windows.h"
#endif

namespace {

// Length of the UTF-8 sequence that s starts with, and its code point; 0 when s starts with none.
size_t utf8_sequence(std::string_view s, char32_t& code_point) {
    const auto lead = uint8_t(s[0]);
    // Leads 0x80 to 0xC1 (continuation bytes or overlong two-byte leads) and 0xF5 upward (past
    // U+10FFFF) start no sequence.
    const size_t n = lead < 0x80   ? 1
                     : lead < 0xC2 ? 0
                     : lead < 0xE0 ? 2
                     : lead < 0xF0 ? 3
                     : lead < 0xF5 ? 4
                                   : 0;
    if (n == 0 || s.size() < n) return 0;
    // The mask keeps the lead's payload bits. For C3 A9: 0xC3 & 0x1F = 0x03, then 0x03 << 6 | 0x29
    // = 0xE9.
    code_point = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        const auto next = uint8_t(s[i]);
        // Every continuation byte must match 10xxxxxx.
        if ((next & 0xC0) != 0x80) return 0;
        code_point = code_point << 6 | (next & 0x3F);
    }
    return n;
}

// Why the conversion stopped at the start of rest.
std::string problem_at(std::string_view rest, const char* code_page) {
    char text[64];
    char32_t code_point = 0;
    const size_t n = utf8_sequence(rest, code_point);
    if (n == 0) {
        std::snprintf(text, sizeof text, "byte 0x%02X is not valid UTF-8", unsigned(uint8_t(rest[0])));
        return text;
    }
    // Gives, for example, "'ł' (U+0142) is not in CP1252".
    std::snprintf(text, sizeof text, "' (U+%04X) is not in %s", unsigned(code_point), code_page);
    return "'" + std::string(rest.substr(0, n)) + text;
}

#ifdef _WIN32
bool convert_all(unsigned cd, std::string_view utf8, std::string& out, size_t& stopped) {
    // On Windows cd is a code page number, not an iconv handle.
    return platform::convert_strict(utf8, platform::kCodePageUtf8, cd, out, stopped);
}
#else
// Converts all of utf8; false with stopped = where the conversion stopped.
bool convert_all(iconv_t cd, std::string_view utf8, std::string& out, size_t& stopped) {
    // Every character takes at least one byte of UTF-8 and at most two in the code page (GBK).
    out.assign(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t in_left = utf8.size();
    char* to = out.data();
    size_t to_left = out.size();
    // Resets the shift state so a previous failed call leaves nothing behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool ok = iconv(cd, &in, &in_left, &to, &to_left) != size_t(-1);
    // The number of input bytes consumed; on failure it is the offset of the character that
    // stopped iconv.
    stopped = size_t(in - utf8.data());
    // Trims the part of the buffer that was not written.
    out.resize(out.size() - to_left);
    return ok;
}
#endif

// The first character of utf8 that becomes 0xFF, the byte that ends a text.
template <typename Converter>
std::string_view ending_byte_character(Converter cd, std::string_view utf8) {
    char32_t code_point = 0;
    std::string byte;
    size_t stopped = 0;
    // Converts one character at a time and returns the first that yields exactly 0xFF, or "?" when
    // none does.
    for (size_t at = 0, n; at < utf8.size(); at += n) {
        n = utf8_sequence(utf8.substr(at), code_point);
        // Stops at the first invalid UTF-8 sequence.
        if (n == 0) break;
        if (convert_all(cd, utf8.substr(at, n), byte, stopped) && byte == "\xff") return utf8.substr(at, n);
    }
    return "?";
}

}  // namespace

#ifdef _WIN32
// A code page number of 0 means the name is unknown, which usable() reports.
CodePage::CodePage(const char* name) : name_(name), cd_(platform::code_page_number(name)) {}

CodePage::~CodePage() = default;

bool CodePage::usable() const { return cd_ != 0; }

bool decode_lossy(const char* code_page, std::string_view bytes, std::string& utf8) {
    const unsigned from = platform::code_page_number(code_page);
    if (from == 0) return false;
    utf8 = platform::convert_lossy(bytes, from, platform::kCodePageUtf8, "?");
    return true;
}
#else
// iconv_open takes the target first: UTF-8 in, the code page out.
CodePage::CodePage(const char* name) : name_(name), cd_(iconv_open(name, "UTF-8")) {}

CodePage::~CodePage() {
    // Closes only a handle that opened.
    if (usable()) iconv_close(cd_);
}

bool CodePage::usable() const { return cd_ != iconv_t(-1); }

bool decode_lossy(const char* code_page, std::string_view bytes, std::string& utf8) {
    const iconv_t cd = iconv_open("UTF-8", code_page);
    if (cd == iconv_t(-1)) return false;
    // One code page byte never needs more than four bytes of UTF-8.
    std::string out(bytes.size() * 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    char* to = out.data();
    size_t in_left = bytes.size(), to_left = out.size();
    // When iconv stops at a byte it cannot convert, a '?' is written and that byte skipped, then
    // the conversion resumes.
    while (in_left > 0 && iconv(cd, &in, &in_left, &to, &to_left) == size_t(-1)) {
        *to++ = '?';  // a byte the code page does not define
        --to_left;
        ++in;
        --in_left;
    }
    iconv_close(cd);
    out.resize(out.size() - to_left);
    utf8 = std::move(out);
    return true;
}
#endif

bool CodePage::convert(std::string_view utf8, std::string& out, std::string& why) {
    size_t stopped = 0;
    if (!convert_all(cd_, utf8, out, stopped)) {
        // stopped points at the first byte iconv could not take, which problem_at describes.
        why = problem_at(utf8.substr(stopped), name_);
        return false;
    }
    // Checked only after a successful conversion, on the converted bytes.
    if (out.find('\xff') != std::string::npos) {
        why = "'" + std::string(ending_byte_character(cd_, utf8)) + "' is byte 0xFF in " + name_ +
              ", which ends a text";
        return false;
    }
    return true;
}
