// Lines, tokens, numbers and messages of the KDS text loader.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kds_loader.h"

namespace dtb {

namespace {

// Messages show a token whole up to 43 bytes; a 44-byte token shows its first 40 bytes and then
// "...", since cutting fewer than four bytes would not shorten it.
constexpr size_t kShownTokenLength = 40;  // longer tokens are cut in messages

// What a character does to the tokens of a line.
enum class Char : uint8_t { Token, Blank, Comment, Quote };
// Value-initialising the array makes every byte Char::Token, the first enumerator; only space,
// tab, '#' and '"' are set otherwise, so '\r' and other control bytes belong to tokens.
constexpr std::array<Char, 256> kCharClasses = [] {
    std::array<Char, 256> classes{};
    classes[' '] = classes['\t'] = Char::Blank;
    classes['#'] = Char::Comment;
    classes['"'] = Char::Quote;
    return classes;
}();
Char char_class(char c) { return kCharClasses[static_cast<unsigned char>(c)]; }

// Where the quoted text starting at 'from' (on the opening quote) ends, just past its closing
// quote; npos when the line ends first. A backslash hides the character after it.
size_t quote_end(std::string_view line, size_t from) {
    for (size_t i = from + 1; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// s with control bytes as \xNN, cut after limit bytes.
std::string escaped(std::string_view s, size_t limit) {
    std::string shown;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The cut counts input bytes, not shown characters, so 40 kept bytes can show as up to 160
        // characters when all of them are escaped.
        if (i == limit && s.size() > limit + 3) return shown + "...";
        if (c >= 0x20 && c != 0x7F) {
            shown += char(c);
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", c);
        shown += escape;
    }
    return shown;
}

}  // namespace

std::string shown(std::string_view token) { return escaped(token, kShownTokenLength); }
std::string quoted(std::string_view token) { return "'" + shown(token) + "'"; }

// Builds "name:line: message"; npos as the limit never equals an index, so the name is escaped but
// never cut.
std::string located(std::string_view name, size_t line, std::string_view message) {
    std::string located = escaped(name, std::string_view::npos) + ':' + std::to_string(line) + ": ";
    return located += message;
}

bool fail(Loader& l, std::string_view message) {
    l.error = located(l.name, l.line, message);
    return false;
}

bool split_line(Loader& l, std::string_view line) {
    l.tokens.clear();
    size_t i = 0;
    while (true) {
        while (i < line.size() && char_class(line[i]) == Char::Blank) ++i;
        // A '#' after blanks ends the line; a '#' inside a token stops that token at the else
        // branch, so "a#b" gives the token a and then a comment.
        if (i == line.size() || line[i] == '#') return true;
        const size_t start = i;
        // Quoted parts join the token they touch: str:"a b" is one token, quotes and blank
        // included.
        while (i < line.size()) {
            const Char c = char_class(line[i]);
            if (c == Char::Token) {
                ++i;
            } else if (c == Char::Quote) {
                i = quote_end(line, i);
                if (i == std::string_view::npos)
                    return fail(l, "unterminated quote in " + quoted(line.substr(start)));
            } else {
                break;
            }
        }
        l.tokens.push_back(line.substr(start, i - start));
    }
}

// Edit distance (insertions, deletions, substitutions) in one row of b.size()+1 cells; diagonal
// carries the previous row's cell j-1 before it is overwritten. Example: "recrod" to "record" is
// 2.
size_t distance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            diagonal = std::exchange(
                row[j], std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])}));
    }
    return row[b.size()];
}

// A duplicate is rare: the lines before it are read again, not every key's line kept.
size_t first_line_of(const Loader& l, std::string_view word, const uint32_t* values, size_t count) {
    size_t line = 0;
    // Only lines before l.line are read, and line counts up only while bytes remain; the 1-based
    // number of the first line whose first word and next count numbers all match is returned, else
    // 0.
    for (size_t at = 0; at < l.source.size() && ++line < l.line;) {
        const size_t end = std::min(l.source.find('\n', at), l.source.size());
        std::string_view rest = l.source.substr(at, end - at);
        at = end + 1;
        const auto next = [&rest] {
            // Splits on space, tab and '\r' only, without quotes or comments; past the last token
            // it gives an empty token, which read_number rejects.
            const size_t start = std::min(rest.find_first_not_of(" \t\r"), rest.size());
            const size_t stop = std::min(rest.find_first_of(" \t\r", start), rest.size());
            const std::string_view token = rest.substr(start, stop - start);
            rest.remove_prefix(stop);
            return token;
        };
        if (next() != word) continue;
        size_t i = 0;
        for (uint64_t value; i < count; ++i) {
            const std::string_view token = next();
            if (token == "-")
                value = kNoIndex;
            else if (read_number(token, value) != Num::Ok)
                break;
            if (value != values[i]) break;
        }
        if (i == count) return line;
    }
    return 0;
}

Num read_number(std::string_view s, uint64_t& value) {
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    const char* end = s.data() + s.size();
    auto [stop, status] = std::from_chars(s.data(), end, value, base);
    // The empty test is needed: from_chars on "" fails with stop at end, which would otherwise
    // read as TooBig. An overflowing number consumes all its digits, so stop reaches end and the
    // status gives TooBig; a sign or stray character gives Bad.
    if (s.empty() || stop != end) return Num::Bad;
    return status == std::errc() ? Num::Ok : Num::TooBig;
}

bool read_operand(Loader& l, std::string_view token, std::string_view what, uint64_t max, uint64_t& value) {
    const auto name = [what] { return std::string(what); };
    switch (read_number(token, value)) {
        case Num::Ok:
            // A number above max falls through to the same out-of-range message as one too big for
            // 64 bits; with max 255, "300" gives "what 300 is out of range 0..255".
            if (value <= max) return true;
            [[fallthrough]];
        case Num::TooBig:
            return fail(l, name() + " " + shown(token) + " is out of range 0.." + std::to_string(max));
        case Num::Bad:
            return fail(l, "bad " + name() + " " + quoted(token) + ": expected a decimal or 0x hex number");
    }
    return false;
}

}  // namespace dtb
