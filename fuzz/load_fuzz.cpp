// The KDS text loader on arbitrary bytes: it loads or reports an error, what it loads can be read
// and counted, and the plain-line reader loads the same KDS, or fails with the same message, as the
// general path alone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dtblib.h"
#include "kds_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string plain_error, general_error;
    const std::unique_ptr<dtb::Kds> plain(dtb::load_kds("fuzz", text, plain_error));
    const std::unique_ptr<dtb::Kds> general(dtb::load_kds("fuzz", text, general_error, false));
    if ((plain == nullptr) != (general == nullptr)) __builtin_trap();
    if (plain == nullptr ? plain_error != general_error : !(*plain == *general)) __builtin_trap();
    if (plain != nullptr) {
        dtb_counts counts;
        dtb_count(plain.get(), &counts);
    }
    return 0;
}
