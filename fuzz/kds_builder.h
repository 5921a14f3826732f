// Builds a KDS from fuzz bytes, shaped so that most of it reaches the printout: records of the
// tables the printout reads at the indexes it walks, payloads of bytes, 16-bit values and
// character strings, read counts up to 255, keyed records, ports, physical ports, devices and the
// country. Input that is already KDS text is loaded as it is, so the text seeds serve every target.
#pragma once
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

// A loaded KDS, closed when it goes out of scope; get() is null when the text did not load.
class FuzzKds {
  public:
    explicit FuzzKds(const std::string& text);
    ~FuzzKds();
    FuzzKds(const FuzzKds&) = delete;
    FuzzKds& operator=(const FuzzKds&) = delete;
    void* get() const { return kds_; }

  private:
    void* kds_;
};

// KDS text from the provider's bytes; uses up at most what it needs.
std::string kds_text_from(FuzzedDataProvider& in);
// The input when it is KDS text that loads, else "".
std::string kds_text_in(const uint8_t* data, size_t size);
// The input when it is KDS text that loads, else the KDS built from its bytes.
std::string kds_text_of(const uint8_t* data, size_t size);
// A file for the printouts, private to this process.
const std::string& fuzz_output_path();
