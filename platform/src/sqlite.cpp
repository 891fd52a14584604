#include "platform/sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/paths.h"
#include "platform/sync.h"
#include "platform/text.h"

namespace plat {

bool IsLockError(const SqliteError& e) {
    const int primary = e.Code() & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

namespace {

[[noreturn]] void Throw(sqlite3* db, int rc, const std::string& what) {
    std::string msg = what;
    const char* m = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (m && *m) msg += ": " + std::string(m);
    throw SqliteError(rc, msg);
}

}  // namespace

// ---------------------------------------------------------------- kept statements

// The statements a connection keeps prepared, the most recently used
// first. One in use is taken out until its run ends, so two runs (a shared
// connection's threads) never share one.
class SqliteDb::KeptStatements {
public:
    using Entry = std::pair<std::string, sqlite3_stmt*>;
    KeptStatements() = default;
    KeptStatements(const KeptStatements&) = delete;
    KeptStatements& operator=(const KeptStatements&) = delete;
    ~KeptStatements() { Clear(); }

    // The statement of this text, taken out; a null statement when none is kept.
    Entry Take(const std::string& sql) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first != sql) continue;
            Entry e = std::move(*it);
            entries_.erase(it);
            return e;
        }
        return {};
    }
    // A statement whose run ended (reset, no parameters bound) back in
    // front; the least recently used beyond the limit is finalized.
    void Give(Entry e) {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.insert(entries_.begin(), std::move(e));
        if (entries_.size() > kKeptStatements) {
            sqlite3_finalize(entries_.back().second);
            entries_.pop_back();
        }
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& e : entries_) sqlite3_finalize(e.second);
        entries_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

// One run of a statement with its parameters bound: the connection's kept
// statement of the text, else one prepared now. At the end of the run, a
// failed one too, it is reset (its locks let go), its parameters cleared,
// and kept.
class SqliteDb::Statement {
public:
    Statement(SqliteDb& owner, const std::string& sql, const std::vector<SqlValue>& params)
        : db_(owner.db_), kept_(*owner.kept_) {
        if (!db_) throw SqliteError(SQLITE_MISUSE, "database is not open");
        entry_ = kept_.Take(sql);
        if (!entry_.second) {
            entry_.first = sql;
            Prepare();
        }
        try {
            Bind(params);
        } catch (const SqliteError&) {
            Release();
            throw;
        }
    }
    ~Statement() { Release(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while rows come; false when done.
    bool Step() {
        int rc = sqlite3_step(entry_.second);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Throw(db_, rc, "statement failed");
    }

    // Column values and names: read after a step, which prepares a kept
    // statement anew when the schema changed since its last run.
    SqlValue Column(int i) const {
        sqlite3_stmt* st = entry_.second;
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: return static_cast<int64_t>(sqlite3_column_int64(st, i));
        case SQLITE_FLOAT: return sqlite3_column_double(st, i);
        case SQLITE_NULL: return nullptr;
        default: {
            const unsigned char* t = sqlite3_column_text(st, i);
            int n = sqlite3_column_bytes(st, i);
            return std::string(reinterpret_cast<const char*>(t ? t : reinterpret_cast<const unsigned char*>("")),
                               static_cast<size_t>(n));
        }
        }
    }
    int Columns() const { return sqlite3_column_count(entry_.second); }
    std::string Name(int i) const {
        const char* n = sqlite3_column_name(entry_.second, i);
        return n ? n : "";
    }

private:
    void Prepare() {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        const std::string& sql = entry_.first;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, &tail);
        if (rc != SQLITE_OK) Throw(db_, rc, "cannot prepare statement");
        if (!st) throw SqliteError(SQLITE_MISUSE, "empty statement");
        if (tail && !Trim(tail).empty() && Trim(tail) != ";") {
            sqlite3_finalize(st);
            throw SqliteError(SQLITE_MISUSE, "only one statement is run at a time");
        }
        entry_.second = st;
    }
    void Bind(const std::vector<SqlValue>& params) {
        sqlite3_stmt* st = entry_.second;
        int expected = sqlite3_bind_parameter_count(st);
        if (expected != static_cast<int>(params.size()))
            throw SqliteError(SQLITE_RANGE, "statement takes " + std::to_string(expected) + " parameters, got " +
                                                std::to_string(params.size()));
        for (size_t i = 0; i < params.size(); ++i) {
            int idx = static_cast<int>(i) + 1;
            const SqlValue& v = params[i];
            int rc;
            if (std::holds_alternative<std::nullptr_t>(v)) rc = sqlite3_bind_null(st, idx);
            else if (auto p = std::get_if<int64_t>(&v)) rc = sqlite3_bind_int64(st, idx, *p);
            else if (auto d = std::get_if<double>(&v)) rc = sqlite3_bind_double(st, idx, *d);
            else {
                const std::string& s = std::get<std::string>(v);
                rc = sqlite3_bind_text(st, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK) Throw(db_, rc, "cannot bind parameter " + std::to_string(idx));
        }
    }
    void Release() {
        sqlite3_stmt* st = entry_.second;
        if (!st) return;
        entry_.second = nullptr;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        kept_.Give({std::move(entry_.first), st});
    }

    sqlite3* db_;
    KeptStatements& kept_;
    KeptStatements::Entry entry_;
};

// ---------------------------------------------------------------- SqliteRow

namespace {
// Text or a blob where a number belongs: the row is damaged. The value
// itself stays out of the message (it may be any bytes).
SqliteError NotANumber(const std::string& field) {
    return SqliteError(SQLITE_MISMATCH, "value of " + field + " is not a number");
}
}  // namespace

const SqlValue* SqliteRow::Find(const std::string& field) const {
    for (size_t i = 0; i < names.size() && i < values.size(); ++i)
        if (EqualsNoCase(names[i], field)) return &values[i];
    return nullptr;
}

bool SqliteRow::IsNull(const std::string& field) const {
    const SqlValue* v = Find(field);
    return !v || std::holds_alternative<std::nullptr_t>(*v);
}

int64_t SqlInt(const SqlValue& value, const std::string& field, int64_t def) {
    const SqlValue* v = &value;
    if (auto p = std::get_if<int64_t>(v)) return *p;
    if (auto d = std::get_if<double>(v)) {
        // [-2^63, 2^63): both bounds are exact doubles; NaN fails both tests.
        constexpr double kLimit = 9223372036854775808.0;
        if (!(*d >= -kLimit && *d < kLimit))
            throw SqliteError(SQLITE_MISMATCH, "value of " + field + " out of integer range: " + FormatDouble("%g", *d));
        return static_cast<int64_t>(*d);
    }
    if (std::holds_alternative<std::string>(*v)) throw NotANumber(field);
    return def;
}

double SqlDouble(const SqlValue& value, const std::string& field, double def) {
    const SqlValue* v = &value;
    if (auto d = std::get_if<double>(v)) return *d;
    if (auto p = std::get_if<int64_t>(v)) return static_cast<double>(*p);
    if (std::holds_alternative<std::string>(*v)) throw NotANumber(field);
    return def;
}

int64_t SqliteRow::Int(const std::string& field, int64_t def) const {
    const SqlValue* v = Find(field);
    return v ? SqlInt(*v, field, def) : def;
}

double SqliteRow::Double(const std::string& field, double def) const {
    const SqlValue* v = Find(field);
    return v ? SqlDouble(*v, field, def) : def;
}

std::string SqliteRow::Text(const std::string& field, const std::string& def) const {
    const SqlValue* v = Find(field);
    if (!v) return def;
    if (auto s = std::get_if<std::string>(v)) return *s;
    if (auto p = std::get_if<int64_t>(v)) return std::to_string(*p);
    if (auto d = std::get_if<double>(v)) return FormatDouble("%.15g", *d);
    return def;
}

// ---------------------------------------------------------------- SqliteDb

namespace {
std::atomic<int> g_busyTimeoutLimit{-1};
std::atomic<int> g_uiThreadBusyWaitMs{SqliteDb::kUiThreadBusyWaitMs};
}  // namespace

void test::LimitBusyTimeout(int ms) { g_busyTimeoutLimit = ms; }
void test::SetUiThreadBusyWait(int ms) { g_uiThreadBusyWaitMs = ms < 0 ? SqliteDb::kUiThreadBusyWaitMs : ms; }

SqliteDb::SqliteDb() : kept_(std::make_unique<KeptStatements>()) {}
SqliteDb::~SqliteDb() { Close(); }

void SqliteDb::Open(const std::string& path, int busyTimeoutMs) {
    Close();
    std::string resolved = ResolvePath(path);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(resolved.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = "cannot open database " + resolved;
        if (db) {
            msg += std::string(": ") + sqlite3_errmsg(db);
            sqlite3_close(db);
        } else {
            msg += std::string(": ") + sqlite3_errstr(rc);
        }
        throw SqliteError(rc, msg);
    }
    sqlite3_extended_result_codes(db, 0);
    const int limit = g_busyTimeoutLimit;
    busyTimeoutMs_ = limit >= 0 && limit < busyTimeoutMs ? limit : busyTimeoutMs;
    sqlite3_busy_handler(db, busyTimeoutMs_ > 0 ? &SqliteDb::OnBusy : nullptr, this);
    db_ = db;
}

int SqliteDb::OnBusy(void* self, int count) {
    // Short sleeps, so that a cancel is seen within one of them; SQLite
    // holds the connection's lock over the whole wait, so one wait at a
    // time uses busySince_. The sleeps serve no cross-thread call: one
    // could run a statement on this connection in the middle of this one.
    constexpr uint32_t kSleepsMs[] = {1, 2, 5, 10, 15, 20};
    constexpr int kSleeps = static_cast<int>(std::size(kSleepsMs));
    auto& db = *static_cast<SqliteDb*>(self);
    const uint32_t now = GetTickCount();
    if (count == 0) db.busySince_ = now;
    const uint32_t waited = now - db.busySince_;
    const uint32_t timeout = static_cast<uint32_t>(
        IsUiThread() ? std::min(db.busyTimeoutMs_, g_uiThreadBusyWaitMs.load()) : db.busyTimeoutMs_);
    if (OutsideWaitCancelled() || waited >= timeout) return 0;
    const uint32_t left = timeout - waited;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kSleepsMs[std::min(count, kSleeps - 1)], left)));
    return OutsideWaitCancelled() ? 0 : 1;
}

void SqliteDb::Close() {
    if (!db_) return;
    kept_->Clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SqliteDb::Exec(const std::string& sql, const std::vector<SqlValue>& params) {
    Statement st(*this, sql, params);
    int before = sqlite3_total_changes(db_);
    while (st.Step()) {
    }
    return sqlite3_total_changes(db_) - before;
}

std::optional<SqlValue> SqliteDb::Scalar(const std::string& sql, const std::vector<SqlValue>& params) {
    Statement st(*this, sql, params);
    if (!st.Step() || st.Columns() == 0) return std::nullopt;
    return st.Column(0);
}

std::vector<SqliteRow> SqliteDb::Query(const std::string& sql, const std::vector<SqlValue>& params) {
    Statement st(*this, sql, params);
    std::vector<SqliteRow> rows;
    std::vector<std::string> names;
    while (st.Step()) {
        if (rows.empty())
            for (int i = 0; i < st.Columns(); ++i) names.push_back(st.Name(i));
        SqliteRow r;
        r.names = names;
        for (int i = 0; i < st.Columns(); ++i) r.values.push_back(st.Column(i));
        rows.push_back(std::move(r));
    }
    return rows;
}

bool SqliteDb::TableExists(const std::string& table) {
    auto v = Scalar("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE", {table});
    return v && std::holds_alternative<int64_t>(*v) && std::get<int64_t>(*v) > 0;
}

// ---------------------------------------------------------------- SqliteTransaction

SqliteTransaction::SqliteTransaction(SqliteDb& db, Mode mode) : db_(db) {
    const char* begin = mode == Mode::Immediate   ? "BEGIN IMMEDIATE"
                        : mode == Mode::Exclusive ? "BEGIN EXCLUSIVE"
                                                  : "BEGIN";
    db_.Exec(begin);
    active_ = true;
}

SqliteTransaction::~SqliteTransaction() {
    if (!active_) return;
    try {
        db_.Exec("ROLLBACK");
    } catch (const SqliteError&) {
        // SQLite rolls back by itself after some failures; nothing is left to undo.
    }
}

void SqliteTransaction::Commit() {
    if (!active_) throw SqliteError(SQLITE_MISUSE, "no transaction to commit");
    db_.Exec("COMMIT");
    active_ = false;
}

}  // namespace plat
