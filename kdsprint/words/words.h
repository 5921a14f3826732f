// The command's own words (headings, labels, the change list's words and counts) in the printout's
// language, from its catalog in kdsprint/words/catalog. Texts are UTF-8; each fits its language's
// code page, which the build checks. Error messages and --help stay English and are not here.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "words_ids.h"

namespace words {

// The word in the language of that index (ORDER LANG); an index out of range takes language 0, as
// the printout does.
std::string_view word(Word id, int language);
// The count n with its noun, in the plural form n takes in the language: "3 stations".
std::string plural(Plural id, unsigned long n, int language);
// Every form of a plural entry with "{n}" in it, each with the name CLDR gives its form ("one",
// "few", ...): for a page whose script counts.
std::vector<std::pair<std::string, std::string>> plural_forms(Plural id, int language);
// pattern with every "{name}" replaced by value.
std::string filled(std::string_view pattern, std::string_view name, std::string_view value);

}  // namespace words
