// Text from a KDS put into a page: as HTML text or attribute value, as a CSS string, as an id.
#pragma once
#include <string>
#include <string_view>

// Appends text with & < > " ' as character references, so that it can stand in element content
// and in a quoted attribute value alike; a control character other than tab, line feed and
// carriage return (none may stand in a page) becomes U+FFFD, and so does a byte that is not part of
// well-formed UTF-8 (a file name's byte in another encoding): the page is declared UTF-8.
void append_escaped(std::string& out, std::string_view text);
std::string escaped(std::string_view text);

// text as the content of a double-quoted CSS string: every ASCII character other than a letter,
// a digit or a blank as a hexadecimal escape, so that neither the string nor the style element
// can be ended early. Other UTF-8 characters stay as they are, a byte of no UTF-8 sequence U+FFFD.
std::string css_string(std::string_view text);

// text as an id or a part of one: letters, digits, '-' and '_' kept, every other byte as '_'.
std::string id_part(std::string_view text);
