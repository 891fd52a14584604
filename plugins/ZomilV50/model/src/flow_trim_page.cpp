/*
 * Supplies the flow calibration page: its layout and settings for the shared point trim page, and
 * the reading, writing and display of the table. ReadSettings gathers the range, flags and medium
 * data and works out the density factor that the shown flows depend on. The table transfers report
 * their steps back to OnReadStepDone and OnWriteStepDone, which fill the rows while the transfer
 * runs. Device records hold flows as the device keeps them, so they are converted on the way to
 * the screen and again on the way back.
 */
#include "zomilv50/flow_trim_page.h"

#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_routines.h"
#include "zomilv50/device_data.h"
#include "zomilv50/flow_trim.h"
#include "zomilv50/flow_units.h"
#include "zomilv50/monitor_page.h"

namespace zomilv50 {

using namespace pcore;

namespace {

constexpr int kIdUnit = 19083, kIdLower = 18384, kIdUpper = 18385, kIdOption = 19073;
constexpr int kIdDistribute = 17096, kIdLoad = 19101, kIdSave = 19103, kIdState = 2016, kIdStored = 15020;
// One for each of the six reads in ReadSettings.
constexpr int32_t kEntrySteps = 6;
// The three density reads, the flags, the count and the 16 rows make 21. A shorter table uses
// fewer steps.
constexpr int32_t kTableReadSteps = 21;
// Must agree with FlowTrimWriteRequests, which adds 3 + 3 + 3 requests to the points.
constexpr int32_t kWriteStepsBesidePoints = 9;

// The three lists run in parallel, one place for each row. The ids are not consecutive, so the
// order here decides the row: index 3 is sensor field 2013, flow field 19024 and button 19045.
const std::vector<int> kSensorIds = {15004, 15005, 15006, 2013,  2014,  2015,  15015, 15007,
                                     19008, 19009, 15008, 19011, 19012, 19013, 19014, 19015};
const std::vector<int> kFlowIds = {19021, 19022, 19023, 19024, 19025, 19026, 19027, 19028,
                                   19029, 19030, 2018,  19032, 19033, 19034, 19035, 19036};
const std::vector<int> kCollectIds = {3030,  3001,  19044, 19045, 19046, 19047, 30020, 30021,
                                      30022, 30023, 30024, 17091, 19054, 19055, 19056, 19057};

constexpr const char* kCollectKey = "采集%d";
constexpr const char* kFlowHeaderKey = "标定值";
constexpr const char* kSensorHeaderKey = "传感器值";

// The row is not checked here, so callers must keep it within the table.
HartVariable* SensorRecord(int i) { return &Data().FlowTrimSensorValue[static_cast<size_t>(i)]; }
HartVariable* FlowRecord(int i) { return &Data().FlowTrimFlowValue[static_cast<size_t>(i)]; }
double ShownFlow(double deviceValue) { return PageFlowValue(deviceValue); }
float DeviceFlow(double shown, uint8_t unit) { return DeviceFlowValue(shown, unit); }

// Tells whether the device works with its calibration table, going by the flags last decoded.
// Until they have been read, the answer says nothing about the device.
bool TableApplied() { return (Data().TrimFlags.UInt() & kTrimFlowCalibration) != 0; }

float SensorSample() { return Data().SensorValue.Float(); }
std::string SensorUnitText() { return Data().SensorValueUnit.FormatText(); }

struct StepText {
    uint32_t step;
    const char* key;
};
// Steps missing here, such as the density reads, get the general message of FlowWriteStepText.
constexpr StepText kWriteStepTexts[] = {
    {kStepFlowFlagsRead, "错误: 读取校准标志失败!"},
    {kStepFlowFlagClear, "错误: 清除校准标志失败!"},
    {kStepFlowCountWrite, "错误: 写流量校准点数失败!"},
    {kStepFlowPointWrite, "错误: 写流量校准数据失败!"},
    {kStepFlowFlagSet, "错误: 写流量校准标志失败!"},
    {kStepFlowSortOrder, "错误: 传感器值升降序不合理!"},
    {kStepFlowCountRange, "错误: 校准点数不合理!"},
    {kStepFlowStore, "错误: 写流量校准数据到EEPROM失败!"},
    {kStepFlowEnd, "错误: 写流量校准标志到EEPROM失败!"},
    {kStepFlowDensityUnusable, "err_flow_density_unusable"},
};

}  // namespace

// Falls back to the general send failure, so the result is never null.
const char* FlowWriteStepText(uint32_t step) {
    for (const StepText& t : kWriteStepTexts)
        if (t.step == step) return t.key;
    return "错误: 命令发送失败!";
}

// Describes this calibration to the shared point trim page: control ids, operations, subcommands,
// records and texts. It is built anew on each call and points into the current device data.
PointTrimParams FlowTrimParams() {
    PointTrimParams p;
    p.dialogId = CFlowTrimDlg::kDialogId;
    p.resourceTitle = "流量标定";
    p.rows = kFlowTrimPoints;
    p.collectedIds = kSensorIds;
    p.referenceIds = kFlowIds;
    p.collectIds = kCollectIds;
    p.unitEdit = kIdUnit;
    p.lowerRangeEdit = kIdLower;
    p.upperRangeEdit = kIdUpper;
    p.stateEdit = kIdState;
    p.storedCountEdit = kIdStored;
    p.collectedHeaderKey = kSensorHeaderKey;
    p.referenceHeaderKey = kFlowHeaderKey;
    p.distributeButton = kIdDistribute;
    p.loadButton = kIdLoad;
    p.saveButton = kIdSave;
    p.rangeOption = kIdOption;
    p.writeOp = kOpFlowTrimWrite;
    p.readOp = kOpFlowTrimRead;
    p.showOps = {kOpEnterRead, kOpFlowTrimWrite, kOpFlowTrimRead};
    p.countSub = kSubFlowTrimCount;
    p.pointSub = kSubFlowTrimPoint;
    p.storeSub = kSubStoreUserTrim;
    p.appliedBit = kTrimFlowCalibration;
    p.writeExtraSteps = kWriteStepsBesidePoints;
    p.storedCount = &Data().FlowTrimPointCount;
    // The page works on the records through these four functions, so the flow conversion applies
    // wherever it shows or sends a value.
    p.collectedRecord = SensorRecord;
    p.referenceRecord = FlowRecord;
    p.shownValue = ShownFlow;
    p.deviceValue = DeviceFlow;
    p.readsUnitBeforeWrite = false;
    p.refusesNonFinite = true;
    p.collectedMissingKey = "err_col_not_complete";
    p.collectNeedsReferenceKey = "err_input_trim_dat";
    // A write without a count fails the flow column's order check.
    p.messages.countMissing = "err_trim_value_sort";
    // Starts from the settings of the line trim file and changes just the limits and the message
    // that differ.
    p.file = LineTrimFile();
    p.file.minPoints = 2;
    p.file.maxPoints = 0;
    p.file.badCountKey = "";
    p.texts = {{kIdPageTitle, "流量标定"},
               {3014, "标定设置", true},
               {3010, "标定点数", true},
               {3011, "量程单位", true},
               {3012, "量程下限", true},
               {3013, "量程上限", true},
               {CFlowTrimDlg::kIdMediumLabel, "介质类型", true},
               {kIdOption, "将<标定量程>设置为<当前量程>"},
               {kIdDistribute, "平均分配标定值"},
               {15023, "标定值文件", true},
               {kIdLoad, "读取标定值"},
               {kIdSave, "保存标定值"},
               {3002, "仪表状态", true},
               {3008, "标定状态", true},
               {3003, "仪表标定点数", true},
               {15024, "提示: 先输入标定值, 再逐点采集传感器值"},
               {kIdReadButton, "read"},
               {kIdWriteButton, "write"},
               {kIdEntryFailedText, "enter_failed"},
               {kIdReenterButton, "resend"}};
    return p;
}

// Takes the line trim's popup and replaces what differs for flow: the title, the operation, the
// request and the sampled value. The request names device variable 4 in all four places.
CollectPopupParams FlowCollectParams() {
    CollectPopupParams p = LineCollectParams();
    p.titleKey = "流量校准---采集";
    p.pollOperation = kOpFlowTrimCollect;
    p.request = {kCmdDeviceVariables, {4, 4, 4, 4}};
    p.fields = {{kIdCollectValue, SensorSample}};
    p.unitText = SensorUnitText;
    p.sampleRecords = {&Data().SensorValue};
    return p;
}

// The side panel comes from the shared builder, and the medium's label and field are added before
// the whole template is put together.
plat::DialogTemplate CFlowTrimDlg::Template() {
    const PointTrimParams p = FlowTrimParams();
    std::vector<plat::ControlTemplate> side = PointTrimSide(p, LineTrimSideLabels());
    // The medium under the device state.
    constexpr int kMediumY = 220;
    // Created empty; the caption comes from the text list in FlowTrimParams.
    side.push_back(plat::RText("", kIdMediumLabel, kSideX, kMediumY + 1, kSideFieldX - kSideX - 4, 10));
    side.push_back(plat::EditText(kIdMedium, kSideFieldX, kMediumY, kSideX + kSideWidth - kSideFieldX, 12,
                                  plat::ES_READONLY));
    return PointTrimTemplate(p, std::move(side));
}

plat::BOOL CFlowTrimDlg::OnInitDialog() {
    CPointTrimPage::OnInitDialog();
    // The buttons are numbered from 1 while rows count from 0, so row 0 reads as number 1.
    for (int i = 0; i < Rows(); ++i)
        SetDlgItemText(params_.collectIds[static_cast<size_t>(i)], plat::SafeFormat(GetDictText(kCollectKey), i + 1));
    SetDlgItemText(params_.collectedHeader, GetDictText(kSensorHeaderKey) + "(Special):");
    // The option's last state is kept in config.ini; a value other than 1 leaves the box
    // unchecked.
    const std::string option = ReadIniString("FLOWTRIM_WRITERANGE", "CHK1", GetAppDirectory() + "config.ini");
    plat::CheckDlgButton(m_hWnd, kIdOption, plat::ParseInt(option) == 1 ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    return plat::TRUE;
}

// Reads what is stale and skips the rest. The limits, the range and both medium blocks must
// succeed, while the flags and the count may fail without ending the entry.
int32_t CFlowTrimDlg::ReadSettings() {
    ZomilV50DeviceData& d = Data();
    const ReadStep limits{14, {}, {&d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}};
    const ReadStep range{15, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}};
    const ReadStep flags = MakerReadStep(kSubTrimState, {&d.TrimFlags, &d.FunctionFlags});
    const ReadStep count = MakerReadStep(kSubFlowTrimCount, {&d.FlowTrimPointCount});
    const ReadStep gas{kCmdReadMedium, HartRequest().Byte(kMediumGas), {&d.GasDensity, &d.GasPressure, &d.GasTemperature}};
    const ReadStep liquid{kCmdReadMedium, HartRequest().Byte(kMediumLiquid), {&d.LiquidDensity, &d.FloatDensity}};
    const auto needed = [](const ReadStep& s) { return s.Needed(kReadStale); };
    // A step whose records are still current counts as done without a request.
    const auto required = [&](const ReadStep& s) { return !needed(s) || RunPageStep(s.command, s.request) == 1; };
    // The flags and the count neither stop the read nor count as failed,
    // but for a short reply.
    const auto optional = [&](const ReadStep& s) {
        if (!needed(s)) return true;
        // ToleratedStep decides which failures may pass; what it does not turn into 1 still ends
        // the read.
        if (ToleratedStep(RunCommandStep(s.command, s.request)) != 1) return false;
        CallHost(marbolt::HostStepProgress);
        return true;
    };
    return RunReportedRoutine(kEntrySteps, m_hWnd, [&]() -> int32_t {
        if (!required(limits) || !required(range)) return 0;
        if (!optional(flags) || !optional(count)) return 0;
        if (!required(gas) || !required(liquid)) return 0;
        // Needs the range and both medium blocks, so it comes after they have succeeded or were
        // found current.
        UpdateDensityFactor();
        return 1;
    });
}

int32_t CFlowTrimDlg::ReadTrimState() {
    // Old values are removed before the transfer, and OnReadStepDone fills and unlocks the rows
    // one by one, so a broken read does not leave old points looking new.
    ClearAndDisableRows();
    return RunReportedRoutine(kTableReadSteps, m_hWnd, [this] {
        return ReadFlowTrimTable([this](uint32_t step, int32_t result, uint32_t value, intptr_t) {
            return OnReadStepDone(step, result, value);
        });
    });
}

// Shows the number of points a read will cover, by the same rule as FlowTrimReadPoints: a count
// outside 2 to the table size, or a table not applied, shows the full size.
void CFlowTrimDlg::ShowCountText() {
    const int count = Data().FlowTrimPointCount.Int();
    const bool valid = TableApplied() && count >= 2 && count <= kFlowTrimPoints;
    SetDlgItemText(params_.storedCountEdit, plat::SafeFormat("%d", valid ? count : kFlowTrimPoints));
}

// The sensor value is shown as stored, while the flow first goes from the device's form to the
// page's unit.
void CFlowTrimDlg::ShowPoint(int row) {
    ShowValue(Collected(row), SensorRecord(row)->Float());
    ShowValue(Reference(row), ShownValue(FlowRecord(row)->Float()));
}

// Failed steps change nothing on the page and do not advance the progress. The flags are read
// before the points, so TableApplied is up to date when the rows are unlocked.
uint32_t CFlowTrimDlg::OnReadStepDone(uint32_t step, int32_t result, uint32_t value) {
    if (result != 1) return 0;
    CallHost(marbolt::HostStepProgress);
    switch (step) {
    case kStepFlowCountRead: ShowCountText(); break;
    case kStepFlowPointRead:
        // The value comes from the reported step and is checked before it is used as a row number.
        if (value < static_cast<uint32_t>(Rows())) {
            const int row = static_cast<int>(value);
            ShowPoint(row);
            plat::EnableWindow(Collected(row).GetSafeHwnd(), TableApplied());
            plat::EnableWindow(Reference(row).GetSafeHwnd(), TableApplied());
        }
        break;
    case kStepFlowFlagsRead: SetDlgItemText(params_.stateEdit, GetDictText(TableApplied() ? "是" : "否")); break;
    default: break;
    }
    return 0;
}

uint32_t CFlowTrimDlg::OnWriteStepDone(uint32_t step, int32_t result, uint32_t value) {
    // Set anew on every step. These three steps end the write at once, so after a refusal the flag
    // is still true when WriteCheckedTable looks at it.
    refused_ = step == kStepFlowDensityUnusable || step == kStepFlowSortOrder || step == kStepFlowCountRange;
    if (result == 1) {
        CallHost(marbolt::HostStepProgress);
        if (step == kStepFlowCountWrite) ShowCountText();
        // Shows the point from the device records rather than from the input.
        if (step == kStepFlowPointWrite && value < static_cast<uint32_t>(Rows())) ShowPoint(static_cast<int>(value));
        return 0;
    }
    // Names the step that failed; WriteCheckedTable may add the general send failure afterwards.
    Message(FlowWriteStepText(step), "错误");
    return 0;
}

int32_t CFlowTrimDlg::WriteCheckedTable(int count, const std::vector<float>& collected,
                                        const std::vector<float>& reference) {
    FlowTrimTable table;
    table.count = count;
    // Copying stops at the table size, but the count keeps its full value, so WriteFlowTrimTable
    // can still refuse a table that is too long.
    for (int i = 0; i < count && i < kFlowTrimPoints; ++i) {
        table.sensor[static_cast<size_t>(i)] = collected[static_cast<size_t>(i)];
        table.flow[static_cast<size_t>(i)] = reference[static_cast<size_t>(i)];
    }
    refused_ = false;
    const int32_t r = RunProgressBracket(count + kWriteStepsBesidePoints, [&] {
        // The 0 asks for the conversion, because the reference values are in the unit shown on the
        // page.
        return WriteFlowTrimTable(table, 0, [this](uint32_t step, int32_t result, uint32_t value, intptr_t) {
            return OnWriteStepDone(step, result, value);
        });
    });
    // A table refused before anything was sent has had its message.
    if (r != 1 && !refused_) ShowSendFailed(m_hWnd);
    if (r != 1) {
        // After a failed write the state and count on the page may no longer hold for the device,
        // so both are blanked.
        SetDlgItemText(params_.stateEdit, "");
        SetDlgItemText(params_.storedCountEdit, "");
    }
    return r;
}

void CFlowTrimDlg::ShowDeviceValues() {
    ZomilV50DeviceData& d = Data();
    SetDlgItemText(kIdMedium, d.MediumType.FormatText());
    const std::string unit = StripUnitSuffix(d.RangeUnit.FormatText());
    SetDlgItemText(kIdUnit, unit);
    SetDlgItemText(params_.referenceHeader,
                   plat::SafeFormat("%s(%s):", GetDictText(kFlowHeaderKey).c_str(), unit.c_str()));
    ShowValue(Edit(kIdLower), d.LowerRangeValue.Float());
    ShowValue(Edit(kIdUpper), d.UpperRangeValue.Float());
    const bool applied = TableApplied();
    const HartVariable& count = d.FlowTrimPointCount;
    int n = Rows();
    // The first point stands for the whole table here: if it, the count or the applied flag is
    // missing, no count is selected.
    if (count.IsStale() || !applied || SensorRecord(0)->IsStale() || FlowRecord(0)->IsStale()) {
        SelectCount(-1);
    } else {
        SelectCount(count.Int());
        // A count outside 2 to the number of rows is not used as a limit, so the loop then covers
        // all rows.
        if (count.Int() >= 2 && count.Int() <= Rows()) n = count.Int();
    }
    for (int i = 0; i < n; ++i) {
        const HartVariable& s = *SensorRecord(i);
        const HartVariable& f = *FlowRecord(i);
        // Sensor and flow are judged separately, so a row that was read in part shows the half it
        // has and keeps the other empty and locked.
        if (applied && s.IsValid()) ShowValue(Collected(i), s.Float());
        else Collected(i).ClearValue();
        plat::EnableWindow(Collected(i).GetSafeHwnd(), applied && s.IsValid());
        if (applied && f.IsValid()) ShowValue(Reference(i), ShownValue(f.Float()));
        else Reference(i).ClearValue();
        plat::EnableWindow(Reference(i).GetSafeHwnd(), applied && f.IsValid());
        // Collecting needs an applied table and both values of the row.
        plat::EnableWindow(GetDlgItem(params_.collectIds[static_cast<size_t>(i)]), applied && s.IsValid() && f.IsValid());
    }
    // With no valid flags the state is unknown, so the texts already there are left alone.
    if (d.TrimFlags.IsValid()) {
        SetDlgItemText(params_.stateEdit, GetDictText(applied ? "calibrated" : "not_calibrated"));
        SetDlgItemText(params_.storedCountEdit, applied && count.IsValid() ? plat::SafeFormat("%d", count.Int()) : "");
    }
}

// Each popup gets freshly built settings, so nothing carries over from an earlier one.
std::unique_ptr<CCollectPopup> CFlowTrimDlg::NewCollectPopup() const {
    return std::make_unique<CCollectPopup>(FlowCollectParams());
}

}  // namespace zomilv50
