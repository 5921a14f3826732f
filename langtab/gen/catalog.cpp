/*
 * Builds the catalog from a PO template and one .po file per language. catalog_build reads the
 * template and checks it: no plural forms, and each key is a text id or kDeltaTitleKey, which also
 * sets text_count. It then maps each .po path to a language by its file stem and runs
 * build_language for every language in ORDER LANG. build_language picks the translated or English
 * text of each template entry and converts it to the language's code page. Every check appends to
 * the shared errors vector and reports success by comparing its size before and after, so one pass
 * reports all problems.
 */
#include "catalog.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>

#include "code_page.h"
#include "codepages.h"
#include "external/langtab.h"
#include "po_read.h"

// The code pages follow the languages of the exported names.
namespace codepages_detail {
// Each code in KDS_LANGUAGES becomes a string, so kOrder lists the language codes in their
// exported order.
#define KDS_LANGUAGE_NAME(code) #code,
inline constexpr const char* kOrder[] = {KDS_LANGUAGES(KDS_LANGUAGE_NAME)};
#undef KDS_LANGUAGE_NAME

// Compares at compile time so that a row index of kLanguageCodePages is always the language index.
constexpr bool in_language_order() {
    if (std::size(kLanguageCodePages) != std::size(kOrder)) return false;
    for (size_t i = 0; i < std::size(kOrder); ++i)
        if (std::string_view(kLanguageCodePages[i].code) != kOrder[i]) return false;
    return true;
}
}  // namespace codepages_detail
static_assert(codepages_detail::in_language_order(), "code pages: one row per language code, ORDER LANG");

namespace {

// path is a reference; catalog_build binds it to its own parameter, which outlives the Template.
struct Template {
    const std::string& path;
    PoEntries entries;
};

// The text id that a msgctxt names: decimal, no sign, no leading zero.
bool text_id_of(const std::string& key, unsigned& id) {
    // from_chars plus the round trip through to_string rejects "07", "", trailing text and ids
    // above 65535.
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data(), end, id);
    return error == std::errc() && stop == end && id <= kMaxTextId && std::to_string(id) == key;
}

// Gives "delta-title" as it stands and "text 12" for a text id.
std::string describe(const std::string& key) { return key == kDeltaTitleKey ? key : "text " + key; }

// The printout's texts have no plural forms: each text id is one text.
bool check_no_plurals(const PoEntries& entries, const std::string& path, std::vector<std::string>& errors) {
    // Success means that no error was added.
    const size_t before = errors.size();
    for (const auto& [key, entry] : entries)
        if (!entry.msgid_plural.empty()) errors.push_back(path + ": " + key + ": plural forms are not used");
    return errors.size() == before;
}

// Checks the template's keys; the text count is one past the highest text id.
bool check_template(const Template& t, Catalog& catalog, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    bool has_delta_title = false;
    for (const auto& [key, entry] : t.entries) {
        unsigned id = 0;
        if (key == kDeltaTitleKey) {
            has_delta_title = true;
        } else if (text_id_of(key, id)) {
            // Ids 0, 5 and 12 give text_count 13. Ids the template lacks stay "" in every
            // language.
            catalog.text_count = std::max(catalog.text_count, id + 1);
        } else {
            errors.push_back(t.path + ": msgctxt \"" + key + "\" is neither a text id (0 to 65535) nor " +
                             std::string(kDeltaTitleKey));
        }
    }
    if (!has_delta_title) errors.push_back(t.path + ": no entry " + std::string(kDeltaTitleKey));
    if (catalog.text_count == 0) errors.push_back(t.path + ": no text entries");
    // Counts every template key, the difference title included.
    catalog.entries = unsigned(t.entries.size());
    return errors.size() == before;
}

// The translation file of each language, by language index; nullptr where there is none.
bool assign_po_files(const std::vector<std::string>& paths, std::vector<const std::string*>& of_language,
                     std::vector<std::string>& errors) {
    // One slot per language. A slot left nullptr means the language keeps its English texts.
    of_language.assign(std::size(kLanguageCodePages), nullptr);
    const size_t before = errors.size();
    for (const std::string& path : paths) {
        // The stem of "po/fra.po" is "fra".
        const std::string code = std::filesystem::path(path).stem().string();
        const auto* row = std::find_if(std::begin(kLanguageCodePages), std::end(kLanguageCodePages),
                                       [&](const LanguageCodePage& l) { return code == l.code; });
        if (row == std::end(kLanguageCodePages)) {
            errors.push_back(path + ": '" + code + "' is not a language code");
        } else if (of_language[size_t(row - kLanguageCodePages)] != nullptr) {
            errors.push_back(path + ": a second file for language " + code);
        } else {
            // Stores a pointer into paths, so paths must outlive of_language.
            of_language[size_t(row - kLanguageCodePages)] = &path;
        }
    }
    return errors.size() == before;
}

// The text that stands for one entry in one language, and the file it comes from.
struct Chosen {
    // References into the template or PO entries; each Chosen is used at once in build_language's
    // loop.
    const std::string& text;
    const std::string& file;
    bool translated;
};

Chosen choose(const std::string& key, const PoEntry& english, const Template& t, const PoEntries& po,
              const std::string* po_path, LanguageTexts& lang) {
    const auto found = po.find(key);
    // A translation counts only when it is non-empty and not fuzzy. Otherwise the English msgid
    // stands, counted as untranslated and, if fuzzy, as fuzzy too.
    if (found != po.end() && !found->second.msgstr.empty() && !found->second.fuzzy)
        return {found->second.msgstr, *po_path, true};
    ++lang.untranslated;
    if (found != po.end() && found->second.fuzzy) ++lang.fuzzy;
    return {english.msgid, t.path, false};
}

// Converts the chosen text of one entry and stores it; false after an error.
bool put_entry(const std::string& key, const Chosen& c, CodePage& cp, LanguageTexts& lang,
               std::vector<std::string>& errors) {
    // The prefix names the file, the entry and the language, and says when English stood.
    const std::string where =
        c.file + ": " + describe(key) + " (" + lang.code + (c.translated ? "" : ", English stands") + "): ";
    std::string bytes, why;
    if (!cp.convert(c.text, bytes, why)) return errors.push_back(where + why), false;
    unsigned id = 0;
    // The id is below text_count, since the template set text_count from the same keys.
    if (text_id_of(key, id)) return lang.texts[id] = std::move(bytes), true;
    // Any other key is the difference title, checked on its converted bytes for exactly six %s.
    why = delta_title_problem(bytes);
    if (!why.empty()) return errors.push_back(where + "\"" + c.text + "\": " + why), false;
    lang.delta_title = std::move(bytes);
    return true;
}

void check_keys_known(const PoEntries& po, const std::string& po_path, const Template& t, const char* code,
                      std::vector<std::string>& errors) {
    // Keys the template lacks are reported, but the language is still built.
    for (const auto& [key, entry] : po)
        if (t.entries.count(key) == 0)
            errors.push_back(po_path + ": " + describe(key) + " (" + code + "): not in " + t.path);
}

void build_language(const Template& t, size_t index, const std::string* po_path, Catalog& catalog,
                    std::vector<std::string>& errors) {
    // The language is added before any early return, so languages keeps ORDER LANG indexes even
    // for a language that fails.
    LanguageTexts& lang = catalog.languages.emplace_back();
    lang.code = kLanguageCodePages[index].code;
    lang.code_page = kLanguageCodePages[index].code_page;
    // Sized so that any template text id can be stored.
    lang.texts.assign(catalog.text_count, std::string());
    PoEntries po;
    // When the PO file cannot be read or holds plural forms, the language keeps empty texts.
    if (po_path != nullptr && !(po_read(*po_path, po, errors) && check_no_plurals(po, *po_path, errors)))
        return;
    if (po_path != nullptr) check_keys_known(po, *po_path, t, lang.code, errors);
    CodePage cp(lang.code_page);
    // Without a converter the language gets one error and empty texts.
    if (!cp.usable()) return errors.push_back(std::string("iconv cannot convert to ") + lang.code_page);
    for (const auto& [key, english] : t.entries)
        put_entry(key, choose(key, english, t, po, po_path, lang), cp, lang, errors);
}

}  // namespace

bool catalog_build(const std::string& template_path, const std::vector<std::string>& po_paths,
                   Catalog& catalog, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    Template t{template_path, {}};
    std::vector<const std::string*> po_of;
    // Short-circuits in order. If any check fails, no language is built and catalog.languages
    // stays empty.
    if (!po_read(template_path, t.entries, errors) || !check_no_plurals(t.entries, template_path, errors) ||
        !check_template(t, catalog, errors) || !assign_po_files(po_paths, po_of, errors))
        return false;
    // po_of has one slot per row of kLanguageCodePages, so every language is built.
    for (size_t i = 0; i < po_of.size(); ++i) build_language(t, i, po_of[i], catalog, errors);
    return errors.size() == before;
}

// Walks the format: "%%" is a literal percent and each "%s" counts. "%s-%s %s/%s %s%%%s" holds
// six.
std::string delta_title_problem(std::string_view format) {
    unsigned strings = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // A '%' at the end has nothing after it.
        if (++i == format.size()) return "ends in a lone '%'";
        if (format[i] == 's') {
            ++strings;
        } else if (format[i] != '%') {
            return "'%" + std::string(1, format[i]) + "': only %s and %% may follow '%'";
        }
    }
    // Five %s gives "holds 5 %s, needs exactly six".
    if (strings != 6) return "holds " + std::to_string(strings) + " %s, needs exactly six";
    return "";
}
