/*
 * Supplies the language text tables and delta formats with C linkage, one pair per language from
 * KDS_LANGUAGES. kTables and kFormats hold their addresses so tests can overwrite entries.
 * g_storage owns every string a test sets until test_texts_reset. reset_print_state puts the
 * texts, system type, line and keyed position back to their start.
 */
#include "test_texts.h"

#include <array>
#include <deque>

#include "print/line.h"
#include "text/format.h"
#include "text/language.h"

namespace {
// A deque does not move its elements on emplace_back, so c_str pointers stored in the tables stay
// valid until clear.
std::deque<std::string> g_storage;  // keeps the texts that tests set alive
const char* const kDefaultDelta = "%s %s %s / %s %s %s";
}  // namespace

extern "C" {
#define KDS_DEFINE_LANGUAGE(code)                  \
    const char* texte_##code[kTestTextCount] = {}; \
    const char* co_titel_delta_##code = kDefaultDelta;
KDS_LANGUAGES(KDS_DEFINE_LANGUAGE)
#undef KDS_DEFINE_LANGUAGE
const unsigned langtab_text_count = kTestTextCount;
}

namespace {
#define KDS_TABLE_ADDRESS(code) texte_##code,
// Both arrays use the order of KDS_LANGUAGES, so index lang reaches the same language in each.
const std::array<const char**, kLanguageCount> kTables = {KDS_LANGUAGES(KDS_TABLE_ADDRESS)};
#undef KDS_TABLE_ADDRESS
#define KDS_FORMAT_ADDRESS(code) &co_titel_delta_##code,
const std::array<const char**, kLanguageCount> kFormats = {KDS_LANGUAGES(KDS_FORMAT_ADDRESS)};
#undef KDS_FORMAT_ADDRESS
}  // namespace

void test_texts_reset() {
    for (unsigned lang = 0; lang < kLanguageCount; ++lang) {
        for (unsigned id = 0; id < kTestTextCount; ++id) kTables[lang][id] = "";
        *kFormats[lang] = kDefaultDelta;
    }
    // Cleared only after every table entry points back at a literal, since the old pointers go
    // into this storage.
    g_storage.clear();
}

void test_text_set(uint8_t language, uint16_t id, const char* text) {
    // language must be below kLanguageCount and id below kTestTextCount; neither is checked.
    kTables[language][id] = g_storage.emplace_back(text).c_str();
}

void test_text_set(uint16_t id, const char* text) {
    for (uint8_t lang = 0; lang < kLanguageCount; ++lang) test_text_set(lang, id, text);
}

void test_delta_format_set(uint8_t language, const char* format) {
    *kFormats[language] = g_storage.emplace_back(format).c_str();
}

void test_texts_set(std::initializer_list<TestText> texts) {
    for (const TestText& t : texts) test_text_set(t.id, t.text);
}

void reset_print_state() {
    // Texts return to defaults before text_tables_setup runs.
    test_texts_reset();
    text_tables_setup();
    set_system_type(0);
    line_clear();
    g_print.keyed_position = 0;
}

std::string text_of(const uint8_t* bytes, size_t n) {
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

std::string line_string() { return text_of(g_print.line.bytes, g_print.line.length); }

void line_reset() { line_clear(); }
