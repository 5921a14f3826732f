/*
 * Names the languages by code, number, name and code page, and converts text between encodings for
 * the printout. kLanguageNames is read at the same index as kLanguageCodePages, so a language's
 * number is its index in both, and the static_assert keeps the count of names at
 * KDS_LANGUAGE_COUNT. find_language turns what a user types into that index, which the other
 * lookups take. Conversion uses Windows code page numbers on Windows and iconv elsewhere; when
 * either cannot name an encoding, the text comes back unchanged.
 */
#include "languages.h"

#include <strings.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "kdsprint.h"
#include "langtab/codepages.h"

#ifdef _WIN32
#include "platform/windows/windows.h"
#else
#include <iconv.h>
#endif

namespace {

// ORDER LANG: index = the language's number in table 10.
// clang-format off
constexpr const char* kLanguageNames[] = {
    "German (Germany)",   "English (US)",       "French",     "English (UK)", "Spanish",
    "Italian",            "Dutch",              "Portuguese", "Finnish",      "Czech",
    "Danish",             "Swedish",            "Norwegian",  "Turkish",      "German (Austria)",
    "Polish",             "Hungarian",          "Russian",    "Greek",        "Slovak",
    "Croatian",           "Chinese",            "Lithuanian", "Latvian",      "Estonian",
    "Slovenian",          "Catalan",
};
// clang-format on
static_assert(std::size(kLanguageNames) == KDS_LANGUAGE_COUNT, "language names: one per language");

}  // namespace

// A string of digits alone is read as a number and checked against the count: "3" gives 3, "27"
// gives -1. Anything else, such as "fra" or "1a", is matched as a three-letter code.
int find_language(std::string_view code_or_number) {
    unsigned number = 0;
    const char* end = code_or_number.data() + code_or_number.size();
    const auto [stop, status] = std::from_chars(code_or_number.data(), end, number);
    if (!code_or_number.empty() && stop == end && status == std::errc())
        return number < KDS_LANGUAGE_COUNT ? int(number) : -1;
    for (unsigned i = 0; i < KDS_LANGUAGE_COUNT; ++i)
        if (code_or_number.size() == 3 &&
            strncasecmp(code_or_number.data(), kLanguageCodePages[i].code, 3) == 0)
            return int(i);
    return -1;
}

// index must lie below KDS_LANGUAGE_COUNT, as find_language returns it; these three lookups do not
// check it.
const char* language_code(int index) { return kLanguageCodePages[index].code; }
const char* language_name(int index) { return kLanguageNames[index]; }
const char* language_code_page(int index) { return kLanguageCodePages[index].code_page; }

std::string language_codes() {
    std::string codes;
    for (const LanguageCodePage& l : kLanguageCodePages)
        codes += (codes.empty() ? "" : " ") + std::string(l.code);
    return codes;
}

std::string language_table() {
    std::string table = "number  code  language           code page\n";
    for (unsigned i = 0; i < KDS_LANGUAGE_COUNT; ++i) {
        char row[80];
        // Widths of six, four and seventeen keep each row under the title's headings.
        std::snprintf(row, sizeof row, "%6u  %-4s  %-17s  %s\n", i, kLanguageCodePages[i].code,
                      kLanguageNames[i], kLanguageCodePages[i].code_page);
        table += row;
    }
    return table;
}

#ifdef _WIN32
std::string convert_text(std::string_view text, const char* from, const char* to,
                         std::string_view replacement) {
    const unsigned from_page = platform::code_page_number(from), to_page = platform::code_page_number(to);
    // 0 is a name with no Windows code page; the text then stays as it was.
    if (from_page == 0 || to_page == 0) return std::string(text);
    return platform::convert_lossy(text, from_page, to_page, replacement);
}
#else
std::string convert_text(std::string_view text, const char* from, const char* to,
                         std::string_view replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return std::string(text);
    // For UTF-8 input a character that fails is skipped whole: the step below also passes its
    // continuation bytes, 10xxxxxx.
    const bool utf8_input = std::string_view(from) == "UTF-8";
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    while (in_left > 0) {
        char* into = buffer;
        size_t into_left = sizeof buffer;
        const size_t r = iconv(cd, &in, &in_left, &into, &into_left);
        out.append(buffer, size_t(into - buffer));
        // E2BIG only means that buffer is full, so its bytes are kept and the loop goes on; any
        // other failure puts replacement in place of the byte at in.
        if (r == size_t(-1) && errno != E2BIG) {
            out += replacement;
            do ++in, --in_left;
            while (utf8_input && in_left > 0 && (uint8_t(*in) & 0xC0) == 0x80);
            // Resets the shift state, so conversion starts afresh after the skipped bytes.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}
#endif

std::string to_utf8(std::string_view text, const char* code_page) {
    return convert_text(text, code_page, "UTF-8", "\xEF\xBF\xBD");
}
