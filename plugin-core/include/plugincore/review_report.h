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
// The same with a model's widths: a text shorter than padBelow characters
// is filled with spaces to padTo.
std::string FormatValueColumns(int count, const double* values, int padBelow, int padTo);
std::string FormatValueList(std::initializer_list<double> values);

// The sensor-configuration section a model writes.
enum class ReviewSensorSection {
    // Title from the dictionary, sensor type, excitation, gain and the
    // temperature sensor.
    Shared,
    // A fixed title, the work-mode line, sensor type, excitation and gain.
    WorkMode,
    // The fixed title alone: a model without a sensor front end.
    TitleOnly,
    // The fixed title, sensor type, excitation and gain.
    FixedTitle,
};

// Where a model's report differs from the shared one.
struct ReviewReportForm {
    ReviewSensorSection sensor = ReviewSensorSection::Shared;
    // Written right after the compensation title when compensation is on
    // (a whole line); null: nothing.
    std::string (*tempCompExtraLine)() = nullptr;
    // The basic-setting section without the square-root line and the four
    // alarm and saturation currents.
    bool basicWithoutAlarmBlock = false;
    // Dictionary key of the save dialog's title; null: the plain "Save".
    const char* saveTitleKey = nullptr;
    // The long-tag line of the device information.
    bool longTagLine = true;
    // An empty line after the final assembly number.
    bool blankLineAfterAssembly = false;
    // The excitation line is the dictionary text of REVIEW_DLG_MSG_S20
    // used as the format of the current (mA); otherwise the label, the
    // current and the code.
    bool excitationAsFormat = false;
    // Label key of the square-root mode line.
    const char* sqrtModeKey = "REVIEW_DLG_MSG_S41";
    // Written right after the transfer-function line of the basic-setting
    // section (a whole line); null: nothing.
    std::string (*afterTransferFunctionLine)() = nullptr;
    // The model name the page shows; null: the shared link-file lookup.
    std::string (*modelName)() = nullptr;
    // A model's own sensor-configuration and basic-setting sections (the
    // whole text of each, title included); null: the shared ones above.
    std::string (*sensorSection)() = nullptr;
    std::string (*basicSection)() = nullptr;
    // The widths of the value columns (FormatValueColumns) of the
    // compensation and user-trim tables, and the indent of the
    // compensation's pressure row.
    int columnPadBelow = 8, columnPadTo = 9;
    int tempCompIndent = 22;
    // A model's sections between the zero trim and the basic settings (the
    // whole text); null: none.
    std::string (*afterZeroTrim)() = nullptr;
};
const ReviewReportForm& SharedReviewReportForm();

// The report's text (UTF-8) from the device variables and the dictionary.
std::string BuildReviewReport(const ReportTime& time, const ReviewReportForm& form = SharedReviewReportForm());

class HartTextVariable;
// A Packed ASCII device text (tag, descriptor, message) as the report
// writes it.
std::string UnpackedText(const HartTextVariable& v);

// Parts of the shared report that other report forms are made of: the
// three opening lines (REVIEW_DLG_MSG_S1 to S3), the identity lines of the
// device information (S4 to S10) and its range block (S13 to S16).
std::string ReviewReportOpening(const ReportTime& time);
std::string ReviewIdentityLines();
std::string ReviewRangeLines();

// The report's bytes: FF FE, then every character as one UTF-16LE unit.
std::string EncodeReviewReport(const std::string& text);

// Writes the report through a temporary file renamed over path, so a failed
// write never leaves a partial report. 1 when written, else 0.
int32_t WriteReviewReport(const std::string& path, const ReportTime& time,
                          const ReviewReportForm& form = SharedReviewReportForm());

// Default file name (without extension): manufacturer, device type, third
// maker version value and device id in hexadecimal.
std::string DefaultReportName();

}  // namespace pcore
