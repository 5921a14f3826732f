// Records as scripts read them: JSON Lines (one object a line) and CSV (RFC 4180, a header row).
#pragma once
#include <string>
#include <string_view>

// A JSON string literal of UTF-8 text: quotes, backslashes and control characters escaped, a byte
// of no well-formed UTF-8 sequence (a file name's byte in another encoding) as U+FFFD.
std::string json_string(std::string_view text);
// A CSV field: quoted, with its quotes doubled, when it holds a comma, a quote or a line end.
std::string csv_field(std::string_view text);
// A text a spreadsheet shows as text: one it would take for a formula (starting with "=", "+",
// "-", "@", a tab or a carriage return) gets a leading "'".
std::string csv_text(std::string_view text);
