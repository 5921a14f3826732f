// Reading a PO file or template into its entries, through libgettextpo.
#pragma once
#include <map>
#include <string>
#include <vector>

struct PoEntry {
    std::string msgid;   // UTF-8
    std::string msgstr;  // UTF-8; "" = untranslated
    bool fuzzy = false;
    std::string msgid_plural;          // "" for an entry without plural forms
    std::vector<std::string> plurals;  // msgstr[0], msgstr[1], ... of an entry with plural forms
};
using PoEntries = std::map<std::string, PoEntry>;  // by msgctxt

// Reads the live entries of path (obsolete ones are skipped). On a problem appends one line per
// problem, starting with the path, to errors and returns false.
bool po_read(const std::string& path, PoEntries& entries, std::vector<std::string>& errors);
