#include <gtest/gtest.h>

#include <string>

#include "print/line.h"
#include "test_texts.h"

namespace {

using namespace std::string_literals;

// Runs of every length from 0 to 40 appended after every fill near the line's end: the copies in
// words must write exactly the bytes that fit, and drop the rest.
TEST(Line, RunsKeepExactlyWhatFitsAtAnyPosition) {
    const std::string source = "0123456789abcdefghijklmnopqrstuvwxyzABCDE";
    for (unsigned fill : {0u, 1u, 90u, 100u, 113u, 120u, 124u, 127u, 128u}) {
        for (unsigned n = 0; n <= 40; ++n) {
            SCOPED_TRACE("fill " + std::to_string(fill) + ", run " + std::to_string(n));
            const std::string before(fill, '.');
            const unsigned fits = std::min(n, kLineSize - fill);

            line_reset();
            line_put_repeated('.', fill);
            line_put_bytes(reinterpret_cast<const uint8_t*>(source.data()), n);
            line_put_char('|');
            std::string expected = before + source.substr(0, fits);
            if (expected.size() < kLineSize) expected += '|';
            EXPECT_EQ(line_string(), expected);

            line_reset();
            line_put_repeated('.', fill);
            line_put_repeated('-', n);
            line_put_char('|');
            expected = before + std::string(fits, '-');
            if (expected.size() < kLineSize) expected += '|';
            EXPECT_EQ(line_string(), expected);
        }
    }
}

// A column of up to 8 bytes as one word: the first k bytes, blanks up to the width, never past the
// line's end.
TEST(Line, WordColumnsKeepTheirBytesAndBlanks) {
    const uint8_t source[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    for (unsigned fill : {0u, 120u, 123u, 127u, 128u}) {
        for (unsigned width = 0; width <= 8; ++width) {
            for (unsigned k = 0; k <= width; ++k) {
                SCOPED_TRACE("fill " + std::to_string(fill) + ", width " + std::to_string(width) + ", k " +
                             std::to_string(k));
                line_reset();
                line_put_repeated('.', fill);
                line_put_word(source, k, width);
                line_put_char('|');
                std::string expected =
                    std::string(fill, '.') + "abcdefgh"s.substr(0, k) + std::string(width - k, ' ');
                expected = expected.substr(0, kLineSize);
                if (expected.size() < kLineSize) expected += '|';
                EXPECT_EQ(line_string(), expected);
            }
        }
    }
}

}  // namespace
