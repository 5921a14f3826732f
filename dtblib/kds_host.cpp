// Host operations on a loaded KDS beyond the reads: its load warnings, and the language it prints in.
#include <algorithm>

#include "dtblib.h"
#include "kds.h"

extern "C" {

const char* dtb_warning(const void* kds, size_t n) {
    if (kds == nullptr) return nullptr;
    const auto& warnings = static_cast<const dtb::Kds*>(kds)->warnings;
    return n < warnings.size() ? warnings[n].c_str() : nullptr;
}

int dtb_set_language(void* kds, unsigned language) {
    if (kds == nullptr || language > 0xFF) return 0;
    dtb::Record& r = static_cast<dtb::Kds*>(kds)->records[dtb::record_key(10, 0, kNoIndex)];
    r.bytes[0] = uint8_t(language);
    r.size = std::max<uint8_t>(r.size, 1);
    r.count = std::max<uint8_t>(r.count, 1);
    return 1;
}

}  // extern "C"
