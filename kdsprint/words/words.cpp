/*
 * Looks up the command's words and plural texts in the generated table. A language index out of
 * range takes language 0. plural picks the form with the language's PluralRule and puts the count
 * in for "{n}".
 */
#include "words.h"

#include "plural.h"
#include "words_table.h"

namespace words {
namespace {

size_t language_index(int language) {
    return language >= 0 && size_t(language) < kLanguageCount ? size_t(language) : 0;
}

}  // namespace

std::string_view word(Word id, int language) { return table::kWords[language_index(language)][size_t(id)]; }

std::string plural(Plural id, unsigned long n, int language) {
    const size_t l = language_index(language);
    // The form index comes from the count. For Polish and n = 22: n10 = 2, and n100 = 22 is not 12
    // to 14, so "few" gives form 1.
    const char* form = table::kPlurals[l][size_t(id)][plural_form(kPluralRules[l], n)];
    return filled(form, "n", std::to_string(n));
}

std::vector<std::pair<std::string, std::string>> plural_forms(Plural id, int language) {
    const size_t l = language_index(language);
    std::vector<std::pair<std::string, std::string>> forms;
    // Only the language's own forms are read; past them the table holds nullptr.
    for (size_t f = 0; f < plural_form_count(kPluralRules[l]); ++f)
        forms.emplace_back(plural_category(kPluralRules[l], f), table::kPlurals[l][size_t(id)][f]);
    return forms;
}

std::string filled(std::string_view pattern, std::string_view name, std::string_view value) {
    const std::string placeholder = "{" + std::string(name) + "}";
    std::string out;
    size_t from = 0;
    // The search resumes past each placeholder, so a value that contains it is not replaced again.
    // filled("{n} of {n}", "n", "3") gives "3 of 3".
    for (size_t at; (at = pattern.find(placeholder, from)) != std::string_view::npos;
         from = at + placeholder.size())
        out.append(pattern.substr(from, at - from)).append(value);
    // Appends the text after the last placeholder, or the whole pattern when there is none.
    return out.append(pattern.substr(from));
}

}  // namespace words
