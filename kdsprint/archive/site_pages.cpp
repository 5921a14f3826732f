/*
 * Writes the archive as static HTML that needs no server. write_site asks the Archive for its
 * installations and writes index.html from them. Then, for each installation numbered from 1 in
 * the order sites() returns, it writes a timeline page and the printout page of the last version.
 * The index and timeline pages are built here on kHead, and the printout page comes from
 * printout_page. Links between pages rely on the same 1-based numbers in index_page, site_page and
 * write_site.
 */
#include "archive/site_pages.h"

#include <sys/stat.h>

#include <cerrno>

#include "archive/change_report.h"
#include "dtblib.h"
#include "html/escape.h"
#include "io.h"

namespace archive {
namespace {

// One style for the site's own pages; the printout pages bring theirs.
constexpr const char* kHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<style>body{font-family:sans-serif;margin:1.5em}table{border-collapse:collapse}"
    "td,th{padding:.2em .8em;text-align:left;border-bottom:1px solid #ddd}"
    "pre{background:#f6f6f6;padding:.5em;overflow-x:auto}.summary{color:#555}</style>\n";

// Hides the rows of the list that do not hold the text typed, as the printout page's filter does.
constexpr const char* kFilterScript =
    "<script>\n"
    "const filter = document.getElementById('filter');\n"
    "filter.hidden = false;\n"
    "filter.addEventListener('input', () => {\n"
    "  const text = filter.value.toLowerCase();\n"
    "  for (const row of document.querySelectorAll('#sites tbody tr'))\n"
    "    row.hidden = !row.textContent.toLowerCase().includes(text);\n"
    "});\n"
    "</script>\n";

std::string title_head(const std::string& title) {
    // Every archived text, titles included, goes through escaped before it reaches the HTML.
    return kHead + ("<title>" + escaped(title) + "</title>\n</head>\n<body>\n");
}

std::string index_page(const std::vector<SiteInfo>& sites) {
    std::string out = title_head("Installations");
    // The filter box starts hidden and kFilterScript unhides it, so a browser without scripts
    // shows the full list and no inert box.
    out += "<h1>Installations</h1>\n<input id=\"filter\" type=\"search\" placeholder=\"Filter\" hidden>\n";
    out +=
        "<table id=\"sites\">\n<thead><tr><th>Installation</th><th>Versions</th><th>Last added</th>"
        "<th>By</th><th>Changes</th></tr></thead>\n<tbody>\n";
    for (size_t i = 0; i < sites.size(); ++i) {
        const SiteInfo& s = sites[i];
        // The link number is i + 1, matching the site-N.html file that write_site writes for the
        // same index.
        out += "<tr><td><a href=\"site-" + std::to_string(i + 1) + ".html\">" + escaped(s.name) +
               "</a></td><td>" + std::to_string(s.versions) + "</td><td>" + escaped(s.last.added_at) +
               "</td><td>" + escaped(s.last.by) + "</td><td>" + escaped(s.last.summary) + "</td></tr>\n";
    }
    return out + "</tbody>\n</table>\n" + kFilterScript + "</body>\n</html>\n";
}

std::string site_page(const SiteInfo& s, size_t n, const std::vector<VersionInfo>& versions) {
    std::string out = title_head(s.name);
    out += "<p><a href=\"index.html\">All installations</a></p>\n<h1>" + escaped(s.name) + "</h1>\n";
    // The printout link is labelled with the version count, the number of the last version, whose
    // page printout-N.html holds.
    out += "<p><a href=\"printout-" + std::to_string(n) + ".html\">Printout of version " +
           std::to_string(s.versions) + "</a></p>\n";
    for (const VersionInfo& v : versions) {
        out += "<section id=\"v" + std::to_string(v.number) + "\">\n<h2>Version " + std::to_string(v.number) +
               "</h2>\n";
        // Empty by, ticket or note fields drop their dash separators as well: with only by set,
        // the line reads the added time, a dash, then by.
        out += "<p>" + escaped(v.added_at) + (v.by.empty() ? "" : " \u2014 " + escaped(v.by)) +
               (v.ticket.empty() ? "" : " \u2014 ticket " + escaped(v.ticket)) +
               (v.note.empty() ? "" : " \u2014 " + escaped(v.note)) + "</p>\n";
        out += "<p class=\"summary\">" + escaped(v.summary) + "</p>\n";
        // The preformatted change block appears only when the version has change text.
        if (!v.changes.empty()) out += "<pre class=\"changes\">" + escaped(v.changes) + "</pre>\n";
        out += "</section>\n";
    }
    return out + "</body>\n</html>\n";
}

bool write_page(const std::string& path, const std::string& text) {
    return write_text(path.c_str(), text) == kOk;
}

}  // namespace

int write_site(Archive& a, const std::string& folder) {
    // An existing folder is accepted; mode 0777 is still narrowed by the process umask.
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        return report_failure("create", shown_name(folder), kWriteFailed);
    const std::vector<SiteInfo> sites = a.sites();
    if (!write_page(folder + "/index.html", index_page(sites))) return kWriteFailed;
    for (size_t i = 0; i < sites.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        if (!write_page(folder + "/site-" + n + ".html",
                        site_page(sites[i], i + 1, a.timeline(sites[i].name))))
            return kWriteFailed;
        // The stored text is parsed again to build the printout page, and the parsed handle is
        // closed before the empty-page check can throw.
        const std::string text = a.show(sites[i].name, 0);
        char error[1024] = "";
        void* kds = dtb_parse(text.data(), text.size(), sites[i].name.c_str(), error, sizeof error);
        // A version that does not parse stops the whole site with ArchiveError instead of a return
        // code, and pages already written stay on disk.
        if (kds == nullptr) throw ArchiveError(std::string("an archived version does not load: ") + error);
        // The title joins the name and version count, so the fourth version of an installation
        // named site prints as "site@4".
        const std::string page = printout_page(kds, sites[i].name + "@" + std::to_string(sites[i].versions),
                                               sites[i].last.added_at);
        dtb_close(kds);
        // printout_page returns an empty string only when its printout fails to build, which it
        // reports as running out of memory.
        if (page.empty()) throw ArchiveError("out of memory");
        if (!write_page(folder + "/printout-" + n + ".html", page)) return kWriteFailed;
    }
    return kOk;
}

}  // namespace archive
