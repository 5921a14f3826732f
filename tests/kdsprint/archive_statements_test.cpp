// The archive's statements of a KDS text: what two versions compare by, and the text rebuilt.
#include <gtest/gtest.h>

#include "archive/statements.h"

namespace {

TEST(ArchiveStatements, KeyedByWhatTheySetWithLayoutAndCommentsLeftOut) {
    const archive::Statements s = archive::statements_of(
        "\xEF\xBB\xBFkds 1\r\n"
        "charset utf-8\n"
        "# a comment\n"
        "record 0x49 - -\t:  str:\"Acme # 1 \\\"x\\\"\"   # the system name\r\n"
        "record 10 0 - : u8:1\n"
        "keyed 300 2 count=3 : ff 01\n"
        "port 2 0 1 17 invalid\n");
    const archive::Statements expected = {
        {"0", "charset utf-8"},
        {"3 2 0 1", "port 2 0 1 17 invalid"},
        {"5 10 0 -", "record 10 0 - : u8:1"},
        {"5 73 - -", "record 0x49 - - : str:\"Acme # 1 \\\"x\\\"\""},
        {"6 300 2", "keyed 300 2 count=3 : ff 01"},
    };
    EXPECT_EQ(s, expected);
    EXPECT_EQ(archive::kds_text_of(s),
              "kds 1\ncharset utf-8\nport 2 0 1 17 invalid\nrecord 10 0 - : u8:1\n"
              "record 0x49 - - : str:\"Acme # 1 \\\"x\\\"\"\nkeyed 300 2 count=3 : ff 01\n");
    // The same record written in hex or decimal is one statement changed, not one removed and one added.
    EXPECT_EQ(archive::statements_of("kds 1\nrecord 73 - - : u16:2\n").begin()->first, "5 73 - -");
}

}  // namespace
