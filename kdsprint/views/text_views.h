// The printout's readable views: the used entries alone, one entity's sheet, and the legend of the
// menu paths a text shows.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "views/model.h"

namespace views {

// The lines of the printout but those of entries whose value cells are all empty, those of
// sections left without a used entry, and an empty line after an empty line; indexes into
// Printout::lines.
std::vector<size_t> used_lines(const Printout& printout);
// The lines' bytes (utf8: their UTF-8 text) one after the other.
std::string join_lines(const Printout& printout, const std::vector<size_t>& lines, bool utf8);
// Every setting of an entity, grouped by section under its title, each as "  title [path]  value";
// with used_only the empty ones are left out. UTF-8, the printout's line ends.
std::string entity_sheet(const Printout& printout, const std::vector<EntityEntry>& entries, bool used_only);
// The menu paths the headers of the lines print, in order.
std::vector<std::string> line_menu_paths(const Printout& printout, const std::vector<size_t>& lines);
// The menu paths of the settings entity_sheet shows, in order.
std::vector<std::string> sheet_menu_paths(const std::vector<EntityEntry>& entries, bool used_only);
// A line "[1412]  Stations › Names" for each of the paths, once, in the order they first appear;
// after an empty line. UTF-8, the printout's line ends.
std::string menu_legend(const Printout& printout, const std::vector<std::string>& paths);
// UTF-8 text in the printout's code page; a character it lacks is transliterated ("›" as ">").
std::string to_code_page(const Printout& printout, std::string_view utf8);

}  // namespace views
