// Where a temperature compensation is kept besides the device: one database
// row per device with the whole grid (so a calibration that takes hours of
// chamber time can be continued later), and the test-plan file with the
// point counts and reference values. Values are in the page's display
// units (degrees Celsius, the range unit of the time); the unit is not kept.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sqlite.h"
#include "plugincore/hart_variables.h"

namespace pcore {

// Capacity of every grid: the largest any model of the family carries.
inline constexpr int kTempTrimMaxRows = kMaxTempCompTemperatures;  // temperature points
inline constexpr int kTempTrimMaxColumns = kMaxTempCompPressures;  // pressure points

// The grid a model's page carries and the point counts it offers.
struct TempTrimLayout {
    int rows = kTempTrimMaxRows;        // temperature points
    int columns = kTempTrimMaxColumns;  // pressure points
    int minRows = 2;
    int minColumns = 1;

    bool RowsInRange(int t) const { return t >= minRows && t <= rows; }
    bool ColumnsInRange(int p) const { return p >= minColumns && p <= columns; }
    // Requests of three pressures each for p pressure points.
    static int Groups(int p) { return (p + 2) / 3; }
};

inline constexpr TempTrimLayout kTempTrimLayout11x15{};

// One grid as it is stored; an empty optional is NULL.
struct TempTrimRecord {
    std::optional<int64_t> tempPoints, presPoints;
    std::array<std::optional<double>, kTempTrimMaxColumns> presReference{};
    std::array<std::optional<double>, kTempTrimMaxRows> tempReference{}, tempCollected{};
    std::array<std::array<std::optional<double>, kTempTrimMaxColumns>, kTempTrimMaxRows> cells{};
};

// Identity columns of a device's row.
struct TempTrimDeviceKey {
    int64_t manufacturer = 0, deviceType = 0, com0 = 255, com1 = 255, longAddress = 0xFFFFFF;
    int64_t embedVersion = 0, subVersion = 0;
    int64_t deviceId = 0;  // compared with LongAddress
};

// The key of the connected device from its identity records: with any of
// them stale, COM0 = COM1 = 255 and LongAddress 0xFFFFFF are written; HART
// 7 devices give the bytes of their expanded device type, others the low
// bytes of manufacturer and device type.
TempTrimDeviceKey TempTrimKeyOf(const HartDeviceData& d = g_DeviceData);

// The box text of a failed database operation on the file at path: a lock
// another program holds is named as such ("format_db_in_use"), with
// SQLite's reason on a line of its own; any other failure is the text of
// otherKey, its %s the reason.
std::string TempTrimDatabaseErrorText(const std::string& path, const plat::SqliteError& e, const char* otherKey);

// Local time of an insertion as the rows carry it: "YYYY-MM-DD hh:mm".
std::string TempTrimTimeText();

// The table a model keeps its grids in: its name, the declared type of its
// time column, the grid it has columns for, and whether a save looks for
// the device's row by the second maker version as well (a load always
// compares both versions).
struct TempTrimDbTable {
    const char* name = "TempTrim001";
    const char* timeType = "CHAR(20)";
    int rows = kTempTrimMaxRows;
    int columns = kTempTrimMaxColumns;
    bool saveComparesSubVersion = true;
};

inline constexpr TempTrimDbTable kTempTrimDbTable{};

class TempTrimDatabase {
public:
    static constexpr const char* kTable = "TempTrim001";
    static constexpr const char* kRelativePath = "DataBase/TempTrimV1.db";
    // How long a save or a load waits for a lock another program holds on
    // the file before it fails as "in use": no longer than the window
    // thread ever waits, so that the box of a worker's wait comes as soon.
    static constexpr int kBusyTimeoutMs = plat::SqliteDb::kUiThreadBusyWaitMs;
    // Only the newest rows are searched for a device.
    static constexpr int kSearchWindow = 65;

    TempTrimDatabase(std::string path, TempTrimLayout layout, int busyTimeoutMs = kBusyTimeoutMs,
                     const TempTrimDbTable& table = kTempTrimDbTable);

    const std::string& Path() const { return path_; }

    // Makes the folder, the file and the table when they are missing.
    // False with the reason in error; inUse tells whether it failed on a
    // lock another program holds on the file.
    bool CheckTable(std::string* error = nullptr, bool* inUse = nullptr) const;
    // Writes the grid of the layout into the device's row (inserted when
    // the newest rows hold none, numbered after the highest row number),
    // as one transaction: a failure changes nothing. Returns the row's
    // number. Throws plat::SqliteError, also for a damaged key of a row
    // searched (text, a blob or a number no integer holds).
    int Save(const TempTrimDeviceKey& key, const TempTrimRecord& grid, const std::string& timeText) const;
    // The device's row among the newest rows, the embedded version
    // compared too; nullopt when there is none. Values of rows and columns
    // beyond the stored counts (or the layout) stay empty. Throws
    // plat::SqliteError, also for a column the table lacks.
    std::optional<TempTrimRecord> Load(const TempTrimDeviceKey& key) const;

    // The table's columns in their order, with their declared types.
    static const std::vector<std::pair<std::string, std::string>>& Columns();
    static std::string CreateStatement();
    static std::vector<std::pair<std::string, std::string>> Columns(const TempTrimDbTable& table);
    static std::string CreateStatement(const TempTrimDbTable& table);

private:
    // The database of this object's calls: opened at the first and kept
    // open until the object goes, since each opening has SQLite read the
    // whole schema (a table of hundreds of columns) from the file again.
    // A copy opens its own. One object serves one thread at a time.
    struct Connection {
        Connection() = default;
        Connection(const Connection&) {}
        Connection& operator=(const Connection&) {
            db.reset();
            return *this;
        }
        std::unique_ptr<plat::SqliteDb> db;
    };
    plat::SqliteDb& Db() const;

    std::string path_;
    TempTrimLayout layout_;
    int busyTimeoutMs_;
    TempTrimDbTable table_;
    mutable Connection connection_;
};

// The test-plan file (".ttf"): point counts and reference texts.
struct TempTrimPlan {
    int tempPoints = 0, presPoints = 0;
    std::vector<std::string> tempValues;  // one per row of the layout
    std::vector<std::string> presValues;  // one per column of the layout
};

inline constexpr const char* kTempTrimPlanSection = "TTRIM_DATA";

// Writes every key of the plan in one rewrite of the file (other sections
// and keys are kept). False when the file could not be written; the old
// file is then whole.
bool SaveTempTrimPlan(const std::string& path, const TempTrimLayout& layout, const TempTrimPlan& plan);

enum class TempTrimPlanError { None, TempPoints, PresPoints };
// Reads a plan; counts outside the layout's choices (a missing file or
// section among them) are refused before anything else is read.
TempTrimPlanError LoadTempTrimPlan(const std::string& path, const TempTrimLayout& layout, TempTrimPlan& plan);

}  // namespace pcore
