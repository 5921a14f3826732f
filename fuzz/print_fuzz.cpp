// The printout in both modes of a KDS built from the fuzz bytes: it is always written, and the
// walk of the same KDS gives its bytes, every cell standing inside its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "kds_builder.h"
#include "kdsprint.h"

namespace {

int keep_line(void* user, const KdsLine* line) {
    for (unsigned i = 0; i < line->cell_count; ++i) {
        const KdsCell& c = line->cells[i];
        if (c.offset + c.width > line->size || c.text_size > c.width ||
            std::memcmp(line->bytes + c.offset, c.text, c.text_size) != 0)
            std::abort();
    }
    static_cast<std::string*>(user)->append(line->bytes, line->size);
    return 0;
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKds kds(kds_text_of(data, size));
    if (kds.get() == nullptr) return 0;
    for (int mode : {0, 1}) {
        if (PrintKDS(mode, kds.get(), fuzz_output_path().c_str()) != 1) std::abort();
        std::string walked;
        if (WalkKDS(mode, kds.get(), keep_line, &walked) != 1) std::abort();
        if (walked != file_bytes(fuzz_output_path())) std::abort();
    }
    return 0;
}
