// The printout in both modes of a KDS built from the fuzz bytes: it is always written, and the
// walk of the same KDS gives its bytes, every cell standing inside its line. A checker's questions
// about each of its records are answered within their bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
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

// An index token of a record line: a number (decimal or 0x hex), or '-' for none.
unsigned index_of(const std::string& token) {
    return token == "-" ? 0xFFFF : unsigned(std::strtoul(token.c_str(), nullptr, 0));
}

// Asks the facts of every record line of text, as kdsprint check does.
void ask_facts(void* kds, const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream tokens(line);
        std::string word, table, index1, index2;
        if (!(tokens >> word >> table >> index1 >> index2) || word != "record") continue;
        KdsRecordFacts f;
        const unsigned i1 = index_of(index1), i2 = index_of(index2);
        if (KdsRecordFactsOf(kds, index_of(table), i1, i2, &f) != 1) {
            if (i1 <= 0xFFFF && i2 <= 0xFFFF) std::abort();
            continue;
        }
        if (std::memchr(f.call_number, 0, sizeof f.call_number) == nullptr || f.choice_count > 255 ||
            f.name_length > 255 || (f.station_unnumbered && f.station == 0xFFFF))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = kds_text_of(data, size);
    const FuzzKds kds(text);
    if (kds.get() == nullptr) return 0;
    ask_facts(kds.get(), text);
    for (int mode : {0, 1}) {
        if (PrintKDS(mode, kds.get(), fuzz_output_path().c_str()) != 1) std::abort();
        std::string walked;
        if (WalkKDS(mode, kds.get(), keep_line, &walked) != 1) std::abort();
        if (walked != file_bytes(fuzz_output_path())) std::abort();
    }
    return 0;
}
