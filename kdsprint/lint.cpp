#include "lint.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "external/dtb.h"
#include "fields/catalogue.h"

namespace {

// Stations and groups are named by their number; the printout shows a station's call number.
constexpr uint32_t kCallNumberTable = 56;
// The language table, whose values the loader checks.
constexpr uint32_t kLanguageTable = 10;
constexpr uint16_t kNoValue = 0xFFFF;

// Names that a list prints in a column of their own: a longer one pushes the columns after it.
struct NameColumn {
    uint32_t table;
    unsigned width;
    const char* what;  // whose name it is, by index1
};
// clang-format off
constexpr NameColumn kNameColumns[] = {
//   table  width  what
    {55,    16,    "station"},
};
// clang-format on

// A record line of the text.
struct RecordLine {
    uint32_t table;
    uint16_t index1, index2;
    size_t line;
};

bool index_token(std::string_view token, uint16_t& index) {
    if (token.size() == 1 && token[0] == '-') return index = kNoIndex, true;
    const bool hex = token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
    if (hex) token.remove_prefix(2);
    unsigned value = 0;
    const auto [end, status] =
        std::from_chars(token.data(), token.data() + token.size(), value, hex ? 16 : 10);
    if (status != std::errc() || end != token.data() + token.size() || value > kNoIndex) return false;
    index = uint16_t(value);
    return true;
}

constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A plain loop: find_first_of with a set of characters tests each byte against the whole set.
std::string_view next_token(std::string_view& rest) {
    size_t start = 0;
    while (start < rest.size() && is_blank(rest[start])) ++start;
    size_t stop = start;
    while (stop < rest.size() && !is_blank(rest[stop])) ++stop;
    const std::string_view token = rest.substr(start, stop - start);
    rest.remove_prefix(stop);
    return token;
}

// Calls visit for each record line of the tables that a rule reads, in the order of the file;
// other lines are skipped at their first token.
template <typename Visit>
void for_record_lines(std::string_view text, bool (*wanted)(uint32_t), Visit visit) {
    size_t line = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view rest = text.substr(at, end - at);
        at = end + 1;
        ++line;
        if (next_token(rest) != "record") continue;
        const std::string_view table = next_token(rest);
        uint16_t index1, index2, table_value;
        if (table.size() > 4 || !index_token(table, table_value) || table_value == kNoIndex ||
            !wanted(table_value) || !index_token(next_token(rest), index1) ||
            !index_token(next_token(rest), index2))
            continue;
        visit(RecordLine{table_value, index1, index2, line});
    }
}

// What the rules below read: call numbers, names, and what the catalogue renders as a choice or a
// station.
bool wanted(uint32_t table) {
    if (table == kCallNumberTable) return true;
    for (const NameColumn& n : kNameColumns)
        if (n.table == table) return true;
    return find_rendering(table) != nullptr;
}

struct Record {
    uint8_t bytes[kMaxRecord] = {};
    uint8_t count = 0;
    uint16_t value() const { return uint16_t(bytes[0] | bytes[1] << 8); }
};

Record read(uint32_t table, uint16_t index1, uint16_t index2) {
    Record r;
    r.count = uint8_t(db_rddtb(table, index1, index2, r.bytes));
    return r;
}

// The digits of a call number: two codes a byte in the low byte of each cell, code 15 or the byte
// 0xFF ends them.
std::string call_number(const Record& r) {
    static constexpr char kDigits[] = "0123456789A*#DE";
    std::string digits;
    for (unsigned cell = 0; 2 * cell < std::min<unsigned>(r.count * 2u, kMaxRecord); ++cell) {
        const uint8_t b = r.bytes[2 * cell];
        if (b == 0xFF) break;
        for (const uint8_t code : {uint8_t(b >> 4), uint8_t(b & 15)}) {
            if (code == 15) return digits;
            digits += kDigits[code];
        }
    }
    return digits;
}

// Characters of a name: 16-bit cells up to the cell 0xFFFF.
unsigned name_length(const Record& r) {
    unsigned n = 0;
    while (2 * n + 1 < std::min<unsigned>(r.count, kMaxRecord) &&
           !(r.bytes[2 * n] == 0xFF && r.bytes[2 * n + 1] == 0xFF))
        ++n;
    return n;
}

std::string record_name(const RecordLine& r) {
    const auto index = [](uint16_t i) { return i == kNoIndex ? std::string("-") : std::to_string(i); };
    return "record " + std::to_string(r.table) + " " + index(r.index1) + " " + index(r.index2);
}

// The station or group that a field names, or kNoValue: what the catalogue prints as a call
// number.
uint16_t named_station(const Rendering& rendering, const RecordLine& r, uint16_t value) {
    if (rendering.family == Family::Number && rendering.form == Form::CallNumber)
        return rendering.unlisted.kind == Else::NoTest || value != kNoValue ? value : kNoValue;
    if (rendering.family != Family::Own) return kNoValue;
    if (rendering.own == OwnRendering::Destination && (r.index2 <= 3 || r.index2 == 5))
        return value < 589 ? value : kNoValue;
    if (rendering.own == OwnRendering::CallOrKind && r.index2 != 20) return value;
    return kNoValue;
}

bool blank_when_unlisted(const Rendering& rendering) {
    return (rendering.family == Family::TextChoice || rendering.family == Family::PaddedChoice) &&
           (rendering.unlisted.kind == Else::Blanks || rendering.unlisted.kind == Else::Nothing);
}

std::string choices(ChoiceList list) {
    std::string values;
    for (uint8_t i = 0; i < list.size; ++i)
        values += (i == 0 ? "" : ", ") + std::to_string(list.items[i].value);
    return values;
}

struct Linter {
    std::string_view name;
    std::multimap<size_t, std::string> found;    // by line
    std::map<std::string, size_t> call_numbers;  // the line of each one's first station

    void warn(size_t line, const std::string& message) {
        found.emplace(line, std::string(name) + ":" + std::to_string(line) + ": warning: " + message);
    }

    void call_number_used_twice(const RecordLine& r) {
        const std::string number = call_number(read(r.table, r.index1, r.index2));
        if (number.empty()) return;
        const auto [first, added] = call_numbers.emplace(number, r.line);
        if (!added)
            warn(r.line, "call number " + number + " of station " + std::to_string(r.index1) +
                             " is already used on line " + std::to_string(first->second) +
                             "; each station needs a call number of its own");
    }

    void name_too_long(const RecordLine& r, const NameColumn& column) {
        const unsigned length = name_length(read(r.table, r.index1, r.index2));
        if (length > column.width)
            warn(r.line, "the name of " + std::string(column.what) + " " + std::to_string(r.index1) +
                             " has " + std::to_string(length) + " characters, more than its column's " +
                             std::to_string(column.width) + ": the columns after it move right");
    }

    void field(const RecordLine& r, const Rendering& rendering) {
        const Record record = read(r.table, r.index1, r.index2);
        if (record.count < 2) return;
        const uint16_t value = record.value();
        if (blank_when_unlisted(rendering) && value != kNoValue &&
            std::none_of(rendering.choices.items, rendering.choices.items + rendering.choices.size,
                         [&](const Choice& c) { return c.value == value; }))
            warn(r.line, record_name(r) + ": " + std::to_string(value) + " is none of the values of table " +
                             std::to_string(r.table) + " (" + choices(rendering.choices) +
                             "); the printout leaves it blank");
        const uint16_t station = named_station(rendering, r, value);
        if (station != kNoValue && read(kCallNumberTable, station, kNoIndex).count == 0)
            warn(r.line, record_name(r) + " names station " + std::to_string(station) +
                             ", which has no call number (table 56): the printout leaves it blank");
    }
};

}  // namespace

void lint_kds(std::string_view name, std::string_view text, void* kds, const std::set<size_t>& skip,
              const std::function<void(const std::string&)>& warn) {
    set_db_ptr(kds);
    Linter l{name, {}, {}};
    for_record_lines(text, wanted, [&](const RecordLine& r) {
        if (skip.contains(r.line)) return;
        if (r.table == kCallNumberTable && r.index2 == kNoIndex) l.call_number_used_twice(r);
        for (const NameColumn& n : kNameColumns)
            if (n.table == r.table && r.index2 == kNoIndex) l.name_too_long(r, n);
        const Rendering* rendering = find_rendering(r.table);
        if (rendering != nullptr && r.table != kLanguageTable) l.field(r, *rendering);
    });
    for (const auto& [line, message] : l.found) warn(message);
}
