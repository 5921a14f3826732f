/*
 * Renders a Table three ways from the same columns and rows: text_of measures each column's widest
 * cell in characters and pads to it, jsonl_of writes one object a row keyed by column name, and
 * csv_of writes a header line, then one line a row.
 */
#include "archive/tables.h"

#include <algorithm>

#include "views/records.h"

namespace archive {
namespace {

// Columns a text line shows a UTF-8 text in: its characters, not its bytes.
size_t width_of(const std::string& text) {
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "Café", five bytes, is four
    // columns wide.
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::string text_of(const Table& t) {
    std::vector<size_t> widths;
    for (const Table::Column& c : t.columns) widths.push_back(width_of(c.name));
    for (const auto& row : t.rows)
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], width_of(row[i]));
    auto line = [&](auto cell_of) {
        std::string out;
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const std::string cell = cell_of(i);
            const std::string pad(widths[i] - width_of(cell), ' ');
            if (i > 0) out += "  ";
            // Number columns pad on the left; text columns pad on the right, except the last, so
            // lines carry no trailing blanks.
            out += t.columns[i].number ? pad + cell : i + 1 < t.columns.size() ? cell + pad : cell;
        }
        return out + "\n";
    };
    std::string out = line([&](size_t i) { return t.columns[i].name; });
    for (const auto& row : t.rows) out += line([&](size_t i) { return row[i]; });
    return out;
}

std::string jsonl_of(const Table& t) {
    std::string out;
    for (const auto& row : t.rows) {
        out += '{';
        for (size_t i = 0; i < t.columns.size(); ++i) {
            if (i > 0) out += ',';
            out += json_string(t.columns[i].name) + ':';
            // An empty number cell is written as the string "" rather than as nothing, which would
            // not be JSON.
            out += t.columns[i].number && !row[i].empty() ? row[i] : json_string(row[i]);
        }
        out += "}\n";
    }
    return out;
}

std::string csv_of(const Table& t) {
    auto line = [&](auto cell_of) {
        std::string out;
        for (size_t i = 0; i < t.columns.size(); ++i) out += (i > 0 ? "," : "") + csv_field(cell_of(i));
        // Each line ends in CRLF, the line end of RFC 4180.
        return out + "\r\n";
    };
    std::string out = line([&](size_t i) { return t.columns[i].name; });
    for (const auto& row : t.rows) out += line([&](size_t i) { return row[i]; });
    return out;
}

}  // namespace archive
