// The static-pressure compensation database: the shared compensation
// database with this model's table "GPTempTrim" in "DataBase/FluvoT3GP.db"
// beside the program. One row per device holds the page's 5 x 2 grid; a
// save finds the device's row by manufacturer, device type and device ID
// (inserting one when the newest 65 rows hold none), a load also by both
// maker versions.
#pragma once

#include <string>

#include "plugincore/temp_trim_store.h"

namespace fluvot3v20 {

inline constexpr int kGpCompRows = 5;
inline constexpr int kGpCompColumns = 2;
inline constexpr const char* kGpDatabaseRelativePath = "DataBase/FluvoT3GP.db";

inline constexpr pcore::TempTrimDbTable kGpTempTrimTable{"GPTempTrim", "CHAR(32)", kGpCompRows, kGpCompColumns, false};
inline constexpr pcore::TempTrimLayout kGpCompLayout{kGpCompRows, kGpCompColumns, 2, 1};

// The busy time-out of every connection (tests shorten it).
extern int g_GpDatabaseBusyMs;

pcore::TempTrimDatabase GpDatabase(const std::string& path);

// The text the log keeps of a save: the counts and reference values as
// the row's first update sets them ("%f" or NULL), for row number row.
std::string GpSaveLogText(const pcore::TempTrimRecord& grid, int row);

}  // namespace fluvot3v20
