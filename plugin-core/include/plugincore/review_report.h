// The review report: a text record of one transmitter (identity, sensor
// configuration, every trim table, basic settings) as read from the device
// at the moment of saving. UTF-16 little-endian with a byte-order mark and
// line-feed line ends, laid out line by line so that reports of the same
// device, dictionary and time are byte-identical whichever program wrote
// them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace pcore {

// Local time the report is stamped with.
struct ReportTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    static ReportTime Now();
};

// Value columns: each value's FormatFloatAuto6 text, filled with spaces to
// 9 characters when shorter than 8, then two spaces.
std::string FormatValueColumns(int count, const double* values);
std::string FormatValueList(std::initializer_list<double> values);

// The report's text (UTF-8) from the device variables and the dictionary.
std::string BuildReviewReport(const ReportTime& time);

// The report's bytes: FF FE, then every character as one UTF-16LE unit.
std::string EncodeReviewReport(const std::string& text);

// Writes the report through a temporary file renamed over path, so a failed
// write never leaves a partial report. 1 when written, else 0.
int32_t WriteReviewReport(const std::string& path, const ReportTime& time);

// Default file name (without extension): manufacturer, device type, third
// maker version value and device id in hexadecimal.
std::string DefaultReportName();

}  // namespace pcore
