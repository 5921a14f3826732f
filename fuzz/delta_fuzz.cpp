// The difference printout of two KDS built from the fuzz bytes, in both orders, in the mode the
// input's size chooses; a KDS against itself gives the title alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "kds_builder.h"
#include "kdsprint.h"

namespace {

void delta(int mode, void* kds1, void* kds2) {
    if (PrintDeltaKDS(mode, kds1, kds2, "old.kds", "new.kds", fuzz_output_path().c_str()) != 1) std::abort();
}

// A line end, the title line, two line ends, and nothing else.
bool title_alone(const std::string& p) {
    const size_t title = p.find('\n');
    const size_t end = p.find('\n', title + 1);
    if (title > 1 || end == std::string::npos) return false;
    const std::string rest = p.substr(end + 1);
    return rest == "\n" || rest == "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // KDS text that loads is the new KDS, the old one is built from its bytes; other input is split.
    std::string new_text = kds_text_in(data, size), old_text;
    if (!new_text.empty()) {
        FuzzedDataProvider in(data, size);
        old_text = kds_text_from(in);
    } else {
        old_text = kds_text_of(data, size / 2);
        new_text = kds_text_of(data + size / 2, size - size / 2);
    }
    const FuzzKds old_kds(old_text), new_kds(new_text);
    if (old_kds.get() == nullptr || new_kds.get() == nullptr) return 0;
    const int mode = int(size % 2);
    delta(mode, old_kds.get(), new_kds.get());
    delta(mode, new_kds.get(), old_kds.get());
    delta(mode, new_kds.get(), new_kds.get());
    std::ifstream file(fuzz_output_path(), std::ios::binary);
    if (!title_alone(std::string(std::istreambuf_iterator<char>(file), {}))) std::abort();
    return 0;
}
