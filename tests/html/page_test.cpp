// The page writer: what a KDS names is text wherever it goes, and the page's parts are linked.
#include <gtest/gtest.h>

#include <string>

#include "escape.h"
#include "page.h"

namespace {

// Each case traces one input through escaped: a cut two-byte sequence such as "\xE2\x82" gives two
// replacements rather than one, and a four-byte form past the last code point gives four, so the
// number of replacements always equals the number of offending bytes.
TEST(Escape, MarkupAndControlCharacters) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Sales # 1", "Sales # 1"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\" onmouseover=\"x", "&quot; onmouseover=&quot;x"},
        {"it's & co", "it&#39;s &amp; co"},
        {"a\x01z\x7F", "a\xEF\xBF\xBDz\xEF\xBF\xBD"},  // no control character may stand in a page
        {"tab\tline\n", "tab\tline\n"},
        {"M\xC3\xBCller", "M\xC3\xBCller"},
        // Bytes of no UTF-8 sequence: a Latin-1 name, a lone continuation byte, a cut sequence, an
        // overlong form, a surrogate, beyond U+10FFFF; each byte U+FFFD, the rest kept.
        {"caf\xE9.kds", "caf\xEF\xBF\xBD.kds"},
        {"\x80"
         "a",
         "\xEF\xBF\xBD"
         "a"},
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xE2\x82\xAC \xF0\x9F\x93\x9E", "\xE2\x82\xAC \xF0\x9F\x93\x9E"},  // euro sign, telephone
    };
    // The input is streamed after a failure so that the failing case names itself in the test log.
    for (const Case& c : cases) EXPECT_EQ(escaped(c.in), c.out) << c.in;
}

// css_string writes each character that could end a quoted CSS string as a hex escape followed by
// a space, so a hex digit or letter after it is not read as part of the escape; for example '"'
// becomes "\22 " and '\\' becomes "\5C ".
TEST(Escape, CssStringCannotEndTheStringOrTheStyle) {
    EXPECT_EQ(css_string("Acme 2"), "Acme 2");
    EXPECT_EQ(css_string("a\"b\\c"), "a\\22 b\\5C c");
    // '<', '/' and '>' are all escaped, so "</style>" can never appear in the output and close the
    // style element early.
    EXPECT_EQ(css_string("</style>"), "\\3C \\2F style\\3E ");
    EXPECT_EQ(css_string("\n"), "\\A ");
    EXPECT_EQ(css_string("M\xC3\xBCller"), "M\xC3\xBCller");
    // Invalid bytes get the same replacement as in escaped, so both writers agree on a Latin-1
    // name.
    EXPECT_EQ(css_string("caf\xE9"), "caf\xEF\xBF\xBD");
}

// Each byte other than a digit, letter, '-' or '_' becomes one '_', so "\"><x" of four bytes gives
// "___x" and the id keeps its length.
TEST(Escape, IdPart) {
    EXPECT_EQ(id_part("102"), "102");
    EXPECT_EQ(id_part("1-2_b"), "1-2_b");
    EXPECT_EQ(id_part("\"><x"), "___x");
    EXPECT_EQ(id_part("1 2"), "1_2");
}

// One string holding both a script element and a quote that would close an attribute goes into
// every text field the page writer reads, including the facts, the menu path, a column's title and
// names, a row cell and a sheet name.
page::Page hostile_page() {
    const std::string evil = "<script>alert(1)</script>\" onmouseover=\"alert(2)";
    page::Page p;
    p.lang = "en-US";
    p.kind = "Printout";
    p.installation = evil;
    p.date = evil;
    p.file = evil;
    p.facts = {{"File", evil}};
    page::Section s;
    s.id = "s1";
    s.title = evil;
    s.menu = {evil};
    s.numbered = true;
    s.columns = {{"Number", {}, ""}, {evil, {evil, "Names"}, "1412"}};
    s.rows = {{page::Mark::Plain, {}, {"102", evil}, {}, "station-102", {}}};
    p.sections = {s};
    p.sheets_title = "Stations";
    p.sheets = {{"station-102", "Station 102", evil, "102", {}}};
    return p;
}

TEST(Page, EveryTextFromTheKdsIsEscaped) {
    const std::string html = page::write_page(hostile_page());
    EXPECT_EQ(html.find("<script>alert"), std::string::npos);
    EXPECT_EQ(html.find("\" onmouseover"), std::string::npos);
    // The whole hostile text appears escaped in one piece, in the order it was written.
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;&quot; onmouseover=&quot;alert(2)"),
              std::string::npos);
    // The page's own script is the only one, and the security policy allows no other.
    size_t scripts = 0;
    // Searching again from at + 1 counts each "<script" once; the page's own script element must
    // be the only match.
    for (size_t at = html.find("<script"); at != std::string::npos; at = html.find("<script", at + 1))
        ++scripts;
    EXPECT_EQ(scripts, 1u);
    // The search runs from the script-src directive to its ';', so only that directive is checked
    // for an unsafe keyword.
    const size_t policy = html.find("script-src 'sha256-");
    ASSERT_NE(policy, std::string::npos);
    EXPECT_EQ(html.substr(policy, html.find(';', policy) - policy).find("unsafe"), std::string::npos);
}

TEST(Page, ContentsFollowTheMenuTreeAndLinkEverySection) {
    page::Page p;
    p.lang = "en-US";
    page::Section a, b, c;
    // a and b share the one-level menu Stations, while c sits two levels deep, under System and
    // then Features.
    a.id = "s1", a.title = "Terminal types", a.menu = {"Stations"};
    b.id = "s2", b.title = "Pickup groups", b.menu = {"Stations"};
    c.id = "s3", c.title = "Dialing method", c.menu = {"System", "Features"};
    c.settings = true;
    c.rows = {{page::Mark::Plain,
               {"Dialing method", {"System", "Features", "Dialing"}, "1131"},
               {"Tone"},
               {},
               {},
               {}}};
    p.sections = {a, b, c};
    const std::string html = page::write_page(p);
    // The contents list each menu once, as a span, before the links of its sections.
    const size_t stations = html.find("<span class=\"menu\">Stations</span>");
    ASSERT_NE(stations, std::string::npos);
    EXPECT_LT(stations, html.find("<a href=\"#s1\">Terminal types</a>"));
    EXPECT_LT(html.find("<a href=\"#s1\">"), html.find("<a href=\"#s2\">"));
    // Both sections of one menu under one entry of it.
    const std::string contents = html.substr(0, html.find("</nav>"));
    // Starting 20 bytes past the first Stations entry skips that entry, so any match would be a
    // second entry for the same menu.
    EXPECT_EQ(contents.find(">Stations<", stations + 20), std::string::npos);
    EXPECT_LT(html.find("<span class=\"menu\">System</span>"),
              html.find("<span class=\"menu\">Features</span>"));
    EXPECT_NE(html.find("id=\"s3\""), std::string::npos);
    // A settings row shows the path of its first cell joined by a separator, with the digits in
    // their own span.
    EXPECT_NE(
        html.find("System \xE2\x80\xBA Features \xE2\x80\xBA Dialing <span class=\"digits\">1131</span>"),
        std::string::npos);
}

TEST(Page, ChangedCellsStandSideBySide) {
    page::Page p;
    p.lang = "en-US";
    p.change = true;
    p.changes = {{"Station 102: Name [1412] Sales # 1 \xE2\x86\x92 Sales manager", "station-102"}};
    page::Section s;
    s.id = "s1", s.title = "Names", s.numbered = true;
    s.columns = {{"Number", {}, ""}, {"Terminal type", {}, ""}, {"Name", {}, ""}};
    // The row holds the new cells, then the old cells; the page puts the old value before the new
    // one.
    s.rows = {{page::Mark::Changed,
               {},
               {"102", "Standard", "Sales manager"},
               {"102", "Standard", "Sales # 1"},
               "",
               ""},
              {page::Mark::Added, {}, {"110", "Standard", "Sales # 3"}, {}, {}, {}}};
    p.sections = {s};
    const std::string html = page::write_page(p);
    // The number heads the row; a cell equal in old and new spans both columns, while a changed
    // cell stands once for the old and once for the new value.
    EXPECT_NE(html.find("<tr class=\"changed\"><th scope=\"row\">102</th><td colspan=\"2\">Standard</td>"
                        "<td class=\"changed\">Sales # 1</td><td class=\"changed\">Sales manager</td></tr>"),
              std::string::npos);
    EXPECT_NE(html.find("<tr class=\"added\"><th scope=\"row\">110</th>"), std::string::npos);
    // The list of changes comes before the first section.
    EXPECT_LT(html.find("id=\"change-list\""), html.find("id=\"s1\""));
}

// The page's own words are the caller's, escaped; the printed page's foot keeps its two counters
// wherever the language puts them.
TEST(Page, OwnWordsInTheCallersLanguage) {
    page::Page p = hostile_page();
    p.words.contents = "Inhalt";
    p.words.filter_hint = "Rufnummer \"oder\" Text";
    // The pattern is split at {page} and {pages}; each literal piece becomes a CSS string between
    // the counters, so "/" turns into "\2F " and ". oldal" into "\2E  oldal", the escape's closing
    // space followed by the literal one.
    p.words.page_of = "{page}/{pages}. oldal";
    std::string html = page::write_page(p);
    EXPECT_NE(html.find("id=\"contents-title\">Inhalt</h2>"), std::string::npos);
    EXPECT_NE(html.find("placeholder=\"Rufnummer &quot;oder&quot; Text\""), std::string::npos);
    EXPECT_NE(html.find("content: counter(page) \"\\2F \" counter(pages) \"\\2E  oldal\";"),
              std::string::npos);
    p.words.page_of = "page {page} of {pages}";
    html = page::write_page(p);
    // No empty string is written for a pattern that ends at a counter.
    EXPECT_NE(html.find("content: \"page \" counter(page) \" of \" counter(pages);"), std::string::npos);
    p.words.page_of = "\"{pages}\"";  // a quote cannot end the string
    html = page::write_page(p);
    // The quotes around {pages} are escaped as "\22 " in two strings of their own.
    EXPECT_NE(html.find("content: \"\\22 \" counter(pages) \"\\22 \";"), std::string::npos);
}

}  // namespace
