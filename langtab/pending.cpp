// Temporary: replaced by the texts generated from the catalog.
#include "external/langtab.h"

namespace {
const char* const kFormat = "%s %s %s / %s %s %s";
}
extern "C" {
#define KDS_DEFINE_LANGUAGE(code) \
    const char* texte_##code[1700] = {}; \
    const char* co_titel_delta_##code = kFormat;
KDS_LANGUAGES(KDS_DEFINE_LANGUAGE)
const unsigned langtab_text_count = 0;
}
