// Code-page conversion with the system's own tables: every code page the printouts use is one of
// Windows. Character by character, so that a failure is known at its character, as iconv knows it.
#include <windows.h>

#include <cstdint>

#include "platform/windows/windows.h"

namespace platform {

namespace {

struct Named {
    const char* name;
    unsigned number;
};
constexpr Named kCodePages[] = {
    {"UTF-8", CP_UTF8}, {"CP1250", 1250}, {"CP1251", 1251}, {"CP1252", 1252},
    {"CP1253", 1253},   {"CP1254", 1254}, {"CP1255", 1255}, {"CP1256", 1256},
    {"CP1257", 1257},   {"CP874", 874},   {"GBK", 936},     {"CP936", 936},
};

size_t utf8_length(uint8_t lead) {
    return lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
}

// The first character of text in code page cp as UTF-16 (one or two units); its length in bytes, 0
// when text starts with no character of cp. Windows gives the bytes that these code pages leave
// undefined C1 control or private-use characters: those are no characters here, as for iconv.
size_t next_char(unsigned cp, std::string_view text, wchar_t (&ch)[2], int& units) {
    const auto lead = uint8_t(text[0]);
    size_t n = 1;
    if (cp == CP_UTF8)
        n = utf8_length(lead);
    else if (lead >= 0x80 && IsDBCSLeadByteEx(cp, lead))
        n = 2;
    if (n == 0 || n > text.size()) return 0;
    units = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, text.data(), int(n), ch, 2);
    if (units <= 0) return 0;
    if (cp != CP_UTF8 && units == 1 &&
        ((ch[0] >= 0x80 && ch[0] <= 0x9F) || (ch[0] >= 0xE000 && ch[0] <= 0xF8FF)))
        return 0;
    return n;
}

// Appends one character to out in code page cp; false when cp has no place for it.
bool put_char(unsigned cp, const wchar_t (&ch)[2], int units, std::string& out) {
    char bytes[8];
    BOOL defaulted = FALSE;
    const int n = cp == CP_UTF8 ? WideCharToMultiByte(cp, 0, ch, units, bytes, sizeof bytes, nullptr, nullptr)
                                : WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, ch, units, bytes,
                                                      sizeof bytes, nullptr, &defaulted);
    if (n <= 0 || defaulted) return false;
    out.append(bytes, size_t(n));
    return true;
}

}  // namespace

unsigned code_page_number(std::string_view name) {
    for (const Named& c : kCodePages)
        if (name == c.name) return IsValidCodePage(c.number) ? c.number : 0;
    return 0;
}

std::string convert_lossy(std::string_view text, unsigned from, unsigned to, std::string_view replacement) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        wchar_t ch[2];
        int units = 0;
        size_t n = next_char(from, text, ch, units);
        if (n != 0 && put_char(to, ch, units, out)) {
            text.remove_prefix(n);
            continue;
        }
        out += replacement;
        if (n == 0) {  // not a character of from: one byte, with the continuation bytes of UTF-8
            n = 1;
            while (from == CP_UTF8 && n < text.size() && (uint8_t(text[n]) & 0xC0) == 0x80) ++n;
        }
        text.remove_prefix(n);
    }
    return out;
}

bool convert_strict(std::string_view text, unsigned from, unsigned to, std::string& out, size_t& stopped) {
    out.clear();
    for (size_t at = 0; at < text.size();) {
        wchar_t ch[2];
        int units = 0;
        const size_t n = next_char(from, text.substr(at), ch, units);
        if (n == 0 || !put_char(to, ch, units, out)) {
            stopped = at;
            return false;
        }
        at += n;
    }
    stopped = text.size();
    return true;
}

}  // namespace platform
