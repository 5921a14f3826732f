// A text table the unit tests fill themselves, in place of the shipped catalog.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "print/print_state.h"

inline constexpr unsigned kTestTextCount = 2000;

void test_texts_reset();                            // every text "" in every language
void test_text_set(uint16_t id, const char* text);  // the same text in every language
void test_text_set(uint8_t language, uint16_t id, const char* text);
void test_delta_format_set(uint8_t language, const char* format);

struct TestText {
    uint16_t id;
    const char* text;
};
void test_texts_set(std::initializer_list<TestText> texts);  // each in every language

// The line buffer as a string, and a fresh empty line.
std::string line_string();
void line_reset();

// n bytes as a string, NULs and all.
std::string text_of(const uint8_t* bytes, size_t n);
inline std::string blanks(size_t n) { return std::string(n, ' '); }
// s with blanks up to w columns; longer text as it is.
inline std::string pad(const std::string& s, size_t w) {
    return s.size() >= w ? s : s + blanks(w - s.size());
}

// Starts and ends every test on a clean print state: no texts (language table set up), an empty line,
// system type 0, keyed record position 0.
void reset_print_state();
class PrintTest : public testing::Test {
  protected:
    void SetUp() override { reset_print_state(); }
    void TearDown() override { reset_print_state(); }
};
