// What makes text no KDS text before any statement is read: a line far longer than any statement,
// or a NUL byte (text never holds one; a binary file does). A statement of the format is a few
// hundred bytes at most (a record holds 104 payload bytes, each at most a 4-byte escape); with
// blanks and a comment a line may hold far more, but not more than kMaxLineSize. A reader refuses
// such input as soon as it meets it, before it has read the rest, so that an endless line (a
// binary file, /dev/zero) costs neither time nor memory.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace dtb {

constexpr size_t kMaxLineSize = 65536;  // bytes of a line, its line end not counted

// The messages, after "NAME:LINE: ".
inline std::string long_line_message() {
    return "a line longer than " + std::to_string(kMaxLineSize) +
           " bytes, more than any statement: not KDS text";
}
constexpr const char* kBinaryMessage = "not a KDS text file: it holds a NUL byte, as binary files do";

// Follows text as a reader takes it in blocks. Blocks of at most kBlock bytes find every line too
// long: it then reaches across a block's end. (The loader itself refuses a line of exactly one byte
// more that has no CR.)
class LineWatch {
  public:
    static constexpr size_t kBlock = kMaxLineSize;
    enum Fault { kNone, kLongLine, kBinary };

    // After the bytes text[from, to) came in: what makes the text no KDS text, if anything.
    Fault took(std::string_view text, size_t from, size_t to) {
        const char* block = text.data() + from;
        if (const auto* nul = static_cast<const char*>(std::memchr(block, '\0', to - from))) {
            at_ = size_t(nul - text.data());
            return kBinary;
        }
        const auto* first = static_cast<const char*>(std::memchr(block, '\n', to - from));
        if (first == nullptr) return to - at_ <= kMostBeforeFeed ? kNone : kLongLine;
        if (size_t(first - text.data()) - at_ > kMostBeforeFeed) return kLongLine;
        size_t last = to;
        while (text[last - 1] != '\n') --last;  // the first one stops it
        at_ = last;
        return kNone;
    }
    // The 1-based number of the line of the fault: counted only then.
    size_t line(std::string_view text) const {
        return 1 + size_t(std::count(text.begin(), text.begin() + std::min(at_, text.size()), '\n'));
    }
    // "a line longer than ..." or kBinaryMessage.
    static std::string message(Fault fault) {
        return fault == kBinary ? kBinaryMessage : long_line_message();
    }

  private:
    static constexpr size_t kMostBeforeFeed = kMaxLineSize + 1;  // the CR of a CR LF line end
    size_t at_ = 0;  // where the line under way starts; after a fault, where the NUL byte is
};

}  // namespace dtb
