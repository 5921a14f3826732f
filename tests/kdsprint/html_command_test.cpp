// kdsprint html as a script runs it: the page of a KDS in its language, the change page, and no
// page at all on an input error. The page in a browser: tests/html/browser_test.py.
#include "cli_fixture.h"

namespace {

class Html : public Cli {};

TEST_F(Html, PageOfAPrintoutInItsLanguage) {
    const std::string sample = std::string(KDSPRINT_SOURCE) + "/examples/sample.kds";
    const Result page = run("html " + sample);
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_EQ(page.out.rfind("<!DOCTYPE html>\n<html lang=\"en-US\"", 0), 0u);
    EXPECT_NE(page.out.find("<h1>Acme Trading</h1>"), std::string::npos);
    EXPECT_NE(page.out.find("id=\"station-102\""), std::string::npos);
    EXPECT_NE(page.out.find("M\xC3\xBCller"), std::string::npos);  // UTF-8, whatever the code page
    // In French, the station index and sheets take the French words of the texts.
    const Result french = run("html --language fra " + sample);
    ASSERT_EQ(french.status, 0) << french.err;
    EXPECT_EQ(french.out.rfind("<!DOCTYPE html>\n<html lang=\"fr\"", 0), 0u);
    EXPECT_NE(french.out.find("id=\"entity-index-title\">Postes</h2>"), std::string::npos);
    EXPECT_NE(french.out.find("<h2>Poste 102"), std::string::npos);
    const Result short_page = run("html --short " + sample);
    ASSERT_EQ(short_page.status, 0) << short_page.err;
    EXPECT_LT(short_page.out.size(), page.out.size());
}

TEST_F(Html, ChangePageListsTheChangesOrNone) {
    const std::string sample = std::string(KDSPRINT_SOURCE) + "/examples/sample.kds";
    const Result change =
        run("html " + sample + " " + std::string(KDSPRINT_SOURCE) + "/examples/sample-changed.kds");
    ASSERT_EQ(change.status, 1) << change.err;  // as diff: they differ
    EXPECT_NE(change.out.find("id=\"change-list\""), std::string::npos);
    EXPECT_NE(change.out.find("Sales manager"), std::string::npos);
    EXPECT_NE(change.out.find("<tr class=\"added\">"), std::string::npos);
    const Result same = run("html " + sample + " " + sample);
    ASSERT_EQ(same.status, 0) << same.err;  // the same
    EXPECT_NE(same.out.find("No changes."), std::string::npos);
    EXPECT_EQ(same.out.find("<tr class="), std::string::npos);
}

TEST_F(Html, InputErrorWritesNoPage) {
    write("bad.kds", "kds 1\nrecord x\n");
    const Result bad = run("html bad.kds -o page.html");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("bad.kds:2"), std::string::npos) << bad.err;
    EXPECT_EQ(run("html missing.kds -o page.html").status, 2);
    EXPECT_EQ(run("html a.kds b.kds c.kds").status, 2);
    EXPECT_EQ(files(), std::vector<std::string>{"bad.kds"});
}

}  // namespace
