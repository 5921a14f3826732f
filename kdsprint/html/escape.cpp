/*
 * Escapes KDS text for an HTML page, a CSS string and an id. for_utf8 hands each ASCII byte to the
 * caller's lambda, which picks that byte's escape. It hands back non-ASCII runs, which are
 * appended as they come. id_part works on raw bytes instead.
 */
#include "escape.h"

#include <cstdio>

#include "utf8.h"

namespace {

constexpr bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
    const auto put_ascii = [&out](char c) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                // Bytes below 0x20 other than tab, line feed and carriage return, and DEL, cannot
                // stand in a page.
                if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') ||
                    c == 0x7F)
                    out += kReplacementCharacter;
                else
                    out += c;
        }
    };
    for_utf8(text, put_ascii, [&out](std::string_view run) { out += run; });
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text);
    return out;
}

std::string css_string(std::string_view text) {
    std::string out;
    const auto put_ascii = [&out](char c) {
        if (is_ascii_alnum(c) || c == ' ') {
            out += c;
            return;
        }
        char hex[8];
        // A quote (0x22) becomes "\22 ": the trailing blank ends the escape, so a hex digit after
        // it is not read into it.
        std::snprintf(hex, sizeof hex, "\\%X ", static_cast<unsigned>(static_cast<unsigned char>(c)));
        out += hex;
    };
    for_utf8(text, put_ascii, [&out](std::string_view run) { out += run; });
    return out;
}

std::string id_part(std::string_view text) {
    std::string out(text);
    // Each byte of a multibyte UTF-8 character becomes its own '_'.
    for (char& c : out)
        if (!is_ascii_alnum(c) && c != '-' && c != '_') c = '_';
    return out;
}
