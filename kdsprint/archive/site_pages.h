// kdsprint archive html: the archive as a static site a browser opens from disk. index.html lists
// the installations (a filter box narrows the list); site-N.html is one installation's timeline,
// each version with its change list, and links to printout-N.html, the page of its last version.
#pragma once
#include <string>

#include "archive/archive.h"

namespace archive {

// Writes the site into folder (made when missing); kOk, or kWriteFailed after a message.
int write_site(Archive& a, const std::string& folder);

}  // namespace archive
