// The printout in both modes of a KDS built from the fuzz bytes: it is always written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kds_builder.h"
#include "kdsprint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKds kds(kds_text_of(data, size));
    if (kds.get() == nullptr) return 0;
    for (int mode : {0, 1})
        if (PrintKDS(mode, kds.get(), fuzz_output_path().c_str()) != 1) std::abort();
    return 0;
}
