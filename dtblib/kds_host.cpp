// Host operations on a loaded KDS beyond the reads: its load warnings, and the language it prints in.
#include <algorithm>
#include <new>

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
    dtb::RecordStore& records = static_cast<dtb::Kds*>(kds)->records;
    const uint32_t index = dtb::record_index(0, kNoIndex);
    dtb::RecordStore::View stored{nullptr, 0, 0};
    uint8_t bytes[kMaxRecord] = {};
    const uint8_t size =
        records.find(10, index, stored) ? std::clamp<uint8_t>(stored.size, 1, kMaxRecord) : 1;
    if (stored.bytes != nullptr)
        std::copy_n(stored.bytes, std::min<unsigned>(stored.size, kMaxRecord), bytes);
    bytes[0] = uint8_t(language);
    try {
        return records.replace(10, index, bytes, size, std::max<uint8_t>(stored.count, 1)) ? 1 : 0;
    } catch (const std::bad_alloc&) {  // every record still reads as before, or the new one
        return 0;
    }
}

}  // extern "C"
