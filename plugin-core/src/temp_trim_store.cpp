// The compensation database and the test-plan file.
#include "plugincore/temp_trim_store.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <unordered_map>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/text.h"
#include "plugincore/language.h"

namespace pcore {

namespace {

// Stores compensation grids per device in a SQLite table, and test plans in an INI file. A
// device's key comes from TempTrimKeyOf; Save and Load both take it to FindRow, which looks
// through the newest rows for a match. Save then adds a row if there is none and rewrites its
// grid, while Load copies the grid out. The connection opens on first use in Db and is kept.
// Neither Save nor Load creates the table, so on a new database CheckTable has to succeed before
// them.
constexpr int kSqliteFull = 13;  // SQLite's code for a full database

// Column names (plain concatenation: a grid save or load names hundreds).
std::string TempBdz(int t) { return "TempBDZ" + std::to_string(t); }
std::string TempCjz(int t) { return "TempCJZ" + std::to_string(t); }
std::string PresBdz(int c) { return "PresBDZ" + std::to_string(c); }
std::string PresCjz(int t, int c) { return "PresCJZ" + std::to_string(t) + "_" + std::to_string(c); }

plat::SqlValue Value(const std::optional<double>& v) {
    if (!v) return nullptr;
    return *v;
}

plat::SqlValue Value(const std::optional<int64_t>& v) {
    if (!v) return nullptr;
    return *v;
}

// A field the row must have: an older table without it is an error, not
// an empty value.
const plat::SqlValue& Field(const plat::SqlValue* v, const std::string& name) {
    if (!v) throw plat::SqliteError(1, "no such column: " + name);
    return *v;
}

std::optional<double> RealField(const plat::SqlValue* found, const std::string& name) {
    const plat::SqlValue& v = Field(found, name);
    // NULL has to be caught before the conversion: it means an empty value here, while a column
    // that is absent has already thrown in Field.
    if (std::holds_alternative<std::nullptr_t>(v)) return std::nullopt;
    return plat::SqlDouble(v, name);
}

std::optional<int64_t> IntField(const plat::SqlValue* found, const std::string& name) {
    const plat::SqlValue& v = Field(found, name);
    if (std::holds_alternative<std::nullptr_t>(v)) return std::nullopt;
    return plat::SqlInt(v, name);
}

// NULL compares as 0.
int64_t KeyField(const plat::SqliteRow& row, const std::string& name) {
    return IntField(row.Find(name), name).value_or(0);
}

// The fields of a whole row by name (case-insensitive, as SQLite's names),
// each found in one look-up: the row has hundreds.
class RowFields {
public:
    // Keeps a reference to the row, and Find returns pointers into it, so the row must outlive
    // this object and stay unchanged.
    explicit RowFields(const plat::SqliteRow& row) : row_(row) {
        const size_t n = std::min(row.names.size(), row.values.size());
        index_.reserve(n);
        for (size_t i = 0; i < n; ++i) index_.emplace(plat::ToLower(row.names[i]), i);  // the first of a name
    }
    const plat::SqlValue* Find(const std::string& name) const {
        const auto it = index_.find(plat::ToLower(name));
        return it == index_.end() ? nullptr : &row_.values[it->second];
    }
    std::optional<double> Real(const std::string& name) const { return RealField(Find(name), name); }
    std::optional<int64_t> Int(const std::string& name) const { return IntField(Find(name), name); }

private:
    const plat::SqliteRow& row_;
    std::unordered_map<std::string, size_t> index_;
};

// The order must match the column list of the insert in Save, because the values are bound by
// position.
std::vector<plat::SqlValue> InsertValues(int64_t k, const std::string& timeText, const TempTrimDeviceKey& key) {
    std::vector<plat::SqlValue> v;
    v.emplace_back(k);
    v.emplace_back(std::in_place_type<std::string>, timeText);
    for (int64_t n : {key.manufacturer, key.deviceType, key.com0, key.com1, key.longAddress, key.embedVersion,
                      key.subVersion})
        v.emplace_back(n);
    return v;
}

// The highest row number (0 in an empty table). Rows numbered 1 ... n
// without a gap have n; a table with a row taken out (by hand, by another
// tool) has fewer rows than its highest number, which the row count would
// hand out again.
int64_t LastNumber(plat::SqliteDb& db, const TempTrimDbTable& table) {
    // INT PRIMARY KEY, unlike INTEGER PRIMARY KEY, lets SQLite keep text in the column, and text
    // ranks above numbers in max(). The typeof test keeps such a row from hiding the real highest
    // number.
    const auto n = db.Scalar(std::string("select max(TTNumber) from ") + table.name +
                             " where typeof(TTNumber)='integer'");
    // On an empty table max() gives NULL, which ends as 0, so the first row saved gets number 1.
    return n && std::holds_alternative<int64_t>(*n) ? std::max<int64_t>(std::get<int64_t>(*n), 0) : 0;
}

// The newest matching row among the newest kSearchWindow row numbers up to
// the highest, n, or -1. A save compares the table's save key, a load both
// versions.
int64_t FindRow(plat::SqliteDb& db, const TempTrimDbTable& table, int64_t n, const TempTrimDeviceKey& key,
                bool load) {
    // The window counts n itself: a window of 100 with n = 250 would run from 151 to 250. For n =
    // 0 the range is 1 to 0, which holds no rows.
    const int64_t oldest = std::max<int64_t>(1, n - (TempTrimDatabase::kSearchWindow - 1));
    const auto rows = db.Query(std::string("select TTNumber, ManufactureID, DeviceID, LongAddress, EmbedVersion, "
                                           "SubVersion from ") +
                                   table.name +
                                   " where typeof(TTNumber)='integer' and TTNumber between ?1 and ?2 "
                                   "order by TTNumber desc",
                               {oldest, n});
    for (const auto& row : rows) {
        if (KeyField(row, "ManufactureID") != key.manufacturer || KeyField(row, "DeviceID") != key.deviceType ||
            KeyField(row, "LongAddress") != key.deviceId)
            continue;
        if ((load || table.saveComparesSubVersion) && KeyField(row, "SubVersion") != key.subVersion) continue;
        if (load && KeyField(row, "EmbedVersion") != key.embedVersion) continue;
        return row.Int("TTNumber");
    }
    return -1;
}

}  // namespace

TempTrimDeviceKey TempTrimKeyOf(const HartDeviceData& d) {
    TempTrimDeviceKey k;
    k.manufacturer = d.ManufacturerId.UInt();
    k.deviceType = d.DeviceType.UInt();
    k.deviceId = d.DeviceId.UInt();
    k.embedVersion = d.MakerVersion1.UInt();
    k.subVersion = d.MakerVersion3.UInt();
    const bool known = d.UniversalRevision.IsValid() && d.ManufacturerId.IsValid() && d.DeviceType.IsValid() &&
                       d.DeviceId.IsValid();
    if (!known) {
        // One invalid identity field is enough to give all three address parts their all-ones
        // form, rather than a mix of real and missing parts.
        k.com0 = k.com1 = 255;
        k.longAddress = 0xFFFFFF;
    } else {
        // In HART 7 the device type is 16 bits wide and fills both bytes: 0x1A2B gives com0 = 0x1A
        // and com1 = 0x2B. For other revisions the bytes are the low ones of manufacturer and
        // type: 0x12 and 0x34 give exactly those.
        if (d.UniversalRevision.UInt() == 7) {
            k.com0 = (k.deviceType >> 8) & 0xFF;
            k.com1 = k.deviceType & 0xFF;
        } else {
            k.com0 = k.manufacturer & 0xFF;
            k.com1 = k.deviceType & 0xFF;
        }
        k.longAddress = k.deviceId;
    }
    return k;
}

std::string TempTrimTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return plat::SafeFormat("%04d-%02d-%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                            tm.tm_min);
}

TempTrimDatabase::TempTrimDatabase(std::string path, TempTrimLayout layout, int busyTimeoutMs,
                                   const TempTrimDbTable& table)
    : path_(std::move(path)), layout_(layout), busyTimeoutMs_(busyTimeoutMs), table_(table) {
    // The table is clamped first, since the layout is held to the result: if the table ends with 4
    // rows, a layout asking for 6 gets 4. Save and Load so name only columns that the table's
    // description has.
    table_.rows = std::clamp(table_.rows, 1, kTempTrimMaxRows);
    table_.columns = std::clamp(table_.columns, 1, kTempTrimMaxColumns);
    layout_.rows = std::clamp(layout_.rows, 1, table_.rows);
    layout_.columns = std::clamp(layout_.columns, 1, table_.columns);
}

// Gives 11 fixed columns, one per pressure point, then for each temperature row two plus one per
// pressure point: 2 rows and 3 columns make 11 + 3 + 2 * 5 = 24. Save and Load build the grid
// names with the same helpers, so a name has to change there.
std::vector<std::pair<std::string, std::string>> TempTrimDatabase::Columns(const TempTrimDbTable& table) {
    std::vector<std::pair<std::string, std::string>> c = {
        {"TTNumber", "INT PRIMARY KEY NOT NULL"}, {"Time", table.timeType}, {"ManufactureID", "INT"},
        {"DeviceID", "INT"}, {"COM0", "INT"}, {"COM1", "INT"}, {"LongAddress", "INT"}, {"EmbedVersion", "INT"},
        {"SubVersion", "INT"}, {"TempPoints", "INT"}, {"PresPoints", "INT"}};
    for (int p = 0; p < table.columns; ++p) c.emplace_back(PresBdz(p), "REAL");
    for (int t = 0; t < table.rows; ++t) {
        c.emplace_back(TempCjz(t), "REAL");
        c.emplace_back(TempBdz(t), "REAL");
        for (int p = 0; p < table.columns; ++p) c.emplace_back(PresCjz(t, p), "REAL");
    }
    return c;
}

const std::vector<std::pair<std::string, std::string>>& TempTrimDatabase::Columns() {
    static const std::vector<std::pair<std::string, std::string>> columns = Columns(kTempTrimDbTable);
    return columns;
}

std::string TempTrimDatabase::CreateStatement() { return CreateStatement(kTempTrimDbTable); }

std::string TempTrimDatabase::CreateStatement(const TempTrimDbTable& table) {
    std::string sql = std::string("create table ") + table.name + "(";
    bool first = true;
    for (const auto& [name, type] : Columns(table)) {
        if (!first) sql += ",";
        first = false;
        sql += name + " " + type;
    }
    return sql + ");";
}

std::string TempTrimDatabaseErrorText(const std::string& path, const plat::SqliteError& e, const char* otherKey) {
    if (plat::IsLockError(e)) return plat::SafeFormat(GetDictText("format_db_in_use"), path) + "\n" + e.what();
    return plat::SafeFormat(GetDictText(otherKey), std::string(e.what()));
}

plat::SqliteDb& TempTrimDatabase::Db() const {
    if (!connection_.db) {
        // The member is set after Open has succeeded. If Open throws, connection_ stays empty and
        // the next call tries again instead of using a connection that is not open.
        auto db = std::make_unique<plat::SqliteDb>();
        db->Open(path_, busyTimeoutMs_);
        connection_.db = std::move(db);
    }
    return *connection_.db;
}

bool TempTrimDatabase::CheckTable(std::string* error, bool* inUse) const {
    if (inUse) *inUse = false;
    try {
        if (!connection_.db) {
            const std::filesystem::path file = plat::ResolvePath(path_);
            std::error_code ec;
            // SQLite can create a missing file but not a missing folder. A failure here is left in
            // ec and ignored, because opening the file then fails and is reported below.
            if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        }
        plat::SqliteDb& db = Db();
        // Just the table's name is tested. A table that lacks some grid columns passes here and
        // shows up later as an error from Save or Load.
        if (!db.TableExists(table_.name)) db.Exec(CreateStatement(table_));
        return true;
    } catch (const plat::SqliteError& e) {
        if (error) *error = e.what();
        if (inUse) *inUse = plat::IsLockError(e);
        return false;
    }
}

int TempTrimDatabase::Save(const TempTrimDeviceKey& key, const TempTrimRecord& grid,
                           const std::string& timeText) const {
    plat::SqliteDb& db = Db();
    // The look-up of the number, the insert and the update belong to one transaction, so a new row
    // is not committed with its identity but without its grid.
    plat::SqliteTransaction tx(db);
    const int64_t last = LastNumber(db, table_);
    int64_t k = FindRow(db, table_, last, key, false);
    if (k < 0) {
        // A new row takes the number after the highest, so it never meets
        // a row that is there.
        if (last >= std::numeric_limits<int>::max())
            throw plat::SqliteError(kSqliteFull, std::string("no row number left in ") + table_.name);
        k = last + 1;
        db.Exec(std::string("insert into ") + table_.name +
                    " (TTNumber, Time, ManufactureID, DeviceID, COM0, COM1, LongAddress, EmbedVersion, SubVersion) "
                    "values (?,?,?,?,?,?,?,?,?)",
                InsertValues(k, timeText, key));
    }
    // Every column of the layout's grid is rewritten: values beyond the
    // chosen counts become NULL; columns beyond the layout keep theirs.
    const int64_t tCount = grid.tempPoints.value_or(0), pCount = grid.presPoints.value_or(0);
    std::string sql = std::string("update ") + table_.name + " set TempPoints=?,PresPoints=?";
    std::vector<plat::SqlValue> values = {Value(grid.tempPoints), Value(grid.presPoints)};
    for (int t = 0; t < layout_.rows; ++t) {
        // Each placeholder added to the text needs its value pushed in the same order, since
        // binding goes by position; the row number comes last, for the where clause.
        sql += "," + TempBdz(t) + "=?," + TempCjz(t) + "=?";
        values.push_back(t < tCount ? Value(grid.tempReference[t]) : nullptr);
        values.push_back(t < tCount ? Value(grid.tempCollected[t]) : nullptr);
    }
    for (int c = 0; c < layout_.columns; ++c) {
        sql += "," + PresBdz(c) + "=?";
        values.push_back(c < pCount ? Value(grid.presReference[c]) : nullptr);
    }
    for (int t = 0; t < layout_.rows; ++t) {
        for (int c = 0; c < layout_.columns; ++c) {
            sql += "," + PresCjz(t, c) + "=?";
            values.push_back(t < tCount && c < pCount ? Value(grid.cells[t][c]) : nullptr);
        }
    }
    sql += " where TTNumber=?";
    values.push_back(k);
    db.Exec(sql, values);
    tx.Commit();
    return static_cast<int>(k);
}

std::optional<TempTrimRecord> TempTrimDatabase::Load(const TempTrimDeviceKey& key) const {
    plat::SqliteDb& db = Db();
    // The look-up and the row in one read of the file: no writer comes
    // between them, and the file is locked and checked once.
    plat::SqliteTransaction read(db, plat::SqliteTransaction::Mode::Deferred);
    const int64_t k = FindRow(db, table_, LastNumber(db, table_), key, true);
    if (k < 0) return std::nullopt;
    const auto rows = db.Query(std::string("select * from ") + table_.name + " where TTNumber=?", {k});
    read.Commit();
    if (rows.empty()) return std::nullopt;
    const RowFields row(rows.front());
    TempTrimRecord r;
    // The record keeps the counts as stored; just the loops below use the held ones. A stored 15
    // in a layout of 10 rows comes back as 15 with rows 0 to 9 read.
    r.tempPoints = row.Int("TempPoints");
    r.presPoints = row.Int("PresPoints");
    // Stored counts beyond the grid are held to it.
    const int64_t tCount = std::clamp<int64_t>(r.tempPoints.value_or(0), 0, layout_.rows);
    const int64_t pCount = std::clamp<int64_t>(r.presPoints.value_or(0), 0, layout_.columns);
    for (int c = 0; c < pCount; ++c) r.presReference[c] = row.Real(PresBdz(c));
    for (int t = 0; t < tCount; ++t) {
        r.tempReference[t] = row.Real(TempBdz(t));
        r.tempCollected[t] = row.Real(TempCjz(t));
        for (int c = 0; c < pCount; ++c) r.cells[t][c] = row.Real(PresCjz(t, c));
    }
    return r;
}

// ---------------------------------------------------------------------------
// Test-plan file

bool SaveTempTrimPlan(const std::string& path, const TempTrimLayout& layout, const TempTrimPlan& plan) {
    std::vector<std::pair<std::string, std::string>> keys = {{"TPOINTS", plat::SafeFormat("%d", plan.tempPoints)},
                                                             {"PPOINTS", plat::SafeFormat("%d", plan.presPoints)}};
    // A key is written for each place of the layout, blank where the plan has no value, so saving
    // a shorter plan over a longer one leaves no old values behind.
    for (int t = 0; t < layout.rows; ++t)
        keys.emplace_back(plat::SafeFormat("TEMPVAL%d", t), t < int(plan.tempValues.size()) ? plan.tempValues[t] : "");
    for (int c = 0; c < layout.columns; ++c)
        keys.emplace_back(plat::SafeFormat("PRESVAL%d", c), c < int(plan.presValues.size()) ? plan.presValues[c] : "");
    return plat::IniWriteStrings(path, kTempTrimPlanSection, keys);
}

TempTrimPlanError LoadTempTrimPlan(const std::string& path, const TempTrimLayout& layout, TempTrimPlan& plan) {
    const auto read = [&](const std::string& key) { return ReadIniString(kTempTrimPlanSection, key, path); };
    const int t = plat::ParseInt(read("TPOINTS"));
    // Both counts are checked before plan is touched, so after an error the caller's plan is as it
    // was. The loops below rely on these checks to stay within the lists.
    if (!layout.RowsInRange(t)) return TempTrimPlanError::TempPoints;
    const int p = plat::ParseInt(read("PPOINTS"));
    if (!layout.ColumnsInRange(p)) return TempTrimPlanError::PresPoints;
    plan.tempPoints = t;
    plan.presPoints = p;
    // Sized to the layout rather than to the count; places past the count stay blank even if the
    // file has text for them.
    plan.tempValues.assign(static_cast<size_t>(layout.rows), "");
    plan.presValues.assign(static_cast<size_t>(layout.columns), "");
    for (int r = 0; r < t; ++r) plan.tempValues[r] = read(plat::SafeFormat("TEMPVAL%d", r));
    for (int c = 0; c < p; ++c) plan.presValues[c] = read(plat::SafeFormat("PRESVAL%d", c));
    return TempTrimPlanError::None;
}

}  // namespace pcore
