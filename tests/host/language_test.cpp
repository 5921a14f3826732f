// The language facts the C interface gives a host: which language a KDS prints in, and the texts
// of each language, as the printouts use them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kdsprint.h"
#include "test_kds.h"

namespace {

TEST(HostLanguage, KdsLanguageAsThePrintoutChoosesIt) {
    struct Case {
        const char* kds;
        int language;
    };
    const Case cases[] = {
        {"kds 1\nrecord 10 0 - : u8:5 u8:9\n", 5},  // first byte of entry 0
        {"kds 1\nrecord 10 0 - : u8:26\n", 26},     // the last language
        {"kds 1\nrecord 10 0 - : u8:27\n", 0},      // no texts for it: language 0
        {"kds 1\n", 0},                             // no entry 0
    };
    for (const Case& c : cases) {
        TestKds kds(c.kds);
        EXPECT_EQ(KdsLanguage(kds.get()), c.language) << c.kds;
    }
}

TEST(HostLanguage, KdsLanguageTextEndsPastTheLastIdAndLanguage) {
    unsigned count = 0;
    while (KdsLanguageText(0, count) != nullptr) ++count;
    EXPECT_GT(count, 1000u);
    for (int language = 0; language < KDS_LANGUAGE_COUNT; ++language) {
        EXPECT_NE(KdsLanguageText(language, 0), nullptr) << language;
        EXPECT_EQ(KdsLanguageText(language, count), nullptr) << language;
    }
    EXPECT_EQ(KdsLanguageText(KDS_LANGUAGE_COUNT, 0), nullptr);
    EXPECT_EQ(KdsLanguageText(-1, 0), nullptr);
}

}  // namespace
