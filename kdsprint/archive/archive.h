// The archive: versions of every installation in a store, kept by what changed, and the questions
// asked of them. Throws StoreError (a store's failure) and ArchiveError (a question it cannot
// answer: an unknown site, a version it does not have, a newer schema).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "archive/printout_facts.h"
#include "archive/statements.h"
#include "archive/store.h"

namespace archive {

struct ArchiveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The schema this code writes; a store of a later one is refused, an earlier one upgraded.
inline constexpr int kSchemaVersion = 1;

struct VersionInfo {
    int64_t number = 0;
    std::string added_at;  // UTC, "2026-03-14T09:30:00Z"
    std::string by, ticket, note, summary;
    std::string changes;  // the change list from the version before, as text (timeline only)
};

struct SiteInfo {
    std::string name;
    int64_t versions = 0;
    VersionInfo last;
};

// A KDS to add: its text (loaded without fault), and what it came with.
struct NewVersion {
    std::string site;  // "" for the installation's system name
    std::string by, ticket, note;
    std::string text;
    void* kds = nullptr;  // the KDS loaded from text
};

struct Added {
    std::string site;
    int64_t number = 0;  // the version added, or the one it prints as
    bool added = false;
    std::string summary;
    std::string changes;  // the change list from the version before, as text
};

// A search: "" for a criterion not given; value and title take '*' and '?' as wildcards.
struct SearchQuery {
    std::string menu_path, title, entity, site, value;
    bool all_versions = false;
};
struct Found {
    std::string site;
    int64_t first = 0, last = 0;  // the versions that hold the value
    ValueCell cell;
};

class Archive {
  public:
    // Opens the store, creating its schema in an empty one; refuses a newer schema and rebuilds
    // what is derived when another kdsprint indexed it. indexed_by names this kdsprint.
    Archive(Store& store, std::string indexed_by);

    Added add(const NewVersion& version);
    // The date a version was added ("" for none).
    std::string added_at(const std::string& site, int64_t number);
    // The KDS text of a version (0: the last), as added: it prints as the file did.
    std::string show(const std::string& site, int64_t number);
    std::vector<SiteInfo> sites();
    std::vector<VersionInfo> log(const std::string& site);       // newest first
    std::vector<VersionInfo> timeline(const std::string& site);  // log with each version's change list
    int64_t last_version(const std::string& site);
    // The version in effect at date (the last added before it); 0 when none.
    int64_t version_at(const std::string& site, const std::string& date);
    // The last version by added, or an ArchiveError.
    int64_t last_version_by(const std::string& site, const std::string& by);
    std::vector<Found> search(const SearchQuery& query);
    // Rebuilds the cells, fingerprints and summaries of every version from the stored records.
    void reindex();

  private:
    int64_t site_id(const std::string& site);  // ArchiveError when unknown
    void check_schema();
    void create_schema();
    Statements statements_at(int64_t site, int64_t number);
    void store_cells(int64_t site, int64_t number, const std::vector<ValueCell>& cells);
    void reindex_site(int64_t site);

    Store& store_;
    std::string indexed_by_;
};

// A site name and version as given: "SITE@N" or "SITE" (number 0: the last).
struct VersionRef {
    std::string site;
    int64_t number = 0;
};
VersionRef parse_version_ref(const std::string& text);

}  // namespace archive
