/*
 * Shows a device summary on a page and saves a fuller text report to a file. The page side reads a
 * list of commands into the shared records and then fills its rows from them. The report side
 * describes the whole report as a table of steps, each either a read or a line of text, which
 * RunReportTable works through in order. SaveInformationReport ties this together: it asks for a
 * path, makes the reads the table's shape depends on, builds and runs the table, and writes the
 * file. The same records serve both sides, so the order of reading and formatting matters.
 */
#include "soreb/review_page.h"

#include <algorithm>

#include "marbolt/plugin_abi.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/packed_ascii.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore/review_report.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "soreb/device_data.h"

namespace soreb {

namespace {

using plat::SafeFormat;
using Frame = pcore::MakerRequestFrame;

// Both bits belong to the trim flags record and are independent: 0x24 means linearised and zero
// trimmed, 0x04 linearised only. The page rows and the report test the same two bits.
constexpr uint8_t kLinearisedBit = 0x04, kZeroTrimBit = 0x20;
constexpr uint8_t kVersionSub = 0xFF;
constexpr size_t kShownPoints = kUserTrimPoints;

// Each row holds the label's id, its dictionary key and the id of the value control. The order
// here is the order on the screen, and the value ids must match those that OnInitDialog and the
// Show methods use.
constexpr pcore2::ReviewRow kRows[] = {
    {17086, "DIALOG13_STATIC_S0", 3008},   {18220, "DIALOG13_STATIC_S1", 3010},
    {18234, "DIALOG13_STATIC_S2", 3017},   {18240, "DIALOG13_STATIC_S3", 3018},
    {18223, "DIALOG13_STATIC_S6", 3013},   {18221, "DIALOG13_STATIC_S4", 3011},
    {18222, "DIALOG13_STATIC_S5", 3012},   {18241, "DIALOG13_STATIC_S19", 3019},
    {18224, "DIALOG13_STATIC_S7", 3014},   {18225, "DIALOG13_STATIC_S8", 15023},
    {18226, "DIALOG13_STATIC_S9", 15024},  {18227, "DIALOG13_STATIC_S10", 15025},
    {18228, "DIALOG13_STATIC_S11", 15026}, {18229, "DIALOG13_STATIC_S12", 17076},
    {18231, "DIALOG13_STATIC_S14", 17078}, {18232, "DIALOG13_STATIC_S15", 17079},
    {18233, "DIALOG13_STATIC_S16", 17080}, {18236, "DIALOG13_STATIC_S17", 17083},
    {18238, "DIALOG13_STATIC_S18", 17085},
};


// Packed ASCII holds four characters in three bytes, so the buffer is sized by rounding the bytes
// up to whole groups: 24 bytes give 32 characters, 12 give 16 and 6 give 8. The string is then cut
// to the count the unpacker returns.
std::string Unpacked(const pcore::HartTextVariable& v, int bytes) {
    std::string out(static_cast<size_t>((bytes + 2) / 3 * 4), ' ');
    out.resize(static_cast<size_t>(pcore::UnpackPackedAscii(v.TextBytes(), out.data(), bytes)));
    return out;
}

// The choice's own text serves as a dictionary key here, so the report shows its translation.
std::string DictOfText(const pcore::HartChoiceVariable& v) { return pcore::GetDictText(v.FormatText()); }

// The adaptive value, blanks after it up to 12 characters.
std::string Pad12(double v) {
    std::string t = pcore::FormatFloatAuto6(v);
    // A longer text is kept whole, so the column may shift but no digits are lost. A text of four
    // characters gets eight blanks.
    if (t.size() < 12) t.append(12 - t.size(), ' ');
    return t;
}

// These helpers look at the records on each call and keep nothing, so their answers change as soon
// as a read updates the work mode, the medium or the trim flags.
bool Flow() { return Data().WorkMode.UInt() == kModeFlow; }
bool Gas() { return Data().MediumType.UInt() == 1; }
bool Linearised() { return (Data().TrimFlags.UInt() & kLinearisedBit) != 0; }
bool ZeroTrimmed() { return (Data().TrimFlags.UInt() & kZeroTrimBit) != 0; }
// The cap bounds the index used for the point records in SorebReportTable, whatever count the
// device reports.
size_t ShownPointCount() { return std::min<size_t>(Data().UserTrimPointCount.UInt(), kShownPoints); }

// A line's dictionary text: the dictionary holds no line breaks, so the
// breaks around the literal stay around the text it gives.
std::string DictLine(const std::string& literal) {
    const size_t first = literal.find_first_not_of('\n');
    // A text made only of line breaks has nothing to look up. Returning here also keeps the
    // not-found position out of the substr calls below.
    if (first == std::string::npos) return literal;
    const size_t last = literal.find_last_not_of('\n');
    // For a literal ending in two breaks, the key is the part before them and both are put back
    // after the translation. Breaks inside the text stay part of the key.
    return literal.substr(0, first) + pcore::GetDictText(literal.substr(first, last + 1 - first)) +
           literal.substr(last + 1);
}

}  // namespace

// RunReportTable tells reads from lines by the command number, with 0 meaning a line. Command 0
// can therefore not be given as a read here.
ReportStep Read(uint8_t command, pcore::HartRequest request, std::function<bool()> condition, bool stepsProgress) {
    ReportStep s;
    s.command = command;
    s.request = std::move(request);
    s.condition = std::move(condition);
    s.stepsProgress = stepsProgress;
    return s;
}

// The values function receives the finished format and returns the text to print. It runs only
// when the line is due, so it sees the records as the earlier reads left them.
ReportStep Line(const char* text, std::function<std::string(const std::string&)> values, LineWhen when,
                std::function<bool()> condition) {
    ReportStep s;
    s.text = text;
    s.values = std::move(values);
    s.when = when;
    s.condition = std::move(condition);
    return s;
}

// For text that is to appear exactly as written, without a dictionary lookup.
ReportStep Literal(const char* text, LineWhen when, std::function<std::string(const std::string&)> values,
                   std::function<bool()> condition) {
    ReportStep s = Line(text, std::move(values), when, std::move(condition));
    s.source = FormatSource::Literal;
    return s;
}

// Only the label is looked up. The suffix with its placeholders stays outside the dictionary, so a
// translation cannot disturb them.
ReportStep Label(const char* label, const char* suffix, std::function<std::string(const std::string&)> values,
                 std::function<bool()> condition) {
    ReportStep s = Line(label, std::move(values), LineWhen::Ok, std::move(condition));
    s.source = FormatSource::Label;
    s.suffix = suffix;
    return s;
}

// Works through the steps in order and gathers the text. After the first failed read ok stays
// false to the end, since it is assigned only by a read made while it is true: later reads are
// skipped, Ok lines are dropped and Always lines still go out. If ok is false from the start, no
// command is sent.
ReportOutcome RunReportTable(const ReportTable& table, bool ok) {
    ReportOutcome out;
    out.complete = ok;
    bool sectionOk = ok;
    for (const ReportStep& s : table) {
        // This keeps the state at the last section head. If a point read fails, the blank line
        // marked OkAtSectionStart still closes the linearisation section, while the Ok lines after
        // it are left out.
        if (s.startsSection) sectionOk = ok;
        if (s.command != 0) {
            // The condition is tested when the step's turn comes, not when the table is built, so
            // it sees what earlier steps read. The gas and liquid reads, for example, depend on
            // the work mode read just before them. A read whose condition is false counts neither
            // as a failure nor as progress.
            if (!ok || (s.condition && !s.condition())) continue;
            ok = pcore::RunCommandStep(s.command, s.request) == 1;
            if (!ok) out.complete = false;
            else if (s.stepsProgress) pcore::CallHost(marbolt::HostStepProgress);
            continue;
        }
        const bool due = s.when == LineWhen::Always || (s.when == LineWhen::Ok ? ok : sectionOk);
        if (!due || (s.condition && !s.condition())) continue;
        // The translated text becomes the format for the values, so a dictionary entry must keep
        // the placeholders of its key in the same number, order and kind.
        std::string format = s.text;
        if (s.source == FormatSource::Dictionary) format = DictLine(s.text);
        else if (s.source == FormatSource::Label) format = pcore::GetDictText(s.text) + s.suffix;
        out.text += s.values ? s.values(format) : SafeFormat(format);
    }
    return out;
}

// Builds the opening part of the report. The functions run only after this one has returned, so
// the date and time are captured by value, while the device records are captured by reference to
// give their values at print time. The identity lines before the first read print what the records
// already hold.
ReportTable ReportHead(int year, int month, int day, int hour, int minute) {
    const pcore2::LevelDeviceData& d = pcore2::LevelData();
    return {
        Line("HART智能变送器信息\n"),
        Line("------打印时间------\n"),
        Line("打印时间: %04d-%02d-%02d %02d:%02d\n\n",
             [=](const std::string& f) { return SafeFormat(f, year, month, day, hour, minute); }),
        Line("------基本信息------\n"),
        Line("变送器编码: 0x%04X, 0x%04X\n",
             [&d](const std::string& f) { return SafeFormat(f, d.ManufacturerId.UInt(), d.DeviceType.UInt()); }),
        Line("软件版本号: 0x%02X\n", [&d](const std::string& f) { return SafeFormat(f, d.SoftwareRevision.UInt()); }),
        Line("硬件版本号: 0x%02X\n", [&d](const std::string& f) { return SafeFormat(f, d.HardwareRevision.UInt()); }),
        Read(202, Frame::Read(kVersionSub)),
        Line("嵌入式版本号: 0x%02X\n",
             [&d](const std::string& f) { return SafeFormat(f, d.EmbeddedSoftwareVersion.UInt()); }),
        Line("子设备号: 0x%02X\n", [&d](const std::string& f) { return SafeFormat(f, d.SubDeviceId.UInt()); }),
        Line("长地址: 0x%06X\n", [&d](const std::string& f) { return SafeFormat(f, d.DeviceId.UInt()); }),
        Read(12, {}, {}, false),
        Line("消息: %s\n", [&d](const std::string& f) { return SafeFormat(f, Unpacked(d.Message, 24)); }),
        Read(13),
        Line("工位号: %s\n", [&d](const std::string& f) { return SafeFormat(f, Unpacked(d.Tag, 6)); }),
        Line("描述符: %s\n", [&d](const std::string& f) { return SafeFormat(f, Unpacked(d.Descriptor, 12)); }),
        Line("日期: %04d-%02d-%02d\n",
             [&d](const std::string& f) {
                 // The date is decoded once into its three parts, which the format prints as a
                 // four-digit year, then month and day.
                 const pcore::HartDate date = d.Date.Date();
                 return SafeFormat(f, date.year, date.month, date.day);
             }),
        Read(14),
        Line("传感器量程: %f~%f %s\n",
             [&d](const std::string& f) {
                 return SafeFormat(f, d.SensorLowerLimit.Float(), d.SensorUpperLimit.Float(),
                                   d.SensorLimitsUnit.FormatText());
             }),
        Read(15),
        Line("量程单位: %s(%d)\n",
             [&d](const std::string& f) { return SafeFormat(f, d.RangeUnit.FormatText(), d.RangeUnit.UInt()); }),
        Line("变送器量程: %f~%f %s\n",
             [&d](const std::string& f) {
                 return SafeFormat(f, d.LowerRangeValue.Float(), d.UpperRangeValue.Float(), d.RangeUnit.FormatText());
             }),
    };
}

// Appends the work parameters, settings, linearisation and zero trim to the head. The trim flags
// and the point count must be up to date before the call, because they decide here how many point
// rows the table gets and no step of the table reads them. The mode-dependent parts are settled
// later, by conditions, since the work mode is read by the table itself.
ReportTable SorebReportTable(int year, int month, int day, int hour, int minute) {
    SorebDeviceData& d = Data();
    ReportTable t = ReportHead(year, month, day, hour, minute);
    const ReportTable rest = {
        Literal("\n------Work Parameter------\n", LineWhen::Always),
        Read(144, pcore::HartRequest().Byte(group::kWorkMode)),
        Label("工作模式", ": %s\n", [&d](const std::string& f) { return SafeFormat(f, DictOfText(d.WorkMode)); }),
        Read(144, pcore::HartRequest().Byte(group::kGas), Flow),
        Read(144, pcore::HartRequest().Byte(group::kLiquid), Flow),
        Label("流体类型", ": %s\n", [&d](const std::string& f) { return SafeFormat(f, DictOfText(d.MediumType)); }, Flow),
        Label("被测气体密度", ": %f kg/cm3 (0 degC, 0.101 MPa)\n",
              [&d](const std::string& f) { return SafeFormat(f, d.GasDensity.Float()); }, [] { return Flow() && Gas(); }),
        Label("被测气体压力", ": %f MPa\n", [&d](const std::string& f) { return SafeFormat(f, d.GasPressure.Float()); },
              [] { return Flow() && Gas(); }),
        Label("被测气体温度", ": %f degC\n",
              [&d](const std::string& f) { return SafeFormat(f, d.GasTemperature.Float()); },
              [] { return Flow() && Gas(); }),
        Label("被测液体密度", ": %f g/cm3\n",
              [&d](const std::string& f) { return SafeFormat(f, d.LiquidDensity.Float()); },
              [] { return Flow() && !Gas(); }),
        Label("浮子密度", ": %f g/cm3\n", [&d](const std::string& f) { return SafeFormat(f, d.FloatDensity.Float()); },
              [] { return Flow() && !Gas(); }),
        Read(144, pcore::HartRequest().Byte(group::kLevelDensity), [] { return !Flow(); }),
        Read(202, Frame::Read(makersub::kFloatMount), [] { return !Flow(); }),
        Read(202, Frame::Read(makersub::kFloatVolume), [] { return !Flow(); }),
        Read(202, Frame::Read(makersub::kFloatWeight), [] { return !Flow(); }),
        Label("被测液体密度", ": %f g/cm3\n",
              [&d](const std::string& f) { return SafeFormat(f, d.LevelLiquidDensity.Float()); },
              [] { return !Flow(); }),
        Label("浮球体积", ": %f %s\n",
              [&d](const std::string& f) { return SafeFormat(f, d.FloatVolume.Float(), d.FloatVolumeUnit.FormatText()); },
              [] { return !Flow(); }),
        Label("浮球重量", ": %f %s\n",
              [&d](const std::string& f) { return SafeFormat(f, d.FloatWeight.Float(), d.FloatWeightUnit.FormatText()); },
              [] { return !Flow(); }),
        Label("浮球安装形式", ": %s\n",
              [&d](const std::string& f) { return SafeFormat(f, DictOfText(d.FloatInstallationForm)); },
              [] { return !Flow(); }),
        Literal("\n------Basic Setting------\n", LineWhen::Always),
        Line("阻尼: %f s\n", [&d](const std::string& f) { return SafeFormat(f, d.Damping.Float()); }, LineWhen::Always),
        Read(162),
        Line("Fault Alarm: Low: 3.6mA\n", {}, LineWhen::Ok, [&d] { return d.CurrentAlarmMode.UInt() == 0; }),
        Line("Fault Alarm: High: 22.0mA\n", {}, LineWhen::Ok, [&d] { return d.CurrentAlarmMode.UInt() == 1; }),
        Line("Fault Alarm: Unknown\n", {}, LineWhen::Ok, [&d] { return d.CurrentAlarmMode.UInt() > 1; }),
        Read(138),
        Label("报警下限", ": %f %%\n", [&d](const std::string& f) { return SafeFormat(f, d.AlarmLowerLimit.Float()); }),
        Label("报警上限", ": %f %%\n", [&d](const std::string& f) { return SafeFormat(f, d.AlarmUpperLimit.Float()); }),
        Read(144, pcore::HartRequest().Byte(group::kAlarmOutput)),
        Label("报警输出", ": %s\n", [&d](const std::string& f) { return SafeFormat(f, d.AlarmOutput.FormatText()); }),
        Read(202, Frame::Read(makersub::kDisplayLanguage)),
        Label("语言", ": %s\n", [&d](const std::string& f) { return SafeFormat(f, DictOfText(d.DisplayLanguage)); }),
        Read(164),
        Label("显示1小数点", ": %d\n", [&d](const std::string& f) { return SafeFormat(f, d.Display1Decimals.UInt()); }),
        Label("第2显示变量", ": %s\n",
              [&d](const std::string& f) { return SafeFormat(f, DictOfText(d.Display2Variable)); }),
        Line("工作参数1: 0x%02X\n", [&d](const std::string& f) { return SafeFormat(f, d.TrimFlags.UInt()); }),
        Line("工作参数2: 0x%02X\n", [&d](const std::string& f) { return SafeFormat(f, d.TrimFlags2.UInt()); }),
        Literal("\n", LineWhen::Ok),
    };
    // The steps from here on are added one by one because the number of point rows is known only
    // at run time.
    t.insert(t.end(), rest.begin(), rest.end());
    ReportStep linearisation = Line("------线性化------\n");
    // Marks where RunReportTable notes whether all has gone well so far, for the blank line that
    // ends this section.
    linearisation.startsSection = true;
    t.push_back(linearisation);
    t.push_back(Line("线性化: 未校准\n", {}, LineWhen::Ok, [] { return !Linearised(); }));
    t.push_back(Line("线性化: 已经过%d点线性化校准.\n",
                     [&d](const std::string& f) { return SafeFormat(f, d.UserTrimPointCount.UInt()); }, LineWhen::Ok,
                     Linearised));
    t.push_back(Line("采集值,   标定值\n", {}, LineWhen::Ok, Linearised));
    if (Linearised()) {
        // Each point gets its own read directly before its row, so a failed read stops the rows at
        // that point and those already printed remain. With three points the table gains three
        // reads and three rows.
        for (size_t k = 0; k < ShownPointCount(); ++k) {
            t.push_back(Read(202, Frame::Read(makersub::kUserPoint, static_cast<uint8_t>(k))));
            // The index is captured by value, as the row is formatted long after the loop has
            // ended.
            ReportStep row = Line("%s|   %s\n", [&d, k](const std::string& f) {
                return SafeFormat(f, Pad12(d.UserTrimFirst[k].Float()), Pad12(d.UserTrimSecond[k].Float()));
            });
            // The row consists of placeholders and a separator, so it skips the dictionary.
            row.source = FormatSource::Literal;
            t.push_back(row);
        }
    }
    t.push_back(Literal("\n", LineWhen::OkAtSectionStart));
    t.push_back(Line("------零点校准------\n"));
    t.push_back(Line("零点校准: 未校准\n", {}, LineWhen::Ok, [] { return !ZeroTrimmed(); }));
    t.push_back(Line("零点校准: 已校准\n", {}, LineWhen::Ok, ZeroTrimmed));
    t.push_back(Read(202, Frame::Read(makersub::kZeroShift), ZeroTrimmed));
    // The read of the shift, its line and the line saying that the zero is trimmed share one
    // condition, so an untrimmed device gets none of them.
    ReportStep shift = Line("%s\n", [&d](const std::string& f) { return SafeFormat(f, pcore::FormatFloat(d.ZeroShift.Float(), -1)); },
                            LineWhen::Ok, ZeroTrimmed);
    shift.source = FormatSource::Literal;
    t.push_back(shift);
    return t;
}

// The total must agree with the reads in SorebReportTable that step the progress bar. The 14 are
// four in the head, where command 12 does not count, one for the work mode, four for level mode
// and five in the settings. A linearised device with five points and a trimmed zero gives 14 + 5 +
// 1 = 20. Like the table, it needs current trim flags and point count.
int32_t SorebReportSteps() {
    // The reads with a step: 12 in flow mode, 14 in level mode (the count
    // of the level mode is taken, as the mode is read within).
    int32_t steps = 14;
    if (Linearised()) steps += static_cast<int32_t>(ShownPointCount());
    if (ZeroTrimmed()) steps += 1;
    return steps;
}

// Looks for a model name under the most specific key first. With manufacturer 0x1234, type 0x5678,
// sub-device 0x01 and embedded version 0x0A the keys are 12345678010A and then 1234567801, so one
// entry without the version can serve all versions of a sub-device. If neither is found, a
// dictionary text stands in.
std::string ModelName(const std::string& configPath) {
    const pcore2::LevelDeviceData& d = pcore2::LevelData();
    const std::string first = SafeFormat("%04X%04X%02X%02X", d.ManufacturerId.UInt(), d.DeviceType.UInt(),
                                         d.SubDeviceId.UInt(), d.EmbeddedSoftwareVersion.UInt());
    const std::string second =
        SafeFormat("%04X%04X%02X", d.ManufacturerId.UInt(), d.DeviceType.UInt(), d.SubDeviceId.UInt());
    std::string name = pcore::ReadIniString("DEVICE", first, configPath);
    // The text 0.000 is treated as no entry, so it cannot be used as a model name in the file.
    if (name != "0.000") return name;
    name = pcore::ReadIniString("DEVICE", second, configPath);
    if (name != "0.000") return name;
    return pcore::GetDictText("未知");
}

// ---------------------------------------------------------------------------
// The page

const ReviewPageForm& SorebReviewForm() {
    // The form is built once and lives until the program ends, so the returned reference stays
    // valid for the pages that use it.
    static const ReviewPageForm form{kRows, "DIALOG13_BUTTON_S0"};
    return form;
}

// The height follows from the number of rows. The 19 rows of this model start at 26 and take 13
// each, so y ends at 273, the save button sits at 279 and the page is 303 high.
plat::DialogTemplate CReviewDialog::Template(const ReviewPageForm& form) {
    std::vector<plat::ControlTemplate> b;
    constexpr int kTop = 26, kStep = 13, kLabelW = 140, kValueX = 160, kValueW = 260;
    int y = kTop;
    for (const pcore2::ReviewRow& r : form.rows) {
        b.push_back(plat::RText("", r.labelId, 12, y, kLabelW, 10));
        // The dashes stand until ShowDeviceInfo puts a value in the row.
        b.push_back(plat::LText("------", r.valueId, kValueX, y, kValueW, 10));
        y += kStep;
    }
    b.push_back(plat::Control("", 18239, "Static", plat::SS_ETCHEDVERT, kValueX - 6, kTop, 1, y - kTop));
    // The button stays hidden until ShowDeviceInfo reveals it.
    b.push_back(plat::Hidden(plat::PushButton("", kIdSave, kValueX, y + 6, 120, 16)));
    return pcore::PageTemplate(kDialogId, 440, y + 30, "", std::move(b));
}

plat::BOOL CReviewDialog::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    pcore::SetDialogFont(m_hWnd);
    std::vector<pcore::DictLabel> labels = {
        {pcore::kIdPageTitle, "DIALOG13_TITLE", false}, {pcore::kIdEntryFailedText, "enter_failed", false},
        {pcore::kIdReenterButton, "resend", false},     {kIdSave, form_.saveKey, false},
    };
    // The row labels come from the same form that Template used, so the controls and their texts
    // stay in step when a form has other rows.
    for (const pcore2::ReviewRow& r : form_.rows) labels.push_back({r.labelId, r.key, false});
    pcore::SetDictLabels(m_hWnd, labels);
    // These ids are value controls from the row table. A form used with this page must have them,
    // as the message, tag and descriptor are shown through these members.
    message_.SubclassDlgItem(3014, m_hWnd);
    tag_.SubclassDlgItem(15023, m_hWnd);
    descriptor_.SubclassDlgItem(15024, m_hWnd);
    return plat::TRUE;
}

// Lists the reads that identify a device, each with the records its answer belongs to. ModelName
// builds its keys from records filled by the first and the last of them.
std::vector<pcore::ReadStep> ReviewIdentityReads() {
    pcore2::LevelDeviceData& d = pcore2::LevelData();
    return {
        {0, {}, {&d.ManufacturerId, &d.DeviceType, &d.UniversalRevision, &d.DeviceRevision, &d.SoftwareRevision,
                 &d.HardwareRevision, &d.DeviceId, &d.ResponsePreambles}},
        {12, {}, {&d.Message}},
        {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.SensorUpperLimit, &d.SensorLowerLimit, &d.MinimumSpan}},
        {15, {}, {&d.AlarmSelection, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                  &d.Damping, &d.WriteProtect}},
        {16, {}, {&d.FinalAssemblyNumber}},
        {202, Frame::Read(kVersionSub), {&d.EmbeddedSoftwareVersion}},
    };
}

// Adds to the identity reads what ShowModelRows needs: trim flags, point count and calibration
// limits. As SaveReport looks at the same flag and count records, it can leave out its own reads
// while these are not stale.
int32_t CReviewDialog::ReadSettings(int mode) {
    SorebDeviceData& d = Data();
    std::vector<pcore::ReadStep> list = ReviewIdentityReads();
    list.push_back(pcore::MakerReadStep(makersub::kTrimFlags, {&d.TrimFlags, &d.TrimFlags2}));
    list.push_back(pcore::MakerReadStep(makersub::kPointCount, {&d.UserTrimPointCount}));
    list.push_back({144, pcore::HartRequest().Byte(group::kCalibration), {&d.CalibrationLowerLimit}});
    return pcore::RunReportedRoutine(10, m_hWnd, [&] { return pcore::RunReadList(mode, list); });
}

int32_t SaveInformationReport(plat::HWND owner, const ReportForm& form) {
    const std::optional<std::string> chosen = pcore2::AskReviewReportPath(owner, pcore2::LevelData());
    // Without a chosen path the function ends before any command is sent or the host is set busy.
    if (!chosen) return 0;
    const std::string& path = *chosen;
    // The order matters from here on: the form's step count and table are both worked out from
    // records these reads refresh.
    const bool ok = form.preReads();
    if (ok) {
        pcore::CallHost(marbolt::HostSetBusy);
        plat::BeginWaitCursor();
        int32_t steps = form.steps();
        pcore::CallHost(marbolt::HostStartProgress, &steps, sizeof(steps));
    }
    // The table is built and run even when the first reads failed. Only the lines marked Always
    // then appear, the file is still written, and the report counts as incomplete.
    const ReportOutcome report = RunReportTable(form.table(pcore::ReportTime::Now()), ok);
    pcore::FinishProgressBar();
    pcore::CallHost(marbolt::HostSetIdle);
    plat::EndWaitCursor();
    // Legacy code page, CRLF, no byte-order mark; a text the code page
    // lacks is replaced. Through a temporary file: a failed write leaves
    // the old file.
    if (!plat::WriteFileAtomic(path, pcore2::EncodeLevelReviewReport(report.text, pcore2::ReviewForm{}))) {
        plat::MessageBox(owner, SafeFormat(pcore::GetDictText("错误: 文件%s打开失败!"), path), pcore::GetDictText("错误"),
                         pcore::kErrorBox);
        // The result is 0 on every path, as the user has been told by a message box. A failed
        // write ends here, without the further message about an incomplete report.
        return 0;
    }
    // A report a failed read cut short is told, not left silently short.
    if (!report.complete) pcore::ShowSendFailed(owner);
    return 0;
}

int32_t CReviewDialog::SaveReport() {
    SorebDeviceData& d = Data();
    ReportForm form;
    // Reads only what is stale. One command brings both flag records, so either being stale
    // repeats it, and the point count is read only if that went well.
    form.preReads = [&d] {
        bool ok = true;
        if (d.TrimFlags.IsStale() || d.TrimFlags2.IsStale())
            ok = pcore::RunCommandStep(202, Frame::Read(makersub::kTrimFlags)) == 1;
        if (ok && d.UserTrimPointCount.IsStale())
            ok = pcore::RunCommandStep(202, Frame::Read(makersub::kPointCount)) == 1;
        return ok;
    };
    form.table = [](const pcore::ReportTime& now) {
        return SorebReportTable(now.year, now.month, now.day, now.hour, now.minute);
    };
    form.steps = SorebReportSteps;
    return SaveInformationReport(m_hWnd, form);
}

pcore::OperationResult CReviewDialog::RunOperation(int32_t operation) {
    // The save tells its own outcome: the page reports nothing after it.
    return pcore2::RunReviewOperation(operation, [this](int mode) { return ReadSettings(mode); },
                                      [this] {
                                          SaveReport();
                                          return 0;
                                      });
}

plat::LRESULT CReviewDialog::OnOperationDone(int32_t operation, int32_t result) {
    // The rows are filled through the callback, which leaves it to the shared routine to decide
    // whether the result allows showing them.
    pcore2::ShowReviewReadOutcome(m_hWnd, operation, result, [this] { ShowDeviceInfo(); });
    return 0;
}

void CReviewDialog::ShowDeviceInfo() {
    pcore2::ShowReviewValueRows(m_hWnd, pcore2::LevelData(), message_, tag_, descriptor_);
    // The file name is appended with no separator, so the directory text has to end with one.
    SetDlgItemText(3010, ModelName(pcore::GetAppDirectory() + "config.ini"));
    ShowModelRows();
    // The report is offered once the page shows a good read.
    plat::ShowWindow(GetDlgItem(kIdSave), plat::SW_SHOW);
}

// Fills the three rows that depend on this model's own records, after ShowDeviceInfo has filled
// the shared ones.
void CReviewDialog::ShowModelRows() {
    const SorebDeviceData& d = Data();
    const auto set = [this](int id, const std::string& text) { SetDlgItemText(id, text); };
    set(17080, SafeFormat("%f %s", d.CalibrationLowerLimit.Float(), d.CalibrationUnit.FormatText()));
    const uint32_t flags = d.TrimFlags.UInt();
    set(17083, flags & kLinearisedBit ? SafeFormat(pcore::GetDictText("review_trimed_by_points"), d.UserTrimPointCount.UInt())
                                      : pcore::GetDictText("review_not_trimed"));
    set(17085, pcore::GetDictText(flags & kZeroTrimBit ? "review_trimed" : "review_not_trimed"));
}

bool CReviewDialog::OnCommand(int id, plat::UINT code, plat::HWND control) {
    // Only a click on the save button is taken here. Other messages, including other notifications
    // of that button, go to the base page.
    if (id == kIdSave && code == plat::BN_CLICKED) {
        pcore::StartWorkerOperation(this, pcore::kOpSaveReport);
        return true;
    }
    return PageBase::OnCommand(id, code, control);
}

}  // namespace soreb
