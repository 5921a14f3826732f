/*
 * Turns text into JSON string literals and CSV fields for the record exports. json_string sends
 * each ASCII byte through put_ascii and appends each run that for_utf8 hands over as it stands;
 * csv_field quotes only when it must, and csv_text prefixes a leading "'".
 */
#include "views/records.h"

#include <cstdio>

#include "utf8.h"

std::string json_string(std::string_view text) {
    std::string out = "\"";
    const auto put_ascii = [&out](char c) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // The cast keeps a signed char from reading as negative. Printable ASCII, from
                // 0x20 up but not DEL, goes out unescaped.
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
                    out += c;
                    break;
                }
                char escape[7];
                std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(static_cast<unsigned char>(c)));
                out += escape;
        }
    };
    for_utf8(text, put_ascii, [&out](std::string_view run) { out += run; });
    return out + "\"";
}

std::string csv_field(std::string_view text) {
    // A field with no comma, quote, CR or LF comes back unchanged.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    // Each quote is doubled, so a"b becomes "a""b" once the surrounding quotes are added.
    for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string csv_text(std::string_view text) {
    // Empty text, and text whose first character is not one of those six, stays unchanged; "=1+2"
    // becomes "'=1+2".
    if (text.empty() || std::string_view("=+-@\t\r").find(text[0]) == std::string_view::npos)
        return std::string(text);
    return "'" + std::string(text);
}
