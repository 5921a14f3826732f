#include "lint.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory_resource>

#include "kdsprint.h"

namespace {

constexpr unsigned kNoIndex = 0xFFFF;  // the index '-'

// A record line of the text.
struct RecordLine {
    unsigned table;
    unsigned index1, index2;
    size_t line;
};

bool index_token(std::string_view token, unsigned& index) {
    if (token.size() == 1 && token[0] == '-') return index = kNoIndex, true;
    const bool hex = token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
    if (hex) token.remove_prefix(2);
    unsigned value = 0;
    const auto [end, status] =
        std::from_chars(token.data(), token.data() + token.size(), value, hex ? 16 : 10);
    if (status != std::errc() || end != token.data() + token.size() || value > kNoIndex) return false;
    index = value;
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

// Calls visit for each record line in the order of the file, until visit returns false; other
// lines are skipped at their first token.
template <typename Visit>
void for_record_lines(std::string_view text, Visit visit) {
    size_t line = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view rest = text.substr(at, end - at);
        at = end + 1;
        ++line;
        if (next_token(rest) != "record") continue;
        const std::string_view table = next_token(rest);
        unsigned table_value, index1, index2;
        if (table.size() > 4 || !index_token(table, table_value) || table_value == kNoIndex ||
            !index_token(next_token(rest), index1) || !index_token(next_token(rest), index2))
            continue;
        if (!visit(RecordLine{table_value, index1, index2, line})) return;
    }
}

std::string record_name(const RecordLine& r) {
    const auto index = [](unsigned i) { return i == kNoIndex ? std::string("-") : std::to_string(i); };
    return "record " + std::to_string(r.table) + " " + index(r.index1) + " " + index(r.index2);
}

std::string choices(const KdsRecordFacts& facts) {
    std::string values;
    for (unsigned i = 0; i < facts.choice_count; ++i)
        values += (i == 0 ? "" : ", ") + std::to_string(facts.choices[i]);
    return values;
}

struct Linter {
    std::string_view name;
    const std::function<bool(const std::string&)>& report;
    // The line of each call number's first station. Its nodes come from a few large blocks: freed one
    // by one, the many small blocks made the allocator merge them at the printout's first large
    // allocation, charging the printout 0.8 % (main script) to 5 % (short) more instructions.
    std::pmr::monotonic_buffer_resource blocks;
    std::pmr::map<std::string, size_t> call_numbers{&blocks};
    bool going = true;
    void* kds;

    Linter(std::string_view file, const std::function<bool(const std::string&)>& to, void* loaded)
        : name(file), report(to), kds(loaded) {}

    // A station as the technician knows it: by its call number (table 56), else by its index.
    std::string station(unsigned index) {
        KdsRecordFacts number;
        if (KdsRecordFactsOf(kds, 56, index, kNoIndex, &number) == 1 && number.call_number[0] != '\0')
            return "station " + std::string(number.call_number);
        return "the station of index " + std::to_string(index) + ", which has no call number (table 56),";
    }

    void warn(size_t line, const std::string& message) {
        if (going) going = report(std::string(name) + ":" + std::to_string(line) + ": warning: " + message);
    }

    void record(const RecordLine& r, const KdsRecordFacts& facts) {
        if (facts.call_number[0] != '\0') {
            const auto [first, added] = call_numbers.emplace(facts.call_number, r.line);
            if (!added)
                warn(r.line, "call number " + first->first + " is given to a second station (first on line " +
                                 std::to_string(first->second) +
                                 "); each station needs a call number of its own");
        }
        if (facts.name_of == KDS_ENTITY_STATION && facts.name_length > facts.name_width)
            warn(r.line, "the name of " + station(r.index1) + " has " + std::to_string(facts.name_length) +
                             " characters, more than its column's " + std::to_string(facts.name_width) +
                             ": the columns after it move right");
        if (facts.unlisted)
            warn(r.line, record_name(r) + ": " + std::to_string(facts.value) +
                             " is none of the values of table " + std::to_string(r.table) + " (" +
                             choices(facts) + "); the printout leaves it blank");
        if (facts.station_unnumbered)
            warn(r.line, record_name(r) + " names a station without a call number (index " +
                             std::to_string(facts.station) +
                             ", none in table 56): the printout leaves it blank");
    }
};

}  // namespace

void lint_kds(std::string_view name, std::string_view text, void* kds, const std::set<size_t>& skip,
              const std::function<bool(const std::string&)>& warn) {
    Linter l(name, warn, kds);
    KdsRecordFacts facts;
    for_record_lines(text, [&](const RecordLine& r) {
        if (!skip.contains(r.line) && KdsRecordFactsOf(kds, r.table, r.index1, r.index2, &facts) == 1 &&
            facts.shown)
            l.record(r, facts);
        return l.going;
    });
}
