// Where the archive keeps its versions: a small interface over one SQL database, with one
// implementation on SQLite (a file) and one on PostgreSQL (a server shared by technicians). The
// archive writes its statements once, with '?' for each parameter; a store runs them in its own
// dialect. A failure throws StoreError with the database's own message.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A parameter of a statement: null, an integer, text or bytes.
struct Param {
    enum class Kind : uint8_t { Null, Integer, Text, Bytes };
    Kind kind = Kind::Null;
    int64_t integer = 0;
    std::string_view text;

    Param() = default;
    Param(int64_t i) : kind(Kind::Integer), integer(i) {}
    Param(std::string_view t, Kind k = Kind::Text) : kind(k), text(t) {}
    Param(const std::string& t) : kind(Kind::Text), text(t) {}
    Param(const char* t) : kind(Kind::Text), text(t) {}
    static Param bytes(std::string_view b) { return {b, Kind::Bytes}; }
};

// One row of a result while it is read.
class Row {
  public:
    virtual ~Row() = default;
    virtual bool null(int column) const = 0;
    virtual int64_t integer(int column) const = 0;
    virtual std::string_view text(int column) const = 0;  // text or bytes as stored
};

class Store {
  public:
    virtual ~Store() = default;
    // "sqlite" or "postgresql": the schema's types differ by dialect only.
    virtual std::string_view dialect() const = 0;
    // Runs sql with its parameters; each row of its result goes to row.
    void run(std::string_view sql, const std::vector<Param>& params = {},
             const std::function<void(const Row&)>& row = nullptr) {
        execute(sql, params, row);
    }
    // A transaction that writes: it waits for (and then keeps out) other writers of the store, so
    // that what it reads stays as it read it until it commits.
    virtual void begin_write() = 0;
    virtual void begin_read() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;  // never throws

  protected:
    virtual void execute(std::string_view sql, const std::vector<Param>& params,
                         const std::function<void(const Row&)>& row) = 0;
};

// The store at location: "postgresql://..." or "postgres://..." (a libpq connection URI; the password
// through libpq's own means: ~/.pgpass, PGPASSWORD, a service file), else a SQLite file, created
// when missing.
std::unique_ptr<Store> open_store(const std::string& location);

// A transaction that rolls back unless committed.
class Transaction {
  public:
    Transaction(Store& store, bool write) : store_(store) {
        write ? store.begin_write() : store.begin_read();
    }
    ~Transaction() {
        if (!done_) store_.rollback();
    }
    void commit() {
        store_.commit();
        done_ = true;
    }

  private:
    Store& store_;
    bool done_ = false;
};

}  // namespace archive
