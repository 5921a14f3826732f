#include "escape.h"

#include <cstdio>

namespace {

constexpr bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') ||
                    c == 0x7F)
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text);
    return out;
}

std::string css_string(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (is_ascii_alnum(c) || c == ' ' || static_cast<unsigned char>(c) >= 0x80) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\%X ", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += hex;
        }
    }
    return out;
}

std::string id_part(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (!is_ascii_alnum(c) && c != '-' && c != '_') c = '_';
    return out;
}
