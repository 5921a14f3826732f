// Which plural form a count takes in each language: the rules of the Unicode CLDR for whole
// numbers, the forms in CLDR order (zero, one, two, few, many, other: those the language has).
// The command's catalog holds that many forms per plural entry, in this order; the generator
// checks it, and each .po file's Plural-Forms header says the same for PO editors.
#pragma once
#include <cstddef>

namespace words {

enum class PluralRule : unsigned char {
    Other,       // one form: Chinese
    One,         // one (1), other
    ZeroOne,     // one (0 and 1), other: French
    EastSlavic,  // one (…1 but …11), few (…2-…4 but …12-…14), many/other: Russian, Croatian
    Polish,      // one (1), few (…2-…4 but …12-…14), many
    Czech,       // one (1), few (2-4), other: Czech, Slovak
    Lithuanian,  // one (…1 but …11-…19), few (…2-…9 but …12-…19), other
    Latvian,     // zero (…0, …11-…19), one (…1 but …11), other
    Slovenian,   // one (…01), two (…02), few (…03-…04), other
};

// ORDER LANG: one row per language.
inline constexpr PluralRule kPluralRules[] = {
    PluralRule::One,         // brd
    PluralRule::One,         // usa
    PluralRule::ZeroOne,     // fra
    PluralRule::One,         // gbr
    PluralRule::One,         // spa
    PluralRule::One,         // itl
    PluralRule::One,         // ndl
    PluralRule::One,         // por
    PluralRule::One,         // fin
    PluralRule::Czech,       // tsc
    PluralRule::One,         // dan
    PluralRule::One,         // swe
    PluralRule::One,         // nor
    PluralRule::One,         // tur
    PluralRule::One,         // tlk
    PluralRule::Polish,      // pol
    PluralRule::One,         // hun
    PluralRule::EastSlavic,  // rus
    PluralRule::One,         // gre
    PluralRule::Czech,       // slo
    PluralRule::EastSlavic,  // cro
    PluralRule::Other,       // chn
    PluralRule::Lithuanian,  // lit
    PluralRule::Latvian,     // let
    PluralRule::One,         // est
    PluralRule::Slovenian,   // slw
    PluralRule::One,         // kat
};
inline constexpr size_t kLanguageCount = sizeof kPluralRules / sizeof kPluralRules[0];
inline constexpr size_t kMaxPluralForms = 4;

constexpr size_t plural_form_count(PluralRule rule) {
    switch (rule) {
        case PluralRule::Other: return 1;
        case PluralRule::One:
        case PluralRule::ZeroOne: return 2;
        case PluralRule::EastSlavic:
        case PluralRule::Polish:
        case PluralRule::Czech:
        case PluralRule::Lithuanian:
        case PluralRule::Latvian: return 3;
        case PluralRule::Slovenian: return 4;
    }
    return 1;
}

// The name CLDR gives the rule's form: what a browser's Intl.PluralRules answers for a count.
constexpr const char* plural_category(PluralRule rule, size_t form) {
    constexpr const char* kOneOther[] = {"one", "other"};
    constexpr const char* kOneFewMany[] = {"one", "few", "many"};
    constexpr const char* kOneFewOther[] = {"one", "few", "other"};
    constexpr const char* kZeroOneOther[] = {"zero", "one", "other"};
    constexpr const char* kOneTwoFewOther[] = {"one", "two", "few", "other"};
    switch (rule) {
        case PluralRule::Other: return "other";
        case PluralRule::One:
        case PluralRule::ZeroOne: return kOneOther[form];
        case PluralRule::EastSlavic:  // Croatian calls the third form "other": the page's script falls back
                                      // to it
        case PluralRule::Polish: return kOneFewMany[form];
        case PluralRule::Czech:
        case PluralRule::Lithuanian: return kOneFewOther[form];
        case PluralRule::Latvian: return kZeroOneOther[form];
        case PluralRule::Slovenian: return kOneTwoFewOther[form];
    }
    return "other";
}

// The form of the count n: an index below plural_form_count(rule).
constexpr size_t plural_form(PluralRule rule, unsigned long n) {
    const unsigned long n10 = n % 10, n100 = n % 100;
    const bool teen = n100 >= 11 && n100 <= 19;
    const bool few = n10 >= 2 && n10 <= 4 && !(n100 >= 12 && n100 <= 14);
    switch (rule) {
        case PluralRule::Other: return 0;
        case PluralRule::One: return n == 1 ? 0 : 1;
        case PluralRule::ZeroOne: return n <= 1 ? 0 : 1;
        case PluralRule::EastSlavic: return n10 == 1 && n100 != 11 ? 0 : few ? 1 : 2;
        case PluralRule::Polish: return n == 1 ? 0 : few ? 1 : 2;
        case PluralRule::Czech: return n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2;
        case PluralRule::Lithuanian: return teen ? 2 : n10 == 1 ? 0 : n10 >= 2 ? 1 : 2;
        case PluralRule::Latvian: return n10 == 0 || teen ? 0 : n10 == 1 ? 1 : 2;
        case PluralRule::Slovenian: return n100 == 1 ? 0 : n100 == 2 ? 1 : n100 == 3 || n100 == 4 ? 2 : 3;
    }
    return 0;
}

}  // namespace words
