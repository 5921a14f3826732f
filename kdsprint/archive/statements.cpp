#include "archive/statements.h"

#include <cstdint>
#include <vector>

namespace archive {
namespace {

// How many leading operands name what a statement sets; the rest is its value.
struct KeyedWord {
    std::string_view word;
    unsigned operands;
    std::string_view order;  // sorts the statements of a rebuilt text: charset first
};
// A statement's key is its order, then its operands: "5 10 0 -" for "record 10 0 - : u8:1".
// clang-format off
constexpr KeyedWord kKeyedWords[] = {
//   word       operands  order
    {"charset", 0,        "0"},
    {"country", 0,        "1"},
    {"device",  1,        "2"},
    {"port",    3,        "3"},
    {"phyport", 2,        "4"},
    {"record",  3,        "5"},
    {"keyed",   2,        "6"},
};
// clang-format on

// The tokens of one line as the loader splits it: blanks and tabs between them, '#' outside quotes
// ends the line, a quote runs to the next one not hidden by a backslash.
std::vector<std::string_view> tokens_of(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size() || line[i] == '#') return tokens;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') {
            if (line[i] != '"') {
                ++i;
                continue;
            }
            for (++i; i < line.size() && line[i] != '"'; ++i)
                if (line[i] == '\\') ++i;
            i = std::min(i + 1, line.size());
        }
        tokens.push_back(line.substr(start, i - start));
    }
}

// An operand as a number ("0x0A" and "10" alike) or '-'; the token itself when it is neither.
std::string operand_key(std::string_view token) {
    if (token == "-") return "-";
    const bool hex = token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
    uint64_t value = 0;
    for (const char c : hex ? token.substr(2) : token) {
        const int digit = c >= '0' && c <= '9'          ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        if (digit < 0 || value > (uint64_t(1) << 40)) return std::string(token);
        value = value * (hex ? 16 : 10) + uint64_t(digit);
    }
    return std::to_string(value);
}

}  // namespace

Statements statements_of(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Statements statements;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::vector<std::string_view> tokens = tokens_of(line);
        if (tokens.empty() || tokens[0] == "kds") continue;
        std::string key, statement;
        for (const KeyedWord& w : kKeyedWords) {
            if (w.word != tokens[0]) continue;
            key = w.order;
            for (size_t i = 1; i <= w.operands && i < tokens.size(); ++i) key += " " + operand_key(tokens[i]);
        }
        if (key.empty()) key = "9 " + std::string(line);  // the loader knows no other word
        for (const std::string_view t : tokens) (statement += statement.empty() ? "" : " ") += t;
        statements[key] = std::move(statement);
    }
    return statements;
}

std::string kds_text_of(const Statements& statements) {
    std::string text = "kds 1\n";
    for (const auto& [key, statement] : statements) (text += statement) += '\n';
    return text;
}

}  // namespace archive
