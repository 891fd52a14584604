#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/sqlite.h"
#include "platform/sync.h"
#include "temp_dir.h"

using namespace plat;

TEST(Sqlite, CreatesFileAndRoundTripsValuesThroughParameters) {
    TempDir dir;
    std::string path = dir.Path("DataBase/cal.db");
    std::filesystem::create_directories(dir.Path("DataBase"));
    SqliteDb db;
    db.Open(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(db.TableExists("TempTrim001"));
    db.Exec("CREATE TABLE TempTrim001 (id INTEGER PRIMARY KEY, serial TEXT NOT NULL, temp REAL, note TEXT)");
    EXPECT_TRUE(db.TableExists("temptrim001"));

    // Outside text goes in as a value, never as SQL.
    const std::string hostile = "x'); DROP TABLE TempTrim001; --";
    EXPECT_EQ(db.Exec("INSERT INTO TempTrim001 (serial, temp, note) VALUES (?, ?, ?)", {hostile, 21.5, nullptr}), 1);
    EXPECT_EQ(db.Exec("INSERT INTO TempTrim001 (serial, temp, note) VALUES (?, ?, ?)", {"B2", int64_t(-40), "cold"}), 1);

    auto rows = db.Query("SELECT * FROM TempTrim001 ORDER BY id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text("SERIAL"), hostile);
    EXPECT_DOUBLE_EQ(rows[0].Double("temp"), 21.5);
    EXPECT_TRUE(rows[0].IsNull("note"));
    EXPECT_EQ(rows[0].Text("note", "none"), "none");
    EXPECT_FALSE(rows[1].IsNull("note"));
    EXPECT_EQ(rows[1].Int("temp"), -40);
    EXPECT_TRUE(rows[1].IsNull("no_such_field"));
    EXPECT_EQ(rows[1].Int("no_such_field", 7), 7);

    auto n = db.Scalar("SELECT count(*) FROM TempTrim001 WHERE serial = ?", {"B2"});
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(std::get<int64_t>(*n), 1);
    EXPECT_FALSE(db.Scalar("SELECT id FROM TempTrim001 WHERE serial = ?", {"none"}).has_value());
    auto null = db.Scalar("SELECT note FROM TempTrim001 WHERE serial = ?", {hostile});
    ASSERT_TRUE(null.has_value());
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(*null));
}

// Text or a blob read as a number is a damaged value, never 0: SQLite
// keeps text in a numeric column only when it is no number. NULL and a
// missing field give the default.
TEST(Sqlite, TextOrABlobIsNoNumber) {
    TempDir dir;
    SqliteDb db;
    db.Open(dir.Path("v.db"));
    db.Exec("CREATE TABLE t (n INT, r REAL)");
    db.Exec("INSERT INTO t VALUES ('many', x'01'), (NULL, '2.5'), ('12', x'')");
    const auto rows = db.Query("SELECT * FROM t ORDER BY rowid");
    ASSERT_EQ(rows.size(), 3u);
    const auto code = [](auto&& f) {
        try {
            f();
        } catch (const SqliteError& e) {
            EXPECT_NE(std::string(e.what()).find("not a number"), std::string::npos) << e.what();
            return e.Code();
        }
        return 0;
    };
    EXPECT_EQ(code([&] { rows[0].Int("n"); }), SQLITE_MISMATCH);
    EXPECT_EQ(code([&] { rows[0].Double("n"); }), SQLITE_MISMATCH);
    EXPECT_EQ(code([&] { rows[0].Double("r", 1.0); }), SQLITE_MISMATCH);
    EXPECT_EQ(code([&] { rows[2].Int("r"); }), SQLITE_MISMATCH);
    EXPECT_EQ(rows[0].Text("n"), "many");
    EXPECT_EQ(rows[1].Int("n", 7), 7);
    EXPECT_DOUBLE_EQ(rows[1].Double("r"), 2.5);  // a number's text takes the column's type
    EXPECT_EQ(rows[2].Int("n"), 12);
}

TEST(Sqlite, ErrorsCarrySqliteCodeAndMessage) {
    TempDir dir;
    SqliteDb db;
    db.Open(dir.Path("e.db"));
    db.Exec("CREATE TABLE t (k TEXT PRIMARY KEY)");
    db.Exec("INSERT INTO t VALUES (?)", {"a"});
    auto code = [&](auto&& f) {
        try {
            f();
        } catch (const SqliteError& e) {
            EXPECT_STRNE(e.what(), "");
            return e.Code();
        }
        return 0;
    };
    EXPECT_EQ(code([&] { db.Exec("SELEC nonsense"); }), SQLITE_ERROR);
    EXPECT_EQ(code([&] { db.Exec("INSERT INTO t VALUES (?)", {"a"}); }), SQLITE_CONSTRAINT);
    EXPECT_EQ(code([&] { db.Exec("INSERT INTO t VALUES (?)"); }), SQLITE_RANGE);  // missing parameter
    EXPECT_EQ(code([&] { db.Exec("DELETE FROM t; DROP TABLE t"); }), SQLITE_MISUSE);
    EXPECT_TRUE(db.TableExists("t"));
    try {
        db.Exec("SELECT * FROM missing_table");
        ADD_FAILURE();
    } catch (const SqliteError& e) {
        EXPECT_NE(std::string(e.what()).find("missing_table"), std::string::npos);
    }

    SqliteDb closed;
    EXPECT_EQ(code([&] { closed.Exec("SELECT 1"); }), SQLITE_MISUSE);
    EXPECT_EQ(code([&] { closed.Open(dir.Path("no/such/folder/x.db")); }), SQLITE_CANTOPEN);
}

TEST(Sqlite, LockedDatabaseReportsBusyAfterTheTimeOut) {
    TempDir dir;
    SqliteDb a, b;
    a.Open(dir.Path("l.db"));
    a.Exec("CREATE TABLE t (v INTEGER)");
    b.Open(dir.Path("l.db"), 50);
    a.Exec("BEGIN EXCLUSIVE");
    int got = 0;
    try {
        b.Exec("INSERT INTO t VALUES (?)", {int64_t(1)});
    } catch (const SqliteError& e) {
        got = e.Code();
    }
    EXPECT_EQ(got, SQLITE_BUSY);
    a.Exec("COMMIT");
    EXPECT_EQ(b.Exec("INSERT INTO t VALUES (?)", {int64_t(1)}), 1);
}

TEST(Sqlite, TransactionCommitsOrRollsBackAsAWhole) {
    TempDir dir;
    SqliteDb db;
    db.Open(dir.Path("t.db"));
    db.Exec("CREATE TABLE t (v INTEGER)");
    {
        SqliteTransaction tx(db);
        db.Exec("INSERT INTO t VALUES (?)", {int64_t(1)});
        tx.Commit();
        EXPECT_FALSE(tx.Active());
    }
    // A failure half-way leaves nothing of the transaction behind.
    EXPECT_THROW(
        {
            SqliteTransaction tx(db);
            db.Exec("INSERT INTO t VALUES (?)", {int64_t(2)});
            db.Exec("INSERT INTO missing VALUES (1)");
            tx.Commit();
        },
        SqliteError);
    auto n = db.Scalar("SELECT count(*) FROM t");
    EXPECT_EQ(std::get<int64_t>(*n), 1);
    // The connection is usable again: no transaction stayed open.
    SqliteTransaction again(db, SqliteTransaction::Mode::Exclusive);
    again.Commit();
}

TEST(Sqlite, ImmediateTransactionWaitsForAnotherWriterWithinTheTimeOut) {
    TempDir dir;
    SqliteDb a, b;
    a.Open(dir.Path("w.db"));
    a.Exec("CREATE TABLE t (v INTEGER)");
    b.Open(dir.Path("w.db"), 5000);
    a.Exec("BEGIN IMMEDIATE");
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        a.Exec("COMMIT");
    });
    SqliteTransaction tx(b);  // waits for a's lock instead of failing
    b.Exec("INSERT INTO t VALUES (?)", {int64_t(7)});
    tx.Commit();
    releaser.join();
    EXPECT_EQ(std::get<int64_t>(*a.Scalar("SELECT v FROM t")), 7);

    // Past the time-out the begin itself fails with SQLite's busy code.
    SqliteDb c;
    c.Open(dir.Path("w.db"), 50);
    a.Exec("BEGIN IMMEDIATE");
    try {
        SqliteTransaction late(c);
        ADD_FAILURE() << "began while locked";
    } catch (const SqliteError& e) {
        EXPECT_EQ(e.Code(), SQLITE_BUSY);
    }
    a.Exec("ROLLBACK");
}

// A wait for a lock another connection holds gives up at once, far inside
// its minute, when the waiting thread is told to stop or to give up its
// outside waits: the transaction fails as busy and leaves nothing behind.
TEST(Sqlite, AWaitForALockEndsWhenItsThreadIsToldTo) {
    TempDir dir;
    const std::string path = dir.Path("c.db");
    SqliteDb holder;
    holder.Open(path);
    holder.Exec("CREATE TABLE t (v INTEGER)");
    holder.Exec("BEGIN EXCLUSIVE");
    const std::pair<const char*, void (Thread::*)()> tells[] = {{"stop", &Thread::RequestStop},
                                                                {"cancel", &Thread::CancelOutsideWaits}};
    for (const auto& [name, tell] : tells) {
        SCOPED_TRACE(name);
        std::atomic<bool> opened{false};
        std::atomic<int> code{-1};
        Thread t;
        ASSERT_TRUE(t.Start([&] {
            SqliteDb db;
            db.Open(path);  // the program's minute
            opened = true;
            try {
                SqliteTransaction tx(db);
                db.Exec("INSERT INTO t VALUES (1)");
                tx.Commit();
                code = 0;
            } catch (const SqliteError& e) {
                code = e.Code();
            }
        }));
        while (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // into the wait
        (t.*tell)();
        EXPECT_TRUE(t.Join(3000)) << "still waiting";
        EXPECT_EQ(code, SQLITE_BUSY);
    }
    holder.Exec("COMMIT");
    EXPECT_EQ(std::get<int64_t>(*holder.Scalar("SELECT count(*) FROM t")), 0);
}

namespace {
std::thread::id g_uiThread;
bool IsTestUiThread() { return std::this_thread::get_id() == g_uiThread; }
void NoPump() {}
// Inserts v in a transaction of its own: 0, or the code it failed with.
int InsertCode(SqliteDb& db, int64_t v) {
    try {
        SqliteTransaction tx(db);
        db.Exec("INSERT INTO t VALUES (?)", {v});
        tx.Commit();
        return 0;
    } catch (const SqliteError& e) {
        return e.Code();
    }
}
}  // namespace

// On the UI thread a wait for a lock gives up after the UI thread's short
// wait, the connection's minute notwithstanding, as busy and with nothing
// written; a worker's wait keeps the whole time-out and goes in when the
// lock is let go. The UI thread's wait is held short here.
TEST(Sqlite, TheUiThreadWaitsForALockOnlyItsShortWait) {
    g_uiThread = std::this_thread::get_id();
    SetUiWaitPump(IsTestUiThread, NoPump);
    constexpr int kUiWaitMs = 200;
    test::SetUiThreadBusyWait(kUiWaitMs);
    struct Restore {
        ~Restore() {
            test::SetUiThreadBusyWait(-1);
            SetUiWaitPump(nullptr, nullptr);
        }
    } restore;
    TempDir dir;
    const std::string path = dir.Path("u.db");
    SqliteDb holder, ui;
    holder.Open(path);
    holder.Exec("CREATE TABLE t (v INTEGER)");
    ui.Open(path);  // the program's minute
    holder.Exec("BEGIN EXCLUSIVE");

    const uint32_t start = GetTickCount();
    EXPECT_EQ(InsertCode(ui, 1), SQLITE_BUSY);
    EXPECT_LT(GetTickCount() - start, 10000u) << "waited for the whole time-out";

    // A worker waits past the UI thread's wait for the lock to go.
    std::atomic<int> workerCode{-1};
    std::thread worker([&] {
        SqliteDb db;
        db.Open(path);
        workerCode = InsertCode(db, 2);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * kUiWaitMs));
    holder.Exec("COMMIT");
    worker.join();
    EXPECT_EQ(workerCode, 0);
    const auto rows = holder.Query("SELECT v FROM t");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Int("v"), 2);
}

// A connection keeps the statements it ran prepared. A kept statement
// follows the schema another connection changed, holds no lock between
// runs (a read that stopped at its first row too), runs again after a
// failure with its new parameters, and stays with its connection: a
// connection opened anew prepares its own.
TEST(Sqlite, KeptStatementsFollowTheSchemaAndHoldNoLock) {
    TempDir dir;
    SqliteDb a, b;
    a.Open(dir.Path("k.db"));
    b.Open(dir.Path("k.db"), 50);
    a.Exec("CREATE TABLE t (x INT PRIMARY KEY NOT NULL)");
    a.Exec("INSERT INTO t VALUES (?)", {int64_t(1)});
    a.Exec("INSERT INTO t VALUES (?)", {int64_t(2)});
    const auto names = [&] { return a.Query("SELECT * FROM t ORDER BY x")[0].names; };
    EXPECT_EQ(names(), std::vector<std::string>({"x"}));
    b.Exec("ALTER TABLE t ADD COLUMN y REAL");
    EXPECT_EQ(names(), std::vector<std::string>({"x", "y"}));
    b.Exec("DROP TABLE t");
    EXPECT_THROW(names(), SqliteError);
    b.Exec("CREATE TABLE t (z TEXT, x INT)");
    b.Exec("INSERT INTO t VALUES ('a', 1), ('b', 2)");
    EXPECT_EQ(names(), std::vector<std::string>({"z", "x"}));

    // The first of two rows read: the other connection still locks the file alone.
    EXPECT_EQ(std::get<std::string>(*a.Scalar("SELECT z FROM t ORDER BY x")), "a");
    b.Exec("BEGIN EXCLUSIVE");
    b.Exec("COMMIT");

    // A failed run (a constraint, a missing parameter) and the next one.
    b.Exec("CREATE TABLE u (k INT NOT NULL)");
    const std::string insert = "INSERT INTO u VALUES (?)";
    EXPECT_THROW(a.Exec(insert, {nullptr}), SqliteError);
    EXPECT_THROW(a.Exec(insert), SqliteError);
    EXPECT_EQ(a.Exec(insert, {int64_t(7)}), 1);
    EXPECT_EQ(std::get<int64_t>(*b.Scalar("SELECT sum(k) FROM u")), 7);

    // More statements than are kept, then the first again.
    for (size_t i = 0; i < 2 * SqliteDb::kKeptStatements; ++i)
        EXPECT_EQ(std::get<int64_t>(*a.Scalar("SELECT " + std::to_string(i) + " + ?", {int64_t(1)})),
                  static_cast<int64_t>(i) + 1);
    EXPECT_EQ(a.Exec(insert, {int64_t(8)}), 1);

    // Another file on the same object: its own table of that name.
    SqliteDb c;
    c.Open(dir.Path("other.db"));
    c.Exec("CREATE TABLE t (w INT, x INT)");
    c.Exec("INSERT INTO t VALUES (5, 1)");
    a.Open(dir.Path("other.db"));
    EXPECT_EQ(names(), std::vector<std::string>({"w", "x"}));
    a.Close();
    EXPECT_THROW(names(), SqliteError);
}
