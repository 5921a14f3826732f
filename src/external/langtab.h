// Data that the language text library exports: per language a general text table indexed by
// text id and the format of the difference printout's title.
#pragma once

// ORDER LANG: language index 0 = brd ... 26 = kat.
// clang-format off
#define KDS_LANGUAGES(X)                                                                               \
    X(brd) X(usa) X(fra) X(gbr) X(spa) X(itl) X(ndl) X(por) X(fin) X(tsc) X(dan) X(swe) X(nor) X(tur) \
    X(tlk) X(pol) X(hun) X(rus) X(gre) X(slo) X(cro) X(chn) X(lit) X(let) X(est) X(slw) X(kat)

// clang-format on

extern "C" {
#define KDS_DECLARE_LANGUAGE(code)     \
    extern const char* texte_##code[]; \
    extern const char* co_titel_delta_##code;
KDS_LANGUAGES(KDS_DECLARE_LANGUAGE)
#undef KDS_DECLARE_LANGUAGE
// Number of entries of every general text table; ids without a text point at "".
extern const unsigned langtab_text_count;
}

inline constexpr unsigned kLanguageCount = 27;
