// The store that a location names: a PostgreSQL server by its URI, else a SQLite file.
#include <string_view>

#include "archive/store.h"

namespace archive {

std::unique_ptr<Store> open_sqlite_store(const std::string& path);
#ifdef KDSPRINT_POSTGRESQL
std::unique_ptr<Store> open_postgresql_store(const std::string& uri);
#endif

bool is_server_location(std::string_view location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<Store> open_store(const std::string& location) {
    if (!is_server_location(location)) return open_sqlite_store(location);
#ifdef KDSPRINT_POSTGRESQL
    return open_postgresql_store(location);
#else
    throw StoreError(
        "this kdsprint was built without PostgreSQL (libpq): it keeps archives in SQLite files only");
#endif
}

}  // namespace archive
