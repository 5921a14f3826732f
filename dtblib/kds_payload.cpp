// Payload tokens of record and keyed statements, each turned into the bytes it stands for.
// kds_plain_line.cpp reads the same tokens of the usual lines in one pass: a change to what a
// token may be goes into both. The test KdsPlainLine.LoadsWhatTheGeneralPathLoads and the fuzz
// target fuzz/load_fuzz.cpp load the same text both ways and compare.
#include <array>
#include <string>

#include "kds_loader.h"

namespace dtb {

namespace {

enum class Token : uint8_t { Number, Str, Bytes, Cells, Packed };

struct TokenKind {
    std::string_view prefix;
    Token token;
    uint8_t width;  // bytes of a number
};

// A bare token of one or two hex digits is a byte; every other token starts with its kind.
// clang-format off
constexpr TokenKind kTokenKinds[] = {
//   prefix     token          width
    {"u8:",     Token::Number, 1},
    {"u16:",    Token::Number, 2},
    {"u32:",    Token::Number, 4},
    {"str:",    Token::Str,    0},   // one 16-bit cell per byte, then the cell 0xFFFF
    {"bytes:",  Token::Bytes,  0},   // the bytes alone
    {"cells:",  Token::Cells,  0},   // packed digits in the low byte of 16-bit cells
    {"packed:", Token::Packed, 0},   // packed digits, one byte each
};
// clang-format on

constexpr uint8_t kNoDigit = 0xFF;
constexpr uint8_t kDigitEnd = 0x0F;  // the half that ends a packed digit string

// Digit codes of dialling digits: 0-9, then 'A'..'E' for 10..14 with '*' and '#' as 11 and 12.
uint8_t digit_code(char c) {
    if (c >= '0' && c <= '9') return uint8_t(c - '0');
    if (c >= 'A' && c <= 'E') return uint8_t(c - 'A' + 10);
    if (c == '*') return 11;
    if (c == '#') return 12;
    return kNoDigit;
}

bool put_number(Loader& l, std::string_view token, const TokenKind& kind, Payload& p) {
    const std::string_view name = kind.prefix.substr(0, kind.prefix.size() - 1);
    const std::string_view digits = token.substr(kind.prefix.size());
    uint64_t value = 0;
    const Num status = read_number(digits, value);
    if (status == Num::Bad)
        return fail(l, "bad " + std::string(name) + " value " + quoted(digits) +
                           ": expected a decimal or 0x hex number");
    const unsigned bits = kind.width * 8u;
    if (status == Num::TooBig || value >> bits != 0)
        return fail(l, std::string(name) + " value " + shown(digits) + " does not fit in " +
                           std::to_string(bits) + " bits");
    for (unsigned i = 0; i < kind.width; ++i) p.put(uint8_t(value >> (8 * i)));
    return true;
}

// Decodes the escape at text[i] (a backslash) into l.text and moves i past it.
bool put_escape(Loader& l, std::string_view token, std::string_view text, size_t& i) {
    const char what = i + 1 < text.size() ? text[i + 1] : '\0';
    if (what == '"' || what == '\\') {
        l.text += what;
        i += 2;
        return true;
    }
    if (what == 'x' && i + 3 < text.size() && hex_value(text[i + 2]) >= 0 && hex_value(text[i + 3]) >= 0) {
        l.text += char(hex_value(text[i + 2]) << 4 | hex_value(text[i + 3]));
        i += 4;
        return true;
    }
    return fail(l, "bad escape in " + quoted(token) + R"( (escapes are \", \\ and \xNN))");
}

// Decodes the quoted text that makes up the rest of the token into l.text, the characters between
// escapes a run at a time.
bool unquote(Loader& l, std::string_view token, std::string_view text) {
    l.text.clear();
    if (text.empty() || text[0] != '"') return fail(l, "expected a quoted text in " + quoted(token));
    size_t run = 1;
    for (size_t i = 1; i < text.size();) {
        if (text[i] == '\\') {
            if (!put_literal(l, token, text.substr(run, i - run)) || !put_escape(l, token, text, i))
                return false;
            run = i;
        } else if (text[i] != '"') {
            ++i;
        } else if (i + 1 == text.size()) {
            return put_literal(l, token, text.substr(run, i - run));
        } else {
            return fail(l, "unexpected text after the closing quote in " + quoted(token));
        }
    }
    return fail(l, "unterminated quote in " + quoted(token));
}

void put_cell(uint8_t low, Payload& p) {
    p.put(low);
    p.put(0);
}

void put_digit_byte(uint8_t b, bool cells, Payload& p) {
    if (cells) return put_cell(b, p);
    p.put(b);
}

// Two digit codes per byte, high half first, ended by the code 15: in the low half after an odd
// number of digits, else as a byte 0xFF of its own.
bool put_digits(Loader& l, std::string_view token, bool cells, Payload& p) {
    uint8_t high = kNoDigit;
    for (char c : l.text) {
        const uint8_t code = digit_code(c);
        if (code == kNoDigit)
            return fail(l, "bad digit character " + quoted(std::string_view(&c, 1)) + " in " + quoted(token) +
                               " (digits are 0-9, A-E, * and #)");
        if (high == kNoDigit) {
            high = code;
            continue;
        }
        put_digit_byte(uint8_t(high << 4 | code), cells, p);
        high = kNoDigit;
    }
    put_digit_byte(high == kNoDigit ? 0xFF : uint8_t(high << 4 | kDigitEnd), cells, p);
    return true;
}

bool put_str(Loader& l, std::string_view token, Payload& p) {
    check_text(l, token);
    for (char c : l.text) put_cell(uint8_t(c), p);
    p.put(0xFF);
    p.put(0xFF);
    return true;
}

bool put_bytes(Loader& l, std::string_view token, Payload& p) {
    check_text(l, token);
    for (char c : l.text) p.put(uint8_t(c));
    return true;
}

bool put_kind(Loader& l, std::string_view token, const TokenKind& kind, Payload& p) {
    const std::string_view rest = token.substr(kind.prefix.size());
    switch (kind.token) {
        case Token::Number: return put_number(l, token, kind, p);
        case Token::Str: return unquote(l, token, rest) && put_str(l, token, p);
        case Token::Bytes: return unquote(l, token, rest) && put_bytes(l, token, p);
        case Token::Cells: return unquote(l, token, rest) && put_digits(l, token, true, p);
        case Token::Packed: return unquote(l, token, rest) && put_digits(l, token, false, p);
    }
    return false;
}

// The byte of a bare token of one or two hex digits; -1 for any other token.
int hex_byte(std::string_view token) {
    if (token.size() == 1) return hex_value(token[0]);
    if (token.size() != 2 || hex_value(token[0]) < 0 || hex_value(token[1]) < 0) return -1;
    return hex_value(token[0]) << 4 | hex_value(token[1]);
}

}  // namespace

bool put_payload_token(Loader& l, std::string_view token, Payload& p) {
    if (const int byte = hex_byte(token); byte >= 0) {  // first: shorter than every prefix
        p.put(uint8_t(byte));
        return true;
    }
    for (const TokenKind& kind : kTokenKinds)
        if (token.starts_with(kind.prefix)) return put_kind(l, token, kind, p);
    return fail(l, "unknown payload token " + quoted(token) +
                       " (expected a hex byte, u8:, u16:, u32:, str:, bytes:, cells: or packed:)");
}

}  // namespace dtb
