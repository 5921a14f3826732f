#include "fields/record_facts.h"

#include <algorithm>
#include <cstring>

#include "external/dtb.h"
#include "fields/catalogue.h"
#include "fields/families.h"
#include "fields/renderings.h"
#include "print/read.h"

namespace {

constexpr uint32_t kCallNumberTable = 56;
constexpr uint32_t kLanguageTable = 10;  // checked by the loader: not a choice of the printout's

// Names that a list prints in a column of their own, so that a longer one pushes the columns after
// it: the widths of the station lists' name columns.
struct NameColumn {
    uint32_t table;
    uint8_t width;
    KdsEntityKind of;  // whose name it is, numbered by index1
};
// clang-format off
constexpr NameColumn kNameColumns[] = {
//   table  width  of
    {55,    16,    KDS_ENTITY_STATION},
};
// clang-format on

const NameColumn* name_column(uint32_t table) {
    const auto* end = std::end(kNameColumns);
    const auto* it =
        std::find_if(std::begin(kNameColumns), end, [table](auto& n) { return n.table == table; });
    return it != end ? it : nullptr;
}

bool blank_when_unlisted(const Rendering& r) {
    return (r.family == Family::TextChoice || r.family == Family::PaddedChoice) &&
           (r.unlisted.kind == Else::Blanks || r.unlisted.kind == Else::Nothing);
}

// The station whose call number the rendering prints for the record, or kNoValue.
uint16_t named_station(const Rendering& r, uint16_t index2, const uint8_t* record) {
    const uint16_t value = field16(record, 0);
    if (r.family == Family::Number && r.form == Form::CallNumber)
        return r.unlisted.kind == Else::NoTest || value != kNoValue ? value : kNoValue;
    return r.family == Family::Own ? own_named_station(r.own, index2, record) : kNoValue;
}

void value_facts(const Rendering& r, uint16_t index2, const uint8_t* record, KdsRecordFacts& facts) {
    const uint16_t value = field16(record, 0);
    facts.value = value;
    if (r.family == Family::TextChoice || r.family == Family::PaddedChoice) {
        facts.choice_count = r.choices.size;
        for (uint8_t i = 0; i < r.choices.size; ++i) facts.choices[i] = r.choices.items[i].value;
        facts.unlisted =
            blank_when_unlisted(r) && value != kNoValue && find_choice(r.choices, value) == nullptr;
    }
    facts.station = named_station(r, index2, record);
    if (facts.station != kNoValue) {
        uint8_t station[kMaxRecord];
        facts.station_unnumbered = read_record(kCallNumberTable, facts.station, kNoIndex, station) == 0;
    }
}

}  // namespace

void record_facts(uint32_t table, uint16_t index1, uint16_t index2, KdsRecordFacts& facts) {
    facts = {};
    facts.station = kNoValue;
    const Rendering* rendering = table == kLanguageTable ? nullptr : find_rendering(table);
    const NameColumn* name = index2 == kNoIndex ? name_column(table) : nullptr;
    const bool call_number = table == kCallNumberTable && index2 == kNoIndex;
    if (rendering == nullptr && name == nullptr && !call_number) return;
    uint8_t record[kMaxRecord];
    const uint8_t count = read_record(table, index1, index2, record);
    if (count == 0) return;
    facts.shown = 1;
    if (rendering != nullptr && count >= 2) value_facts(*rendering, index2, record, facts);
    if (name != nullptr) {
        uint8_t text[255];
        facts.name_of = name->of;
        facts.name_length = cell_string_text(record, kMaxRecord, count, CellText::Plain, text);
        facts.name_width = name->width;
    }
    if (call_number) {
        uint8_t digits[kCallNumberText];
        const uint8_t n = call_number_digits(index1, digits);
        std::memcpy(facts.call_number, digits, n);
    }
}
