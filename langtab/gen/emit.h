// What the generator writes: the C++ source of the text tables and the report of untranslated texts.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

#include "catalog.h"

// bytes as a C++ string literal: printable ASCII as it is, every other byte as a three-digit octal
// escape (which cannot run on into a following digit).
std::string c_literal(std::string_view bytes);

void write_source(const Catalog& catalog, std::ostream& out);
// One line per language: how many of the entries still show the English text.
void write_report(const Catalog& catalog, std::ostream& out);
