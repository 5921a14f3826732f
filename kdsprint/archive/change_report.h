// The archive's one call site into the command's change list and pages: the change list between two
// versions as 'kdsprint changes' makes it, and the page of a version as 'kdsprint html' makes it.
#pragma once
#include <string>

namespace archive {

struct ChangeReport {
    std::string text;     // a line a value, as 'kdsprint changes' writes it
    std::string jsonl;    // as 'kdsprint changes --format jsonl'
    std::string summary;  // "1 station added, 2 settings changed", or "no differences"
    bool differ = false;
};

// The changes from old_kds to new_kds (full printouts); false when memory runs out.
bool change_report(void* old_kds, void* new_kds, bool color, ChangeReport& report);

// The page of the printout of kds, titled by name and date; "" when memory runs out.
std::string printout_page(void* kds, const std::string& name, const std::string& date);

// A version of an installation as a change page names it.
struct PageSource {
    void* kds;
    std::string name, date;
};
// The change page from old to new, as 'kdsprint html OLD NEW' writes it; "" when memory runs out.
std::string change_page(const PageSource& old_version, const PageSource& new_version);

}  // namespace archive
