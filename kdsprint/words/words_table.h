// The generated table of the command's words (kdsprint_words_gen): UTF-8, by language index
// (ORDER LANG) and id; a plural entry's forms in plural.h's order, nullptr past the language's last.
#pragma once
#include "plural.h"
#include "words_ids.h"

namespace words::table {
extern const char* const kWords[kLanguageCount][kWordCount];
extern const char* const kPlurals[kLanguageCount][kPluralCount][kMaxPluralForms];
}  // namespace words::table
