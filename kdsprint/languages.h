// The 27 languages as the command names them: code, number (the language in table 10), name and
// code page; and the conversion of their code pages to UTF-8.
#pragma once
#include <string>
#include <string_view>

// Index of the language named by its code (in any case) or its number; -1 when there is none.
int find_language(std::string_view code_or_number);
const char* language_code(int index);
// "English (US)": the language as the language table names it.
const char* language_name(int index);
const char* language_code_page(int index);
// Every code, blank-separated, in the order of their numbers.
std::string language_codes();
// The language table: a title line, then number, code, language and code page, a row each.
std::string language_table();

// text from one encoding to another (iconv names); a character that cannot be converted becomes
// replacement, in place of its one byte, or of its whole sequence when from is "UTF-8".
std::string convert_text(std::string_view text, const char* from, const char* to,
                         std::string_view replacement);
// text from code_page to UTF-8; a byte the code page does not define becomes U+FFFD.
std::string to_utf8(std::string_view text, const char* code_page);
