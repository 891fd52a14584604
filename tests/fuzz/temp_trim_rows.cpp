// The compensation database's rows: one row of any values (NULL, integers,
// REALs up to the infinities, texts, blobs) in any column of the table,
// then the device's row loaded and a grid saved over it. A damaged value is
// refused with plat::SqliteError; nothing may crash. Input: a byte that
// chooses the shared table or a model's 5 x 2 table of its own, then per
// column a type byte and its value, in the table's column order.
#include <vector>

#include "fuzz_support.h"
#include "platform/sqlite.h"
#include "plugincore/plugin_interface.h"
#include "plugincore/temp_trim_store.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"FuzzTempTrimRows", {}, {}, nullptr, nullptr, nullptr};
    return model;
}

namespace {

pcore::TempTrimDeviceKey Device() {
    pcore::TempTrimDeviceKey k;
    k.manufacturer = 0x60;
    k.deviceType = 0x60A1;
    k.com0 = 0x60;
    k.com1 = 0xA1;
    k.deviceId = k.longAddress = 0x0A1B2C;
    k.embedVersion = 3;
    k.subVersion = 2;
    return k;
}

// The device's own value of a key column (so that the row is found), else
// a small count.
int64_t Matching(const std::string& column, uint8_t small) {
    const pcore::TempTrimDeviceKey k = Device();
    if (column == "TTNumber") return 1;
    if (column == "ManufactureID") return k.manufacturer;
    if (column == "DeviceID") return k.deviceType;
    if (column == "COM0") return k.com0;
    if (column == "COM1") return k.com1;
    if (column == "LongAddress") return k.longAddress;
    if (column == "EmbedVersion") return k.embedVersion;
    if (column == "SubVersion") return k.subVersion;
    return small % 16;
}

plat::SqlValue Value(fuzz::Input& in, const std::string& column) {
    switch (in.U8() % 6) {
    case 0: return nullptr;
    case 1: return Matching(column, in.U8());
    case 2: {
        int64_t v = 0;
        for (int i = 0; i < 8; ++i) v = static_cast<int64_t>(static_cast<uint64_t>(v) << 8 | in.U8());
        return v;
    }
    case 3: return in.Double();
    case 4: return in.Take(in.U8() % 12);
    default: {
        // Text with a NUL inside.
        std::string b = in.Take(in.U8() % 12);
        b.push_back('\0');
        return b;
    }
    }
}

// A model's table of its own: a 5 x 2 grid, saved without the second version.
constexpr pcore::TempTrimDbTable kSmallTable{"SmallTrim", "CHAR(32)", 5, 2, false};
constexpr pcore::TempTrimLayout kSmallLayout{5, 2, 2, 1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const std::string path = (fuzz::WorkDir() / pcore::TempTrimDatabase::kRelativePath).string();
    const bool small = in.U8() & 1;
    const pcore::TempTrimDbTable& table = small ? kSmallTable : pcore::kTempTrimDbTable;
    // The stores and the connection that writes the row stay open for the
    // run, as a store stays open for its calls: an opening has SQLite read
    // the table's hundreds of columns again.
    static const pcore::TempTrimDatabase bigDb(path, pcore::kTempTrimLayout11x15, 100, pcore::kTempTrimDbTable);
    static const pcore::TempTrimDatabase smallDb(path, kSmallLayout, 100, kSmallTable);
    static const auto bigColumns = pcore::TempTrimDatabase::Columns(pcore::kTempTrimDbTable);
    static const auto smallColumns = pcore::TempTrimDatabase::Columns(kSmallTable);
    const pcore::TempTrimDatabase& db = small ? smallDb : bigDb;
    if (!db.CheckTable()) fuzz::Finding("the table cannot be made");
    try {
        static plat::SqliteDb raw;
        if (!raw.IsOpen()) raw.Open(path);
        plat::SqliteTransaction tx(raw);
        raw.Exec(std::string("delete from ") + table.name);
        // Every column is named, so that the statement is the same for
        // every input (prepared once): the columns past the input's end
        // take NULL, as they would unnamed.
        const auto insertInto = [](const pcore::TempTrimDbTable& t, const auto& columns) {
            std::string names, marks;
            for (const auto& column : columns) {
                names += (names.empty() ? "" : ",") + column.first;
                marks += marks.empty() ? "?" : ",?";
            }
            return std::string("insert into ") + t.name + " (" + names + ") values (" + marks + ")";
        };
        static const std::string bigInsert = insertInto(pcore::kTempTrimDbTable, bigColumns);
        static const std::string smallInsert = insertInto(kSmallTable, smallColumns);
        const auto& columns = small ? smallColumns : bigColumns;
        std::vector<plat::SqlValue> values;
        for (const auto& column : columns) {
            if (in.Left() == 0) break;
            values.push_back(Value(in, column.first));
        }
        if (!values.empty()) {
            values.resize(columns.size(), nullptr);
            raw.Exec(small ? smallInsert : bigInsert, values);
        }
        tx.Commit();
    } catch (const plat::SqliteError&) {
        return 0;  // a row the table does not take (TTNumber NULL, ...)
    }
    try {
        const auto record = db.Load(Device());
        if (record) (void)db.Save(Device(), *record, "t");
    } catch (const plat::SqliteError&) {
        // A damaged row is refused.
    }
    return 0;
}
