// A KDS built from a few lines of KDS text, selected for the test.
#pragma once
#include <string>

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
