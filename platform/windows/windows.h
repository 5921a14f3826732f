// What the Windows side of the platform layer shares: UTF-8 and UTF-16 both ways, Windows errors
// as errno values.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// UTF-8 to the UTF-16 of the wide-character functions; bytes that are not UTF-8 become U+FFFD.
std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view wide);
// Sets errno from a Windows error code (GetLastError) as close as errno can say it.
void set_errno(unsigned long error);

}  // namespace platform

namespace platform {

inline constexpr unsigned kCodePageUtf8 = 65001;  // CP_UTF8

// The Windows code page of a code page's iconv name ("CP1250", "GBK", "UTF-8"); 0 for none.
unsigned code_page_number(std::string_view name);
// text from code page from into code page to; a character that is none of from, or has no place in
// to, becomes replacement (a UTF-8 input's sequence as a whole, else one byte).
std::string convert_lossy(std::string_view text, unsigned from, unsigned to, std::string_view replacement);
// The same without replacement: false, with stopped at the character that failed.
bool convert_strict(std::string_view text, unsigned from, unsigned to, std::string& out, size_t& stopped);

}  // namespace platform
