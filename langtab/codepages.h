// The 8-bit code page of each language's texts, by the name iconv knows it under.
#pragma once
#include <cstddef>
#include <iterator>
#include <string_view>

struct LanguageCodePage {
    const char* code;       // language code, the suffix of the exported names
    const char* code_page;  // iconv name
};

// ORDER LANG: index = language index, 0 = brd ... 26 = kat.
inline constexpr LanguageCodePage kLanguageCodePages[] = {
    {"brd", "CP1252"}, {"usa", "CP1252"}, {"fra", "CP1252"}, {"gbr", "CP1252"}, {"spa", "CP1252"},
    {"itl", "CP1252"}, {"ndl", "CP1252"}, {"por", "CP1252"}, {"fin", "CP1252"}, {"tsc", "CP1250"},
    {"dan", "CP1252"}, {"swe", "CP1252"}, {"nor", "CP1252"}, {"tur", "CP1254"}, {"tlk", "CP1252"},
    {"pol", "CP1250"}, {"hun", "CP1250"}, {"rus", "CP1251"}, {"gre", "CP1253"}, {"slo", "CP1250"},
    {"cro", "CP1250"}, {"chn", "GBK"},    {"lit", "CP1257"}, {"let", "CP1257"}, {"est", "CP1257"},
    {"slw", "CP1250"}, {"kat", "CP1252"},
};
