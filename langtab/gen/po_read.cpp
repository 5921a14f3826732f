#include "po_read.h"

#include <gettext-po.h>
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#ifdef __SANITIZE_ADDRESS__
// libgettextpo keeps a few strings of every file it parses past po_file_free. Exported: the
// sanitizer runtime looks its hooks up by name.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libgettextpo\n";
}
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace {

// libgettextpo reports through plain function pointers: po_read points this at its caller's list.
std::vector<std::string>* g_problems = nullptr;

std::string located(const char* file, size_t line, std::string_view text) {
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (file == nullptr) return std::string(text);
    std::string where = file;
    if (line != size_t(-1)) where += ":" + std::to_string(line);
    return where + ": " + std::string(text);
}

void on_problem(int severity, po_message_t, const char* file, size_t line, size_t, int, const char* text) {
    g_problems->push_back(located(file, line, text));
    if (severity != PO_SEVERITY_FATAL_ERROR) return;
    // libgettextpo cannot go on after a fatal error: the run ends here.
    for (const std::string& p : *g_problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::exit(EXIT_FAILURE);
}

// Problems between two entries (a duplicate): the first place says what is wrong.
void on_problem2(int severity, po_message_t message, const char* file, size_t line, size_t column,
                 int multiline, const char* text, po_message_t, const char*, size_t, size_t, int,
                 const char*) {
    on_problem(severity, message, file, line, column, multiline, text);
}

// Texts are taken as UTF-8; a header that declares another charset is a mistake in the file.
void check_charset(po_file_t file, const std::string& path, std::vector<std::string>& errors) {
    const char* header = po_file_domain_header(file, nullptr);
    if (header == nullptr) return;
    std::unique_ptr<char, decltype(&std::free)> type(po_header_field(header, "Content-Type"), &std::free);
    if (type == nullptr) return;
    std::string_view value = type.get();
    const size_t at = value.find("charset=");
    if (at == std::string_view::npos) return;
    std::string charset(value.substr(at + 8, value.find_first_of("; \t", at + 8) - (at + 8)));
    if (strcasecmp(charset.c_str(), "UTF-8") != 0)
        errors.push_back(path + ": charset " + charset + " declared; the catalog is UTF-8");
}

void add_entry(po_message_t m, const std::string& path, PoEntries& entries,
               std::vector<std::string>& errors) {
    const char* context = po_message_msgctxt(m);
    const char* msgid = po_message_msgid(m);
    if (context == nullptr) {
        if (*msgid != '\0') errors.push_back(path + ": entry \"" + msgid + "\" has no msgctxt");
        return;  // else the header
    }
    PoEntry entry{msgid, po_message_msgstr(m), po_message_is_fuzzy(m) != 0, {}, {}};
    if (const char* plural = po_message_msgid_plural(m)) {
        entry.msgid_plural = plural;
        for (int i = 0; const char* form = po_message_msgstr_plural(m, i); ++i)
            entry.plurals.emplace_back(form);
    }
    if (!entries.emplace(context, std::move(entry)).second)
        errors.push_back(path + ": msgctxt \"" + context + "\" appears twice");
}

}  // namespace

bool po_read(const std::string& path, PoEntries& entries, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    const po_xerror_handler handler = {on_problem, on_problem2};
    g_problems = &errors;
    po_file_t file = po_file_read(path.c_str(), &handler);
    g_problems = nullptr;
    if (file == nullptr) {
        errors.push_back(path + ": cannot read: " + std::strerror(errno));
        return false;
    }
    check_charset(file, path, errors);
    po_message_iterator_t it = po_message_iterator(file, nullptr);
    while (po_message_t m = po_next_message(it))
        if (po_message_is_obsolete(m) == 0) add_entry(m, path, entries, errors);
    po_message_iterator_free(it);
    po_file_free(file);
    return errors.size() == before;
}
