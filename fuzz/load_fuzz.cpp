// The KDS text loader on arbitrary bytes: it loads or reports an error, and what it loads can be
// read and counted.
#include <cstddef>
#include <cstdint>

#include "dtblib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char error[256];
    void* kds = dtb_parse(reinterpret_cast<const char*>(data), size, "fuzz", error, sizeof error);
    if (kds != nullptr) {
        dtb_counts counts;
        dtb_count(kds, &counts);
    }
    dtb_close(kds);
    return 0;
}
