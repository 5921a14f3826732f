// The tables that the built language text library exports, one row a language.
#pragma once
#include "external/langtab.h"

struct Exported {
    const char* code;
    const char* const* texts;
    const char* const* delta_title;
};
#define KDS_LANGUAGE_ROW(code) {#code, texte_##code, &co_titel_delta_##code},
// ORDER LANG
inline const Exported kExported[] = {KDS_LANGUAGES(KDS_LANGUAGE_ROW)};
#undef KDS_LANGUAGE_ROW
