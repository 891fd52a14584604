// The compensation database and the test-plan file on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "../platform/temp_dir.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/text.h"
#include "plugincore/temp_trim_store.h"

using namespace pcore;

namespace {

// Reads an expected-output file as raw bytes, so comparisons include line ends. It returns a
// value, so it can only use EXPECT: an ASSERT needs a void function. A file that cannot be read
// therefore fails here and the test still goes on.
std::string DataFile(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(plat::ReadFileBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/" + name, bytes)) << name;
    return bytes;
}

// The id goes into both deviceId and longAddress, so tests make another device by passing another
// id. The hand-written SQL rows further down use the same identity in decimal: 96 is 0x60, 24737
// is 0x60A1, 161 is 0xA1 and 662316 is 0x0A1B2C.
TempTrimDeviceKey Device(int64_t id = 0x0A1B2C) {
    TempTrimDeviceKey k;
    k.manufacturer = 0x60;
    k.deviceType = 0x60A1;
    k.com0 = 0x60;
    k.com1 = 0xA1;
    k.deviceId = k.longAddress = id;
    k.embedVersion = 3;
    k.subVersion = 2;
    return k;
}

// Two temperatures, three pressures: what a first chamber run leaves.
TempTrimRecord Grid() {
    // The fractions here (0.125, 0.25, 0.5, 0.875) are exact in binary, so the tests can compare
    // loaded doubles with EXPECT_EQ and need no tolerance.
    TempTrimRecord g;
    g.tempPoints = 2;
    g.presPoints = 3;
    g.tempReference = {20.0, 60.0};
    g.tempCollected = {20.125, 59.875};
    g.presReference = {0.0, 50.0, 100.0};
    g.cells[0] = {0.5, 50.25, 100.125};
    // The gap lies inside the counts of 2 x 3. It must come back as an empty value, not as 0.0,
    // which is a legal pressure.
    g.cells[1] = {1.5, std::nullopt, 101.0};
    // Beyond the counts: never stored.
    g.tempReference[5] = 99.0;
    // Column 7 lies past presPoints = 3, so a store that wrote whatever is filled in, rather than
    // going by the counts, would show up in the row dump.
    g.cells[0][7] = 7.0;
    return g;
}

// Each Db() call builds a new store object, so what one call saves reaches the next only through
// the file under dir. Dump and Exec open connections of their own, which lets a test look at or
// change the table independently of the store.
class TempTrimStore : public ::testing::Test {
protected:
    std::string DbPath() const { return dir.Path(TempTrimDatabase::kRelativePath); }
    TempTrimDatabase Db(int timeoutMs = 2000, TempTrimLayout layout = kTempTrimLayout11x15) const {
        return TempTrimDatabase(DbPath(), layout, timeoutMs);
    }
    // Every column of a row as "name=value" lines.
    std::string Dump(int64_t row) {
        // Goes around the store and lists the columns in table order, so a dump also shows columns
        // the store did not touch. A missing row gives an empty string, which means two dumps of a
        // missing row compare equal.
        plat::SqliteDb db;
        db.Open(DbPath());
        auto rows = db.Query("select * from TempTrim001 where TTNumber=?", {row});
        if (rows.empty()) return "";
        std::string out;
        for (size_t i = 0; i < rows[0].names.size(); ++i) {
            const auto& v = rows[0].values[i];
            // NULL gets its own word, otherwise an empty field could not be told from an empty
            // text.
            out += rows[0].names[i] + "=" +
                   (std::holds_alternative<std::nullptr_t>(v) ? "NULL" : rows[0].Text(rows[0].names[i])) + "\n";
        }
        return out;
    }
    // Runs on a separate connection, so to the store under test the change comes from another
    // writer. It does not create the table; that has to exist unless the statement itself makes
    // it.
    void Exec(const std::string& sql) {
        plat::SqliteDb db;
        db.Open(DbPath());
        db.Exec(sql);
    }

    TempDir dir;
};

TEST_F(TempTrimStore, FreshFolderGetsTheFileAndTheTableWithItsColumns) {
    ASSERT_FALSE(std::filesystem::exists(dir.Path("DataBase")));
    std::string error;
    ASSERT_TRUE(Db().CheckTable(&error)) << error;
    ASSERT_TRUE(std::filesystem::exists(DbPath()));
    // The check has to be repeatable: creating the table a second time would be an SQL error, so
    // an existing one must be recognised.
    ASSERT_TRUE(Db().CheckTable(&error)) << error;  // a second check finds the table

    plat::SqliteDb db;
    db.Open(DbPath());
    const auto info = db.Query("pragma table_info(TempTrim001)");
    // 11 identity and count columns, 15 reference pressures, then 11 temperature rows of 2
    // temperatures and 15 cells: 11 + 15 + 11 * 17 = 213.
    ASSERT_EQ(info.size(), 213u);
    const std::pair<const char*, const char*> head[] = {
        {"TTNumber", "INT"}, {"Time", "CHAR(20)"}, {"ManufactureID", "INT"}, {"DeviceID", "INT"},
        {"COM0", "INT"}, {"COM1", "INT"}, {"LongAddress", "INT"}, {"EmbedVersion", "INT"},
        {"SubVersion", "INT"}, {"TempPoints", "INT"}, {"PresPoints", "INT"}};
    for (size_t i = 0; i < std::size(head); ++i) {
        EXPECT_EQ(info[i].Text("name"), head[i].first);
        EXPECT_EQ(info[i].Text("type"), head[i].second);
    }
    // In table_info, pk is the column's place in the primary key counted from 1, with 0 for a
    // column outside it.
    EXPECT_EQ(info[0].Int("pk"), 1);
    EXPECT_EQ(info[0].Int("notnull"), 1);
    // Reference pressures, then one block per temperature row.
    const std::pair<size_t, const char*> spots[] = {{11, "PresBDZ0"},     {25, "PresBDZ14"},   {26, "TempCJZ0"},
                                                    {27, "TempBDZ0"},     {28, "PresCJZ0_0"},  {42, "PresCJZ0_14"},
                                                    {43, "TempCJZ1"},     {196, "TempCJZ10"},  {197, "TempBDZ10"},
                                                    {198, "PresCJZ10_0"}, {212, "PresCJZ10_14"}};
    // Row r starts at column 26 + 17 * r. Row 10 starts at 196, its cells begin two columns later
    // at 198, and the last one is 198 + 14 = 212, the end of the table.
    for (const auto& [i, name] : spots) EXPECT_EQ(info[i].Text("name"), name) << i;
    for (size_t i = 11; i < info.size(); ++i) EXPECT_EQ(info[i].Text("type"), "REAL") << i;
}

TEST_F(TempTrimStore, SavedRowMatchesTheGoldenRowAndLoadsBack) {
    ASSERT_TRUE(Db().CheckTable());
    // Save returns the TTNumber of the row it wrote; the first row of an empty table is 1.
    EXPECT_EQ(Db().Save(Device(), Grid(), "2026-12-26 09:05"), 1);
    EXPECT_EQ(Dump(1), DataFile("temp_trim_row.txt"));

    const auto loaded = Db().Load(Device());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->tempPoints, 2);
    EXPECT_EQ(loaded->presPoints, 3);
    EXPECT_EQ(loaded->tempCollected[1], 59.875);
    EXPECT_EQ(loaded->cells[0][2], 100.125);
    // This cell was empty within the counts, while the two values checked next were filled in but
    // lay beyond them. The three cases read back alike.
    EXPECT_FALSE(loaded->cells[1][1].has_value());
    EXPECT_FALSE(loaded->tempReference[5].has_value());
    EXPECT_FALSE(loaded->cells[0][7].has_value());

    // The next save of the same device rewrites its row; another device
    // gets a row of its own.
    TempTrimRecord g = Grid();
    // The count must grow along with the value: with tempPoints still 2, the 90.0 at index 2 would
    // not be stored.
    g.tempPoints = 3;
    g.tempReference[2] = 90.0;
    EXPECT_EQ(Db().Save(Device(), g, "2026-12-26 10:00"), 1);
    EXPECT_EQ(Db().Save(Device(0x0A1B2D), Grid(), "2026-12-26 10:01"), 2);
    EXPECT_EQ(Db().Load(Device())->tempReference[2], 90.0);
    // The second save passed 10:00 and updated the values of row 1, but the time of the first save
    // stays.
    EXPECT_NE(Dump(1).find("Time=2026-12-26 09:05\n"), std::string::npos);  // identity written once
}

TEST_F(TempTrimStore, OnlyTheNewest65RowsAreSearched) {
    ASSERT_TRUE(Db().CheckTable());
    // Device i gets row i + 1, so the device searched for sits in row 3. After 70 saves the newest
    // 65 numbers are 6 to 70.
    for (int64_t i = 0; i < 70; ++i) Db().Save(Device(i == 2 ? 0x0A1B2C : 0x100 + i), Grid(), "t");
    EXPECT_FALSE(Db().Load(Device()).has_value());  // row 3 lies outside the window
    // Save searches the same window as Load. It misses row 3 as well and appends a row, so the
    // device now has two.
    EXPECT_EQ(Db().Save(Device(), Grid(), "t"), 71);
    EXPECT_EQ(Db().Save(Device(), Grid(), "t"), 71);  // the newest row of the device wins
    EXPECT_TRUE(Db().Load(Device()).has_value());
}

// Rows taken out of the table (by hand, by another tool) leave gaps: the
// device's row above one is found and updated, a new device's row takes
// the number after the highest, and the other rows keep what they hold.
TEST_F(TempTrimStore, ARowTakenOutLeavesEveryOtherRowItsNumber) {
    ASSERT_TRUE(Db().CheckTable());
    // These become rows 1, 2 and 3, with the device under test in row 3, above the one about to be
    // deleted.
    for (int64_t id : {0x101, 0x102, 0x0A1B2C}) Db().Save(Device(id), Grid(), "t");
    Exec("delete from TempTrim001 where TTNumber=2");
    const std::string first = Dump(1);
    TempTrimRecord g = Grid();
    g.tempReference[0] = -5.0;
    // Two rows are left but the highest number is 3. A search that took the row count for the
    // highest number would stop at 2 and append a duplicate.
    EXPECT_EQ(Db().Save(Device(), g, "t"), 3);
    EXPECT_EQ(Db().Load(Device())->tempReference[0], -5.0);
    // Numbering from the row count would give 2 + 1 = 3 here and collide with the row of another
    // device.
    EXPECT_EQ(Db().Save(Device(0x103), Grid(), "t"), 4);
    // The deleted row belonged to this device. It counts as new, and the free number 2 is not
    // filled again.
    EXPECT_EQ(Db().Save(Device(0x102), Grid(), "t"), 5);
    EXPECT_EQ(Dump(1), first);
    // The newest 65 numbers are searched: a row above a wide gap is found.
    Exec("update TempTrim001 set TTNumber=500 where TTNumber=3");
    EXPECT_EQ(Db().Load(Device())->tempReference[0], -5.0);
    // The numbers are now 1, 4, 5 and 500. The window counts down from 500 by number, not by rows
    // present, so it covers 436 to 500.
    EXPECT_EQ(Db().Save(Device(), Grid(), "t"), 500);
    EXPECT_EQ(Db().Save(Device(0x104), Grid(), "t"), 501);
}

TEST_F(TempTrimStore, SavingIgnoresTheEmbeddedVersionContinuingComparesIt) {
    ASSERT_TRUE(Db().CheckTable());
    Db().Save(Device(), Grid(), "t");
    TempTrimDeviceKey newer = Device();
    newer.embedVersion = 4;
    // The save finds row 1 although the version differs, and leaves the stored version at 3. That
    // is why the load with version 4 then finds nothing and the load with version 3 still does.
    EXPECT_EQ(Db().Save(newer, Grid(), "t"), 1);
    EXPECT_FALSE(Db().Load(newer).has_value());
    EXPECT_TRUE(Db().Load(Device()).has_value());
}

TEST_F(TempTrimStore, StoredCountsBeyondTheGridAreHeldToIt) {
    ASSERT_TRUE(Db().CheckTable());
    Db().Save(Device(), Grid(), "t");
    // Both counts are one more than the grid's 11 and 15. The values are placed in its last row
    // and column, to show that reading runs right up to the edge and does not ask for a column
    // that does not exist.
    Exec("update TempTrim001 set TempPoints=12, PresPoints=16, TempBDZ10=5.5, PresCJZ10_14=1.25");
    const auto r = Db().Load(Device());
    ASSERT_TRUE(r.has_value());
    // The count itself is returned as stored; only the reading of values is held to the grid. A
    // caller that loops to tempPoints has to limit it first.
    EXPECT_EQ(r->tempPoints, 12);
    EXPECT_EQ(r->tempReference[10], 5.5);
    EXPECT_EQ(r->cells[10][14], 1.25);
}

TEST_F(TempTrimStore, ASmallerGridWritesOnlyItsOwnColumns) {
    ASSERT_TRUE(Db().CheckTable());
    Db().Save(Device(), Grid(), "t");
    // The three fields lie outside a grid of 7 rows and 5 columns: temperature row 8, reference
    // pressure 6 and cell column 6. A save with the smaller layout must leave them alone.
    Exec("update TempTrim001 set TempBDZ8=8.0, PresBDZ6=6.0, PresCJZ0_6=0.6");
    TempTrimRecord g = Grid();
    g.tempPoints = 2;
    g.presPoints = 2;
    Db(2000, TempTrimLayout{7, 5, 2, 1}).Save(Device(), g, "t");
    const std::string row = Dump(1);
    for (const char* kept : {"TempBDZ8=8\n", "PresBDZ6=6\n", "PresCJZ0_6=0.6\n"})
        EXPECT_NE(row.find(kept), std::string::npos) << kept;
    // The first save stored 100.0 here. With presPoints now 2, index 2 is past the count but
    // within the 5 columns, so the old value is cleared instead of surviving as a stale point.
    EXPECT_NE(row.find("PresBDZ2=NULL\n"), std::string::npos);  // inside the grid, beyond the count
}

// On a worker, as the page's writes run: the window's own thread waits
// only a moment.
TEST_F(TempTrimStore, ALockHeldForHalfTheWaitIsWaitedFor) {
    // Half the store's own waiting time: long enough to show that the save waits, short enough
    // that it should not time out.
    constexpr int kHeldMs = TempTrimDatabase::kBusyTimeoutMs / 2;
    ASSERT_TRUE(Db().CheckTable());
    plat::SqliteDb other;
    other.Open(DbPath());
    // An exclusive transaction keeps the store's connection from writing until the COMMIT on the
    // releaser thread.
    other.Exec("BEGIN EXCLUSIVE");
    // Timed from before the releaser starts its wait.
    const auto start = std::chrono::steady_clock::now();
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kHeldMs));
        other.Exec("COMMIT");
    });
    int row = 0;
    std::thread worker([&] {
        // An exception that leaves a thread function ends the whole process, so the error is
        // turned into a test failure inside the worker.
        try {
            row = Db(TempTrimDatabase::kBusyTimeoutMs).Save(Device(), Grid(), "t");
        } catch (const plat::SqliteError& e) {
            ADD_FAILURE() << e.what();
        }
    });
    worker.join();
    EXPECT_EQ(row, 1);
    // The save cannot finish before the lock is released, about kHeldMs after start. The bound of
    // three quarters leaves some margin. These checks are EXPECT because an ASSERT would return
    // with releaser still joinable, and destroying such a thread terminates the program.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kHeldMs * 3 / 4));
    releaser.join();
}

TEST_F(TempTrimStore, ALockPastTheTimeOutFailsAndChangesNothing) {
    ASSERT_TRUE(Db().CheckTable());
    Db().Save(Device(), Grid(), "t");
    const std::string before = Dump(1);
    plat::SqliteDb other;
    other.Open(DbPath());
    other.Exec("BEGIN EXCLUSIVE");
    TempTrimRecord g = Grid();
    g.tempReference[0] = -5.0;
    try {
        // The short wait of 100 ms runs out while the lock is still held, as nothing releases it
        // before the ROLLBACK below.
        Db(100).Save(Device(), g, "t");
        ADD_FAILURE() << "saved into a locked database";
    } catch (const plat::SqliteError& e) {
        EXPECT_EQ(e.Code(), 5);  // SQLITE_BUSY
        EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
    }
    // The exclusive lock shuts out readers too, so a load reports the lock rather than an empty
    // result that would look like an unknown device.
    EXPECT_THROW(Db(100).Load(Device()), plat::SqliteError);
    // The lock has to go before the dump, which reads through a connection of its own and would be
    // blocked as well.
    other.Exec("ROLLBACK");
    EXPECT_EQ(Dump(1), before);
}

// One store object keeps its connection and statements for all its calls:
// it sees what another writer changed (values, rows, the table dropped and
// made anew, an older table in its place), and a call that failed on a
// lock leaves it whole for the next.
TEST_F(TempTrimStore, OneStoreFollowsAnotherWriterAndOutlivesALock) {
    // Unlike the other tests, this one keeps a single store object, so anything it holds on to
    // between calls is put to the test.
    const TempTrimDatabase store = Db(100);
    ASSERT_TRUE(store.CheckTable());
    EXPECT_EQ(store.Save(Device(), Grid(), "t"), 1);
    EXPECT_EQ(store.Load(Device())->cells[0][2], 100.125);
    Exec("update TempTrim001 set PresCJZ0_2=-1.5 where TTNumber=1");
    EXPECT_EQ(store.Load(Device())->cells[0][2], -1.5);
    // Moving the row from 1 to 9 shows that the store looks the row up anew: the next device gets
    // 10 and this one is still updated in place at 9.
    Exec("update TempTrim001 set TTNumber=9 where TTNumber=1");
    EXPECT_EQ(store.Save(Device(0x0A1B2D), Grid(), "t"), 10);
    EXPECT_EQ(store.Save(Device(), Grid(), "t"), 9);

    plat::SqliteDb other;
    other.Open(DbPath());
    // Holds the value last stored successfully. It goes from 20 to 15 in the first round and to 10
    // in the second, so each failed save tries a value that differs from the stored one.
    double saved = 20.0;
    // IMMEDIATE keeps out other writers but lets readers in; EXCLUSIVE keeps out both. Hence the
    // two expectations for Load below.
    for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(lock);
        other.Exec(lock);
        TempTrimRecord g = Grid();
        g.tempReference[0] = saved - 5.0;
        EXPECT_THROW(store.Save(Device(), g, "t"), plat::SqliteError);
        if (std::string(lock) == "BEGIN EXCLUSIVE") {
            EXPECT_THROW(store.Load(Device()), plat::SqliteError);
        } else {
            EXPECT_EQ(store.Load(Device())->tempReference[0], saved);  // a read beside another's write lock
        }
        other.Exec("ROLLBACK");
        EXPECT_EQ(store.Load(Device())->tempReference[0], saved);
        // The same record that failed under the lock is saved again by the same object, which
        // shows that the failed call left no open transaction or unusable statement behind.
        EXPECT_EQ(store.Save(Device(), g, "t"), 9);
        saved = *g.tempReference[0];
        EXPECT_EQ(store.Load(Device())->tempReference[0], saved);
    }

    Exec("drop table TempTrim001");
    // Load does not create a missing table. It throws, and only the CheckTable call that follows
    // makes a new one.
    EXPECT_THROW(store.Load(Device()), plat::SqliteError);
    ASSERT_TRUE(store.CheckTable());
    EXPECT_FALSE(store.Load(Device()).has_value());
    EXPECT_EQ(store.Save(Device(), Grid(), "2026-12-26 09:05"), 1);
    EXPECT_EQ(Dump(1), DataFile("temp_trim_row.txt"));
    Exec("drop table TempTrim001");
    // The table has only the 11 leading columns. The row put into it carries the identity of
    // Device(), so only the missing value columns stand in the way.
    Exec("create table TempTrim001(TTNumber INT PRIMARY KEY NOT NULL, Time CHAR(20), ManufactureID INT, "
         "DeviceID INT, COM0 INT, COM1 INT, LongAddress INT, EmbedVersion INT, SubVersion INT, TempPoints INT, "
         "PresPoints INT)");
    Exec("insert into TempTrim001 values (1,'t',96,24737,96,161,662316,3,2,2,3)");
    try {
        store.Load(Device());
        ADD_FAILURE() << "loaded from a table without the grid's columns";
    } catch (const plat::SqliteError& e) {
        // PresBDZ0 is the first column after the leading ones. Having its name in the message
        // shows that the load failed on the table's shape and not on a lock or a missing table.
        EXPECT_NE(std::string(e.what()).find("PresBDZ0"), std::string::npos) << e.what();
    }
}

TEST_F(TempTrimStore, ADamagedFileIsReportedNotUsed) {
    // SQLite recognises a database by its header, and 4096 bytes of x do not have one. It reports
    // this when the file is first read.
    dir.Write(TempTrimDatabase::kRelativePath, std::string(4096, 'x'));
    std::string error;
    EXPECT_FALSE(Db().CheckTable(&error));
    EXPECT_NE(error.find("not a database"), std::string::npos) << error;
    EXPECT_THROW(Db().Save(Device(), Grid(), "t"), plat::SqliteError);
    EXPECT_THROW(Db().Load(Device()), plat::SqliteError);
    // The file must stay byte for byte as it was: neither the check nor a save may replace it with
    // a fresh database.
    EXPECT_EQ(dir.Read(TempTrimDatabase::kRelativePath), std::string(4096, 'x'));
}

TEST_F(TempTrimStore, AnOlderTableWithoutAColumnFailsTheLoad) {
    // SQLite creates a missing file but not a missing folder, and CheckTable is not called here to
    // prepare one.
    std::filesystem::create_directories(dir.Path("DataBase"));
    Exec("create table TempTrim001(TTNumber INT PRIMARY KEY NOT NULL, Time CHAR(20), ManufactureID INT, "
         "DeviceID INT, COM0 INT, COM1 INT, LongAddress INT, EmbedVersion INT, SubVersion INT, TempPoints INT, "
         "PresPoints INT)");
    Exec("insert into TempTrim001 values (1,'t',96,24737,96,161,662316,3,2,2,3)");
    EXPECT_THROW(Db().Load(Device()), plat::SqliteError);
    EXPECT_THROW(Db().Save(Device(), Grid(), "t"), plat::SqliteError);
}

// A count, key or value field holding a REAL that no integer holds, text
// or a blob (an edited or damaged file) is a damaged row: the load refuses
// it and the file stays. A NULL value is an empty one.
TEST_F(TempTrimStore, ADamagedCountKeyOrValueIsRefused) {
    // 1e30 and -1e19 are outside the 64-bit range, and SQLite reads 9e999 as infinity. Text that
    // is not a number stays text even in an INT or REAL column, as with '0,5' and its comma or the
    // empty string; blobs are not converted either.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"TempPoints", "1e30"}, {"PresPoints", "9e999"}, {"TempPoints", "-9e999"},
        {"ManufactureID", "1e30"}, {"SubVersion", "9e999"}, {"LongAddress", "-1e19"},
        {"TempPoints", "'many'"}, {"PresPoints", "x'02'"}, {"DeviceID", "'a1'"}, {"EmbedVersion", "x''"},
        {"TempBDZ1", "'warm'"}, {"PresBDZ0", "'0,5'"}, {"PresCJZ1_2", "x'00ff'"}, {"TempCJZ0", "''"}};
    // The key fields by which a save finds its row. EmbedVersion is left out because Save does not
    // compare it, so damage there stops only the load.
    const std::set<std::string> savedKeys = {"ManufactureID", "DeviceID", "LongAddress", "SubVersion"};
    for (const auto& [field, value] : cases) {
        SCOPED_TRACE(field + "=" + value);
        // Starts from a new file for each case, so the damaged row is always number 1 and damage
        // from one case cannot cause the failure of the next.
        std::filesystem::remove(DbPath());
        ASSERT_TRUE(Db().CheckTable());
        Db().Save(Device(), Grid(), "t");
        Exec("update TempTrim001 set " + field + "=" + value + " where TTNumber=1");
        const std::string before = dir.Read(TempTrimDatabase::kRelativePath);
        EXPECT_THROW(Db().Load(Device()), plat::SqliteError);
        // A save looks the row up by its keys; the counts and values it rewrites.
        if (savedKeys.count(field)) {
            EXPECT_THROW(Db().Save(Device(), Grid(), "t"), plat::SqliteError);
        }
        // Compares the whole file rather than the row, so a refused load or save that wrote
        // anything at all would be noticed.
        EXPECT_EQ(dir.Read(TempTrimDatabase::kRelativePath), before);
    }
    std::filesystem::remove(DbPath());
    ASSERT_TRUE(Db().CheckTable());
    Db().Save(Device(), Grid(), "t");
    Exec("update TempTrim001 set PresCJZ0_1=NULL where TTNumber=1");
    const auto nulled = Db().Load(Device());
    ASSERT_TRUE(nulled);
    EXPECT_FALSE(nulled->cells[0][1].has_value());
    EXPECT_EQ(nulled->cells[0][2], 100.125);
    // The largest whole REALs inside the range still load (as counts held to the grid).
    std::filesystem::remove(DbPath());
    ASSERT_TRUE(Db().CheckTable());
    Db().Save(Device(), Grid(), "t");
    // 9.2e18 is just below 2^63, about 9.223e18, and a double holds it exactly, so it converts to
    // an integer without loss. The same holds for the negative value.
    Exec("update TempTrim001 set TempPoints=9.2e18, PresPoints=-9.2e18 where TTNumber=1");
    const auto r = Db().Load(Device());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tempPoints, int64_t(9200000000000000000));
    EXPECT_EQ(r->presPoints, -int64_t(9200000000000000000));
}

// ---------------------------------------------------------------------------
// Test-plan file

TempTrimPlan Plan() {
    // Plan values are kept as text, exactly as entered: "100.000" must return with its zeros. The
    // lists have 11 and 15 entries to fill the largest grid, with empty strings past the counts.
    TempTrimPlan p;
    p.tempPoints = 3;
    p.presPoints = 2;
    p.tempValues = {"-20", "25.5", "85", "", "", "", "", "", "", "", ""};
    p.presValues = std::vector<std::string>(15, "");
    p.presValues[0] = "0";
    p.presValues[1] = "100.000";
    return p;
}

TEST_F(TempTrimStore, PlanFileMatchesTheGoldenBytesAndKeepsOtherSections) {
    const std::string f = dir.Path("plan.ttf");
    ASSERT_TRUE(SaveTempTrimPlan(f, kTempTrimLayout11x15, Plan()));
    const std::string golden = DataFile("temp_trim_plan.ttf");
    EXPECT_EQ(dir.Read("plan.ttf"), golden);

    dir.Write("other.ttf", "[NOTE]\r\nBY=me\r\n[TTRIM_DATA]\r\nTPOINTS=9\r\n");
    ASSERT_TRUE(SaveTempTrimPlan(dir.Path("other.ttf"), kTempTrimLayout11x15, Plan()));
    // The old TPOINTS=9 must be replaced, not joined by a second entry, and the section before it
    // must stay as it was, for the result to be that section followed by the expected bytes.
    EXPECT_EQ(dir.Read("other.ttf"), "[NOTE]\r\nBY=me\r\n" + golden);

    TempTrimPlan back;
    ASSERT_EQ(LoadTempTrimPlan(f, kTempTrimLayout11x15, back), TempTrimPlanError::None);
    EXPECT_EQ(back.tempPoints, 3);
    EXPECT_EQ(back.tempValues[1], "25.5");
    EXPECT_EQ(back.presValues[1], "100.000");

    // A smaller grid writes only its own keys.
    ASSERT_TRUE(SaveTempTrimPlan(dir.Path("small.ttf"), TempTrimLayout{7, 3, 2, 1}, Plan()));
    const std::string small = dir.Read("small.ttf");
    // The plan still has 11 and 15 entries, so the layout sets the limit: 7 rows end at key 6 and
    // 3 columns at key 2. Key 6 is written although its value is empty.
    EXPECT_NE(small.find("TEMPVAL6="), std::string::npos);
    EXPECT_EQ(small.find("TEMPVAL7"), std::string::npos);
    EXPECT_EQ(small.find("PRESVAL3"), std::string::npos);
}

TEST_F(TempTrimStore, PlanCountsOutsideTheChoicesAreRefused) {
    struct Case {
        const char* text;
        TempTrimPlanError expected;
    };
    // The temperature count is checked first, so a file lacking both counts reports TempPoints.
    // Cases at 11 and 15 against 12 and 16 pin down the upper limits. The last case shows that the
    // values themselves are not checked: "a b" loads.
    const Case cases[] = {
        {"[TTRIM_DATA]\nTPOINTS=1\nPPOINTS=3\n", TempTrimPlanError::TempPoints},
        {"[TTRIM_DATA]\nTPOINTS=12\nPPOINTS=3\n", TempTrimPlanError::TempPoints},
        {"[TTRIM_DATA]\nTPOINTS=abc\nPPOINTS=3\n", TempTrimPlanError::TempPoints},
        {"[OTHER]\nTPOINTS=3\n", TempTrimPlanError::TempPoints},
        {"[TTRIM_DATA]\nTPOINTS=11\nPPOINTS=0\n", TempTrimPlanError::PresPoints},
        {"[TTRIM_DATA]\nTPOINTS=11\nPPOINTS=16\n", TempTrimPlanError::PresPoints},
        {"[TTRIM_DATA]\nTPOINTS=11\nPPOINTS=15\nTEMPVAL0=a b\n", TempTrimPlanError::None},
    };
    for (const Case& c : cases) {
        dir.Write("c.ttf", c.text);
        TempTrimPlan p;
        EXPECT_EQ(LoadTempTrimPlan(dir.Path("c.ttf"), kTempTrimLayout11x15, p), c.expected) << c.text;
    }
    TempTrimPlan p;
    // A missing file gives the same result as a file without the section: the temperature count
    // cannot be read.
    EXPECT_EQ(LoadTempTrimPlan(dir.Path("missing.ttf"), kTempTrimLayout11x15, p), TempTrimPlanError::TempPoints);
    // 7 and 5 are the largest counts this layout allows. The value list is sized by the layout,
    // not by what the file holds.
    dir.Write("c.ttf", "[TTRIM_DATA]\nTPOINTS=7\nPPOINTS=5\n");
    EXPECT_EQ(LoadTempTrimPlan(dir.Path("c.ttf"), TempTrimLayout{7, 5, 2, 1}, p), TempTrimPlanError::None);
    EXPECT_EQ(p.tempValues.size(), 7u);
    EXPECT_EQ(p.tempValues[0], "");  // an absent key reads empty
}

TEST_F(TempTrimStore, AFailedPlanSaveIsReportedAndKeepsTheOldFile) {
    dir.Write("plain", "x");
    // "plain" is a file, so no folder of that name can exist and the plan cannot be written below
    // it.
    EXPECT_FALSE(SaveTempTrimPlan(dir.Path("plain/p.ttf"), kTempTrimLayout11x15, Plan()));
    TempTrimPlan bad = Plan();
    // Written as it is, this value would end its line and open a section [X] in the file. The save
    // has to refuse it before touching the good file already there.
    bad.tempValues[0] = "1\r\n[X]";
    ASSERT_TRUE(SaveTempTrimPlan(dir.Path("p.ttf"), kTempTrimLayout11x15, Plan()));
    const std::string before = dir.Read("p.ttf");
    EXPECT_FALSE(SaveTempTrimPlan(dir.Path("p.ttf"), kTempTrimLayout11x15, bad));
    EXPECT_EQ(dir.Read("p.ttf"), before);
}

TEST(TempTrimKey, ComesFromTheIdentityRecords) {
    HartDeviceData d;
    // With no identity read yet, the parts come out as all ones: 255 for a byte and 0xFFFFFF for
    // the three-byte address.
    EXPECT_EQ(TempTrimKeyOf(d).com0, 255);
    EXPECT_EQ(TempTrimKeyOf(d).longAddress, 0xFFFFFF);
    d.UniversalRevision.SetValue(7);
    // The wide number has 0x60 as its low byte, and that is what com0 is expected to be at both
    // revisions. com1 matches the low byte of the device type: 0xA1 from 0x60A1, and 0x03 from
    // 0x03.
    d.ManufacturerId.SetValue(0x1260);
    d.DeviceType.SetValue(0x60A1);
    d.DeviceId.SetValue(0x0A1B2C);
    TempTrimDeviceKey k = TempTrimKeyOf(d);
    EXPECT_EQ(k.com0, 0x60);
    EXPECT_EQ(k.com1, 0xA1);
    EXPECT_EQ(k.longAddress, 0x0A1B2C);
    d.UniversalRevision.SetValue(5);
    d.DeviceType.SetValue(0x03);
    k = TempTrimKeyOf(d);
    EXPECT_EQ(k.com0, 0x60);
    EXPECT_EQ(k.com1, 0x03);
}

}  // namespace

namespace {

// Every text the compensation page and its popup look up, in every language
// of every plug-in that shows the page.
TEST(TempTrimTexts, EveryKeyInEveryLanguage) {
    // The list is kept by hand: a text newly looked up by the page has to be added here to be
    // checked. With the loops below it comes to 77 keys, each tried in three languages for three
    // models.
    std::vector<std::string> keys = {"TEMPTRIM_DLG_TITLE", "TEMPCOL_DLG_TITLE", "err_sel_trim_pts",
                                     "note_trim_data_overwrite", "err_trim_unit_not_be_spcl", "not_calibrated",
                                     "TEMPTRIM_DB_FAILED", "TEMPTRIM_FILE_SAVE_FAILED"};
    for (int i = 0; i <= 9; ++i) keys.push_back(plat::SafeFormat("TEMPTRIM_DLG_STATIC_S%d", i));
    for (int i = 0; i <= 3; ++i) keys.push_back(plat::SafeFormat("TEMPTRIM_DLG_BTN_S%d", i));
    // Number 5 is left out of this run, so a dictionary without it still passes.
    for (int i = 0; i <= 22; ++i)
        if (i != 5) keys.push_back(plat::SafeFormat("TEMPTRIM_DLG_MSG_S%d", i));
    for (int i = 0; i <= 2; ++i) keys.push_back(plat::SafeFormat("TEMPCOL_DLG_STATIC_S%d", i));
    // Point names count from 1, up to the 15 pressure points of the widest grid.
    for (int i = 1; i <= 15; ++i) {
        keys.push_back(plat::SafeFormat("cali_pt_%d", i));
        keys.push_back(plat::SafeFormat("snsr_pt_%d", i));
    }
    // Every plug-in that shows the page.
    for (const char* model : {"PraxoP", "PraxoT4", "PraxoS3VB0"}) {
        const std::string dict = std::string(MARBOLT_APP_DIR) + "/Dict/" + model + ".dct";
        // In the dictionary file the text key is the section and the language is the entry within
        // it. The default is empty, so a missing entry and a blank one fail alike.
        for (const char* language : {"CN", "EN", "RU"})
            for (const std::string& key : keys)
                EXPECT_FALSE(plat::IniReadString(dict, key, language, "", 1024).empty())
                    << model << " " << key << " " << language;
    }
}

}  // namespace
