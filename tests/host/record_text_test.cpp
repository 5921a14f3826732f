// Control characters of a record's text reach no printout: a name cannot add a line or send a
// terminal an escape sequence.
#include <gtest/gtest.h>

#include <string>

#include "host_fixture.h"
#include "test_kds.h"

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(RecordText, ControlCharactersShowAsQuestionMarks) {
    const std::string sample = read_file(sample_path());
    const std::string plain = replaced(sample, R"(str:"Reception")", R"(str:"Acme--Fax [1134] On")");
    const std::string forged = replaced(sample, R"(str:"Reception")", R"(str:"Acme\x0D\x0AFax [1134] On")");
    const std::string escape = replaced(sample, R"(str:"Acme Trading")", R"(str:"\x1B[2J\x07\x7F")");
    TestKds plain_kds(plain), forged_kds(forged), escape_kds(escape);
    for (int mode : {0, 1}) {
        // The forged name prints exactly where and as wide as a plain one: no line is added.
        std::string expected = print_to_string(mode, plain_kds.get());
        for (size_t at; (at = expected.find("Acme--Fax")) != std::string::npos;)
            expected.replace(at, 6, "Acme??");
        EXPECT_NE(expected.find("Acme??Fax [1134] On"), std::string::npos);
        EXPECT_EQ(print_to_string(mode, forged_kds.get()), expected);
        const std::string escaped = print_to_string(mode, escape_kds.get());
        EXPECT_EQ(escaped.find_first_of("\x1B\x07\x7F"), std::string::npos);
        EXPECT_NE(escaped.find("?[2J??"), std::string::npos);
    }
}

}  // namespace
