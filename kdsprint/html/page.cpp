/*
 * Writes a Page as one HTML document. Out gathers the text: raw appends markup as given, and text
 * escapes what came from the KDS or the words; CSS content goes through css_string. write_page
 * first puts the head with its security policy, inline style and print margins. Then come the
 * title block, the controls, and the contents built from the sections' menu paths. The change list
 * follows on a change page, then each section's table and the sheets; the inline script closes the
 * body.
 */
#include "page.h"

#include <algorithm>
#include <string_view>

#include "escape.h"
#include "page_assets.h"

namespace page {
namespace {

// Only the page's own script runs, and nothing is fetched: a name that slipped past the escaping
// could neither run nor load anything.
std::string security_policy() {
    // A script runs only when its text hashes to kPageJsHash, so kPageJs and the hash must change
    // together.
    return "default-src 'none'; style-src 'unsafe-inline'; script-src '" + std::string(kPageJsHash) +
           "'; img-src data:; base-uri 'none'; form-action 'none'";
}

// "page {page} of {pages}" as CSS content: the strings around the two page counters.
std::string page_counters(std::string_view format) {
    std::string content;
    for (;;) {
        // "{page}" never matches inside "{pages}", whose sixth character is 's', so the nearer of
        // the two finds is the next placeholder.
        const size_t page = format.find("{page}"), pages = format.find("{pages}");
        const size_t at = std::min(page, pages);
        if (at == std::string_view::npos) break;
        const bool total = at == pages;
        if (at > 0) content += "\"" + css_string(format.substr(0, at)) + "\" ";
        content += total ? "counter(pages) " : "counter(page) ";
        // 7 and 6 are the lengths of "{pages}" and "{page}". For "page {page} of {pages}" the loop
        // gives "page " counter(page) " of " counter(pages) and leaves format empty.
        format.remove_prefix(at + (total ? 7 : 6));
    }
    // A format with no placeholder, even an empty one, still gives one quoted string, so content
    // is never empty when the trailing blank is popped.
    if (!format.empty() || content.empty()) content += "\"" + css_string(format) + "\" ";
    content.pop_back();
    return content;
}

// The running header and the page numbers of a printed page; the names come from the KDS.
std::string print_margins(const Page& p) {
    return "@page { size: A4; margin: 16mm 14mm 16mm;\n"
           "  @top-left { content: \"" +
           css_string(p.installation) +
           "\"; font-size: 8pt; color: #444; }\n"
           "  @top-right { content: \"" +
           css_string(p.date) +
           "\"; font-size: 8pt; color: #444; }\n"
           "  @bottom-center { content: " +
           page_counters(p.words.page_of) + "; font-size: 8pt; }\n}\n";
}

// Both appenders return the Out so calls chain; only text escapes.
struct Out {
    std::string s;
    Out& raw(std::string_view text) { return s += text, *this; }
    Out& text(std::string_view text) { return append_escaped(s, text), *this; }
};

// The menu names of a path, "Stations › Names", and its digits in small type.
void put_menu_names(Out& o, const std::vector<std::string>& menus, std::string_view digits) {
    if (menus.empty() && digits.empty()) return;
    o.raw("<span class=\"menu-names\">");
    // U+203A stands between menu names; the first name has none before it.
    for (size_t i = 0; i < menus.size(); ++i) o.raw(i == 0 ? "" : " \xE2\x80\xBA ").text(menus[i]);
    if (!digits.empty())
        o.raw(menus.empty() ? "" : " ").raw("<span class=\"digits\">").text(digits).raw("</span>");
    o.raw("</span>");
}

void put_label(Out& o, const Label& l) {
    o.text(l.text);
    put_menu_names(o, l.menus, l.digits);
}

void put_head(Out& o, const Page& p) {
    o.raw("<!DOCTYPE html>\n<html lang=\"")
        .text(p.lang)
        .raw("\" class=\"nojs\">\n<head>\n<meta charset=\"utf-8\">\n");
    o.raw("<meta http-equiv=\"Content-Security-Policy\" content=\"").raw(security_policy()).raw("\">\n");
    o.raw("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
    // The em dash is left out when there is no installation name.
    o.raw("<title>").text(p.installation).raw(p.installation.empty() ? "" : " \xE2\x80\x94 ").text(p.file);
    o.raw("</title>\n<style>\n").raw(kPageCss).raw(print_margins(p)).raw("</style>\n</head>\n");
}

void put_title_block(Out& o, const Page& p) {
    o.raw("<header class=\"title-block\" id=\"top\">\n<p class=\"kind\">").text(p.kind).raw("</p>\n<h1>");
    o.text(p.installation).raw("</h1>\n<dl>\n");
    for (const Fact& f : p.facts) o.raw("<dt>").text(f.label).raw("</dt><dd>").text(f.value).raw("</dd>\n");
    o.raw("</dl>\n</header>\n");
}

// The filter, and the toggle of the unused entries where there are any (not on a change page).
void put_controls(Out& o, const Words& w, bool unused) {
    o.raw("<div id=\"controls\" hidden>\n<label>").text(w.filter);
    o.raw(" <input type=\"search\" id=\"filter\" placeholder=\"").text(w.filter_hint).raw("\"></label>\n");
    if (unused)
        o.raw("<label><input type=\"checkbox\" id=\"show-unused\"> ").text(w.show_unused).raw("</label>\n");
    o.raw("<span id=\"filter-status\" aria-live=\"polite\"");
    // One data- attribute per plural category, with its form as the value.
    for (const auto& [category, form] : w.rows_counted)
        o.raw(" data-").text(category).raw("=\"").text(form).raw("\"");
    // The last form also stands for any unnamed category, so when it is not already "other" it is
    // written again as data-other.
    if (!w.rows_counted.empty() && w.rows_counted.back().first != "other")
        o.raw(" data-other=\"").text(w.rows_counted.back().second).raw("\"");
    o.raw("></span>\n</div>\n");
}

// The table of contents: the menus in the order the sections first reach them, each section
// under its menu.
struct TocNode {
    std::string menu;
    std::vector<TocNode> children;
    std::vector<const Section*> sections;
    std::vector<size_t> order;  // sections and children as the printout first reaches them: a
                                // section's index, or kChild plus a child's index
};

// Splits the order values: below kChild is a section's index, from it a child's; this holds while
// a node has fewer than 2^30 sections.
constexpr size_t kChild = size_t(1) << 30;

// Each section walks its menu path from the root, making a child the first time a name is met at
// that level and noting it in order, then joins the node its path ends at. Sections with menus
// {"Stations"}, then {}, give the root order [kChild + 0, 0] and Stations the order [0].
TocNode toc_tree(const std::vector<Section>& sections) {
    TocNode root;
    for (const Section& s : sections) {
        TocNode* node = &root;
        for (const std::string& m : s.menu) {
            auto next = std::find_if(node->children.begin(), node->children.end(),
                                     [&](const TocNode& c) { return c.menu == m; });
            if (next == node->children.end()) {
                node->order.push_back(kChild + node->children.size());
                next = node->children.insert(next, TocNode{m, {}, {}, {}});
            }
            node = &*next;
        }
        node->order.push_back(node->sections.size());
        node->sections.push_back(&s);
    }
    return root;
}

bool all_unused(const Section& s) {
    for (const Row& r : s.rows)
        if (r.mark != Mark::Unused) return false;
    // A section without rows does not count as unused.
    return !s.rows.empty();
}

// The section a menu of the contents links to: one listed beside it under the menu's own name.
const Section* own_section(const TocNode& parent, const TocNode& menu) {
    // Only sections directly under the parent are searched, and the first with the menu's name
    // wins.
    for (const Section* s : parent.sections)
        if (s->title == menu.menu) return s;
    return nullptr;
}

void put_toc_link(Out& o, const Section& s) {
    o.raw("<a href=\"#").text(s.id).raw("\">").text(s.title).raw("</a>");
}

void put_toc_node(Out& o, const TocNode& n) {
    // A section that a menu heading links to is skipped in the list, so it shows once.
    std::vector<const Section*> owned;
    for (const TocNode& c : n.children)
        if (const Section* s = own_section(n, c)) owned.push_back(s);
    for (const size_t at : n.order) {
        if (at < kChild) {
            const Section* s = n.sections[at];
            if (std::find(owned.begin(), owned.end(), s) != owned.end()) continue;
            o.raw(all_unused(*s) ? "<li class=\"unused\">" : "<li>");
            put_toc_link(o, *s);
            o.raw("</li>\n");
            continue;
        }
        const TocNode& c = n.children[at - kChild];
        o.raw("<li><span class=\"menu\">");
        const Section* own = own_section(n, c);
        // Without such a section the menu name stands as plain text.
        own != nullptr ? put_toc_link(o, *own) : (void)o.text(c.menu);
        o.raw("</span>\n<ul>\n");
        put_toc_node(o, c);
        o.raw("</ul></li>\n");
    }
}

void put_contents(Out& o, const Page& p) {
    o.raw(
        "<nav id=\"contents\" aria-labelledby=\"contents-title\">\n<h2 "
        "id=\"contents-title\">");
    o.text(p.words.contents).raw("</h2>\n<ul>\n");
    // The contents link appears only when there are changes; put_change_list still writes its
    // section with the no-changes note.
    if (p.change && !p.changes.empty())
        o.raw("<li><a href=\"#change-list\">").text(p.words.change_list).raw("</a></li>\n");
    put_toc_node(o, toc_tree(p.sections));
    if (!p.sheets.empty()) o.raw("<li><a href=\"#entity-index\">").text(p.sheets_title).raw("</a></li>\n");
    o.raw("</ul>\n</nav>\n");
}

void put_change_list(Out& o, const Page& p) {
    o.raw("<section id=\"change-list\">\n<h2>").text(p.words.change_list).raw("</h2>\n");
    if (p.changes.empty()) o.raw("<p class=\"note\">").text(p.words.no_changes).raw("</p>\n");
    if (!p.changes.empty()) o.raw("<ol>\n");
    for (const ChangeLine& c : p.changes) {
        o.raw("<li>");
        if (!c.target.empty()) o.raw("<a href=\"#").text(c.target).raw("\">");
        o.text(c.text).raw(c.target.empty() ? "" : "</a>").raw("</li>\n");
    }
    if (!p.changes.empty()) o.raw("</ol>\n");
    o.raw("</section>\n");
}

// Each class starts with a blank so it can follow "<tr" directly; Plain adds none.
const char* row_class(Mark m) {
    switch (m) {
        case Mark::Plain: return "";
        case Mark::Unused: return " class=\"unused\"";
        case Mark::Added: return " class=\"added\"";
        case Mark::Removed: return " class=\"removed\"";
        case Mark::Changed: return " class=\"changed\"";
    }
    return "";
}

void put_number_cell(Out& o, const Row& r) {
    o.raw("<th scope=\"row\">");
    if (!r.sheet.empty()) o.raw("<a href=\"#").text(r.sheet).raw("\">");
    // A row with no cells gets an empty number cell; the link closes only when it was opened.
    o.text(r.cells.empty() ? std::string_view() : r.cells[0]).raw(r.sheet.empty() ? "</th>" : "</a></th>");
}

// A value cell; on the change page every column has an old and a new side, joined where equal.
void put_value_cell(Out& o, const Row& r, size_t i, bool change) {
    const std::string_view now = i < r.cells.size() ? r.cells[i] : std::string_view();
    // Only a Changed row whose old value differs in this column splits. Old "12" and new "13" give
    // two cells; an equal column gives one cell spanning both sides.
    if (change && r.mark == Mark::Changed && i < r.old_cells.size() && r.old_cells[i] != now) {
        o.raw("<td class=\"changed\">").text(r.old_cells[i]).raw("</td><td class=\"changed\">").text(now);
        o.raw("</td>");
        return;
    }
    o.raw(change ? "<td colspan=\"2\">" : "<td>").text(now).raw("</td>");
}

// The heads of a change's old and new columns.
void put_sides(Out& o, const Words& w) {
    o.raw("<th class=\"side\">")
        .text(w.old_side)
        .raw("</th><th class=\"side\">")
        .text(w.new_side)
        .raw("</th>");
}

void put_list_head(Out& o, const Section& s, const Words& w, bool change) {
    const size_t first = s.numbered ? 1 : 0;
    o.raw("<thead>\n<tr>");
    for (size_t i = 0; i < s.columns.size(); ++i) {
        // The number column is not compared: it spans both head rows instead of having sides.
        const bool number = i < first;
        o.raw(change && !number ? "<th scope=\"colgroup\" colspan=\"2\">"
              : change          ? "<th rowspan=\"2\">"
                                : "<th>");
        put_label(o, s.columns[i]);
        o.raw("</th>");
    }
    o.raw("</tr>\n");
    if (change) {
        o.raw("<tr>");
        // One pair of side heads goes under each value column, matching the colspan above.
        for (size_t i = first; i < s.columns.size(); ++i) put_sides(o, w);
        o.raw("</tr>\n");
    }
    o.raw("</thead>\n");
}

void put_list(Out& o, const Section& s, const Words& w, bool change) {
    o.raw("<table class=\"list\">\n");
    put_list_head(o, s, w, change);
    o.raw("<tbody>\n");
    for (const Row& r : s.rows) {
        o.raw("<tr").raw(row_class(r.mark)).raw(">");
        if (s.numbered) put_number_cell(o, r);
        // Value cells start at the same index as the value columns, since a list row's cells put
        // the number first.
        for (size_t i = s.numbered ? 1 : 0; i < s.columns.size(); ++i) put_value_cell(o, r, i, change);
        o.raw("</tr>\n");
    }
    o.raw("</tbody>\n</table>\n");
}

void put_settings(Out& o, const Section& s, const Words& w, bool change) {
    o.raw("<table class=\"settings\">\n");
    if (change) {
        // The empty cell stands above the labels, so the sides fall over the value's two cells.
        o.raw("<thead><tr><td></td>");
        put_sides(o, w);
        o.raw("</tr></thead>\n");
    }
    o.raw("<tbody>\n");
    for (const Row& r : s.rows) {
        o.raw("<tr").raw(row_class(r.mark)).raw("><th scope=\"row\">");
        put_label(o, r.label);
        o.raw("</th>");
        // A setting's value is its only cell, index 0.
        put_value_cell(o, r, 0, change);
        o.raw("</tr>\n");
    }
    o.raw("</tbody>\n</table>\n");
}

void put_section(Out& o, const Section& s, const Words& w, bool change, const char* tag) {
    o.raw("<section class=\"section")
        .raw(all_unused(s) ? " unused" : "")
        .raw("\" id=\"")
        .text(s.id)
        .raw("\">\n<");
    o.raw(tag).raw(">").text(s.title);
    // The heading shows the menu names but no digits.
    put_menu_names(o, s.menu, "");
    o.raw("</").raw(tag).raw(">\n");
    s.settings ? put_settings(o, s, w, change) : put_list(o, s, w, change);
    o.raw("</section>\n");
}

void put_sheets(Out& o, const Page& p) {
    o.raw("<nav id=\"entity-index\" aria-labelledby=\"entity-index-title\">\n<h2 id=\"entity-index-title\">");
    o.text(p.sheets_title).raw("</h2>\n<ul>\n");
    for (const Sheet& s : p.sheets) {
        // The index links each sheet by its anchor, with its number before its name.
        o.raw("<li><a href=\"#").text(s.id).raw("\"><span class=\"number\">").text(s.number).raw("</span> ");
        o.text(s.name).raw("</a></li>\n");
    }
    o.raw("</ul>\n</nav>\n");
    for (const Sheet& s : p.sheets) {
        o.raw("<section class=\"sheet\" id=\"").text(s.id).raw("\">\n<h2>").text(s.title);
        if (!s.name.empty()) o.raw(" \xE2\x80\x94 ").text(s.name);
        o.raw("</h2>\n");
        for (const Section& g : s.groups) {
            // A group carries no id: its id is that of the section it comes from, so its heading
            // links back there and no anchor is repeated.
            o.raw(all_unused(g) ? "<section class=\"group unused\">" : "<section class=\"group\">");
            o.raw("\n<h3><a href=\"#").text(g.id).raw("\">").text(g.title).raw("</a></h3>\n");
            // Sheets never show old and new sides.
            put_settings(o, g, p.words, false);
            o.raw("</section>\n");
        }
        o.raw("</section>\n");
    }
}

}  // namespace

std::string write_page(const Page& p) {
    Out o;
    put_head(o, p);
    o.raw("<body>\n");
    put_title_block(o, p);
    // The unused toggle is offered only on a printout page; a change page's rows are Added,
    // Removed or Changed.
    put_controls(o, p.words, !p.change);
    put_contents(o, p);
    o.raw("<main>\n");
    if (p.change) put_change_list(o, p);
    for (const Section& s : p.sections) put_section(o, s, p.words, p.change, "h2");
    if (!p.sheets.empty()) put_sheets(o, p);
    // The script goes after all the page's elements, and its text is what the security policy's
    // hash must match.
    o.raw("</main>\n<script>").raw(kPageJs).raw("</script>\n</body>\n</html>\n");
    return std::move(o.s);
}

}  // namespace page
