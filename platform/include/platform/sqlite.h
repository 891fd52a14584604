// Small wrapper over the sqlite3 C library. Values from outside go in as
// bound parameters, never spliced into the SQL text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace plat {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// Whether the error is a lock another connection holds on the database
// (SQLITE_BUSY, SQLITE_LOCKED): the file is in use, not damaged.
bool IsLockError(const SqliteError& e);

using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

// One value read as SqliteRow's getters read it (field names the value in
// an error); NULL gives def.
int64_t SqlInt(const SqlValue& value, const std::string& field, int64_t def = 0);
double SqlDouble(const SqlValue& value, const std::string& field, double def = 0);

class SqliteRow {
public:
    bool IsNull(const std::string& field) const;
    // A REAL is cut to its whole part; one that no 64-bit integer holds
    // (beyond the range, infinite, NaN) is a damaged value: SqliteError.
    // So is text or a blob (never read as a number); NULL and a missing
    // field give def.
    int64_t Int(const std::string& field, int64_t def = 0) const;
    double Double(const std::string& field, double def = 0) const;
    std::string Text(const std::string& field, const std::string& def = "") const;
    const SqlValue* Find(const std::string& field) const;  // case-insensitive

    std::vector<std::string> names;
    std::vector<SqlValue> values;
};

// A connection. The statements it ran last stay prepared (with their
// parameters bound anew at every run), so a statement run again is not
// parsed again: on a table of hundreds of columns the parsing is most of
// the work. A kept statement holds no lock and no transaction between
// runs; it is prepared anew by itself when the schema changed.
class SqliteDb {
public:
    SqliteDb();
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Creates the file. A statement that meets a lock another connection
    // holds waits for it up to busyTimeoutMs, then fails with SQLITE_BUSY;
    // on the UI thread it waits kUiThreadBusyWaitMs at most, so that the
    // window never freezes for the whole time-out (work that may wait
    // longer belongs on a worker). It fails at once when the waiting
    // thread is told to stop or to give up its outside waits
    // (plat::OutsideWaitCancelled), before the time is out or while it
    // waits.
    void Open(const std::string& path, int busyTimeoutMs = 60000);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Runs one statement; returns the number of changed rows.
    int Exec(const std::string& sql, const std::vector<SqlValue>& params = {});
    // First column of the first row, or nullopt when there is no row.
    std::optional<SqlValue> Scalar(const std::string& sql, const std::vector<SqlValue>& params = {});
    std::vector<SqliteRow> Query(const std::string& sql, const std::vector<SqlValue>& params = {});
    bool TableExists(const std::string& table);

    // How many statements are kept prepared at most.
    static constexpr size_t kKeptStatements = 16;
    // The longest wait for a lock on the UI thread, whatever the time-out.
    static constexpr int kUiThreadBusyWaitMs = 2000;

private:
    class Statement;
    class KeptStatements;
    // SQLite's busy handler: whether to try the lock once more.
    static int OnBusy(void* self, int count);
    sqlite3* db_ = nullptr;
    std::unique_ptr<KeptStatements> kept_;
    int busyTimeoutMs_ = 0;
    uint32_t busySince_ = 0;  // tick of the present wait's first try
};

// One transaction on an open database: begun by the constructor, rolled
// back by the destructor unless Commit ran, so an exception between the
// two leaves the file as it was.
class SqliteTransaction {
public:
    enum class Mode { Deferred, Immediate, Exclusive };
    // Immediate takes the write lock at once (waiting up to the busy
    // time-out), so a read-then-write sequence cannot deadlock with another
    // writer half-way.
    explicit SqliteTransaction(SqliteDb& db, Mode mode = Mode::Immediate);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void Commit();
    bool Active() const { return active_; }

private:
    SqliteDb& db_;
    bool active_ = false;
};

namespace test {
// Holds every busy time-out of a later Open to at most ms (negative: no
// limit), so a test of a locked database need not wait a program's full
// time-out.
void LimitBusyTimeout(int ms);
// Sets the longest wait for a lock on the UI thread (negative: back to
// SqliteDb::kUiThreadBusyWaitMs); it counts from the next wait on.
void SetUiThreadBusyWait(int ms);
}  // namespace test

}  // namespace plat
