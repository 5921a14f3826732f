// Loading KDS text into a KDS, for dtb_parse and for the tests and fuzz target that compare the
// plain-line reader with the general path.
#pragma once
#include <string>
#include <string_view>

#include "kds.h"

namespace dtb {

// Loads source as dtb_parse does; null with the error when it does not load. Without plain_lines
// every line takes the general path, which must load the same KDS or give the same error.
// A language of 0 or more loads as dtb_parse_in does.
Kds* load_kds(std::string_view name, std::string_view source, std::string& error, bool plain_lines = true,
              int language = -1);

}  // namespace dtb
