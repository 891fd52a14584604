/*
 * Ties the shared temperature-trim database class to this page's layout and table, and renders a
 * saved grid as update text for the log.
 */
#include "fluvot3v20/gp_database.h"

#include "platform/text.h"

namespace fluvot3v20 {

int g_GpDatabaseBusyMs = pcore::TempTrimDatabase::kBusyTimeoutMs;

pcore::TempTrimDatabase GpDatabase(const std::string& path) {
    return pcore::TempTrimDatabase(path, kGpCompLayout, g_GpDatabaseBusyMs, kGpTempTrimTable);
}

namespace {

std::string SqlText(const std::optional<double>& v) { return v ? plat::SafeFormat("%f", *v) : std::string("NULL"); }

}  // namespace

// A missing count is printed as 0, which makes the values that depend on it NULL.
std::string GpSaveLogText(const pcore::TempTrimRecord& grid, int row) {
    const int t = static_cast<int>(grid.tempPoints.value_or(0)), p = static_cast<int>(grid.presPoints.value_or(0));
    std::string s = plat::SafeFormat("update %s set TempPoints=%d,PresPoints=%d", kGpTempTrimTable.name, t, p);
    // Rows from t on are NULL whatever the grid holds: t = 3 gives NULL for TempBDZ3 and TempBDZ4.
    for (int r = 0; r < kGpCompRows; ++r)
        s += plat::SafeFormat(",TempBDZ%d=%s", r, r < t ? SqlText(grid.tempReference[r]) : std::string("NULL"));
    for (int c = 0; c < kGpCompColumns; ++c)
        s += plat::SafeFormat(",PresBDZ%d=%s", c, c < p ? SqlText(grid.presReference[c]) : std::string("NULL"));
    return s + plat::SafeFormat(" where TTNumber = %d;", row);
}

}  // namespace fluvot3v20
