// The level review page: the transmitter's identity and a summary of its
// settings, and the full review report saved as an ".inf" file after a
// complete read of the device.
#include <algorithm>

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/packed_ascii.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/review_report.h"
#include "plugincore2/level_lists.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"

namespace pcore2 {

namespace {

using pcore::HartVariable;
using plat::SafeFormat;

// Each row holds a label id, its dictionary key and the id of its value. The order here is the
// order on the page, and ShowDeviceInfo() fills the values by id. A row added here without a
// matching line there keeps its "------" placeholder.
constexpr ReviewRow kRows[] = {
    {17086, "DIALOG13_STATIC_S0", 3008},   {18220, "DIALOG13_STATIC_S1", 3010},
    {18233, "DIALOG13_STATIC_S2", 17081},  {18235, "DIALOG13_STATIC_S3", 17082},
    {18237, "DIALOG13_STATIC_S18", 17084}, {18221, "DIALOG13_STATIC_S4", 3011},
    {18222, "DIALOG13_STATIC_S5", 3012},   {18223, "DIALOG13_STATIC_S6", 3013},
    {18224, "DIALOG13_STATIC_S7", 3014},   {18225, "DIALOG13_STATIC_S8", 15023},
    {18226, "DIALOG13_STATIC_S9", 15024},  {18227, "DIALOG13_STATIC_S10", 15025},
    {18228, "DIALOG13_STATIC_S11", 15026}, {18229, "DIALOG13_STATIC_S12", 17076},
    {18230, "DIALOG13_STATIC_S13", 17077}, {18231, "DIALOG13_STATIC_S14", 17078},
    {18232, "DIALOG13_STATIC_S15", 17079}, {18242, "DIALOG13_STATIC_S16", 17080},
    {18236, "DIALOG13_STATIC_S17", 17083},
};
// Bits of TrimFlags; a clear bit makes the report print a "not trimmed" line in place of the
// values. Flags of 0x14, for example, mean a user trim and a lower trim, but no upper or zero
// trim.
constexpr uint8_t kUserTrimBit = 0x04, kUpperTrimBit = 0x08, kLowerTrimBit = 0x10, kZeroTrimBit = 0x20;
constexpr size_t kMaxReportPoints = 11;

// Shows a version byte as high and low half: 0x25 gives "2.5" and 0x1A gives "1.10". Bits above
// the lowest eight are dropped.
std::string Nibbles(uint32_t v) { return SafeFormat("%d.%d", static_cast<int>((v >> 4) & 0xF), static_cast<int>(v & 0xF)); }

// Packed ASCII keeps four characters in three bytes, so the limit of 48 bytes yields 64
// characters, exactly the size of the buffer. The string is built from the returned length, not
// from a terminator. Raising the limit means enlarging the buffer by the same 4:3 ratio.
std::string Unpacked(const pcore::HartTextVariable& v) {
    char out[64];
    const int n = pcore::UnpackPackedAscii(v.TextBytes(), out, std::min(v.size, 48));
    return std::string(out, static_cast<size_t>(n));
}

std::string Text(const pcore::HartChoiceVariable& v) { return v.FormatText(); }

// Builds a read step for command 202: the guarded prefix, the sub-command that selects the data,
// and two zero bytes. ReadAllSettings() builds the same request by hand because it needs no
// variable list.
pcore::ReadStep Maker(uint8_t sub, std::initializer_list<const HartVariable*> vars) {
    return {202, Guarded().Byte(sub).Byte(0).Byte(0), vars};
}

}  // namespace

// ---------------------------------------------------------------------------
// The report

std::string BuildLevelReviewReport(const pcore::ReportTime& t) {
    // Formats the values held in the shared level data, so they must be up to date beforehand;
    // SaveReport() runs ReadAllSettings() for that. Lines end in a bare \n here, and
    // EncodeLevelReviewReport() turns them into the form the file needs.
    LevelDeviceData& d = LevelData();
    // Starts as L8, so the L8 list is chosen unless ReadSensorType() stores another value.
    int32_t type = kSensorGuskL8;
    ReadSensorType(&type);
    const LevelLists& l = Lists();
    // The choice texts of the magnification depend on the sensor type, so the list has to be
    // attached before the "Mode" line below asks for its text. Any type other than L8 gets the L20
    // list.
    if (type == kSensorGuskL8)
        d.Magnification.Attach(l.gainsL8);
    else
        d.Magnification.Attach(l.gainsL20);
    const uint8_t unitCode = static_cast<uint8_t>(d.PvRangeUnit.UInt());
    const std::string pvUnit = d.PvRangeUnit.FormatText();
    // The trim values are held in millimetres, while the report labels them with the PV unit, so
    // each goes through this conversion. With metres as the PV unit, 1500 becomes 1.5 before it is
    // formatted.
    const auto length = [unitCode](const HartVariable& v) {
        return pcore::FormatFloatAuto6(ConvertMmToLengthUnit(unitCode, v.Float()));
    };
    std::string r;
    const auto add = [&r](const std::string& line) { r += line; };
    add("HART Transmitter\n");
    add("------Print time------\n");
    add(SafeFormat("Print time: %04d-%02d-%02d %02d:%02d\n\n", t.year, t.month, t.day, t.hour, t.minute));
    add("------Basic information------\n");
    add(SafeFormat("Identification: 0x%04X, 0x%04X\n", d.ManufacturerId.UInt(), d.DeviceType.UInt()));
    add(SafeFormat("Software version: 0x%02X\n", d.SoftwareRevision.UInt()));
    add(SafeFormat("Hardware version: 0x%02X\n", d.HardwareRevision.UInt()));
    add(SafeFormat("Embeded software version: 0x%02X\n", d.EmbeddedSoftwareVersion.UInt()));
    add(SafeFormat("Sub device ID: 0x%02X\n", d.SubDeviceId.UInt()));
    add(SafeFormat("Long address: 0x%06X\n", d.DeviceId.UInt()));
    add(SafeFormat("\n------%s------\n", "Informations"));
    add(SafeFormat("Message: %s\n", Unpacked(d.Message).c_str()));
    add(SafeFormat("Tag: %s\n", Unpacked(d.Tag).c_str()));
    add(SafeFormat("Descriptor: %s\n", Unpacked(d.Descriptor).c_str()));
    const pcore::HartDate date = d.Date.Date();
    add(SafeFormat("Date: %04d-%02d-%02d\n", date.year, date.month, date.day));
    add(SafeFormat("%s: %d\n", "Final Assembly Number", d.FinalAssemblyNumber.Int()));
    add(SafeFormat("\n------%s------\n", "Range"));
    add(SafeFormat("PV Unit: %s (%d)\n", pvUnit.c_str(), d.PvRangeUnit.Int()));
    add(SafeFormat("%s: %f ~ %f %s\n", "Sensor Range", d.SensorLowerLimit.Float(), d.SensorUpperLimit.Float(),
                   Text(d.SensorLimitsUnit).c_str()));
    add(SafeFormat("%s: %f ~ %f %s\n", "PV Range", d.PvLowerRangeValue.Float(), d.PvUpperRangeValue.Float(),
                   pvUnit.c_str()));
    add(SafeFormat("\n------%s------\n", "Basic Set"));
    add(SafeFormat("PV damping: %f s\n", d.PvDamping.Float()));
    add(SafeFormat("AO Alarm: %s\n", Text(d.AoAlarmDirection).c_str()));
    add(SafeFormat("Float 1 Low Alarm Limit: %f %s\n", d.Float1LowAlarmLimit.Float(), pvUnit.c_str()));
    add(SafeFormat("Float 1 High Alarm Limit: %f %s\n", d.Float1HighAlarmLimit.Float(), pvUnit.c_str()));
    add(SafeFormat("The Low Alarm Value: %f mA\n", d.LowAlarmCurrent.Float()));
    add(SafeFormat("The High Alarm Value: %f mA\n", d.HighAlarmCurrent.Float()));
    add(SafeFormat("The Low Saturation Value: %f mA\n", d.LowSaturationCurrent.Float()));
    add(SafeFormat("The High Saturation Value: %f mA\n", d.HighSaturationCurrent.Float()));
    add(SafeFormat("PV Output Mode: %s\n", Text(d.PvOutputMode).c_str()));
    add(SafeFormat("Custom Unit: %s\n", d.CustomUnitText.GetAnsiText().c_str()));
    add(SafeFormat("Custom Unit Factor: %f\n", d.CustomUnitFactor.Float()));
    add("\n------Transmitter Informations------\n");
    // The year is stored as an offset from 2000, and month and day count from zero: stored values
    // 23, 4, 14 print as 2023-05-15. The install date below follows the same rule.
    add(SafeFormat("Factory Date: %04d-%02d-%02d\n", d.FactoryYear.Int() + 2000, d.FactoryMonth.Int() + 1,
                   d.FactoryDay.Int() + 1));
    add(SafeFormat("Install Date: %04d-%02d-%02d\n", d.InstallYear.Int() + 2000, d.InstallMonth.Int() + 1,
                   d.InstallDay.Int() + 1));
    // These settings share one output format, so a table drives them; its order is the order of
    // the lines in the report.
    const std::pair<const char*, const pcore::HartChoiceVariable*> options[] = {
        {"Installation Mode", &d.InstallationMode}, {"Engineering Pressure", &d.EngineeringPressure},
        {"Medium Temperature", &d.MediumTemperature}, {"Interface Type", &d.InterfaceType},
        {"Tube Type", &d.TubeType},                 {"Tube Material", &d.TubeMaterial},
        {"Explosion Proof Type", &d.ExplosionProofType}};
    for (auto [name, v] : options) add(SafeFormat("%s: %s\n", name, Text(*v).c_str()));
    add("\n------Magnet Parameters------\n");
    add(SafeFormat("N/S Polarity: %s.\n", Text(d.NsPolarity).c_str()));
    add(SafeFormat("Signal Amplitude: %d mV.\n", d.SignalThreshold.Int()));
    add(SafeFormat("Mode: %s.\n", Text(d.Magnification).c_str()));
    add(SafeFormat("Dead Zone: %d mm.\n", d.DeadZone.Int()));
    add(SafeFormat("Work Mode: %s.\n", Text(d.WorkMode).c_str()));
    add(SafeFormat("Bottom Offset: %f mm.\n", d.BottomOffset.Float()));
    add(SafeFormat("Minimun Level: %f mm.\n", d.MinimumLevel.Float()));
    add(SafeFormat("Number Of Floats: %d.\n", d.MagnetNumber.Int()));
    add(SafeFormat("Float Minimum Interval: %d mm.\n", d.FloatInterval.Int()));
    // The Float 2 values are printed in millimetres, whereas the Float 1 limits further up carry
    // the PV unit. Neither group is converted here.
    add("\n------Float 2 Setting------\n");
    add(SafeFormat("CH2 Output: %s.\n", Text(d.Ch2OutputSource).c_str()));
    add(SafeFormat("Float 2 LRV: %.3f mm.\n", d.Float2LowerRangeValue.Float()));
    add(SafeFormat("Float 2 URV: %.3f mm.\n", d.Float2UpperRangeValue.Float()));
    add(SafeFormat("Float 2 Low Alarm Limit: %.3f mm.\n", d.Float2LowAlarmLimit.Float()));
    add(SafeFormat("Float 2 High Alarm Limit: %.3f mm.\n", d.Float2HighAlarmLimit.Float()));
    add(SafeFormat("Additional Offset: %.3f mm.\n", d.AdditionalOffset.Float()));
    // The doubled percent sign is needed because the text is a format string; the report shows
    // "0%". Each temperature carries its own unit, so two neighbouring lines may differ.
    add(SafeFormat("Temp. Range 0%%: %.3f %s.\n", d.TempRangeLower.Float(), Text(d.TempRangeLowerUnit).c_str()));
    add(SafeFormat("Temp. Range 100%%: %.3f %s.\n", d.TempRangeUpper.Float(), Text(d.TempRangeUpperUnit).c_str()));
    add(SafeFormat("Temp. Low Alarm: %.3f %s.\n", d.TempLowAlarm.Float(), Text(d.TempLowAlarmUnit).c_str()));
    add(SafeFormat("Temp. High Alarm: %.3f %s.\n", d.TempHighAlarm.Float(), Text(d.TempHighAlarmUnit).c_str()));
    add("\n------Temperature------\n");
    add(SafeFormat("External Temperature State: %s.\n", Text(d.ExternalTemperatureState).c_str()));
    add("            Sensor (ohm)    Cali. Value(ohm)\n");
    add(SafeFormat("Low Point:  %s        %s\n", pcore::FormatFloatAuto6(d.TempTrimLowSensor.Float()).c_str(),
                   pcore::FormatFloatAuto6(d.TempTrimLowCalibrated.Float()).c_str()));
    add(SafeFormat("High Point: %s        %s\n\n", pcore::FormatFloatAuto6(d.TempTrimHighSensor.Float()).c_str(),
                   pcore::FormatFloatAuto6(d.TempTrimHighCalibrated.Float()).c_str()));
    add(SafeFormat("Temp. Offset: %.3f %s.\n\n", d.TempOffset.Float(), Text(d.TempOffsetUnit).c_str()));
    add(SafeFormat("Sound-Velocity Trim State: %s.\n", Text(d.SoundVelocityTrimState).c_str()));
    add(SafeFormat("Sound-Velocity Trim Coeff: %.3f PPM.\n", d.SoundVelocityTrimCoeff.Float()));
    add("\n------User Trim------\n");
    const uint32_t flags = d.TrimFlags.UInt();
    if (!(flags & kUserTrimBit)) {
        add(SafeFormat("%s: %s\n", "User Trim", "Not Calibrated"));
    } else {
        const uint32_t points = d.UserTrimPointCount.UInt();
        add("User Trim:" + SafeFormat("Calibrated by %d points", static_cast<int>(points)) + "\n");
        add(SafeFormat("%s,     %s\n", SafeFormat("Sensor(%s)", pvUnit.c_str()).c_str(),
                       SafeFormat("Trimed(%s)", pvUnit.c_str()).c_str()));
        // The smallest of three limits wins: the count from the device, the eleven rows a report
        // may hold, and the size of the value array. A count of 15 gives at most 11 rows, and 0
        // gives none. UserTrimValue2 is indexed by the same i, so it must be at least as long as
        // UserTrimValue1.
        const size_t n = std::min<size_t>({points, kMaxReportPoints, d.UserTrimValue1.size()});
        for (size_t i = 0; i < n; ++i)
            add(SafeFormat("%s    |    %s\n", length(d.UserTrimValue1[i]).c_str(), length(d.UserTrimValue2[i]).c_str()));
    }
    add("\n------High&Low Trim/PV Offset------\n");
    // Lower and upper trim differ only in name, flag bit and values. With the bit clear the two
    // values are not looked at, and a single state line is written.
    const auto pair = [&](const char* name, uint8_t bit, const HartVariable& a, const HartVariable& b) {
        if (!(flags & bit)) {
            add(SafeFormat("%s Trim State: Not Trimed.\n\n", name));
            return;
        }
        add(SafeFormat("%s Trim State: Trimed.\n", name));
        add(SafeFormat("%s Trim:       %s(%s), %s(%s)\n\n", name, length(a).c_str(), pvUnit.c_str(), length(b).c_str(),
                       pvUnit.c_str()));
    };
    pair("Lower", kLowerTrimBit, d.LowerTrimValue1, d.LowerTrimValue2);
    pair("Upper", kUpperTrimBit, d.UpperTrimValue1, d.UpperTrimValue2);
    // The zero trim has one value instead of two, so it cannot go through pair().
    if (!(flags & kZeroTrimBit)) {
        add("Zero Trim State: Not Trimed.\n\n");
    } else {
        add("Zero Trim State: Trimed.\n");
        add(SafeFormat("Zero Trim:       %s(%s)\n\n", length(d.ZeroTrimValue1).c_str(), pvUnit.c_str()));
    }
    return r;
}

// Turns the UTF-8 report into file bytes in one of three forms: UTF-16 with bare line feeds
// through EncodeReviewReport(), the legacy code page with CR LF, or UTF-16 with CR LF.
// lineFeedOnly counts only together with utf16; legacy text gets CR LF whatever it says.
std::string EncodeLevelReviewReport(const std::string& text, const ReviewForm& form) {
    if (form.utf16 && form.lineFeedOnly) return pcore::EncodeReviewReport(text);
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Expects bare \n in the input. A text that already had CR LF would come out with the CR
        // doubled.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    if (!form.utf16) return plat::Utf8ToLegacy(crlf);
    // FF FE is the byte order mark for little-endian UTF-16, so the loop must write the low byte
    // of each unit first: "A" becomes 41 00. A character that needs two UTF-16 units is simply
    // written as two pairs.
    std::string bytes = "\xFF\xFE";
    for (char16_t u : plat::Utf8ToUtf16(crlf)) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

// ---------------------------------------------------------------------------
// The page

plat::DialogTemplate CReviewDialog::Template() { return TemplateOf(kRows); }

std::span<const ReviewRow> CReviewDialog::Rows() const { return kRows; }

// The page height follows from the number of rows, 13 units each from y = 26. The 19 rows of kRows
// end at 273, which puts the line at 275, the button at 281 and the page height at 303.
plat::DialogTemplate CReviewDialog::TemplateOf(std::span<const ReviewRow> rows) {
    std::vector<plat::ControlTemplate> b;
    int y = 26;
    for (const ReviewRow& r : rows) {
        b.push_back(plat::RText("", r.labelId, 12, y + 1, 150, 10));
        // The dashes stay visible until a successful read replaces them.
        b.push_back(plat::LText("------", r.valueId, 168, y + 1, 240, 10));
        y += 13;
    }
    b.push_back(plat::EtchedLine(15013, 12, y + 2, 396));
    b.push_back(plat::PushButton("", kIdSave, 168, y + 8, 96, 14));
    return pcore::PageTemplate(kDialogId, 420, y + 30, "", std::move(b));
}

plat::BOOL CReviewDialog::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    pcore::SetDialogFont(m_hWnd);
    // The list is built at run time because the colon after the row labels depends on form_, which
    // therefore has to be set before the dialog is created.
    std::vector<pcore::DictLabel> labels = {{pcore::kIdEntryFailedText, "enter_failed", false},
                                            {pcore::kIdReenterButton, "resend", false},
                                            {pcore::kIdPageTitle, "DIALOG13_TITLE", false},
                                            {kIdSave, "DIALOG13_BUTTON_S0", false}};
    for (const ReviewRow& r : Rows()) labels.push_back({r.labelId, r.key, form_.labelColons});
    pcore::SetDictLabels(m_hWnd, labels);
    // Only these three values need wrappers, since they are shown from packed ASCII bytes; the
    // other rows are set as plain text by id.
    message_.SubclassDlgItem(3014, m_hWnd);
    tag_.SubclassDlgItem(15023, m_hWnd);
    descriptor_.SubclassDlgItem(15024, m_hWnd);
    save_.SubclassDlgItem(kIdSave, m_hWnd);
    return plat::TRUE;
}

// Reads just what the summary rows need, leaving out most of what the report prints. The trim
// flags and the point count are both needed, as the last row combines them. The caller's mode
// passes straight through to RunLevelRead().
int32_t CReviewDialog::ReadSettings(int mode) {
    LevelDeviceData& d = LevelData();
    const std::vector<pcore::ReadStep> list = {
        {0, {}, {&d.ManufacturerId, &d.DeviceType, &d.UniversalRevision, &d.DeviceRevision, &d.SoftwareRevision,
                 &d.HardwareRevision, &d.DeviceId, &d.ResponsePreambles}},
        {12, {}, {&d.Message}},
        {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.SensorUpperLimit, &d.SensorLowerLimit,
                  &d.SensorMinimumSpan}},
        {15, {}, {&d.AlarmSelection, &d.TransferFunction, &d.PvRangeUnit, &d.PvUpperRangeValue, &d.PvLowerRangeValue,
                  &d.PvDamping, &d.WriteProtect}},
        {16, {}, {&d.FinalAssemblyNumber}},
        Maker(0x00, {&d.TrimFlags, &d.TrimFlags2}),
        Maker(0x03, {&d.UserTrimPointCount}),
        Maker(0xFF, {&d.EmbeddedSoftwareVersion, &d.SensorVersion, &d.SubDeviceId}),
    };
    return RunLevelRead(m_hWnd, 10, mode, list);
}

// Gathers all requests first and then sends them in order. Unlike ReadSettings() it takes no mode,
// so every step is sent even if the values were read before.
int32_t CReviewDialog::ReadAllSettings() {
    std::vector<std::pair<uint8_t, pcore::HartRequest>> steps;
    for (uint8_t c : {1, 2, 12, 13, 14, 15, 16, 162}) steps.push_back({c, {}});
    for (uint8_t p : {1, 2}) steps.push_back({144, ParameterRead(p)});
    steps.push_back({146, {}});
    steps.push_back({144, ParameterRead(32)});
    steps.push_back({164, {}});
    steps.push_back({189, {}});
    for (uint8_t p : {5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 31, 33, 35, 36, 37, 65, 66, 11})
        steps.push_back({144, ParameterRead(p)});
    for (uint8_t sub : {0x00, 0x03}) steps.push_back({202, Guarded().Byte(sub).Byte(0).Byte(0)});
    // The number of points comes from form_, not from the count the device reports, and at least
    // point 0 is read even when form_ says 0. Together with the 41 other steps the list thus has
    // 42 entries or more.
    for (uint8_t point = 0; point < std::max<uint8_t>(form_.userPointReads, 1); ++point)
        steps.push_back({202, Guarded().Byte(0x05).Byte(point).Byte(0)});
    for (uint8_t sub : {0x06, 0x07, 0x09}) steps.push_back({202, Guarded().Byte(sub).Byte(0).Byte(0)});
    for (uint8_t c : {239, 128, 172}) steps.push_back({c, {}});
    // The lambda refers to the local list, so the routine has to finish before this method
    // returns. The first result other than 1 stops the sequence and is handed back unchanged,
    // which lets SaveReport() pass it on.
    return pcore::RunReportedRoutine(52, m_hWnd, [&]() -> int32_t {
        for (const auto& [command, request] : steps)
            if (const int32_t r = pcore::RunPageStep(command, request); r != 1) return r;
        return 1;
    });
}

// Fills a page whose value ids differ in part from those of ShowDeviceInfo(), for example 3017 and
// 3018 for the versions. Range and damping also come from other variables: LowerRangeValue,
// UpperRangeValue, RangeUnit and Damping instead of the Pv ones. The three text controls must
// already be attached to their windows.
void ShowReviewValueRows(plat::HWND page, const LevelDeviceData& d, pcore::CDDLStatic& message, pcore::CDDLStatic& tag,
                         pcore::CDDLStatic& descriptor) {
    // The middle group of the identity line joins three bytes: sub-device 0x01, software 0x23 and
    // embedded software 0x45 appear as "012345".
    const auto set = [page](int id, const std::string& text) { plat::SetDlgItemText(page, id, text); };
    set(3008, SafeFormat("%04X-%04X-%02X%02X%02X-%06X", d.ManufacturerId.UInt(), d.DeviceType.UInt(), d.SubDeviceId.UInt(),
                         d.SoftwareRevision.UInt(), d.EmbeddedSoftwareVersion.UInt(), d.DeviceId.UInt()));
    set(3017, Nibbles(d.EmbeddedSoftwareVersion.UInt()));
    set(3018, Nibbles(d.SoftwareRevision.UInt()));
    set(3013, Nibbles(d.HardwareRevision.UInt()));
    set(3011, SafeFormat("%d", d.UniversalRevision.UInt()));
    set(3012, SafeFormat("%d", d.DeviceRevision.UInt()));
    set(3019, SafeFormat("%d", d.DeviceId.UInt()));
    // The lengths here are packed bytes, not characters: 24, 6 and 12 bytes hold 32, 8 and 16
    // characters.
    message.SetPackedAsciiText(d.Message.TextBytes(), 24);
    tag.SetPackedAsciiText(d.Tag.TextBytes(), 6);
    descriptor.SetPackedAsciiText(d.Descriptor.TextBytes(), 12);
    set(15025, SafeFormat("%d", d.FinalAssemblyNumber.UInt()));
    const pcore::HartDate date = d.Date.Date();
    set(15026, SafeFormat("%04d-%02d-%02d", date.year, date.month, date.day));
    set(17076, SafeFormat("%d", d.SensorSerialNumber.UInt()));
    set(17078, SafeFormat("%.03f ~ %.03f ", d.LowerRangeValue.Float(), d.UpperRangeValue.Float()) + d.RangeUnit.FormatText());
    set(17079, pcore::NumberWithUnit(SafeFormat("%.03f", d.Damping.Float()), "s"));
}

// WriteReportFile() gets its text through this method, which keeps the content apart from the
// encoding and the error handling.
std::string CReviewDialog::ReportText(const pcore::ReportTime& time) { return BuildLevelReviewReport(time); }

int32_t CReviewDialog::WriteReportFile(const std::string& path) {
    // The time is taken here, so when called from SaveReport() the printed time is that after the
    // full read, not that of the click.
    const std::string bytes = EncodeLevelReviewReport(ReportText(pcore::ReportTime::Now()), form_);
    // Through a temporary file beside it: a failed write leaves no half report.
    if (!plat::WriteFileAtomic(path, bytes)) {
        // The dictionary text serves as the format string, so each translation needs one %s for
        // the path. Without a caption key the caption stays empty; without a message key a fixed
        // English message is used.
        if (form_.openFailedKey)
            plat::MessageBox(m_hWnd, SafeFormat(pcore::GetDictText(form_.openFailedKey).c_str(), path.c_str()),
                             form_.openFailedCaptionKey ? pcore::GetDictText(form_.openFailedCaptionKey) : "",
                             pcore::kErrorBox);
        else
            plat::MessageBox(m_hWnd, SafeFormat("Error: Failed to open %s.", path.c_str()), "Error", pcore::kErrorBox);
        return 0;
    }
    return 1;
}

// Suggests a name made from the identity already in the level data: manufacturer 0x12, type 0x34,
// sub-device 5 and device id 0x678 give "0012003405000678". Returns no value if the user cancels.
std::optional<std::string> AskReviewReportPath(plat::HWND owner, const LevelDeviceData& d) {
    const std::string name = SafeFormat("%04X%04X%02X%06X", d.ManufacturerId.UInt(), d.DeviceType.UInt(),
                                        d.SubDeviceId.UInt(), d.DeviceId.UInt());
    // The first argument makes this a save dialog. The overwrite prompt is the point where the
    // user agrees to replace an existing report, as WriteReportFile() does not ask again.
    plat::FileDialog dialog(false, "inf", name, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, "(*.inf)|*.inf|",
                            owner);
    dialog.SetTitle("Save");
    if (dialog.DoModal() != plat::IDOK) return std::nullopt;
    return dialog.GetPathName();
}

// Maps an operation to one of the two callbacks, so the page supplies only how to read and how to
// save. An unknown operation calls neither and posts 0.
pcore::OperationResult RunReviewOperation(int32_t operation, const std::function<int32_t(int)>& read,
                                          const std::function<int32_t()>& save) {
    switch (operation) {
    case pcore::kOpEnterRead: return pcore::Posted(read(pcore::kReadStale));
    case pcore::kOpReadAll: return pcore::Posted(read(pcore::kReadAll));
    case pcore::kOpSaveReport: return pcore::Posted(save());
    default: return pcore::Posted(0);
    }
}

// Values are shown only after a read that returned 1. A result of 0 counts as a failure only for
// the read on entering the page; a failed full read sets neither flag. A save sets neither flag
// whatever its result, so it does not refresh the rows.
void ShowReviewReadOutcome(plat::HWND page, int32_t operation, int32_t result, const std::function<void()>& show) {
    const bool read = operation == pcore::kOpEnterRead || operation == pcore::kOpReadAll;
    pcore::ShowOperationOutcome(page, result == 1 && read, result == 0 && operation == pcore::kOpEnterRead, show);
}

// The path is asked for first, so that a cancel costs no device traffic, and the file is written
// only after a complete read. Cancelling returns 0 like a failed step, but ShowReviewReadOutcome()
// does not treat a save result as a failed entry.
int32_t CReviewDialog::SaveReport() {
    const std::optional<std::string> path = AskReviewReportPath(m_hWnd, LevelData());
    if (!path) return 0;
    const int32_t r = ReadAllSettings();
    if (r != 1) return r;
    return WriteReportFile(*path);
}

pcore::OperationResult CReviewDialog::RunOperation(int32_t operation) {
    return RunReviewOperation(operation, [this](int mode) { return ReadSettings(mode); }, [this] { return SaveReport(); });
}

plat::LRESULT CReviewDialog::OnOperationDone(int32_t operation, int32_t result) {
    ShowReviewReadOutcome(m_hWnd, operation, result, [this] { ShowDeviceInfo(); });
    return 0;
}

// Copies the level data into the rows after a successful read. The device type text is the
// exception: it comes from form_. Any non-zero write protection shows as "on". The dictionary text
// for a user trim is a format string and must keep its integer placeholder for the point count.
void CReviewDialog::ShowDeviceInfo() {
    const LevelDeviceData& d = LevelData();
    const auto set = [this](int id, const std::string& text) { SetDlgItemText(id, text); };
    set(3008, SafeFormat("%04X-%04X-%02X%02X%02X-%06X", d.ManufacturerId.UInt(), d.DeviceType.UInt(), d.SubDeviceId.UInt(),
                         d.SoftwareRevision.UInt(), d.EmbeddedSoftwareVersion.UInt(), d.DeviceId.UInt()));
    set(3010, form_.deviceTypeText);
    set(17081, Nibbles(d.EmbeddedSoftwareVersion.UInt()));
    set(17082, Nibbles(d.SoftwareRevision.UInt()));
    set(17084, Nibbles(d.SensorVersion.UInt()));
    set(3011, std::to_string(d.UniversalRevision.UInt()));
    set(3012, std::to_string(d.DeviceRevision.UInt()));
    set(3013, Nibbles(d.HardwareRevision.UInt()));
    message_.SetPackedAsciiText(d.Message.TextBytes(), 24);
    tag_.SetPackedAsciiText(d.Tag.TextBytes(), 6);
    descriptor_.SetPackedAsciiText(d.Descriptor.TextBytes(), 12);
    set(15025, std::to_string(d.FinalAssemblyNumber.Int()));
    const pcore::HartDate date = d.Date.Date();
    set(15026, SafeFormat("%04d-%02d-%02d", date.year, date.month, date.day));
    set(17076, std::to_string(d.SensorSerialNumber.Int()));
    set(17077, SafeFormat("%.03f ~ %.03f ", d.SensorLowerLimit.Float(), d.SensorUpperLimit.Float()) +
                   d.SensorLimitsUnit.FormatText());
    set(17078, SafeFormat("%.03f ~ %.03f ", d.PvLowerRangeValue.Float(), d.PvUpperRangeValue.Float()) +
                   d.PvRangeUnit.FormatText());
    set(17079, pcore::NumberWithUnit(SafeFormat("%.03f", d.PvDamping.Float()), "s"));
    set(17080, pcore::GetDictText(d.WriteProtect.UInt() != 0 ? "on" : "off"));
    set(17083, d.TrimFlags.UInt() & kUserTrimBit
                   ? SafeFormat(pcore::GetDictText("format_user_calibrate").c_str(), d.UserTrimPointCount.Int())
                   : pcore::GetDictText("not_trimed"));
    // Applied when values are shown rather than in OnInitDialog(), so the button remains visible
    // until then. Hiding it again on a later read changes nothing.
    if (form_.hidesSave) plat::ShowWindow(GetDlgItem(kIdSave), plat::SW_HIDE);
}

// Nothing on this page can be edited, so unlike on the range page no check for changes comes
// before the simulated click.
plat::LRESULT CReviewDialog::OnEnterKey() {
    save_.StartPushedLook();
    OnCommand(kIdSave, plat::BN_CLICKED, save_.GetSafeHwnd());
    return 0;
}

bool CReviewDialog::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED && id == kIdSave) {
        // The save includes the long device read, so it is started as a worker operation. It comes
        // back through RunOperation() to SaveReport(), and its result goes to OnOperationDone().
        pcore::StartWorkerOperation(this, pcore::kOpSaveReport);
        return true;
    }
    return PageBase::OnCommand(id, code, control);
}

}  // namespace pcore2
