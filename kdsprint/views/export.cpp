/*
 * Turns each cell of a Printout into one record. fields lists a cell's thirteen values in kFields
 * order, and put_json or put_csv writes them as one line. export_records walks sections, entries
 * and cells in printout order, skipping unused entries unless all. JSON writes numbers bare and
 * menu names as an array; CSV passes each field through csv_field and ends rows with CRLF.
 * export_header gives the CSV header row that goes before the records.
 */
#include "views/export.h"

#include <iterator>
#include <string_view>

#include "views/records.h"

namespace views {
namespace {

// ORDER FIELDS: the fields of a record.
constexpr const char* kFields[] = {"file",        "system", "section",     "item",  "index",
                                   "entity_kind", "entity", "entity_name", "title", "menu_path",
                                   "menu_names",  "value",  "text"};
// The position of "menu_names" in kFields and in fields(); both lists and this index must change
// together.
constexpr size_t kMenuNamesField = 10;

// References only; a Record lives for one put call inside the export loop.
struct Record {
    const Source& source;
    const Section& section;
    const Entry& entry;
    const Cell& cell;
};

// The field values of a record; numbers stay numbers in JSON, menu names an array.
struct Field {
    std::string text;
    bool number;
};

// Field 10 holds the names joined by the default " › " for CSV; JSON ignores it and writes
// cell.menu_names as an array.
std::vector<Field> fields(const Record& r) {
    return {{r.source.file, false},
            {r.source.system, false},
            {r.section.title, false},
            {std::to_string(r.entry.item), true},
            {std::to_string(r.entry.index), true},
            {entity_name(r.entry.entity_kind), false},
            {r.entry.entity, false},
            {r.entry.entity_name, false},
            {r.cell.title, false},
            {r.cell.menu_path, false},
            {r.cell.names(), false},
            {r.cell.value, false},
            {r.cell.text, false}};
}

void put_json(const Record& r, std::string& out) {
    const std::vector<Field> values = fields(r);
    out += '{';
    for (size_t i = 0; i < values.size(); ++i) {
        out += (i == 0 ? "" : ",") + json_string(kFields[i]) + ":";
        if (i == kMenuNamesField) {
            out += '[';
            for (size_t n = 0; n < r.cell.menu_names.size(); ++n)
                out += (n == 0 ? "" : ",") + json_string(r.cell.menu_names[n]);
            out += ']';
            continue;
        }
        out += values[i].number ? values[i].text : json_string(values[i].text);
    }
    out += "}\n";
}

void put_csv(const Record& r, std::string& out) {
    const std::vector<Field> values = fields(r);
    for (size_t i = 0; i < values.size(); ++i)
        out += (i == 0 ? "" : ",") + csv_field(values[i].number ? values[i].text : csv_text(values[i].text));
    out += "\r\n";
}

std::string csv_header() {
    std::string header;
    for (const char* name : kFields) header += (header.empty() ? "" : ",") + std::string(name);
    return header + "\r\n";
}

// The setting that names the installation.
constexpr std::string_view kSystemNamePath = "116";

}  // namespace

std::string system_name(const Printout& printout) {
    for (const Section& s : printout.sections)
        for (const Entry& e : s.entries)
            for (const Cell& c : e.cells)
                if (!c.key && c.menu_path == kSystemNamePath && !c.empty()) return c.value;
    return {};
}

std::string export_header(Format format) { return format == Format::Csv ? csv_header() : ""; }

std::string export_records(const Printout& printout, const Source& source, Format format, bool all) {
    std::string out;
    for (const Section& section : printout.sections)
        for (const Entry& entry : section.entries) {
            if (!all && !entry.used()) continue;  // an unused entry has only empty cells
            for (const Cell& cell : entry.cells) {
                const Record r{source, section, entry, cell};
                format == Format::Csv ? put_csv(r, out) : put_json(r, out);
            }
        }
    return out;
}

}  // namespace views
