/*
 * Binds each language's text table and delta title format from the text library, picks the
 * language from the first byte of table 10's entry 0 in the selected KDS, and looks texts up in
 * that language. text_tables_setup must run before text_get or delta_title_format, because both
 * read the tables it fills in g_print.
 */
#include "text/language.h"

#include <algorithm>

#include "external/dtb.h"
#include "external/langtab.h"
#include "kdsprint.h"
#include "print/print_state.h"
#include "print/read.h"

namespace {
const uint8_t kEmptyText[] = {0};

// ORDER LANG: index = language index, 0 = brd ... 26 = kat.
#define KDS_TEXT_TABLE(code) texte_##code,
const char* const* const kTextTables[kLanguageCount] = {KDS_LANGUAGES(KDS_TEXT_TABLE)};
#undef KDS_TEXT_TABLE
#define KDS_DELTA_FORMAT(code) &co_titel_delta_##code,
const char* const* const kDeltaFormats[kLanguageCount] = {KDS_LANGUAGES(KDS_DELTA_FORMAT)};
#undef KDS_DELTA_FORMAT
static_assert(kLanguageCount == KDS_LANGUAGE_COUNT, "the library's languages are those of the text library");
}  // namespace

void text_tables_setup() {
    for (unsigned i = 0; i < kLanguageCount; ++i) {
        g_print.languages.texts[i] = kTextTables[i];
        g_print.languages.delta_formats[i] = *kDeltaFormats[i];
    }
}

// A KDS may hold a language the text library does not have: it prints in language 0.
uint8_t language_index() {
    uint8_t record[kMaxRecord];
    if (read_record(10, 0, kNoIndex, record) == 0) return 0;
    return record[0] < kLanguageCount ? record[0] : 0;
}

const char* language_text(unsigned language, unsigned id) {
    if (language >= kLanguageCount || id >= langtab_text_count) return nullptr;
    const char* text = kTextTables[language][id];
    return text != nullptr ? text : "";
}

const uint8_t* text_get(uint16_t id) {
    const char* const* texts = g_print.languages.texts[language_index()];
    // A language whose table is unset, an id at or beyond langtab_text_count, or an id with a null
    // entry all give kEmptyText, a single NUL.
    if (texts == nullptr || id >= langtab_text_count || texts[id] == nullptr) return kEmptyText;
    return reinterpret_cast<const uint8_t*>(texts[id]);
}

uint8_t copy_bounded(const uint8_t* source, uint8_t* destination, uint8_t max) {
    uint8_t count = 0;
    // Stops at NUL or kTextEnd. For example, "AB" followed by 0xFF with max 5 copies A and B,
    // stores 0xFF at index 2 and returns 2; with max 2 nothing is written past the two letters.
    while (count < max && source[count] != 0 && source[count] != kTextEnd) {
        destination[count] = source[count];
        ++count;
    }
    if (count < max) destination[count] = source[count];
    return count;
}

uint8_t text_copy(uint16_t id, uint8_t* destination, uint8_t max) {
    return copy_bounded(text_get(id), destination, max);
}

const char* delta_title_format() {
    const char* format = g_print.languages.delta_formats[language_index()];
    return format != nullptr ? format : "";
}
