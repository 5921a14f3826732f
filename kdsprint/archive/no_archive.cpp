// kdsprint archive in a build without its store libraries (SQLite, libpq): the Windows build.
#include <cstdio>

#include "archive/archive_command.h"
#include "io.h"

int run_archive(const Options&) {
    std::fprintf(stderr, "kdsprint: archive: this build has no archive (it was built without SQLite)\n");
    return kUsage;
}
