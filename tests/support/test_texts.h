// A text table the unit tests fill themselves, in place of the shipped catalog.
#pragma once
#include <cstdint>
#include <string>

#include "print/print_state.h"

inline constexpr unsigned kTestTextCount = 2000;

void test_texts_reset();                                       // every text "" in every language
void test_text_set(uint16_t id, const char* text);             // the same text in every language
void test_text_set(uint8_t language, uint16_t id, const char* text);
void test_delta_format_set(uint8_t language, const char* format);

// The line buffer as a string, and a fresh empty line.
std::string line_string();
void line_reset();
