// Every text of every language fits the printout column that the catalog's template gives it
// ("#. max-width: N" in langtab/catalog/texts.pot, counted in bytes of the language's code page),
// and no text can break a line or act as a printf conversion.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "external/langtab.h"
#include "langtab_fixture.h"

namespace {

const std::string kTemplate = std::string(KDSPRINT_SOURCE) + "/langtab/catalog/texts.pot";

// The text ids of the template and the widths of those that must fit a column.
struct Template {
    std::vector<unsigned> ids;
    std::map<unsigned, unsigned> max_width;
};

bool starts_with(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// The quoted text id of a msgctxt line, or -1 for any other context (the difference title).
long context_id(const std::string& line) {
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    const std::string key = line.substr(open + 1, close - open - 1);
    if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stol(key);
}

// A "#. max-width: N" comment belongs to the entry whose msgctxt follows it.
Template read_template(const std::string& path) {
    Template t;
    std::ifstream in(path);
    std::string line;
    long pending = -1;
    while (std::getline(in, line)) {
        if (starts_with(line, "#. max-width:"))
            pending = std::stol(line.substr(std::strlen("#. max-width:")));
        if (!starts_with(line, "msgctxt ")) continue;
        const long id = context_id(line);
        if (id >= 0) t.ids.push_back(unsigned(id));
        if (id >= 0 && pending >= 0) t.max_width[unsigned(id)] = unsigned(pending);
        pending = -1;
    }
    return t;
}

// Ids beyond the table, or an entry without a text, read as the empty text.
const char* text_of(const Exported& language, unsigned id) {
    if (id >= langtab_text_count || language.texts[id] == nullptr) return "";
    return language.texts[id];
}

const Template& catalog_template() {
    static const Template t = read_template(kTemplate);
    return t;
}

}  // namespace

// The reader found the template's widths: the call number column of 7 takes texts of 6 bytes.
TEST(ColumnFit, TemplateGivesTheWidths) {
    const Template& t = catalog_template();
    ASSERT_GT(t.ids.size(), 590u) << kTemplate;
    ASSERT_GT(t.max_width.size(), 300u) << kTemplate;
    EXPECT_EQ(t.max_width.at(557), 6u);
    EXPECT_EQ(t.max_width.at(1351), 1u);
}

TEST(ColumnFit, EveryTextFitsItsColumn) {
    for (const Exported& language : kExported)
        for (const auto& [id, width] : catalog_template().max_width) {
            const char* text = text_of(language, id);
            EXPECT_LE(std::strlen(text), width)
                << language.code << " text " << id << " \"" << text << "\" is wider than its column";
        }
}

// A newline or tab would break the fixed-width layout; a '%' would be taken as a conversion by
// anyone who formats a text.
TEST(ColumnFit, TextsAreSingleLinesWithoutPercent) {
    for (const Exported& language : kExported)
        for (unsigned id : catalog_template().ids) {
            const char* text = text_of(language, id);
            EXPECT_EQ(std::strpbrk(text, "\n\r\t%"), nullptr)
                << language.code << " text " << id << " \"" << text << "\" holds a newline, tab or '%'";
        }
}
