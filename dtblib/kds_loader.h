// The KDS text loader's shared pieces: the state of one load, the line splitter, numbers, quoted
// text, the payload encoder and the charset. Every failure ends the load with one message
// "NAME:LINE: what"; warnings go with the KDS.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "code_page.h"
#include "external/dtb.h"
#include "kds.h"
#include "kds_load.h"

namespace dtb {

constexpr uint32_t kMaxIndex = 0xFFFE;  // of index1 and index2; kNoIndex is written '-'

// The value of each hex digit character; -1 for every other character.
constexpr std::array<int8_t, 256> kHexValues = [] {
    std::array<int8_t, 256> values{};
    values.fill(-1);
    for (int d = 0; d < 10; ++d) values['0' + d] = int8_t(d);
    for (int d = 0; d < 6; ++d) values['a' + d] = values['A' + d] = int8_t(10 + d);
    return values;
}();
inline int hex_value(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

struct Loader {
    Loader(std::string_view n, std::string_view s, Kds& k, bool c = false)
        : name(n), source(s), kds(k), checking(c) {}
    std::string_view name;
    std::string_view source;  // all of the text
    Kds& kds;
    // A fast load leaves duplicate records to the end; a checking load (run after a fast load
    // failed) finds every fault at its line, the first one ending the load.
    bool checking;
    bool plain_lines = true;  // plain record and keyed lines take load_plain_line
    std::unordered_set<uint64_t> seen_records, seen_keyed;  // checking: the keys out of order so far
    size_t line = 0;                                        // 1-based line under work
    size_t header_line = 0;                                 // 0: no 'kds' header yet
    bool headless = false;                                  // a fault named the missing header
    size_t country_line = 0;                                // 0: no 'country' statement yet
    size_t charset_line = 0;                                // 0: no 'charset' statement yet
    size_t payload_line = 0;                                // 0: no record or keyed statement yet
    std::vector<std::string_view> tokens;                   // of the current line
    std::string text;                                       // scratch for decoded quoted text
    std::string error;                                      // the first failure
    // A checking load may go on after a fault: each fault's line and message, up to max_errors.
    size_t max_errors = 1;
    std::vector<std::pair<size_t, std::string>> errors;
    std::vector<size_t> warning_lines;  // of kds.warnings, in order

    // Charset state (kds_charset.cpp).
    bool probing = false;                        // only looking for the KDS's language: see set_charset
    std::unique_ptr<CodePage> code_page;         // 'charset utf-8': the code page text is stored in
    uint8_t language = 0;                        // whose code page it is
    std::unique_ptr<CodePage> utf8_check;        // without 'charset': tells UTF-8 text from other bytes
    bool text_utf8 = false, text_other = false;  // what the literal text of the token under work holds
    size_t utf8_warnings = 0;
    std::string converted;  // scratch
    // Printed in another language (dtb_parse_in): text goes into its code page, the same letters.
    int target_language = -1;               // -1: the KDS's own
    std::unique_ptr<CodePage> target_page;  // from UTF-8 into the target's code page
    int own_language = -1;                  // a file without 'charset': whose code page its text is in
    size_t recoded_line = 0;                // the last line warned of a letter the target lacks
    size_t lacking_lines = 0;               // lines with a letter the target lacks
    size_t lacking_summary = 0;             // the warning that counts those not warned of one by one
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
// The line of the first statement before the current line that starts with word and the given
// number operands ('-' for kNoIndex); 0 when there is none.
size_t first_line_of(const Loader& l, std::string_view word, const uint32_t* values, size_t count);
// Levenshtein distance, for the word a misspelt one most likely meant.
size_t distance(std::string_view a, std::string_view b);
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

// Loads every statement of text into l.kds.
bool load_text(Loader& l, std::string_view text);
// Loads the lines from at on while they are plain statement lines, up to fed at most (every
// line starting before fed ends with a line feed; end: the end of the text). Returns where it
// stopped: fed, or the start of a line it left untouched for the general path.
const char* load_plain_lines(Loader& l, const char* at, const char* fed, const char* end);

// The 'charset' statement: 'utf-8' says that the text of str: and bytes: tokens is UTF-8, to be
// stored in the code page of the KDS's language (entry 0 of table 10, wherever it stands).
bool set_charset(Loader& l, std::string_view name);
// Appends the characters of a quoted text between escapes to l.text: converted after
// 'charset utf-8', else as written (an escape always stands for its byte as it is).
bool put_literal(Loader& l, std::string_view token, std::string_view run);
// After the text of a str: or bytes: token: warns when it is UTF-8 in a KDS without the charset,
// and in another language's load stores it in that language's code page.
void check_text(Loader& l, std::string_view token);
// At the end of a load: the warnings that count what was not warned of line by line.
void finish_warnings(Loader& l);
constexpr uint64_t kLanguageKey = record_key(10, 0, kNoIndex);  // entry 0 of table 10
// Warns when the language record r sets a language the texts do not have.
void check_language_record(Loader& l, const RecordStore::View& r);
// After a record is stored: inline, as it comes for every record.
inline void check_language(Loader& l, uint64_t key, const RecordStore::View& r) {
    if (key == kLanguageKey) check_language_record(l, r);
}

}  // namespace dtb
