// The store on SQLite: one file, in WAL mode so that readers never wait for a writer, with a busy
// timeout so that writers wait for each other rather than fail.
#include <sqlite3.h>

#include <map>

#include "archive/store.h"

namespace archive {
namespace {

// How long a writer waits for another before it gives up: longer than any one add takes.
constexpr int kBusyTimeoutMs = 60'000;

class SqliteRow final : public Row {
  public:
    explicit SqliteRow(sqlite3_stmt* s) : s_(s) {}
    bool null(int c) const override { return sqlite3_column_type(s_, c) == SQLITE_NULL; }
    int64_t integer(int c) const override { return sqlite3_column_int64(s_, c); }
    std::string_view text(int c) const override {
        const void* bytes = sqlite3_column_blob(s_, c);
        return {static_cast<const char*>(bytes), size_t(sqlite3_column_bytes(s_, c))};
    }

  private:
    sqlite3_stmt* s_;
};

class SqliteStore final : public Store {
  public:
    explicit SqliteStore(const std::string& path) : path_(path) {
        const int opened = sqlite3_open_v2(
            path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (opened != SQLITE_OK) {
            const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
            sqlite3_close(db_);
            throw StoreError("cannot open the archive " + path + ": " + why);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        sqlite3_extended_result_codes(db_, 1);
        try {
            run("PRAGMA journal_mode=WAL", {}, [](const Row&) {});
            run("PRAGMA synchronous=NORMAL");  // WAL: a crash loses no committed version, a power cut may
            run("PRAGMA foreign_keys=ON");
            run("PRAGMA case_sensitive_like=ON");  // patterns match as on PostgreSQL
        } catch (...) {
            close();
            throw;
        }
    }
    ~SqliteStore() override { close(); }

    std::string_view dialect() const override { return "sqlite"; }

    void execute(std::string_view sql, const std::vector<Param>& params,
                 const std::function<void(const Row&)>& row) override {
        sqlite3_stmt* s = prepared(sql);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        for (size_t i = 0; i < params.size(); ++i) bind(s, int(i + 1), params[i]);
        SqliteRow r(s);
        for (;;) {
            const int step = sqlite3_step(s);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                const std::string why = sqlite3_errmsg(db_);
                sqlite3_reset(s);
                throw StoreError(path_ + ": " + why);
            }
            if (row) row(r);
        }
        sqlite3_reset(s);
    }

    // IMMEDIATE: the write lock at the start, so that the version numbers read are the last ones.
    void begin_write() override { run("BEGIN IMMEDIATE"); }
    void begin_read() override { run("BEGIN"); }
    void commit() override { run("COMMIT"); }
    void rollback() override {
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

  private:
    sqlite3_stmt* prepared(std::string_view sql) {
        auto found = statements_.find(std::string(sql));
        if (found != statements_.end()) return found->second;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.data(), int(sql.size()), &s, nullptr) != SQLITE_OK)
            throw StoreError(path_ + ": " + sqlite3_errmsg(db_));
        statements_.emplace(std::string(sql), s);
        return s;
    }

    static void bind(sqlite3_stmt* s, int at, const Param& p) {
        switch (p.kind) {
            case Param::Kind::Null: sqlite3_bind_null(s, at); break;
            case Param::Kind::Integer: sqlite3_bind_int64(s, at, p.integer); break;
            case Param::Kind::Text:
                sqlite3_bind_text64(s, at, p.text.data(), p.text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            case Param::Kind::Bytes:
                sqlite3_bind_blob64(s, at, p.text.data(), p.text.size(), SQLITE_TRANSIENT);
                break;
        }
    }

    void close() {
        for (auto& [sql, s] : statements_) sqlite3_finalize(s);
        statements_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
    }

    sqlite3* db_ = nullptr;
    std::string path_;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace

std::unique_ptr<Store> open_sqlite_store(const std::string& path) {
    return std::make_unique<SqliteStore>(path);
}

}  // namespace archive
