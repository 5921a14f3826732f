// The store on a PostgreSQL server, through libpq: writers take one lock for their transaction, so
// that versions are numbered in order as on SQLite; readers read one snapshot.
#include <libpq-fe.h>

#include <cstring>

#include "archive/store.h"

namespace archive {
namespace {

constexpr unsigned kByteaType = 17;       // the type of bytea columns in the server's catalog
// Taken with pg_advisory_xact_lock in begin_write, so the server releases it on that transaction's
// commit or rollback.
constexpr long kWriterLock = 0x6b647361;  // the advisory lock of the archive's writers

class PostgresqlRow final : public Row {
  public:
    // bytes_ has one slot for each column, so a decoded bytea view for one column stays valid
    // while other columns are read, for as long as this row object lives.
    PostgresqlRow(PGresult* r, int row) : r_(r), row_(row), bytes_(size_t(PQnfields(r))) {}
    bool null(int c) const override { return PQgetisnull(r_, row_, c) != 0; }
    // Results come back in text format, so integers are parsed in base 10; a NULL reads as the
    // empty value, which gives 0.
    int64_t integer(int c) const override { return std::strtoll(PQgetvalue(r_, row_, c), nullptr, 10); }
    std::string_view text(int c) const override {
        const char* value = PQgetvalue(r_, row_, c);
        // Columns that are not bytea are viewed in place inside the PGresult and stay valid until
        // it is cleared; bytea arrives escaped as text and is unescaped into a copy.
        if (PQftype(r_, c) != kByteaType) return {value, size_t(PQgetlength(r_, row_, c))};
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(value), &size);
        if (bytes == nullptr) throw StoreError("out of memory");
        bytes_[size_t(c)].assign(reinterpret_cast<const char*>(bytes), size);
        PQfreemem(bytes);
        return bytes_[size_t(c)];
    }

  private:
    PGresult* r_;
    int row_;
    mutable std::vector<std::string> bytes_;
};

// The statement with $1, $2 ... for its '?'s: the archive's statements hold no '?' in quotes.
std::string numbered(std::string_view sql) {
    std::string out;
    unsigned n = 0;
    // Each '?' is numbered from 1 in order of appearance: "VALUES (?, ?)" becomes "VALUES ($1,
    // $2)".
    for (const char c : sql) c == '?' ? out += "$" + std::to_string(++n) : out += c;
    return out;
}

class PostgresqlStore final : public Store {
  public:
    explicit PostgresqlStore(const std::string& uri) {
        char* error = nullptr;
        PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
        if (options == nullptr) {
            const std::string why = error != nullptr ? error : "out of memory";
            PQfreemem(error);
            throw StoreError("not a PostgreSQL address: " + why);
        }
        // The URI is parsed only to look for a non-empty password keyword; an empty password= is
        // let through.
        bool password = false;
        for (PQconninfoOption* o = options; o->keyword != nullptr; ++o)
            password |= std::strcmp(o->keyword, "password") == 0 && o->val != nullptr && o->val[0] != '\0';
        PQconninfoFree(options);
        if (password)
            throw StoreError(
                "the archive's address holds a password: give it through ~/.pgpass, PGPASSWORD "
                "or a service file, never on the command line");
        c_ = PQconnectdb(uri.c_str());
        if (c_ == nullptr || PQstatus(c_) != CONNECTION_OK) {
            const std::string why = c_ != nullptr ? PQerrorMessage(c_) : "out of memory";
            PQfinish(c_);
            throw StoreError("cannot connect to the archive: " + trimmed(why));
        }
        // libpq's default notice processor prints to stderr, and this one discards every notice.
        PQsetNoticeProcessor(
            c_, [](void*, const char*) {}, nullptr);  // "already exists, skipping"
        // Text values pass to and from the server as raw bytes, so the client encoding is fixed to
        // UTF-8.
        if (PQsetClientEncoding(c_, "UTF8") != 0) {
            PQfinish(c_);
            throw StoreError("the archive's server does not speak UTF-8");
        }
    }
    ~PostgresqlStore() override { PQfinish(c_); }

    std::string_view dialect() const override { return "postgresql"; }

    void execute(std::string_view sql, const std::vector<Param>& params,
                 const std::function<void(const Row&)>& row) override {
        // texts owns the strings that values points into, so it must outlive PQexecParams; a Null
        // parameter keeps a null pointer, which libpq sends as SQL NULL.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size());
        std::vector<int> lengths(params.size()), formats(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            const Param& p = params[i];
            if (p.kind == Param::Kind::Null) continue;
            texts[i] = p.kind == Param::Kind::Integer ? std::to_string(p.integer) : std::string(p.text);
            values[i] = texts[i].c_str();
            lengths[i] = int(texts[i].size());
            // Bytes go in binary format with their length, so zero bytes survive; text and
            // integers go as text.
            formats[i] = p.kind == Param::Kind::Bytes ? 1 : 0;
        }
        // The final 0 asks for every result column in text format, which is why PostgresqlRow
        // parses integers and unescapes bytea.
        PGresult* r = PQexecParams(c_, numbered(sql).c_str(), int(params.size()), nullptr, values.data(),
                                   lengths.data(), formats.data(), 0);
        const ExecStatusType status = PQresultStatus(r);
        // A null result reads as PGRES_FATAL_ERROR, so running out of memory also takes this
        // branch, with the connection's message.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const std::string why = r != nullptr ? PQresultErrorMessage(r) : PQerrorMessage(c_);
            PQclear(r);
            throw StoreError("the archive's server: " + trimmed(why));
        }
        // Rows point into r, so r is cleared on both paths, including when the callback throws.
        try {
            if (row)
                for (int i = 0; i < PQntuples(r); ++i) row(PostgresqlRow(r, i));
        } catch (...) {
            PQclear(r);
            throw;
        }
        PQclear(r);
    }

    void begin_write() override {
        run("BEGIN");
        // The query runs with a row callback so its one row is read and dropped; it waits until no
        // other writer's transaction holds the lock.
        run("SELECT pg_advisory_xact_lock(" + std::to_string(kWriterLock) + ")", {}, [](const Row&) {});
    }
    // REPEATABLE READ gives every statement of the read the same snapshot.
    void begin_read() override { run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); }
    void commit() override { run("COMMIT"); }
    void rollback() override {
        // ROLLBACK is sent only when a transaction is open or has failed, so this can follow any
        // error, even one from BEGIN; its result is discarded unread.
        if (PQtransactionStatus(c_) != PQTRANS_IDLE) PQclear(PQexec(c_, "ROLLBACK"));
    }

  private:
    static std::string trimmed(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    }

    PGconn* c_ = nullptr;
};

}  // namespace

std::unique_ptr<Store> open_postgresql_store(const std::string& uri) {
    // The connection opens in the constructor, so an address or connection failure reaches the
    // caller here as StoreError.
    return std::make_unique<PostgresqlStore>(uri);
}

}  // namespace archive
