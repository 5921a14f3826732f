// A KDS text as the archive keeps it: its statements, each under a key that names what it sets (a
// record by table and indexes, a port by its slot and positions), so that two versions of an
// installation compare statement by statement. The loader reads statements in any order and each
// key once, so the text rebuilt from them loads as the file they came from.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace archive {

// Key -> the statement as its tokens joined by one blank (comments and layout left out).
using Statements = std::map<std::string, std::string>;

// The statements of a KDS text that loaded without fault; the header ("kds 1") is implied.
Statements statements_of(std::string_view kds_text);

// A KDS text of statements: the header, the charset, then every statement in key order.
std::string kds_text_of(const Statements& statements);

}  // namespace archive
