// The static-pressure compensation database on disk: its table and column
// order, the save and load keys, the window of the newest 65 rows, the
// identity of a device whose records are stale, the log text of a save,
// and a locked or damaged file that fails without losing anything.
#include <gtest/gtest.h>

#include <filesystem>

#include "../platform/temp_dir.h"
#include "fluvot3v20/device_data.h"
#include "fluvot3v20/gp_database.h"
#include "platform/sqlite.h"

using namespace fluvot3v20;
using pcore::TempTrimDeviceKey;
using pcore::TempTrimRecord;

namespace {

TempTrimDeviceKey Device(int64_t id = 0x0A1B2C, int64_t embed = 3, int64_t sub = 2) {
    TempTrimDeviceKey k;
    k.manufacturer = 0x60;
    k.deviceType = 0x60B3;
    k.com0 = 0x60;
    k.com1 = 0xB3;
    k.deviceId = k.longAddress = id;
    k.embedVersion = embed;
    k.subVersion = sub;
    return k;
}

// Three temperatures, one pressure; a reference left empty.
TempTrimRecord Grid() {
    TempTrimRecord g;
    g.tempPoints = 3;
    g.presPoints = 1;
    g.presReference = {100.0, 900.0};  // column 2 is beyond the count
    g.tempReference = {-20.0, std::nullopt, 60.0};
    g.tempCollected = {-19.5, 20.25, 60.125};
    g.cells[0] = {100.5, 7.0};
    g.cells[1] = {100.25, 7.0};
    g.cells[2] = {99.75, 7.0};
    g.cells[3] = {1.0, 1.0};  // beyond the temperature count
    return g;
}

class GpDatabaseTest : public ::testing::Test {
protected:
    std::string Path() const { return dir.Path(kGpDatabaseRelativePath); }
    pcore::TempTrimDatabase Db() const { return GpDatabase(Path()); }
    void SetUp() override { g_GpDatabaseBusyMs = 200; }
    void TearDown() override { g_GpDatabaseBusyMs = pcore::TempTrimDatabase::kBusyTimeoutMs; }
    std::string Dump(int64_t row) {
        plat::SqliteDb db;
        db.Open(Path());
        auto rows = db.Query("select * from GPTempTrim where TTNumber=?", {row});
        if (rows.empty()) return "";
        std::string out;
        for (size_t i = 0; i < rows[0].names.size(); ++i) {
            const auto& v = rows[0].values[i];
            out += rows[0].names[i] + "=" +
                   (std::holds_alternative<std::nullptr_t>(v) ? "NULL" : rows[0].Text(rows[0].names[i])) + ";";
        }
        return out;
    }
    int64_t Rows() {
        plat::SqliteDb db;
        db.Open(Path());
        return std::get<int64_t>(*db.Scalar("select count(*) from GPTempTrim"));
    }
    TempDir dir;
};

TEST_F(GpDatabaseTest, TheTableHasItsThirtyThreeColumnsInOrder) {
    ASSERT_TRUE(Db().CheckTable());
    plat::SqliteDb db;
    db.Open(Path());
    EXPECT_TRUE(db.TableExists("GPTempTrim"));
    EXPECT_EQ(pcore::TempTrimDatabase::CreateStatement(kGpTempTrimTable),
              "create table GPTempTrim(TTNumber INT PRIMARY KEY NOT NULL,Time CHAR(32),ManufactureID INT,DeviceID "
              "INT,COM0 INT,COM1 INT,LongAddress INT,EmbedVersion INT,SubVersion INT,TempPoints INT,PresPoints "
              "INT,PresBDZ0 REAL,PresBDZ1 REAL,TempCJZ0 REAL,TempBDZ0 REAL,PresCJZ0_0 REAL,PresCJZ0_1 REAL,TempCJZ1 "
              "REAL,TempBDZ1 REAL,PresCJZ1_0 REAL,PresCJZ1_1 REAL,TempCJZ2 REAL,TempBDZ2 REAL,PresCJZ2_0 "
              "REAL,PresCJZ2_1 REAL,TempCJZ3 REAL,TempBDZ3 REAL,PresCJZ3_0 REAL,PresCJZ3_1 REAL,TempCJZ4 "
              "REAL,TempBDZ4 REAL,PresCJZ4_0 REAL,PresCJZ4_1 REAL);");
    EXPECT_EQ(pcore::TempTrimDatabase::Columns(kGpTempTrimTable).size(), 33u);
}

// The first save inserts row 1; values beyond the counts are NULL; the
// row and its log line are the golden ones.
TEST_F(GpDatabaseTest, ASaveWritesTheGridAndItsLogLine) {
    ASSERT_TRUE(Db().CheckTable());
    EXPECT_EQ(Db().Save(Device(), Grid(), "2026-12-27 18:30"), 1);
    EXPECT_EQ(Dump(1),
              "TTNumber=1;Time=2026-12-27 18:30;ManufactureID=96;DeviceID=24755;COM0=96;COM1=179;LongAddress=662316;"
              "EmbedVersion=3;SubVersion=2;TempPoints=3;PresPoints=1;PresBDZ0=100;PresBDZ1=NULL;TempCJZ0=-19.5;"
              "TempBDZ0=-20;PresCJZ0_0=100.5;PresCJZ0_1=NULL;TempCJZ1=20.25;TempBDZ1=NULL;PresCJZ1_0=100.25;"
              "PresCJZ1_1=NULL;TempCJZ2=60.125;TempBDZ2=60;PresCJZ2_0=99.75;PresCJZ2_1=NULL;TempCJZ3=NULL;"
              "TempBDZ3=NULL;PresCJZ3_0=NULL;PresCJZ3_1=NULL;TempCJZ4=NULL;TempBDZ4=NULL;PresCJZ4_0=NULL;"
              "PresCJZ4_1=NULL;");
    EXPECT_EQ(GpSaveLogText(Grid(), 1),
              "update GPTempTrim set TempPoints=3,PresPoints=1,TempBDZ0=-20.000000,TempBDZ1=NULL,TempBDZ2=60.000000,"
              "TempBDZ3=NULL,TempBDZ4=NULL,PresBDZ0=100.000000,PresBDZ1=NULL where TTNumber = 1;");
    // Loaded back as it was stored.
    const auto back = Db().Load(Device());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tempPoints, 3);
    EXPECT_EQ(back->presPoints, 1);
    EXPECT_EQ(back->tempReference[1], std::nullopt);
    EXPECT_EQ(back->tempCollected[2], 60.125);
    EXPECT_EQ(back->cells[2][0], 99.75);
    EXPECT_EQ(back->cells[2][1], std::nullopt);
}

// A save finds the row by manufacturer, type and device ID; a load also by
// both maker versions.
TEST_F(GpDatabaseTest, SavingIgnoresTheMakerVersionsLoadingComparesThem) {
    ASSERT_TRUE(Db().CheckTable());
    EXPECT_EQ(Db().Save(Device(0x0A1B2C, 3, 2), Grid(), "t"), 1);
    TempTrimRecord later = Grid();
    later.tempPoints = 2;
    EXPECT_EQ(Db().Save(Device(0x0A1B2C, 4, 9), later, "t"), 1);
    EXPECT_EQ(Rows(), 1);
    EXPECT_FALSE(Db().Load(Device(0x0A1B2C, 4, 9)));  // the row keeps the first versions
    EXPECT_FALSE(Db().Load(Device(0x0A1B2C, 3, 9)));
    EXPECT_FALSE(Db().Load(Device(0x0A1B2C, 4, 2)));
    const auto row = Db().Load(Device(0x0A1B2C, 3, 2));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->tempPoints, 2);
    // Another device ID: a row of its own.
    EXPECT_EQ(Db().Save(Device(0x0A1B2D), Grid(), "t"), 2);
}

// Only the newest 65 rows are searched: a device whose row lies deeper is
// not found, and its next save gives it a new row.
TEST_F(GpDatabaseTest, ARowBeyondTheNewestSixtyFiveIsNotFound) {
    ASSERT_TRUE(Db().CheckTable());
    EXPECT_EQ(Db().Save(Device(1), Grid(), "t"), 1);
    for (int64_t id = 2; id <= 65; ++id) Db().Save(Device(id), Grid(), "t");
    EXPECT_TRUE(Db().Load(Device(1)));  // row 1 of 65: still inside
    Db().Save(Device(66), Grid(), "t");
    EXPECT_FALSE(Db().Load(Device(1)));
    EXPECT_EQ(Db().Save(Device(1), Grid(), "t"), 67);
}

// A device whose identity records are stale is stored with COM0 = COM1 =
// 255 and LongAddress 16777215.
TEST_F(GpDatabaseTest, AStaleIdentityIsStoredAsTheUnknownDevice) {
    InitialiseModel();
    FluvoT3V20DeviceData& d = Data();
    d.MarkAllStale();
    ASSERT_TRUE(Db().CheckTable());
    Db().Save(pcore::TempTrimKeyOf(d), Grid(), "t");
    plat::SqliteDb db;
    db.Open(Path());
    const auto rows = db.Query("select COM0, COM1, LongAddress from GPTempTrim where TTNumber=1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Int("COM0"), 255);
    EXPECT_EQ(rows[0].Int("COM1"), 255);
    EXPECT_EQ(rows[0].Int("LongAddress"), 16777215);
}

TEST_F(GpDatabaseTest, ALockedOrDamagedDatabaseFailsAndKeepsWhatItHeld) {
    ASSERT_TRUE(Db().CheckTable());
    Db().Save(Device(), Grid(), "t");
    const std::string before = Dump(1);
    {
        plat::SqliteDb other;
        other.Open(Path());
        other.Exec("BEGIN EXCLUSIVE");
        TempTrimRecord changed = Grid();
        changed.tempCollected[0] = 1.0;
        EXPECT_THROW(Db().Save(Device(), changed, "t"), plat::SqliteError);
        EXPECT_THROW(Db().Save(Device(7), changed, "t"), plat::SqliteError);
        other.Exec("ROLLBACK");
    }
    EXPECT_EQ(Dump(1), before);
    EXPECT_EQ(Rows(), 1);
    dir.Write(kGpDatabaseRelativePath, std::string(4096, 'x'));
    EXPECT_FALSE(Db().CheckTable());
    EXPECT_THROW(Db().Save(Device(), Grid(), "t"), plat::SqliteError);
    EXPECT_THROW(Db().Load(Device()), plat::SqliteError);
    EXPECT_EQ(dir.Read(kGpDatabaseRelativePath), std::string(4096, 'x'));
}

}  // namespace
