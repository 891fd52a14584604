// The review page.
#include "plugincore/pages/review_dialog.h"

#include <algorithm>

#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/hart_variables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_worker.h"
#include "plugincore/page_routines.h"
#include "plugincore/review_report.h"

namespace pcore {

namespace {

// Shows the identity and settings of the connected transmitter as label and value rows, and saves
// a fuller report to a file the user picks. CReviewDialog fills the rows from g_DeviceData, which
// ReviewReadSettings refreshes beforehand. Saving takes another path: SaveReport asks for the file
// name, ReviewReadAllSettings runs the longer list of device reads, and ReviewWriteReportFile
// writes the result. The trim flags held in g_DeviceData decide which trim tables are read and how
// many progress steps are announced, so they have to be read before the tables.
constexpr int32_t kReadSettingsSteps = 10;
// Stands in every value field from the template on, until ShowDeviceInfo overwrites it.
constexpr const char* kEmptyValue = "------";

// Value fields with their label and its dictionary key.
struct ReviewRow {
    // The value id ties the row to the literal ids in ShowDeviceInfo and its helpers. It is also
    // what Layout::withoutRows names to leave a row out.
    int value, label;
    const char* key;
    const char* defaultLabel;
};
// The order here is the order on screen. A new row also needs a line that writes its value in
// ShowDeviceInfo, otherwise it keeps showing the dashes.
constexpr ReviewRow kRows[] = {
    {3008, 17086, "REVIEW_DLG_STATIC_S0", "变送器编码:"},
    {3010, 18220, "REVIEW_DLG_STATIC_S1", "设备类型:"},
    {17081, 18233, "REVIEW_DLG_STATIC_S2", "嵌入式软件版本号:"},
    {17082, 18255, "REVIEW_DLG_STATIC_S3", "软件版本号:"},
    {3011, 18221, "REVIEW_DLG_STATIC_S4", "通用指令版本号:"},
    {3012, 18222, "REVIEW_DLG_STATIC_S5", "专用指令版本号:"},
    {3013, 18223, "REVIEW_DLG_STATIC_S6", "硬件版本号:"},
    {3014, 18224, "REVIEW_DLG_STATIC_S7", "消息:"},
    {15023, 18225, "REVIEW_DLG_STATIC_S8", "工位号:"},
    {15024, 18226, "REVIEW_DLG_STATIC_S9", "描述符:"},
    {15025, 18227, "REVIEW_DLG_STATIC_S10", "最终装配代码:"},
    {15026, 18228, "REVIEW_DLG_STATIC_S11", "日期:"},
    {17076, 18229, "REVIEW_DLG_STATIC_S12", "传感器序列号:"},
    {17077, 18230, "REVIEW_DLG_STATIC_S13", "传感器量程:"},
    {17078, 18231, "REVIEW_DLG_STATIC_S14", "变送器量程:"},
    {17079, 18232, "REVIEW_DLG_STATIC_S15", "阻尼:"},
    {17080, 18242, "REVIEW_DLG_STATIC_S16", "写保护状态:"},
    {17083, 18236, "REVIEW_DLG_STATIC_S17", "用户校准:"},
};
constexpr int kIdTitle = 3006;
constexpr int kIdVerticalSeparator = 15013;

// Reads one byte as two 4-bit numbers: 0x25 gives "2.5" and 0x1F gives "1.15". Bits above the low
// eight are dropped.
std::string HighLow(uint32_t v) { return plat::SafeFormat("%d.%d", (v >> 4) & 0x0F, v & 0x0F); }

// The blank at the end of the format separates the upper limit from the unit text, as in "0.000 ~
// 100.000 " followed by the unit.
std::string LimitsText(float lower, float upper, const HartChoiceVariable& unit) {
    return plat::SafeFormat("%.03f ~ %.03f ", lower, upper) + unit.FormatText();
}
HartRequest Sub166(uint8_t subCode) { return HartRequest().Byte(subCode); }

// Progress part of one point table: its count plus 2 (out-of-range counts
// as the largest), 0 when the count cannot be read, the largest plus 2 when
// the flag went away meanwhile.
int32_t PointTablePart(uint8_t flag, int32_t (*readCount)(), const HartVariable& count, int maxPoints) {
    // Without the flag the device is not asked for the count, and the table adds nothing to the
    // total.
    if (!(g_DeviceData.TrimFlags.UInt() & flag)) return 0;
    if (readCount() != 1) return 0;
    // The flag is tested again because the read in between may have changed it; the largest table
    // is then announced.
    if (!(g_DeviceData.TrimFlags.UInt() & flag)) return maxPoints + 2;
    const int n = static_cast<int>(count.UInt());
    // With maxPoints 16, a count of 5 gives 7, while counts of 1 or 20 both give 18.
    return (n < 2 || n > maxPoints ? maxPoints : n) + 2;
}

// Works out the progress steps of the temperature compensation table. The point counts are read
// from the device first; 0 is returned when the flag is clear or that read fails. A model can
// supply its own formula through steps, otherwise the one at the end applies.
int32_t TempCompPart(int32_t (*steps)(int, int)) {
    HartDeviceData& d = g_DeviceData;
    if (!(d.TrimFlags.UInt() & TrimFlags::kTempCompensation)) return 0;
    if (ReadTempCompPointCounts() != 1) return 0;
    const MakerModelConfig& m = g_MakerModel;
    // The largest table is the starting assumption. A count from the device replaces its dimension
    // only when it lies within the model's limits, so one bad count does not spoil the other.
    int t = m.tempCompMaxTemperatures, p = m.tempCompMaxPressures;
    if (d.TrimFlags.UInt() & TrimFlags::kTempCompensation) {
        const int dt = static_cast<int>(d.TempCompTemperatureCount.UInt());
        const int dp = static_cast<int>(d.TempCompPressureCount.UInt());
        if (dt >= m.tempCompMinTemperatures && dt <= m.tempCompMaxTemperatures) t = dt;
        if (dp >= m.tempCompMinPressures && dp <= m.tempCompMaxPressures) p = dp;
    }
    if (steps) return steps(t, p);
    // (p + 2) / 3 is p / 3 rounded up, so pressures count in groups of three. With t = 3 and p = 4
    // that is 2 groups, and the total is 3 + 4 * 2 + 3 = 14.
    return t + (t + 1) * ((p + 2) / 3) + 3;
}

// The progress callback of the table transfers.
uint32_t OnStepDone(uint32_t, int32_t result, uint32_t, intptr_t) {
    // A failed step does not move the progress display.
    if (result == 1) CallHost(marbolt::HostStepProgress);
    return 0;
}

// Reads the tables whose flags are set, one after the other, and stops at the first result other
// than 1. With no flag set nothing is sent and the result is 1. The flags are copied once at the
// start, so a read that refreshes TrimFlags cannot change the selection halfway.
int32_t ReadTrimTables() {
    const uint32_t flags = g_DeviceData.TrimFlags.UInt();
    const StepCallback step = OnStepDone;
    int32_t r = 1;
    if (flags & TrimFlags::kLinearisation) r = ReadLineTrimTable(step);
    if (r == 1 && (flags & TrimFlags::kTempCompensation)) r = ReadTempTrimTables(step);
    if (r == 1 && (flags & TrimFlags::kUserTrim)) r = ReadUserTrimTable(step);
    const std::pair<uint8_t, int32_t (*)()> singles[] = {
        {TrimFlags::kUpperTrim, ReadMakerSub07}, {TrimFlags::kLowerTrim, ReadMakerSub06},
        {TrimFlags::kZeroTrim, ReadMakerSub09}};
    // These three are single reads without a step callback of their own, so the loop reports each
    // one itself. That matches the one step per flag that ReviewReportProgressTotal adds for them.
    for (const auto& [flag, read] : singles) {
        if (r != 1 || !(flags & flag)) continue;
        r = read();
        step(kStepStateRead, r, 0, 0);
    }
    return r;
}

}  // namespace

// Reads what the page displays into g_DeviceData. Each entry pairs a command with the variables it
// supplies, and mode is handed on to RunReadList. With makerReads false, the trim flags, the user
// trim count and the maker versions keep whatever g_DeviceData already holds.
int32_t ReviewReadSettings(int mode, plat::HWND owner, bool makerReads) {
    HartDeviceData& d = g_DeviceData;
    std::vector<ReadStep> steps = {
        {0, {}, {&d.ManufacturerId, &d.DeviceType, &d.UniversalRevision, &d.DeviceRevision, &d.SoftwareRevision,
                 &d.HardwareRevision, &d.DeviceId, &d.MinPreambles}},
        {12, {}, {&d.Message}},
        {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit, &d.MinimumSpan}},
        {15, {}, {&d.AlarmSelection, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                  &d.Damping, &d.WriteProtect}},
        {16, {}, {&d.FinalAssemblyNumber}},
    };
    if (makerReads) {
        steps.push_back(MakerReadStep(kSubTrimState, {&d.TrimFlags, &d.TrimDirectionFlags}));
        steps.push_back(MakerReadStep(kSubUserTrimCount, {&d.UserTrimPointCount}));
        steps.push_back(MakerReadStep(kSubEndSession, {&d.MakerVersion1, &d.MakerVersion3}));
    }
    const int32_t r = RunProgressBracket(kReadSettingsSteps, [&] { return RunReadList(mode, steps); });
    // Only a result of 0 is announced here; any other result goes back to the caller without a
    // message.
    if (r == 0) ShowSendFailed(owner);
    return r;
}

int32_t ReviewReportProgressTotal() { return ReviewReportProgressTotal(SharedReviewReads()); }

// Adds up the progress steps for a full read. This is not a pure calculation: for each table whose
// flag is set it asks the device for the point count, so it belongs before the progress bracket is
// opened.
int32_t ReviewReportProgressTotal(const ReviewReads& reads) {
    HartDeviceData& d = g_DeviceData;
    const MakerModelConfig& m = g_MakerModel;
    int32_t total = PointTablePart(TrimFlags::kLinearisation, ReadMakerSub02, d.LineTrimPointCount, m.lineTrimMaxPoints);
    total += TempCompPart(reads.tempCompSteps);
    total += PointTablePart(TrimFlags::kUserTrim, ReadMakerSub03, d.UserTrimPointCount, m.userTrimReadMaxPoints);
    // Fetched after the count reads above, since those may have changed the flags. Upper and zero
    // trim set without lower trim add 2 here.
    const uint32_t flags = d.TrimFlags.UInt();
    for (uint8_t bit : {TrimFlags::kUpperTrim, TrimFlags::kLowerTrim, TrimFlags::kZeroTrim}) total += (flags & bit) ? 1 : 0;
    return total + reads.fixedSteps;
}

// Builds the standard read lists once, on first use, and hands out the same object afterwards. The
// trim tables are read between the two lists, so kSubTrimState has to stay in the first: it
// delivers the TrimFlags by which ReadTrimTables selects.
const ReviewReads& SharedReviewReads() {
    static const ReviewReads reads = [] {
        auto maker = [](uint8_t sub, bool progress = true) {
            return ReviewReadStep{kCmdMakerRead, MakerRequestFrame::Read(sub), progress};
        };
        ReviewReads r;
        r.before = {
            {1, {}},  {0, {}},  maker(kSubEndSession), {2, {}}, {12, {}}, {13, {}}, {14, {}}, {15, {}}, {16, {}},
            {20, {}}, maker(kSubSensorGain, false), maker(kSubExcitationKind, false),
            maker(kSubSensorWorkMode, false), maker(kSubTrimState), maker(kSubExcitationCurrent),
            maker(kSubTempSensorSource), {kCmdReadAdditional, Sub166(0x21)},
        };
        r.after = {
            {162, {}}, {164, {}}, {kCmdReadAdditional, Sub166(0x0C)}, {kCmdReadAdditional, Sub166(0x00)},
            {kCmdReadAdditional, Sub166(0x0A)}, {189, {}}, {128, {}},
        };
        return r;
    }();
    return reads;
}

// Runs the first list, the trim tables and the second list in that order, and stops as soon as one
// part does not return 1.
int32_t ReviewReadAllSettings(const ReviewReads& reads) {
    const int32_t total = ReviewReportProgressTotal(reads);
    return RunProgressBracket(total, [&reads] {
        auto run = [](const std::vector<ReviewReadStep>& steps) {
            for (const ReviewReadStep& s : steps) {
                // Steps marked without progress go through RunCommandStep instead of RunPageStep.
                const int32_t r = s.progress ? RunPageStep(s.command, s.request) : RunCommandStep(s.command, s.request);
                // A failing step ends the list only if it is marked as checked; otherwise the next
                // step follows.
                if (r != 1 && s.checked) return r;
            }
            return int32_t{1};
        };
        int32_t r = run(reads.before);
        if (r == 1) r = ReadTrimTables();
        if (r == 1) r = run(reads.after);
        return r;
    });
}

// Returns 1 once the report is written. Otherwise it shows a box and returns 0; the dictionary
// text is used as a format string that receives the path.
int32_t ReviewWriteReportFile(const std::string& path, plat::HWND owner, const ReportTime& time,
                              const ReviewReportForm& form) {
    if (WriteReviewReport(path, time, form) == 1) return 1;
    plat::MessageBox(owner, plat::SafeFormat(GetDictText("REVIEW_DLG_MSG_S0"), path), GetDictText("error"),
                     plat::MB_OK | plat::MB_ICONERROR);
    return 0;
}

// For example, manufacturer 1, type 2, maker version 3 of 0x03, software 0x12, maker version 1 of
// 0x10 and device id 0x123 give "0001-0002-031210-000123".
std::string ReviewIdentityText() {
    const HartDeviceData& d = g_DeviceData;
    return plat::SafeFormat("%04X-%04X-%02X%02X%02X-%06X", d.ManufacturerId.UInt(), d.DeviceType.UInt(),
                            d.MakerVersion3.UInt(), d.SoftwareRevision.UInt(), d.MakerVersion1.UInt(),
                            d.DeviceId.UInt());
}

// Looks the name up in device.link, first under the section that includes the software revision,
// then under the one without it. With the numbers 1, 2, 3 and 0x12 these are "000100020312" and
// "0001000203". The result is empty when neither section has a name.
std::string ReviewModelName() {
    const HartDeviceData& d = g_DeviceData;
    // The directory is joined without a separator, so GetAppDirectory has to end in one.
    const std::string link = GetAppDirectory() + "Driver\\00000001\\device.link";
    std::string name = ReadIniString(plat::SafeFormat("%04X%04X%02X%02X", d.ManufacturerId.UInt(), d.DeviceType.UInt(),
                                                      d.MakerVersion3.UInt(), d.SoftwareRevision.UInt()),
                                     "NAME", link);
    if (name.empty())
        name = ReadIniString(
            plat::SafeFormat("%04X%04X%02X", d.ManufacturerId.UInt(), d.DeviceType.UInt(), d.MakerVersion3.UInt()),
            "NAME", link);
    return name;
}

// ---------------------------------------------------------------------------
// The page

plat::DialogTemplate CReviewDialog::Template(const Layout& layout) {
    constexpr int kTop = 26, kStep = 12, kLabelWidth = 150, kValueX = 166;
    std::vector<plat::ControlTemplate> body;
    int y = kTop;
    for (const ReviewRow& r : kRows) {
        if (std::find(layout.withoutRows.begin(), layout.withoutRows.end(), r.value) != layout.withoutRows.end())
            continue;
        body.push_back(plat::RText(r.defaultLabel, r.label, 10, y, kLabelWidth, 10));
        body.push_back(plat::LText(kEmptyValue, r.value, kValueX, y, 244, 10, plat::SS_LEFTNOWORDWRAP));
        // Advances only for rows that were placed, so a left-out row leaves no gap.
        y += kStep;
    }
    // Added after the loop because its height depends on the number of rows placed: all 18 rows
    // make 18 * 12 = 216.
    body.push_back(plat::Control("", kIdVerticalSeparator, "Static", plat::SS_ETCHEDVERT, 162, kTop, 1, y - kTop));
    if (layout.saveButton) body.push_back(plat::PushButton("保存信息到PC文件", kIdSave, 10, y + 10, 120, 16));
    plat::DialogTemplate t = PageTemplate(kDialogId, 420, 300, "详细信息", std::move(body));
    return t;
}

plat::BOOL CReviewDialog::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    message_.SubclassDlgItem(3014, m_hWnd);
    tag_.SubclassDlgItem(15023, m_hWnd);
    descriptor_.SubclassDlgItem(15024, m_hWnd);
    save_.SubclassDlgItem(kIdSave, m_hWnd);
    SetDialogFont(m_hWnd);
    InitDictTexts();
    return plat::TRUE;
}

// Replaces the built-in label texts with those of the current dictionary and appends the colon to
// the title and the row labels.
void CReviewDialog::InitDictTexts() {
    SetDlgItemDictText(m_hWnd, kIdTitle, "REVIEW_DLG_TITLE", ":");
    for (const ReviewRow& r : kRows) SetDlgItemDictText(m_hWnd, r.label, r.key, ":");
    SetDlgItemDictText(m_hWnd, kIdSave, "REVIEW_DLG_BTN_S0");
}

// The two reads differ only in the mode they pass on to ReviewReadSettings.
OperationResult CReviewDialog::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnterRead: return Posted(ReviewReadSettings(kReadStale, m_hWnd));
    case kOpReadAll: return Posted(ReviewReadSettings(kReadAll, m_hWnd));
    case kOpSaveReport: return Posted(SaveReport());
    default: return Posted(0);
    }
}

// Only a read that ended with 1 counts as a success here. A finished report passes false, as its
// own boxes have already told the user about a write error.
plat::LRESULT CReviewDialog::OnOperationDone(int32_t operation, int32_t result) {
    ShowOperationOutcome(m_hWnd, (operation == kOpEnterRead || operation == kOpReadAll) && result == 1,
                         operation == kOpEnterRead, [this] { ShowDeviceInfo(); });
    return 0;
}

bool CReviewDialog::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (id == kIdSave && code == plat::BN_CLICKED) {
        // A click while the worker is busy is swallowed: the result is still true, so PageBase
        // does not see it.
        if (!IsWorkerBusy()) StartWorkerOperation(this, kOpSaveReport);
        return true;
    }
    return PageBase::OnCommand(id, code, control);
}

// Enter sends the page the same message as a click on the save button, so it passes the same busy
// check in OnCommand.
plat::LRESULT CReviewDialog::OnEnterKey() {
    save_.StartPushedLook();
    SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(kIdSave, plat::BN_CLICKED), 0);
    return 0;
}

void CReviewDialog::ShowIdentityRows() {
    SetDlgItemText(3008, ReviewIdentityText());
    // A form with its own modelName function replaces the lookup in device.link.
    SetDlgItemText(3010, form_.modelName ? form_.modelName() : ReviewModelName());
    SetDlgItemText(17081, HighLow(g_DeviceData.MakerVersion1.UInt()));
}

// With the user trim flag set, the dictionary text serves as a format string for the number of
// points, so every translation of it needs a place for one integer.
void CReviewDialog::ShowTrimRow() {
    const HartDeviceData& d = g_DeviceData;
    if (d.TrimFlags.UInt() & TrimFlags::kUserTrim)
        SetDlgItemText(17083, plat::SafeFormat(GetDictText("REVIEW_DLG_STATIC_S18"), d.UserTrimPointCount.Int()));
    else
        SetDlgItemText(17083, GetDictText("not_trimed"));
}

// Copies g_DeviceData into the fields without asking the device, so it has to follow a successful
// read. Message, tag and descriptor go through their own controls because they are held as packed
// ASCII bytes.
void CReviewDialog::ShowDeviceInfo() {
    const HartDeviceData& d = g_DeviceData;
    ShowIdentityRows();
    SetDlgItemText(17082, HighLow(d.SoftwareRevision.UInt()));
    SetDlgItemText(3011, std::to_string(d.UniversalRevision.UInt()));
    SetDlgItemText(3012, std::to_string(d.DeviceRevision.UInt()));
    SetDlgItemText(3013, HighLow(d.HardwareRevision.UInt()));
    message_.SetPackedAsciiText(d.Message.TextBytes(), d.Message.size);
    tag_.SetPackedAsciiText(d.Tag.TextBytes(), d.Tag.size);
    descriptor_.SetPackedAsciiText(d.Descriptor.TextBytes(), d.Descriptor.size);
    SetDlgItemText(15025, std::to_string(d.FinalAssemblyNumber.UInt()));
    const HartDate date = d.Date.Date();
    SetDlgItemText(15026, plat::SafeFormat("%04d-%02d-%02d", date.year, date.month, date.day));
    SetDlgItemText(17076, std::to_string(d.SensorSerialNumber.UInt()));
    SetDlgItemText(17077, LimitsText(d.LowerSensorLimit.Float(), d.UpperSensorLimit.Float(), d.SensorLimitsUnit));
    SetDlgItemText(17078, LimitsText(d.LowerRangeValue.Float(), d.UpperRangeValue.Float(), d.RangeUnit));
    SetDlgItemText(17079, NumberWithUnit(plat::SafeFormat("%.03f", d.Damping.Float()), "s"));
    SetDlgItemText(17080, GetDictText(IsWriteProtected() ? "on" : "off"));
    ShowTrimRow();
}

// The file name comes first, so cancelling costs no device traffic. The report is written only
// after the reads return 1. A result of 0 therefore stands for a cancelled dialog as well as for a
// failed read or write.
int32_t CReviewDialog::SaveReport() {
    plat::FileDialog dialog(false, "inf", DefaultReportName(), plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                            "(*.inf)|*.inf|", m_hWnd);
    dialog.SetTitle(form_.saveTitleKey ? GetDictText(form_.saveTitleKey) : std::string("Save"));
    if (dialog.DoModal() != plat::IDOK) return 0;
    const std::string path = dialog.GetPathName();
    // A page variant may bring its own complete read, which then replaces the shared sequence.
    const int32_t r = reads_.readAll ? reads_.readAll() : ReviewReadAllSettings(reads_);
    // Without a readFailedKey a failed read ends the save with no box from here.
    if (r == 0 && reads_.readFailedKey)
        DictMessageBox(reads_.readFailedKey, "error", m_hWnd, plat::MB_OK | plat::MB_ICONERROR);
    if (r != 1) return r;
    // The time is taken after the reads, so the report carries the moment it is written.
    return ReviewWriteReportFile(path, m_hWnd, ReportTime::Now(), form_);
}

}  // namespace pcore
