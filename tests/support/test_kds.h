// A KDS built from a few lines of KDS text, selected for the test.
#pragma once
#include <string>

// Set under AddressSanitizer, which cannot run under an address-space limit: tests that set one
// skip there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KDSPRINT_UNDER_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define KDSPRINT_UNDER_ASAN 1
#endif

class TestKds {
  public:
    explicit TestKds(const std::string& text);  // fails the test when the text does not load
    ~TestKds();
    TestKds(const TestKds&) = delete;
    TestKds& operator=(const TestKds&) = delete;
    void* get() const { return kds_; }
    void select() const;  // set_db_ptr

  private:
    void* kds_;
};

std::string read_file(const std::string& path);
std::string temp_path(const std::string& name);  // a fresh path in a per-test temporary folder
