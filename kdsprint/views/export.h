// The printout as records for scripts and spreadsheets: one record per cell, in UTF-8.
#pragma once
#include <string>

#include "views/model.h"

namespace views {

enum class Format : uint8_t { JsonLines, Csv };

// The fields of a record, in this order: section, item, index, entity_kind, entity, title,
// menu_path, menu_names, value. The empty cells of unused entries are left out unless all.
std::string export_records(const Printout& printout, Format format, bool all);

}  // namespace views
