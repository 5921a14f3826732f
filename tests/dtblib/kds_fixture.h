// KDS built from KDS text for the stand-in's own tests, and reads of whole records as byte strings.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "dtblib.h"
#include "external/dtb.h"

// Owns one loaded KDS; an empty error means it loaded.
class Kds {
  public:
    explicit Kds(const std::string& text) {
        kds_ = dtb_parse(text.data(), text.size(), "fixture", error_, sizeof error_);
    }
    ~Kds() { dtb_close(kds_); }
    Kds(const Kds&) = delete;
    Kds& operator=(const Kds&) = delete;
    void* get() const { return kds_; }
    std::string error() const { return kds_ == nullptr ? error_ : ""; }
    void select() const { set_db_ptr(kds_); }

  private:
    void* kds_ = nullptr;
    char error_[512] = "";
};

// A record read into a buffer pre-filled with kUntouched, as a host would do it.
struct Read {
    static constexpr uint8_t kUntouched = 0xEE;
    int count;
    uint8_t buffer[kMaxRecord + 8];
    Read(uint32_t table, uint16_t index1, uint16_t index2, uint16_t word0 = 0xEEEE, uint16_t word1 = 0xEEEE) {
        std::memset(buffer, kUntouched, sizeof buffer);
        std::memcpy(buffer, &word0, 2);
        std::memcpy(buffer + 2, &word1, 2);
        count = db_rddtb(table, index1, index2, buffer);
    }
    std::string bytes(size_t n) const { return std::string(reinterpret_cast<const char*>(buffer), n); }
};
