// Trim point files: the point count and the calibration (reference) values
// of a point table as the operator typed or loaded them, so that a series
// of transmitters can be trimmed at the same points. INI files of one
// section: "POINTS", then "PRESVAL0", "PRESVAL1", ... in that order. The
// collected values are never saved (they are measured anew) and no unit is
// recorded.
#pragma once

#include <string>
#include <vector>

namespace pcore {

struct TrimPointFileFormat {
    const char* section;    // "LTRIM_DATA" / "UTRIM_DATA"
    const char* extension;  // without the dot
    // A loaded count outside minPoints..maxPoints is refused; with badCountKey
    // empty silently, else with that message. maxPoints 0: no upper bound
    // (the rows are filled as far as they go).
    int minPoints;
    int maxPoints;
    const char* badCountKey;
    // A save writes the file anew (nothing of an earlier save stays) rather
    // than rewriting its keys.
    bool wholeFile = false;

    std::string Pattern() const;  // "*.ltf"
    std::string Filter() const;   // the file dialogs' filter
};

inline constexpr const char* kTrimFilePointsKey = "POINTS";
inline constexpr const char* kTrimFileValueKey = "PRESVAL%d";

TrimPointFileFormat LineTrimFile();             // ".ltf", 2 or more points
TrimPointFileFormat UserTrimFile(int rows);     // ".utf", 2 to rows points

// Writes the count and values[0 .. min(count, values.size()) - 1] (none
// for a count below 2) in one rewrite; keys of an earlier save that are not
// written stay unless the format writes whole files. False when the file
// could not be written (it is then unchanged).
bool WriteTrimPointFile(const std::string& path, const TrimPointFileFormat& format, int count,
                        const std::vector<std::string>& values);

struct TrimPointFileData {
    int count = 0;                     // "POINTS" as a number, 0 when missing
    std::vector<std::string> values;   // one per row below count (empty when the key is missing)
};
// Reads up to rows values.
TrimPointFileData ReadTrimPointFile(const std::string& path, const TrimPointFileFormat& format, int rows);

}  // namespace pcore
