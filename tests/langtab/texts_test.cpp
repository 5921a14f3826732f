// The built language text library, against the catalog it was generated from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog.h"
#include "external/langtab.h"
#include "langtab_fixture.h"
#include "po_read.h"

namespace {

const std::string kCatalog = std::string(KDSPRINT_SOURCE) + "/langtab/catalog/";

Catalog catalog_of_source_tree() {
    std::vector<std::string> po_paths, errors;
    for (const auto& f : std::filesystem::directory_iterator(kCatalog))
        if (f.path().extension() == ".po") po_paths.push_back(f.path().string());
    Catalog catalog;
    EXPECT_TRUE(catalog_build(kCatalog + "texts.pot", po_paths, catalog, errors))
        << errors.size() << " errors";
    return catalog;
}

}  // namespace

TEST(Langtab, EveryEntryOfEveryLanguageIsAText) {
    for (const Exported& l : kExported)
        for (unsigned id = 0; id < langtab_text_count; ++id)
            ASSERT_NE(l.texts[id], nullptr) << l.code << " " << id;
}

TEST(Langtab, TextCountIsOnePastTheCatalogsHighestId) {
    PoEntries entries;
    std::vector<std::string> errors;
    ASSERT_TRUE(po_read(kCatalog + "texts.pot", entries, errors));
    unsigned highest = 0;
    for (const auto& [key, entry] : entries)
        if (key != kDeltaTitleKey) highest = std::max(highest, unsigned(std::stoul(key)));
    EXPECT_EQ(langtab_text_count, highest + 1);
}

TEST(Langtab, DifferenceTitlesTakeSixStrings) {
    for (const Exported& l : kExported) {
        ASSERT_NE(*l.delta_title, nullptr) << l.code;
        EXPECT_EQ(delta_title_problem(*l.delta_title), "") << l.code << ": " << *l.delta_title;
    }
}

// Every byte of every text, as the generator converted it from the catalog, came through the
// generated source unchanged.
TEST(Langtab, TablesHoldTheCatalogByteForByte) {
    const Catalog catalog = catalog_of_source_tree();
    ASSERT_EQ(catalog.languages.size(), std::size(kExported));
    ASSERT_EQ(catalog.text_count, langtab_text_count);
    for (size_t i = 0; i < std::size(kExported); ++i) {
        const LanguageTexts& lang = catalog.languages[i];
        ASSERT_STREQ(lang.code, kExported[i].code);
        for (unsigned id = 0; id < langtab_text_count; ++id)
            ASSERT_EQ(lang.texts[id], kExported[i].texts[id]) << lang.code << " " << id;
        EXPECT_EQ(lang.delta_title, *kExported[i].delta_title) << lang.code;
    }
}

// The print library ends a text at a byte 0xFF as at NUL: a character that the code page puts at
// 0xFF (CP1251 'я', CP1252 'ÿ', CP1250/CP1257 '˙') would cut the text short in a printout.
TEST(Langtab, NoTextHoldsTheEndByte0xFF) {
    for (const Exported& l : kExported) {
        std::string cut;
        for (unsigned id = 0; id < langtab_text_count; ++id)
            if (std::strchr(l.texts[id], '\xFF') != nullptr) cut += " " + std::to_string(id);
        EXPECT_EQ(cut, "") << l.code << ": texts that a 0xFF byte would cut short:" << cut;
    }
}
