// kdsprint check: every KDS named loaded and checked, its faults on standard error, a summary line
// each on standard output.
#include <cstdio>

#include "commands.h"
#include "dtblib.h"

int run_check(const Options& o) {
    int status = kOk;
    for (const char* path : o.operands) {
        LoadedKds kds;
        if (!load_kds(o, path, kds)) {
            status = kUsage;
            continue;
        }
        dtb_counts c{};
        dtb_count(kds.kds, &c);
        std::printf(
            "%s: ok: %zu records, %zu keyed records, %zu devices, %zu ports, %zu physical ports, country "
            "%u\n",
            path, c.records, c.keyed_records, c.devices, c.ports, c.phyports, c.country);
    }
    return status;
}
