// langtab_gen: turns the text catalog (a template and one <code>.po per language) into the C++
// source of the language text tables, and reports what is still untranslated.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalog.h"
#include "emit.h"

namespace {

// kFailed covers both a catalog with errors and an output file that could not be written; kUsage
// is returned only when parse_options refuses the command line.
enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

constexpr const char* kUsageText =
    "Usage: langtab_gen [-o SOURCE.cpp] [--report FILE] [--stats] TEMPLATE.pot [CODE.po ...]\n"
    "  -o SOURCE.cpp   write the text tables of all languages as C++ source\n"
    "  --report FILE   write the untranslated entries per language into FILE\n"
    "  --stats         print them\n"
    "Exit status: 0 done, 1 errors in the catalog (listed) or an output not written, 2 usage.\n";

struct Options {
    std::string source, report;
    bool stats = false;
    std::vector<std::string> files;  // the template first
};

// False for an unknown option or when no file is named; a lone "-" counts as a file, a repeated -o
// or --report keeps the last path, and -o or --report as the last argument falls through to the
// unknown-option case.
bool parse_options(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if ((a == "-o" || a == "--report") && i + 1 < argc) {
            (a == "-o" ? o.source : o.report) = argv[++i];
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return false;
        } else {
            o.files.emplace_back(a);
        }
    }
    return !o.files.empty();
}

// The stream's state after close reflects a failed open, any failed write and a failed close, so
// one check covers all three; trunc means a failure can leave a partial file.
template <typename Write>
bool write_file(const std::string& path, const Catalog& catalog, Write write) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    write(catalog, out);
    out.close();
    if (out) return true;
    std::fprintf(stderr, "langtab_gen: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse_options(argc, argv, o)) return std::fputs(kUsageText, stderr), kUsage;
    Catalog catalog;
    std::vector<std::string> errors;
    // parse_options guarantees at least the template in o.files, so begin() + 1 is valid; every
    // later file is a language's PO file.
    const std::vector<std::string> po_files(o.files.begin() + 1, o.files.end());
    if (!catalog_build(o.files[0], po_files, catalog, errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::fprintf(stderr, "langtab_gen: %zu error(s) in the catalog\n", errors.size());
        return kFailed;
    }
    // The source is written before the report, and a failure stops the run before the report is
    // written.
    if (!o.source.empty() && !write_file(o.source, catalog, write_source)) return kFailed;
    if (!o.report.empty() && !write_file(o.report, catalog, write_report)) return kFailed;
    // --stats prints the same report to standard output, whether or not --report also wrote it to
    // a file.
    if (o.stats) write_report(catalog, std::cout);
    return kOk;
}
