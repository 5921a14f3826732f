// The page of a printout, and of the change between two, from the command's model of a printout.
#pragma once
#include <string>

#include "page.h"
#include "views/model.h"

namespace page {

// A KDS file as the title block names it.
struct Source {
    std::string file;  // as given on the command line
    std::string date;  // its modification time, or "" when unknown
};

// How the page names the printout's language and script.
struct Printing {
    std::string language;  // "English (US)"
    bool short_script = false;
};

Page printout_page(const views::Printout& printout, const Source& source, const Printing& printing);

// The change from old to new: the change list, then every section with a changed row, its rows
// added, removed or changed, old cells beside new. Printing names new's language.
Page change_page(const views::Printout& old_printout, const views::Printout& new_printout,
                 const Source& old_source, const Source& new_source, const Printing& printing);

}  // namespace page
