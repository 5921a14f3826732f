// The charset of a KDS text file: UTF-8 text stored in the code page of the KDS's language, and the
// warnings for text that looks like UTF-8 in a file that does not say so.
#include <strings.h>

#include <algorithm>
#include <memory>
#include <string>

#include "codepages.h"
#include "external/langtab.h"
#include "kds_loader.h"

namespace dtb {

namespace {

constexpr size_t kMaxUtf8Warnings = 10;
constexpr size_t kMaxLackingLines = 10;  // warned of one by one

void warn(Loader& l, std::string_view message) {
    l.kds.warnings.push_back(located(l.name, l.line, "warning: " + std::string(message)));
    l.warning_lines.push_back(l.line);
}

// The language the KDS stores, found by a first pass over all of the text that keeps table 10
// alone. A fault in that pass is one the real load meets too, on its line or earlier.
uint8_t stored_language(const Loader& l) {
    const auto scratch = std::make_unique<Kds>();  // some 50 KB of table lookups: not on the stack
    Loader probe(l.name, l.source, *scratch);
    probe.probing = true;
    load_text(probe, l.source);
    RecordStore::View r;
    if (!scratch->records.find(10, uint32_t(kLanguageKey), r) || r.count == 0 || r.size == 0) return 0;
    return r.bytes[0];
}

bool is_ascii(std::string_view run) {
    return std::all_of(run.begin(), run.end(), [](char c) { return uint8_t(c) < 0x80; });
}

// The language a number prints in: one above the last prints in language 0.
uint8_t printed_language(int language) {
    return language >= 0 && language < int(kLanguageCount) ? uint8_t(language) : 0;
}

// Bytes of the UTF-8 sequence that s starts with; 1 for a byte that starts none.
size_t sequence_length(std::string_view s) {
    const auto lead = uint8_t(s[0]);
    const size_t n = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    return n <= s.size() ? n : 1;
}

// utf8 in the code page, a character that has no place there as '?'; false when one had none.
bool convert_lossy(CodePage& page, std::string_view utf8, std::string& out) {
    std::string why, one;
    if (page.convert(utf8, out, why)) return true;
    out.clear();
    for (size_t at = 0, n; at < utf8.size(); at += n) {
        n = sequence_length(utf8.substr(at));
        out += page.convert(utf8.substr(at, n), one, why) ? one : "?";
    }
    return false;
}

// "CP1251, the code page of language 17 (rus)": the code page of another language's load.
std::string target_code_page(const Loader& l) {
    const LanguageCodePage& target = kLanguageCodePages[printed_language(l.target_language)];
    return std::string(target.code_page) + ", the code page of language " +
           std::to_string(printed_language(l.target_language)) + " (" + target.code + ")";
}

// Another language's load: a letter its code page lacks was printed as '?'; one warning a line for
// the first lines, then one for all the others (finish_warnings counts them).
void warn_lacking(Loader& l, std::string_view token) {
    if (l.recoded_line == l.line) return;
    l.recoded_line = l.line;
    if (++l.lacking_lines > kMaxLackingLines) {
        if (l.lacking_lines == kMaxLackingLines + 1) {
            l.lacking_summary = l.kds.warnings.size();
            warn(l, "");
        }
        return;
    }
    std::string statement;  // the statement's words and numbers before its payload
    for (size_t i = 0; i < l.tokens.size() && l.tokens[i] != ":"; ++i)
        statement += (i == 0 ? "" : " ") + std::string(l.tokens[i]);
    warn(l, statement + ": " + quoted(token) + " has a letter that " + target_code_page(l) +
                ", lacks: printed as '?'");
}

// The text of a token in a file without 'charset', from its own language's code page into the
// target's.
void recode(Loader& l, std::string_view token) {
    if (l.own_language < 0) l.own_language = printed_language(stored_language(l));
    const char* own = kLanguageCodePages[l.own_language].code_page;
    const char* target = kLanguageCodePages[printed_language(l.target_language)].code_page;
    if (std::string_view(own) == target) return;
    if (l.target_page == nullptr) l.target_page = std::make_unique<CodePage>(target);
    std::string utf8;
    if (!decode_lossy(own, l.text, utf8)) return;
    if (!convert_lossy(*l.target_page, utf8, l.text)) warn_lacking(l, token);
}

}  // namespace

bool set_charset(Loader& l, std::string_view name) {
    if (l.charset_line != 0)
        return fail(l, "second 'charset' statement (first on line " + std::to_string(l.charset_line) + ")");
    if (l.payload_line != 0)
        return fail(
            l, "'charset' must come before the first record (line " + std::to_string(l.payload_line) + ")");
    if (name.size() != 5 || strncasecmp(name.data(), "utf-8", 5) != 0)
        return fail(l, "unknown charset " + quoted(name) + " (the charset a KDS may name is utf-8)");
    l.charset_line = l.line;
    if (l.probing) return true;
    const uint8_t stored = l.target_language >= 0 ? uint8_t(l.target_language) : stored_language(l);
    // A language the texts do not have prints in language 0, and so is stored in its code page.
    l.language = stored < kLanguageCount ? stored : 0;
    l.code_page = std::make_unique<CodePage>(kLanguageCodePages[l.language].code_page);
    if (l.code_page->usable()) return true;
    return fail(l, std::string("code page ") + kLanguageCodePages[l.language].code_page +
                       " of the KDS's language is not available to iconv");
}

bool put_literal(Loader& l, std::string_view token, std::string_view run) {
    if (l.probing || is_ascii(run)) {
        l.text += run;
        return true;
    }
    if (l.code_page == nullptr) {
        if (l.utf8_warnings < kMaxUtf8Warnings) {
            if (l.utf8_check == nullptr) l.utf8_check = std::make_unique<CodePage>("UTF-8");
            std::string why;
            (l.utf8_check->convert(run, l.converted, why) ? l.text_utf8 : l.text_other) = true;
        }
        l.text += run;
        return true;
    }
    std::string why;
    if (l.target_language >= 0) {
        if (!convert_lossy(*l.code_page, run, l.converted)) warn_lacking(l, token);
        l.text += l.converted;
        return true;
    }
    if (!l.code_page->convert(run, l.converted, why))
        return fail(l, why + " in " + quoted(token) + "; text is stored in " +
                           kLanguageCodePages[l.language].code_page +
                           ", the code page of the KDS's language " + std::to_string(l.language) + " (" +
                           kLanguageCodePages[l.language].code +
                           "): write another letter, the byte as \\xNN, or another language in table 10");
    l.text += l.converted;
    return true;
}

void check_text(Loader& l, std::string_view token) {
    if (l.target_language >= 0 && l.code_page == nullptr && !l.probing && !is_ascii(l.text)) recode(l, token);
    const bool utf8 = l.text_utf8 && !l.text_other;
    l.text_utf8 = l.text_other = false;
    if (!utf8 || l.utf8_warnings == kMaxUtf8Warnings) return;
    ++l.utf8_warnings;
    warn(l, quoted(token) + " holds UTF-8 text, stored as its bytes; add 'charset utf-8' after 'kds 1' to " +
                "store it in the code page of the KDS's language");
}

void finish_warnings(Loader& l) {
    if (l.lacking_lines <= kMaxLackingLines) return;
    l.kds.warnings[l.lacking_summary] = located(
        l.name, l.warning_lines[l.lacking_summary],
        "warning: " + std::to_string(l.lacking_lines - kMaxLackingLines) +
            " more lines from here on have letters that " + target_code_page(l) + ", lacks: printed as '?'");
}

void check_language_record(Loader& l, const RecordStore::View& r) {
    if (l.probing || r.count == 0 || r.size == 0 || r.bytes[0] < kLanguageCount) return;
    warn(l, "language " + std::to_string(r.bytes[0]) + " in table 10 is above " +
                std::to_string(kLanguageCount - 1) + "; the printout is in language 0 (" +
                kLanguageCodePages[0].code + ")");
}

}  // namespace dtb
