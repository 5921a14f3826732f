// The archive's answers as a table, written as aligned text, JSON Lines or CSV (RFC 4180).
#pragma once
#include <string>
#include <vector>

namespace archive {

struct Table {
    struct Column {
        std::string name;
        bool number = false;  // a JSON number, right-aligned in text
    };
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows;
};

std::string text_of(const Table& table);  // a header line, then a line a row
std::string jsonl_of(const Table& table);
std::string csv_of(const Table& table);

}  // namespace archive
