// The review report writer.
#include "plugincore/review_report.h"

#include <ctime>
#include <vector>

#include "platform/paths.h"
#include "platform/text.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_variables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/packed_ascii.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

// Report lines are appended here; formats from the dictionary go through the
// safe formatter, so a text with stray placeholders prints them as text.
class ReportText {
public:
    // Hands out the buffer itself, so a function that has finished its text can move it out
    // instead of copying it.
    std::string& str() { return s_; }

    // text(K), no line end added.
    ReportText& Text(const std::string& key) {
        s_ += GetDictText(key);
        return *this;
    }
    template <typename... A>
    ReportText& Format(const std::string& key, A&&... a) {
        // No line end is added, so whether the line closes depends on the dictionary text unless
        // the caller appends one. The arguments must match the order of the placeholders in that
        // text.
        s_ += plat::SafeFormat(GetDictText(key), std::forward<A>(a)...);
        return *this;
    }
    ReportText& Literal(const std::string& s) {
        s_ += s;
        return *this;
    }
    // "\n------<text(K)>------\n"
    ReportText& Heading(const std::string& key) { return Literal("\n------" + GetDictText(key) + "------\n"); }
    // "<text(K)>: <value>\n"
    ReportText& Field(const std::string& key, const std::string& value) {
        return Literal(GetDictText(key) + ": " + value + "\n");
    }
    ReportText& Current(const std::string& key, float milliamps) {
        return Literal(plat::SafeFormat("%s: %f mA\n", GetDictText(key), static_cast<double>(milliamps)));
    }
    // The unit line of a point table: the label without its last character,
    // then the range unit in brackets; a short label stands as it is.
    ReportText& UnitLine(const std::string& key, const std::string& unit) {
        // The label is cut as UTF-16 because cutting the last byte of UTF-8 text could split a
        // Chinese character.
        const std::u16string label = plat::Utf8ToUtf16(GetDictText(key));
        // A label "ABC:" with the unit kPa gives "ABC(kPa)" and a line end. With two units or
        // fewer, neither the range unit nor a line end is added.
        if (label.size() > 2)
            return Literal(plat::Utf16ToUtf8(label.substr(0, label.size() - 1)) + "(" + unit + ")\n");
        return Text(key);
    }

private:
    std::string s_;
};

std::string PackedText(const HartTextVariable& v) { return UnpackedText(v); }

// A table's point count as the report uses it: the device's when in range,
// else the largest.
int ReportPointCount(const HartVariable& count, int maxPoints) {
    // Counts of 0 and 1 also give the largest, since a table needs two points: with a maximum of
    // 16, a count of 1 or 17 gives 16 and 5 stays 5. A value too big for int turns negative and
    // ends up at the maximum too.
    const int n = static_cast<int>(count.UInt());
    return n < 2 || n > maxPoints ? maxPoints : n;
}

std::string Auto6(float v) { return FormatFloatAuto6(static_cast<double>(v)); }

// Shared by the full report and ReviewIdentityLines, so a change here shows in both.
void WriteIdentityLines(ReportText& r, const HartDeviceData& d) {
    r.Text("REVIEW_DLG_MSG_S4").Literal("\n");
    r.Format("REVIEW_DLG_MSG_S5", d.ManufacturerId.UInt(), d.DeviceType.UInt()).Literal("\n");
    r.Format("REVIEW_DLG_MSG_S6", d.SoftwareRevision.UInt()).Literal("\n");
    r.Format("REVIEW_DLG_MSG_S7", d.HardwareRevision.UInt()).Literal("\n");
    r.Format("REVIEW_DLG_MSG_S8", d.MakerVersion1.UInt()).Literal("\n");
    r.Format("REVIEW_DLG_MSG_S9", d.MakerVersion3.UInt()).Literal("\n");
    r.Format("REVIEW_DLG_MSG_S10", d.DeviceId.UInt()).Literal("\n");
}

void WriteRangeLines(ReportText& r, const HartDeviceData& d) {
    r.Heading("REVIEW_DLG_MSG_S13");
    // The range values use this unit, while the sensor limits below have a unit of their own; the
    // two can differ, so they must not be swapped.
    const std::string unit = d.RangeUnit.FormatText();
    r.Literal(GetDictText("REVIEW_DLG_MSG_S14") + ": " + unit + " (" + std::to_string(d.RangeUnit.Int()) + ")\n");
    r.Literal(GetDictText("REVIEW_DLG_MSG_S15") + ": " +
              plat::SafeFormat("%f ~ %f ", d.LowerSensorLimit.Float(), d.UpperSensorLimit.Float()) +
              d.SensorLimitsUnit.FormatText() + "\n");
    r.Literal(GetDictText("REVIEW_DLG_MSG_S16") + ": " +
              plat::SafeFormat("%f ~ %f ", d.LowerRangeValue.Float(), d.UpperRangeValue.Float()) + unit + "\n");
}

void WriteDeviceInformation(ReportText& r, const HartDeviceData& d, const ReviewReportForm& form) {
    WriteIdentityLines(r, d);
    r.Heading("REVIEW_DLG_MSG_S11");
    r.Field("REVIEW_DLG_MSG_S55", PackedText(d.Message));
    r.Field("REVIEW_DLG_MSG_S56", PackedText(d.Tag));
    // The form decides about this line, as not every report carries a long tag.
    if (form.longTagLine) r.Field("REVIEW_DLG_MSG_S61", d.LongTag.GetAnsiText());
    r.Field("REVIEW_DLG_MSG_S57", PackedText(d.Descriptor));
    const HartDate date = d.Date.Date();
    r.Format("REVIEW_DLG_MSG_S12", date.year, date.month, date.day).Literal("\n");
    r.Field("REVIEW_DLG_STATIC_S10", std::to_string(d.FinalAssemblyNumber.UInt()));
    if (form.blankLineAfterAssembly) r.Literal("\n");
    WriteRangeLines(r, d);
}

// The work-mode line of a model whose sensor section starts with it.
void WriteWorkMode(ReportText& r, const HartDeviceData& d) {
    const std::string label = GetDictText("AUTOCONFIG_DLG_STATIC_S0");
    const uint32_t mode = d.SensorWorkMode.UInt();
    const uint32_t excitation = d.ExcitationKind.UInt();
    // Covers the combinations that have a dictionary text. Others print the raw code, so nothing
    // is dropped: mode 0 with excitation 1 gives "Exc: 1", and mode 2 gives the error line with
    // code 2.
    auto named = [&](const char* key) { r.Literal(label + ": " + GetDictText(key) + "\n"); };
    if (mode == 0 && excitation == 0)
        named("AUTOCONFIG_DLG_STATIC_S6");
    else if (mode == 0 && excitation == 2)
        named("AUTOCONFIG_DLG_STATIC_S5");
    else if (mode == 0)
        r.Literal(plat::SafeFormat("%s: Exc: %d\n", label, excitation));
    else if (mode == 1)
        named("AUTOCONFIG_DLG_STATIC_S7");
    else if (mode == 3)
        named("MONITOR_DLG_STATIC_S9");
    else
        r.Literal(plat::SafeFormat("%s(Error): Work Mode Code: %d\n", label, mode));
}

void WriteSensorConfiguration(ReportText& r, const HartDeviceData& d, const ReviewReportForm& reportForm) {
    // A form with its own sensor section replaces this one completely, heading included, so the
    // callback must supply its heading and line ends.
    if (reportForm.sensorSection) {
        r.Literal(reportForm.sensorSection());
        return;
    }
    const ReviewSensorSection form = reportForm.sensor;
    if (form == ReviewSensorSection::Shared) {
        r.Heading("REVIEW_DLG_MSG_S60");
    } else {
        r.Literal("\n------Sensor Configuration------\n");
        // TitleOnly stops after the heading. WorkMode adds its line and then goes on with the
        // common excitation and gain lines.
        if (form == ReviewSensorSection::TitleOnly) return;
        if (form == ReviewSensorSection::WorkMode) WriteWorkMode(r, d);
    }
    const uint32_t excitation = d.ExcitationKind.UInt();
    // Excitation 0 and 2 have their own texts; all other codes share the third.
    r.Text(excitation == 0 ? "REVIEW_DLG_MSG_S18" : excitation == 2 ? "REVIEW_DLG_MSG_S17" : "REVIEW_DLG_MSG_S19");
    const auto currentCode = static_cast<uint8_t>(d.ExcitationCurrentCode.UInt());
    // The same dictionary entry is used in two ways: as a format that takes the current, or as a
    // plain label followed by the current and the code in hex, such as <0x0A> for code 10. The
    // flag has to fit the text.
    if (reportForm.excitationAsFormat)
        r.Format("REVIEW_DLG_MSG_S20", static_cast<double>(ExcitationCodeToMilliamps(currentCode)));
    else
        r.Literal(plat::SafeFormat("%s: %f mA <0x%02X>\n", GetDictText("REVIEW_DLG_MSG_S20"),
                                   ExcitationCodeToMilliamps(currentCode), currentCode));
    r.Format("REVIEW_DLG_MSG_S21", GetGainText(d), d.SensorGainCode.UInt());
    // Only the shared section ends with the temperature sensor source; the other kinds are
    // complete here.
    if (form != ReviewSensorSection::Shared) return;
    r.Literal(plat::SafeFormat("%s: %s<0x%02X>\n", GetDictText("REVIEW_DLG_MSG_S59"), d.TempSensorSource.FormatText(),
                               d.TempSensorSource.UInt()));
}

void WriteLinearisation(ReportText& r, const HartDeviceData& d, uint32_t flags, const std::string& unit) {
    r.Literal("\n\n").Text("REVIEW_DLG_MSG_S22");
    // The flag bit decides whether the points are printed. When it is clear, the table is not read
    // and one line of text stands in its place.
    if (flags & TrimFlags::kLinearisation) {
        const int n = ReportPointCount(d.LineTrimPointCount, g_MakerModel.lineTrimMaxPoints);
        r.Format("REVIEW_DLG_MSG_S24", n);
        r.UnitLine("REVIEW_DLG_MSG_S25", unit);
        for (int i = 0; i < n; ++i) {
            const ValuePair p = GetLineTrimPoint(i);
            r.Literal(Auto6(p.collected) + " | " + Auto6(p.reference) + "\n");
        }
    } else {
        r.Text("REVIEW_DLG_MSG_S23");
    }
    r.Literal("\n");
}

// Writes a header row of pressures, then one row per temperature point that starts with two
// temperatures. Without the compensation flag only a short text is written.
void WriteTemperatureCompensation(ReportText& r, const HartDeviceData& d, uint32_t flags,
                                  const ReviewReportForm& form) {
    const auto columns = [&form](int n, const double* values) {
        return FormatValueColumns(n, values, form.columnPadBelow, form.columnPadTo);
    };
    r.Text("REVIEW_DLG_MSG_S26");
    if (!(flags & TrimFlags::kTempCompensation)) {
        r.Text("REVIEW_DLG_MSG_S27");
        return;
    }
    // The extra line is asked for only when the compensation is in use, and it must bring its own
    // line end.
    if (form.tempCompExtraLine) r.Literal(form.tempCompExtraLine());
    int32_t temps = 0, pressures = 0;
    GetTempCompPointCounts(temps, pressures);
    r.Format("REVIEW_DLG_MSG_S28", temps, pressures);
    // Shifts the pressures to the right to stand over the cells, because each row below starts
    // with two temperatures. The indent must not be negative: the cast would turn it into a huge
    // length.
    r.Literal(std::string(static_cast<size_t>(form.tempCompIndent), ' '));
    for (int p = 0; p < pressures; p += 3) {
        const auto row = GetTempTrimRowValues(p);
        // Pressures come in groups of three and the last group may be partly filled. With 5
        // pressures, p = 0 takes 3 values and p = 3 takes 2; the rest of the array is ignored.
        const int n = p + 2 < pressures ? 3 : p + 1 < pressures ? 2 : 1;
        const double values[3] = {row[0], row[1], row[2]};
        r.Literal(columns(n, values));
    }
    r.Literal("\n");
    for (int t = 0; t < temps; ++t) {
        // Temperature B comes before A, then one cell per pressure, so a row has 2 + pressures
        // values.
        std::vector<double> values = {d.TempCompTemperatureB[t].Float(), d.TempCompTemperatureA[t].Float()};
        for (int p = 0; p < pressures; p += 3) {
            const auto cells = GetTempTrimCellValues(t, p);
            // The second condition drops the unused places of the last group, as the header row
            // does, so cells and header keep the same number of columns.
            for (int k = 0; k < 3 && p + k < pressures; ++k) values.push_back(cells[k]);
        }
        r.Literal(columns(static_cast<int>(values.size()), values.data())).Literal("\n");
    }
}

void WriteUserTrim(ReportText& r, const HartDeviceData& d, uint32_t flags, const std::string& unit,
                   const ReviewReportForm& form) {
    r.Literal("\n------User Trim------\n");
    if (!(flags & TrimFlags::kUserTrim)) {
        r.Text("REVIEW_DLG_MSG_S29");
        return;
    }
    // The limit is the model's read maximum for user trim, separate from the one for the
    // linearisation table.
    const int n = ReportPointCount(d.UserTrimPointCount, g_MakerModel.userTrimReadMaxPoints);
    r.Format("REVIEW_DLG_MSG_S30", n);
    r.UnitLine("REVIEW_DLG_MSG_S31", unit);
    for (int i = 0; i < n; ++i) {
        const auto p = GetUserTrimPoint(i);
        const double values[2] = {p[0], p[1]};
        // These points are padded into columns with the form's widths, unlike the linearisation
        // points, which are joined by a bar.
        r.Literal(FormatValueColumns(2, values, form.columnPadBelow, form.columnPadTo)).Literal("\n");
    }
}

// The three trims are independent: each has its own flag bit, and its values are fetched only when
// that bit is set. Otherwise a text from the dictionary takes their place.
void WriteSingleTrims(ReportText& r, uint32_t flags) {
    auto pair = [&](const std::array<float, 2>& v) {
        r.Literal(FormatFloat(v[0], -1) + " | " + FormatFloat(v[1], -1) + "\n");
    };
    r.Literal("\n------Lower Trim------\n");
    if (flags & TrimFlags::kLowerTrim) {
        r.Text("REVIEW_DLG_MSG_S33");
        pair(GetLowerTrimValues());
    } else {
        r.Text("REVIEW_DLG_MSG_S32");
    }
    r.Literal("\n------Upper Trim------\n");
    if (flags & TrimFlags::kUpperTrim) {
        r.Text("REVIEW_DLG_MSG_S35");
        pair(GetUpperTrimValues());
    } else {
        r.Text("REVIEW_DLG_MSG_S34");
    }
    r.Literal("\n------Zero Trim------\n");
    if (flags & TrimFlags::kZeroTrim) {
        r.Text("REVIEW_DLG_MSG_S38").Literal(FormatFloat(GetZeroTrimValue(), -1) + "\n");
    } else {
        r.Text("REVIEW_DLG_MSG_S37");
    }
}

void WriteBasicSettings(ReportText& r, const HartDeviceData& d, const ReviewReportForm& form) {
    // As with the sensor section, a form's own text replaces everything here, heading included.
    if (form.basicSection) {
        r.Literal(form.basicSection());
        return;
    }
    // The switch covers more than the four alarm and saturation currents: the square root mode
    // line goes with them.
    const bool withAlarmBlock = !form.basicWithoutAlarmBlock;
    r.Literal("\n------Basic Setting------\n");
    r.Format("REVIEW_DLG_MSG_S39", static_cast<double>(d.Damping.Float()));
    r.Field("REVIEW_DLG_MSG_S40", d.TransferFunction.FormatText());
    // Literal adds nothing, so the callback's text must end its own line or the next field runs on
    // behind it.
    if (form.afterTransferFunctionLine) r.Literal(form.afterTransferFunctionLine());
    if (withAlarmBlock) r.Field(form.sqrtModeKey, d.SqrtMode.FormatText());
    r.Field("REVIEW_DLG_MSG_S42", d.FaultCurrentDirection.FormatText());
    if (withAlarmBlock) {
        r.Current("REVIEW_DLG_MSG_S43", d.AlarmLowCurrent.Float());
        r.Current("REVIEW_DLG_MSG_S44", d.AlarmHighCurrent.Float());
        r.Current("REVIEW_DLG_MSG_S45", d.SaturationLowCurrent.Float());
        r.Current("REVIEW_DLG_MSG_S46", d.SaturationHighCurrent.Float());
    }
    r.Field("REVIEW_DLG_MSG_S47", d.LcdVariable1.FormatText());
    r.Field("REVIEW_DLG_MSG_S48", std::to_string(d.LcdDecimals1.Int()));
    r.Field("REVIEW_DLG_MSG_S49", d.LcdVariable2.FormatText());
    r.Field("REVIEW_DLG_MSG_S50", std::to_string(d.LcdDecimals2.Int()));
    r.Field("REVIEW_DLG_MSG_S54", d.CutoffMode.FormatText());
    r.Format("REVIEW_DLG_MSG_S51", static_cast<double>(d.CutoffValue.Float()));
    // Prints the same flag word that decided which trim sections were filled, so a reader can
    // check them against it.
    r.Format("REVIEW_DLG_MSG_S52", d.TrimFlags.Int());
    r.Format("REVIEW_DLG_MSG_S53", d.TrimDirectionFlags.Int());
}

}  // namespace

ReportTime ReportTime::Now() {
    // Local time, read into a tm of its own rather than the static one of localtime. tm counts
    // years from 1900 and months from 0, hence the + 1900 and + 1.
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
}

std::string FormatValueColumns(int count, const double* values) { return FormatValueColumns(count, values, 8, 9); }

std::string FormatValueColumns(int count, const double* values, int padBelow, int padTo) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        std::string text = FormatFloatAuto6(values[i]);
        // Text shorter than padBelow is filled up to padTo, then two spaces follow. With 8 and 9,
        // "1.5" takes 9 + 2 = 11 places, while a text of 8 or more keeps its length. padTo must
        // not be less than padBelow - 1, because resize would then cut digits off.
        if (text.size() < static_cast<size_t>(padBelow)) text.resize(static_cast<size_t>(padTo), ' ');
        out += text + "  ";
    }
    return out;
}

std::string FormatValueList(std::initializer_list<double> values) {
    return FormatValueColumns(static_cast<int>(values.size()), values.begin());
}

const ReviewReportForm& SharedReviewReportForm() {
    // A form with every option left at its default; it is built once and shared by reference.
    static const ReviewReportForm form;
    return form;
}

std::string UnpackedText(const HartTextVariable& v) {
    // Packed ASCII holds four characters in three bytes, so 24 bytes give 32 characters. The 8
    // spare bytes stay zero and end the string for the conversion that follows.
    std::vector<char> chars(static_cast<size_t>(v.size) * 4 / 3 + 8, '\0');
    UnpackPackedAscii(v.TextBytes(), chars.data(), v.size);
    return AnsiToCString(chars.data());
}

std::string ReviewReportOpening(const ReportTime& time) {
    ReportText r;
    r.Text("REVIEW_DLG_MSG_S1").Literal("\n");
    r.Text("REVIEW_DLG_MSG_S2").Literal("\n");
    r.Format("REVIEW_DLG_MSG_S3", time.year, time.month, time.day, time.hour, time.minute).Literal("\n\n");
    // str() returns a reference, so without the move the text would be copied. The other functions
    // that return a finished report text do the same.
    return std::move(r.str());
}

std::string ReviewIdentityLines() {
    ReportText r;
    WriteIdentityLines(r, g_DeviceData);
    return std::move(r.str());
}

std::string ReviewRangeLines() {
    ReportText r;
    WriteRangeLines(r, g_DeviceData);
    return std::move(r.str());
}

// Formats what g_DeviceData holds at the time of the call and reads nothing from the device
// itself, so the data must be loaded first. The order of the calls below is the order of the
// sections in the report.
std::string BuildReviewReport(const ReportTime& time, const ReviewReportForm& form) {
    HartDeviceData& d = g_DeviceData;
    ReportText r;
    r.Literal(ReviewReportOpening(time));

    const std::string unit = d.RangeUnit.FormatText();
    // Unit and flags are read once and handed on, so the sections that use them all go by the same
    // values.
    const uint32_t flags = d.TrimFlags.UInt();
    WriteDeviceInformation(r, d, form);
    WriteSensorConfiguration(r, d, form);
    WriteLinearisation(r, d, flags, unit);
    WriteTemperatureCompensation(r, d, flags, form);
    WriteUserTrim(r, d, flags, unit, form);
    WriteSingleTrims(r, flags);
    // An optional section between the zero trim and the basic settings; an empty callback adds
    // nothing.
    if (form.afterZeroTrim) r.Literal(form.afterZeroTrim());
    WriteBasicSettings(r, d, form);
    return std::move(r.str());
}

std::string EncodeReviewReport(const std::string& text) {
    const std::u16string units = plat::Utf8ToUtf16(text);
    // The byte order mark for UTF-16 little endian, which lets a text editor recognise the
    // encoding.
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + units.size() * 2);
    for (char16_t u : units) {
        // The low byte goes first, to match the mark: U+538B is written as 8B 53. Line ends stay a
        // single line feed, as no carriage return is added.
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

// Returns 1 when the file was written and 0 when it was not; the text is built in full before the
// file is touched.
int32_t WriteReviewReport(const std::string& path, const ReportTime& time, const ReviewReportForm& form) {
    return plat::WriteFileAtomic(path, EncodeReviewReport(BuildReviewReport(time, form))) ? 1 : 0;
}

std::string DefaultReportName() {
    const HartDeviceData& d = g_DeviceData;
    // Hex fields padded with zeros to 4, 4, 2 and 6 digits: maker 0x1A, type 2, version 5 and id
    // 0x1234 give 001A000205001234. The name has no extension.
    return plat::SafeFormat("%04X%04X%02X%06X", d.ManufacturerId.UInt(), d.DeviceType.UInt(), d.MakerVersion3.UInt(),
                            d.DeviceId.UInt());
}

}  // namespace pcore
