// Trim point files.
#include "plugincore/calibration/trim_point_file.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/ini.h"
#include "platform/text.h"
#include "plugincore/language.h"

namespace pcore {

// Stores trim points in an INI section as a count key plus one numbered key per value, and reads
// them back. A TrimPointFileFormat carries the section and extension, so line and user trim share
// one writer and one reader.
std::string TrimPointFileFormat::Pattern() const { return std::string("*.") + extension; }

std::string TrimPointFileFormat::Filter() const {
    // With extension ltf the result is *.ltf|*.ltf|*.ltf|*.ltf||, two pairs of label and pattern.
    const std::string p = Pattern();
    return p + "|" + p + "|" + p + "|" + p + "||";
}

TrimPointFileFormat LineTrimFile() { return {"LTRIM_DATA", "ltf", 2, 0, "", false}; }

TrimPointFileFormat UserTrimFile(int rows) { return {"UTRIM_DATA", "utf", 2, rows, "USERTRIM_DLG_MSG_S2", false}; }

bool WriteTrimPointFile(const std::string& path, const TrimPointFileFormat& format, int count,
                        const std::vector<std::string>& values) {
    std::vector<std::pair<std::string, std::string>> keys = {{kTrimFilePointsKey, plat::SafeFormat("%d", count)}};
    // A count below 2 stores the count key alone, with no values.
    if (count >= 2) {
        const int n = std::min(count, static_cast<int>(values.size()));
        for (int i = 0; i < n; ++i) keys.emplace_back(plat::SafeFormat(kTrimFileValueKey, i), values[static_cast<size_t>(i)]);
    }
    if (!format.wholeFile) return plat::IniWriteStrings(path, format.section, keys);
    // A new file beside the old one, renamed over it once complete.
    const std::string fresh = path + ".new";
    // Clears what an interrupted earlier write may have left under the temporary name.
    std::remove(fresh.c_str());
    if (plat::IniWriteStrings(fresh, format.section, keys) && std::rename(fresh.c_str(), path.c_str()) == 0) return true;
    std::remove(fresh.c_str());
    return false;
}

TrimPointFileData ReadTrimPointFile(const std::string& path, const TrimPointFileFormat& format, int rows) {
    TrimPointFileData d;
    d.count = plat::ParseInt(ReadIniString(format.section, kTrimFilePointsKey, path));
    // The clamp bounds the reads only: a stored count of 20 with 15 rows reads 15 values, while
    // d.count stays 20.
    const int n = std::clamp(d.count, 0, rows);
    for (int i = 0; i < n; ++i)
        d.values.push_back(ReadIniString(format.section, plat::SafeFormat(kTrimFileValueKey, i), path));
    return d;
}

}  // namespace pcore
