#include "views/export.h"

#include <iterator>

#include "views/records.h"

namespace views {
namespace {

// ORDER FIELDS: the fields of a record.
constexpr const char* kFields[] = {"section", "item",      "index",      "entity_kind", "entity",
                                   "title",   "menu_path", "menu_names", "value"};

struct Record {
    const Section& section;
    const Entry& entry;
    const Cell& cell;
};

// The field values of a record; numbers stay numbers in JSON.
struct Field {
    std::string text;
    bool number;
};

std::vector<Field> fields(const Record& r) {
    return {{r.section.title, false},
            {std::to_string(r.entry.item), true},
            {std::to_string(r.entry.index), true},
            {entity_name(r.entry.entity_kind), false},
            {r.entry.entity, false},
            {r.cell.title, false},
            {r.cell.menu_path, false},
            {r.cell.names(), false},
            {std::string(r.cell.value()), false}};
}

void put_json(const Record& r, std::string& out) {
    const std::vector<Field> values = fields(r);
    out += '{';
    for (size_t i = 0; i < values.size(); ++i) {
        out += (i == 0 ? "" : ",") + json_string(kFields[i]) + ":";
        out += values[i].number ? values[i].text : json_string(values[i].text);
    }
    out += "}\n";
}

void put_csv(const Record& r, std::string& out) {
    const std::vector<Field> values = fields(r);
    for (size_t i = 0; i < values.size(); ++i) out += (i == 0 ? "" : ",") + csv_field(values[i].text);
    out += "\r\n";
}

std::string csv_header() {
    std::string header;
    for (const char* name : kFields) header += (header.empty() ? "" : ",") + std::string(name);
    return header + "\r\n";
}

}  // namespace

std::string export_records(const Printout& printout, Format format, bool all) {
    std::string out = format == Format::Csv ? csv_header() : "";
    for (const Section& section : printout.sections)
        for (const Entry& entry : section.entries) {
            if (!all && !entry.used()) continue;  // an unused entry has only empty cells
            for (const Cell& cell : entry.cells) {
                const Record r{section, entry, cell};
                format == Format::Csv ? put_csv(r, out) : put_json(r, out);
            }
        }
    return out;
}

}  // namespace views
