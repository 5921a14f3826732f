// The subcommands of kdsprint archive: a row each, and what each writes.
#include "archive/archive_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "archive/archive.h"
#include "archive/change_report.h"
#include "archive/site_pages.h"
#include "archive/tables.h"
#include "changes/diff_command.h"
#include "dtblib.h"

namespace {

using archive::Archive;

// One row of the dispatch table: run_archive finds the row by name, checks the operand count
// against min_operands and max_operands, and only then calls run with the opened archive. The
// counts leave out the subcommand's own name, so "show SITE" has one operand.
struct Subcommand {
    const char* name;
    int (*run)(const Options& o, Archive& a);
    size_t min_operands, max_operands;  // after the subcommand's name
    const char* usage;
};

// Declared ahead so that kSubcommands can name each handler before its definition below.
int run_add(const Options& o, Archive& a);
int run_show(const Options& o, Archive& a);
int run_sites(const Options& o, Archive& a);
int run_log(const Options& o, Archive& a);
int run_changes_of(const Options& o, Archive& a);
int run_search(const Options& o, Archive& a);
int run_html_site(const Options& o, Archive& a);
int run_reindex(const Options& o, Archive& a);

// clang-format off
constexpr Subcommand kSubcommands[] = {
//   name       run              operands      usage
    {"add",     run_add,         1, kAnyNumber, "add [--site NAME] [--by WHO] [--ticket ID] [--note TEXT] KDS..."},
    {"show",    run_show,        1, 1,          "show SITE[@N]"},
    {"sites",   run_sites,       0, 0,          "sites"},
    {"log",     run_log,         1, 1,          "log SITE"},
    {"changes", run_changes_of,  1, 3,          "changes [--since DATE | --since-by WHO] SITE [A [B]]"},
    {"search",  run_search,      0, 1,          "search [--path DIGITS] [--title TEXT] [--entity N] [--site NAME] [--all-versions] [VALUE]"},
    {"html",    run_html_site,   1, 3,          "html OUTDIR | html SITE A B [-o OUT.html]"},
    {"reindex", run_reindex,     0, 0,          "reindex"},
};
// Indexed by the numbers of KdsEntityKind, so the order of the names must follow that enum.
constexpr const char* kEntityNames[] = {"", "station", "trunk", "port", "slot", "row"};  // ORDER KdsEntityKind
// clang-format on

const char* entity_name(int kind) {
    // A kind that is negative or past the array's last entry gives "" rather than reading outside
    // the array.
    return kind >= 0 && size_t(kind) < std::size(kEntityNames) ? kEntityNames[kind] : "";
}

// Turns an absent option into "", which SearchQuery and NewVersion read as "not given".
std::string text_or_empty(const char* value) { return value != nullptr ? value : ""; }

// The operands after the subcommand's name.
const char* operand(const Options& o, size_t n) {
    // operands[0] is the subcommand's name, so operand n is operands[n + 1]. Past the end it gives
    // null, which run_changes_of and the two html forms test to see which of A and B were given.
    // Required operands are never null here because run_archive has already checked min_operands.
    return n + 1 < o.operands.size() ? o.operands[n + 1] : nullptr;
}

// --store, else $KDSPRINT_ARCHIVE, else archive.sqlite in the user's data folder (made when missing).
bool store_location(std::string& location) {
    // Only reached when --store is absent. A set but empty KDSPRINT_ARCHIVE counts as unset and
    // falls through to the data folder.
    if (const char* given = std::getenv("KDSPRINT_ARCHIVE"); given != nullptr && given[0] != '\0') {
        location = given;
        return true;
    }
    std::string folder;
    // XDG_DATA_HOME is used only when it is an absolute path; otherwise the folder is
    // $HOME/.local/share.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        folder = data;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        folder = std::string(home) + "/.local/share";
    } else {
        std::fprintf(stderr, "kdsprint: no archive: give --store FILE, or set KDSPRINT_ARCHIVE or HOME\n");
        return false;
    }
    // Creates each ancestor in turn. The search starts at 1 so the root "/" is skipped. For
    // "/home/u/.local/share" it makes "/home", "/home/u" and "/home/u/.local", and then, when find
    // returns npos, the whole path before the break. A folder that already exists (EEXIST) is not
    // an error.
    for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return report_failure("create", shown_name(part), false);
        if (at == std::string::npos) break;
    }
    folder += "/kdsprint";
    // Mode 0700 applies only to folders this call creates; folders that already exist keep their
    // permissions.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return report_failure("create", shown_name(folder), false);
    location = folder + "/archive.sqlite";
    return true;
}

int write_table(const Options& o, const archive::Table& t) {
    // Without --format the table is written as text, "csv" gives CSV, and any other value gives
    // JSON lines.
    const char* format = o.value("--format");
    const std::string text = format == nullptr                 ? archive::text_of(t)
                             : std::strcmp(format, "csv") == 0 ? archive::csv_of(t)
                                                               : archive::jsonl_of(t);
    return write_text(o.value("-o"), text);
}

// The KDS of a version, loaded.
struct VersionKds {
    // Owns one loaded KDS and closes it in the destructor. Copying is deleted so that the handle
    // is closed exactly once.
    void* kds = nullptr;
    VersionKds(Archive& a, const std::string& site, int64_t number) {
        // Number 0 loads the text "kds 1\n" rather than asking the archive for a version, so a
        // comparison from 0 shows the first version against that KDS.
        const std::string text = number == 0 ? "kds 1\n" : a.show(site, number);  // 0: before the first
        char error[1024] = "";
        kds = dtb_parse(text.data(), text.size(), site.c_str(), error, sizeof error);
        // Throwing from the constructor means the destructor never runs, so dtb_close is not
        // called on the null handle.
        if (kds == nullptr)
            throw archive::ArchiveError(std::string("an archived version does not load: ") + error);
    }
    VersionKds(const VersionKds&) = delete;
    VersionKds& operator=(const VersionKds&) = delete;
    ~VersionKds() { dtb_close(kds); }
};

// Every KDS loaded before anything is stored: one that fails stores none.
struct Input {
    // Keeps each file's text and its parsed KDS together until every version has been stored.
    const char* path;
    FileText text;
    void* kds = nullptr;
};

// Works in two passes. The first pass reads and parses every operand and carries on after a parse
// failure, so every faulty file is reported in one run. The second pass calls add only when all of
// them parsed, so one bad file stores nothing. A file that cannot be read returns kUsage at once.
int run_add(const Options& o, Archive& a) {
    std::vector<std::unique_ptr<Input>> inputs;
    int status = kOk;
    for (size_t i = 1; i < o.operands.size(); ++i) {
        auto in = std::make_unique<Input>();
        in->path = o.operands[i];
        if (!read_input(in->path, in->text)) return kUsage;
        // "-" reads standard input, and kStandardInputName is the name that dtb_parse uses in its
        // messages.
        const char* name = in->path == std::string_view("-") ? kStandardInputName : in->path;
        char error[1024] = "";
        in->kds = dtb_parse(in->text.view().data(), in->text.view().size(), name, error, sizeof error);
        if (in->kds == nullptr) {
            std::fprintf(stderr, "kdsprint: %s\n", error);
            status = kUsage;
        }
        inputs.push_back(std::move(in));
    }
    std::string said;
    if (status == kOk) {
        for (const auto& in : inputs) {
            // The same --site, --by, --ticket and --note apply to every file given. An empty site
            // means the installation's system name.
            archive::NewVersion v{text_or_empty(o.value("--site")),   text_or_empty(o.value("--by")),
                                  text_or_empty(o.value("--ticket")), text_or_empty(o.value("--note")),
                                  std::string(in->text.view()),       in->kds};
            const archive::Added added = a.add(v);
            // When added is false, the text prints the same as an existing version, so the message
            // names that version and says nothing was stored.
            said += added.added
                        ? added.site + ": version " + std::to_string(added.number) + " added (" +
                              added.summary + ")\n"
                        : added.site + ": " +
                              (in->path == std::string_view("-") ? kStandardInputName : in->path) +
                              " prints as version " + std::to_string(added.number) + ": no version added\n";
        }
    }
    // The KDS handles are closed only after the loop because each NewVersion passes its KDS
    // pointer into add.
    for (const auto& in : inputs) dtb_close(in->kds);
    if (status != kOk) return status;
    // --quiet suppresses only the report; the versions have already been stored.
    return o.has("--quiet") ? kOk : write_stdout(said);
}

int run_show(const Options& o, Archive& a) {
    // Accepts "SITE@N" or "SITE"; number 0 asks show for the last version.
    const archive::VersionRef ref = archive::parse_version_ref(operand(o, 0));
    return write_text(o.value("-o"), a.show(ref.site, ref.number));
}

int run_sites(const Options& o, Archive& a) {
    archive::Table t{{{"site"}, {"versions", true}, {"added"}, {"by"}}, {}};
    for (const archive::SiteInfo& s : a.sites())
        t.rows.push_back({s.name, std::to_string(s.versions), s.last.added_at, s.last.by});
    return write_table(o, t);
}

int run_log(const Options& o, Archive& a) {
    archive::Table t{{{"version", true}, {"added"}, {"by"}, {"ticket"}, {"note"}, {"changes"}}, {}};
    for (const archive::VersionInfo& v : a.log(operand(o, 0)))
        t.rows.push_back({std::to_string(v.number), v.added_at, v.by, v.ticket, v.note, v.summary});
    return write_table(o, t);
}

// The whole operand must be a decimal number of at least 1 that fits in a long long. "0", "2x" and
// "" are all refused with a usage message, and -1 is returned, which callers test with < 0.
int64_t version_number(const Options& o, const char* text) {
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || n < 1) {
        usage_error(o, "not a version number: " + shown_name(text));
        return -1;
    }
    return n;
}

// By default this compares version last - 1 with last. --since moves A to the version in effect at
// that date, and --since-by moves it to the last version that person added. An explicit A
// overrides both, and A given alone compares it with the last version.
int run_changes_of(const Options& o, Archive& a) {
    const char* format = o.value("--format");
    if (format != nullptr && !changes_format_fault(format).empty())
        return usage_error(o, changes_format_fault(format));
    const std::string site = operand(o, 0);
    const char* since = o.value("--since");
    const char* since_by = o.value("--since-by");
    // More than two operands means A was given, which these options replace.
    if ((since != nullptr || since_by != nullptr) && o.operands.size() > 2)
        return usage_error(o, "--since and --since-by take the place of the versions A and B");
    const int64_t last = a.last_version(site);
    int64_t from = last - 1, to = last;
    if (since != nullptr) from = a.version_at(site, since);
    if (since_by != nullptr) from = a.last_version_by(site, since_by);
    if (operand(o, 1) != nullptr && (from = version_number(o, operand(o, 1))) < 0) return kUsage;
    if (operand(o, 2) != nullptr && (to = version_number(o, operand(o, 2))) < 0) return kUsage;
    if (operand(o, 1) != nullptr && operand(o, 2) == nullptr) to = last;
    // Clamps the range when to is below 1: with no versions, last is 0, so from -1 and to 0 become
    // 0 and 1. A site with one version already gives 0 and 1, which shows that version against the
    // KDS loaded for number 0.
    if (from < 0 || to < 1) from = 0, to = std::max<int64_t>(to, 1);
    const VersionKds old_kds(a, site, from), new_kds(a, site, to);
    archive::ChangeReport report;
    // A false return from change_report is reported as a memory failure.
    if (!archive::change_report(old_kds.kds, new_kds.kds, use_color(o), report))
        throw archive::ArchiveError("out of memory");
    // Any --format value that passed the check above selects JSON lines.
    const bool jsonl = format != nullptr;
    return write_text(o.value("-o"), jsonl ? report.jsonl : report.text);
}

int run_search(const Options& o, Archive& a) {
    archive::SearchQuery q{text_or_empty(o.value("--path")),   text_or_empty(o.value("--title")),
                           text_or_empty(o.value("--entity")), text_or_empty(o.value("--site")),
                           text_or_empty(operand(o, 0)),       o.has("--all-versions")};
    if (q.menu_path.empty() && q.title.empty() && q.entity.empty() && q.site.empty() && q.value.empty())
        return usage_error(o, "search needs a VALUE, --path, --title, --entity or --site");
    archive::Table t{{{"site"}, {"version", true}}, {}};
    if (q.all_versions) t.columns.push_back({"last_version", true});
    for (const char* c : {"entity_kind", "entity", "name", "title", "menu_path", "value"})
        t.columns.push_back({c});
    for (const archive::Found& f : a.search(q)) {
        std::vector<std::string> row{f.site, std::to_string(f.first)};
        if (q.all_versions) row.push_back(std::to_string(f.last));
        for (const std::string& cell : {std::string(entity_name(f.cell.entity_kind)), f.cell.entity,
                                        f.cell.name, f.cell.title, f.cell.menu_path, f.cell.value})
            row.push_back(cell);
        t.rows.push_back(std::move(row));
    }
    return write_table(o, t);
}

// The change page of SITE from version A to version B.
int run_change_page(const Options& o, Archive& a) {
    // Both A and B must be numbers of at least 1 here, so unlike "changes" the number 0 cannot be
    // asked for. Each side is labelled "SITE@N" and dated by added_at.
    const std::string site = operand(o, 0);
    const int64_t from = version_number(o, operand(o, 1)), to = version_number(o, operand(o, 2));
    if (from < 0 || to < 0) return kUsage;
    const VersionKds old_kds(a, site, from), new_kds(a, site, to);
    const std::string page =
        archive::change_page({old_kds.kds, site + "@" + std::to_string(from), a.added_at(site, from)},
                             {new_kds.kds, site + "@" + std::to_string(to), a.added_at(site, to)});
    // An empty page is taken to mean that memory failed.
    if (page.empty()) throw archive::ArchiveError("out of memory");
    return write_text(o.value("-o"), page);
}

int run_html_site(const Options& o, Archive& a) {
    // The count includes the subcommand's name: 4 is "html SITE A B" and 2 is "html OUTDIR". A
    // count of 3 passes the table's check of 1 to 3 operands but is refused by the next line.
    if (o.operands.size() == 4) return run_change_page(o, a);
    if (o.operands.size() != 2) return usage_error(o, "usage: kdsprint archive html OUTDIR | html SITE A B");
    return archive::write_site(a, operand(o, 0));
}

int run_reindex(const Options& o, Archive& a) {
    a.reindex();
    return o.has("--quiet") ? kOk
                            : write_stdout("the archive's cells, fingerprints and summaries are rebuilt\n");
}

// Finds a subcommand by exact, case-sensitive name, comparing the contents of the strings.
const Subcommand* find_subcommand(std::string_view name) {
    for (const Subcommand& s : kSubcommands)
        if (s.name == name) return &s;
    return nullptr;
}

std::string subcommand_names() {
    std::string names;
    // Builds the comma-separated list of subcommand names shown after an unknown command.
    for (const Subcommand& s : kSubcommands) names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
}

}  // namespace

// Dispatches one archive subcommand. operands[0] is taken as the subcommand's name. An explicit
// --store wins over store_location. Opening the store and constructing the Archive happen inside
// the try, so a refused schema or a failing store is reported like a failing command, and every
// failure returns kUsage.
int run_archive(const Options& o) {
    const Subcommand* s = find_subcommand(o.operands[0]);
    if (s == nullptr)
        return usage_error(
            o, "unknown archive command " + shown_name(o.operands[0]) + "; they are " + subcommand_names());
    const size_t operands = o.operands.size() - 1;
    if (operands < s->min_operands || operands > s->max_operands)
        return usage_error(o, std::string("usage: kdsprint archive ") + s->usage);
    std::string location = text_or_empty(o.value("--store"));
    if (location.empty() && !store_location(location)) return kUsage;
    try {
        // store is declared before the Archive that holds a reference to it, so it is destroyed
        // after that Archive.
        const std::unique_ptr<archive::Store> store = archive::open_store(location);
        // This name is recorded as indexed_by; the Archive constructor rebuilds the derived data
        // when a different kdsprint indexed the store.
        Archive a(*store, "kdsprint " KDSPRINT_VERSION);
        return s->run(o, a);
    } catch (const archive::ArchiveError& e) {
        // ArchiveError messages are prefixed with the store's location; StoreError messages are
        // printed as they are.
        std::fprintf(stderr, "kdsprint: %s: %s\n", shown_name(location).c_str(), e.what());
    } catch (const archive::StoreError& e) {
        std::fprintf(stderr, "kdsprint: %s\n", e.what());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kdsprint: out of memory\n");
    }
    return kUsage;
}
