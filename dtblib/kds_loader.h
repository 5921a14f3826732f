// The KDS text loader's shared pieces: the state of one load, the line splitter, numbers, quoted
// text and the payload encoder. Every failure ends the load with one message "NAME:LINE: what".
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "external/dtb.h"
#include "kds.h"

namespace dtb {

struct Loader {
    Loader(std::string_view n, Kds& k, bool c) : name(n), kds(k), checking(c) {}
    std::string_view name;
    Kds& kds;
    // A fast load leaves duplicate records to the end; a checking load (run after a fast load
    // failed) finds every fault at its line, the first one ending the load.
    bool checking;
    std::unordered_set<uint64_t> seen_records, seen_keyed;  // checking: the keys so far
    size_t line = 0;                                        // 1-based line under work
    size_t header_line = 0;                                 // 0: no 'kds' header yet
    size_t country_line = 0;                                // 0: no 'country' statement yet
    std::vector<std::string_view> tokens;                   // of the current line
    std::string text;                                       // scratch for decoded quoted text
    std::string error;                                      // the first failure
};

// Payload bytes as the tokens give them; bytes past the largest record are counted, not kept.
struct Payload {
    std::array<uint8_t, kMaxRecord> bytes{};
    size_t size = 0;
    void put(uint8_t b) {
        if (size < bytes.size()) bytes[size] = b;
        ++size;
    }
};

// "NAME:LINE: message", the name's control bytes escaped so that it stays one line.
std::string located(std::string_view name, size_t line, std::string_view message);
// Records "NAME:LINE: message" as the load's error; returns false for the caller to pass on.
bool fail(Loader& l, std::string_view message);
// token as a message shows it: control bytes escaped, cut when long; quoted() adds the quotes.
std::string shown(std::string_view token);
std::string quoted(std::string_view token);

// Splits a line (no line end) into blank-separated tokens up to a '#' outside quotes.
bool split_line(Loader& l, std::string_view line);

enum class Num { Ok, Bad, TooBig };
// A decimal or 0x hex number making up all of s.
Num read_number(std::string_view s, uint64_t& value);
// A number operand named what for messages, 0..max.
bool read_operand(Loader& l, std::string_view token, std::string_view what, uint64_t max, uint64_t& value);

// Appends the bytes of one payload token.
bool put_payload_token(Loader& l, std::string_view token, Payload& p);

}  // namespace dtb
