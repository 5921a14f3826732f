// The texts of every language: the template's entries, translated where a <code>.po translates them,
// converted into the language's code page.
#pragma once
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kDeltaTitleKey = "delta-title";  // msgctxt of the difference title
inline constexpr unsigned kMaxTextId = 65535;                      // text ids are 16-bit

struct LanguageTexts {
    const char* code;
    const char* code_page;
    std::vector<std::string> texts;  // by text id, in the code page; "" for ids the template lacks
    std::string delta_title;         // in the code page
    unsigned untranslated = 0;       // entries where the English text stands, fuzzy ones included
    unsigned fuzzy = 0;
};

struct Catalog {
    unsigned entries = 0;                  // entries of the template, the difference title included
    unsigned text_count = 0;               // highest text id + 1
    std::vector<LanguageTexts> languages;  // ORDER LANG
};

// Builds the catalog from the template and the translations, each file named <code>.po. A language
// without a file keeps every English text. On problems appends one line per problem to errors
// (file, text id, language) and returns false.
bool catalog_build(const std::string& template_path, const std::vector<std::string>& po_paths,
                   Catalog& catalog, std::vector<std::string>& errors);

// Why format would not take exactly six string arguments; "" when it does.
std::string delta_title_problem(std::string_view format);
