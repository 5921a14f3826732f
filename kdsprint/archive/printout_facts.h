// What the archive derives from a version's printout, through the library's walk: a fingerprint of
// its bytes (two versions that print the same add one version), the installation's system name,
// and every value cell for search, in UTF-8.
#pragma once
#include <string>
#include <vector>

namespace archive {

struct ValueCell {
    std::string place;    // where it prints: script position, entry index, column; stable between versions
    int entity_kind = 0;  // KdsEntityKind
    std::string entity;   // the entity's number as printed, or ""
    std::string name;     // a station's name, or ""
    std::string title, menu_path, value;
};

struct PrintoutFacts {
    std::string fingerprint;  // of the full printout's bytes
    std::string system_name;  // "" when the printout shows none
    std::vector<ValueCell> cells;
};

// The facts of the full printout of kds; false when the walk fails (out of memory).
bool printout_facts(void* kds, PrintoutFacts& facts);

// The bytes of the full printout of kds, as PrintKDS writes them; "" when the walk fails.
std::string printout_text(void* kds);

}  // namespace archive
