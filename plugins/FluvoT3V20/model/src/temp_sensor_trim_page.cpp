/*
 * Runs the settings page for a temperature sensor's two-point trim and its temperature shift. The
 * collect buttons open a dialog directly, while the other buttons start a worker operation that
 * comes back through RunOperation to the method doing the work. The writing methods check and
 * confirm the input first, then send their requests inside a progress bracket. The edits are
 * filled from the shared records of Data(), on entry and after each trim or shift operation that
 * ends with 1, so the page itself holds only what the user has typed or collected.
 */
#include "fluvot3v20/temp_sensor_trim_page.h"

#include <functional>
#include <vector>

#include "fluvot3v20/collect_dialogs.h"
#include "fluvot3v20/device_data.h"
#include "fluvot3v20/maker_operations.h"
#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_page.h"

namespace fluvot3v20 {

using namespace pcore;

namespace {

constexpr uint8_t kCmdReadOutput = 15;

// Steps announced by the operations.
constexpr int32_t kEntrySteps = 6;
// One step per trim point, for reading and writing alike: index 0 is the low point and index 1 the
// high one.
constexpr int32_t kTrimSteps = 2;
// Operations that report through OnStepDone use this total and the next, so both must be kept in
// line with the number of successful steps those operations report.
constexpr int32_t kCancelShiftSteps = 4;
constexpr int32_t kShiftWriteSteps = 5;

constexpr const char* kErrorCaption = "错误";
constexpr const char* kNoteCaption = "提示";

// True marks the entries whose text in Template() ends in a colon, while the key here is written
// without it. The two degC labels have no entry and keep their template text.
const DictLabel kLabels[] = {
    {kIdPageTitle, "温度传感器校准", true},
    {3002, "温度传感器校准", true},
    {3008, "低点", true},
    {3010, "高点", true},
    {3011, "采集值(ohm)", false},
    {3012, "校准值(ohm)", false},
    {CGPTempTrimDlg::kIdCollectLow, "采集", false},
    {CGPTempTrimDlg::kIdCollectHigh, "采集", false},
    {CGPTempTrimDlg::kIdReadTrim, "读取", false},
    {CGPTempTrimDlg::kIdWriteTrim, "写入", false},
    {3003, "温度任意点迁移", true},
    {3017, "状态", true},
    {3014, "当前温度", true},
    {CGPTempTrimDlg::kIdCancelShift, "取消迁移", false},
    {CGPTempTrimDlg::kIdWritePresent, "写入", false},
    {15023, "温度偏移量", true},
    {CGPTempTrimDlg::kIdReadShift, "读取偏移量", false},
    {CGPTempTrimDlg::kIdWriteShift, "设置偏移量", false},
};

// Tests the flag bit only. A caller that cannot be sure the record was read must check IsValid()
// first, as ShowDeviceValues does.
bool ShiftActive() { return (Data().BlockTrimState.UInt() & BlockTrimFlags::kTempShift) != 0; }

// A request with one progress step after its success.
int32_t Step(int32_t result) {
    // Only 1 counts as success. The result is passed on unchanged so that callers can chain
    // requests and stop at the first one that is not 1.
    if (result == 1) CallHost(marbolt::HostStepProgress);
    return result;
}

// The step callback of the block-40 operations: one progress step for each
// step that succeeded.
uint32_t OnStepDone(uint32_t, int32_t result, uint32_t, intptr_t) {
    if (result == 1) CallHost(marbolt::HostStepProgress);
    return 0;
}

// An operation's requests in the progress bracket; a failure shows
// "send_failed". 1 or 0.
int32_t RunWithProgress(plat::HWND owner, int32_t steps, const std::function<int32_t()>& body) {
    // Input checks and confirmations belong before this call, because a body that returns anything
    // but 1 is reported to the user as a failed send. Declining a question must not look like
    // that.
    const int32_t r = RunProgressBracket(steps, body);
    if (r != 1) ShowSendFailed(owner);
    return r == 1 ? 1 : 0;
}

bool AnyStale(std::initializer_list<const HartVariable*> records) {
    for (const HartVariable* v : records)
        if (v->IsStale()) return true;
    return false;
}

void ShowNumber(CDDLEdit& edit, const HartVariable& v, int decimals) {
    // An unread value leaves the edit empty instead of keeping an old number. The write methods
    // refuse empty edits, so such a value cannot be sent back by accident.
    if (!v.IsValid()) {
        edit.ClearValue();
        return;
    }
    ShowValue(edit, v.Float(), decimals);
}

}  // namespace

// The order of the entries is also the tab order, so each collect button follows the two edits of
// its point. The state edit is read-only and gets no tab stop.
plat::DialogTemplate CGPTempTrimDlg::Template() {
    using namespace plat;
    constexpr UINT kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
    std::vector<ControlTemplate> body = {
        LText("温度传感器校准:", 3002, 10, 26, 200, 10),
        CText("采集值(ohm)", 3011, 110, 42, 90, 10),
        CText("校准值(ohm)", 3012, 205, 42, 90, 10),
        RText("低点:", 3008, 10, 58, 95, 10),
        EditText(kIdLowCollected, 110, 56, 90, 13, kEdit),
        EditText(kIdLowCalibrated, 205, 56, 90, 13, kEdit),
        PushButton("采集", kIdCollectLow, 300, 55, 60, 15),
        RText("高点:", 3010, 10, 77, 95, 10),
        EditText(kIdHighCollected, 110, 75, 90, 13, kEdit),
        EditText(kIdHighCalibrated, 205, 75, 90, 13, kEdit),
        PushButton("采集", kIdCollectHigh, 300, 74, 60, 15),
        PushButton("读取", kIdReadTrim, 110, 96, 70, 16),
        PushButton("写入", kIdWriteTrim, 190, 96, 70, 16),
        LText("温度任意点迁移:", 3003, 10, 126, 200, 10),
        RText("状态:", 3017, 10, 144, 95, 10),
        EditText(kIdShiftState, 110, 142, 90, 13, ES_AUTOHSCROLL | ES_READONLY),
        RText("当前温度:", 3014, 10, 163, 95, 10),
        EditText(kIdPresent, 110, 161, 90, 13, kEdit),
        LText("degC", 15024, 204, 163, 30, 10),
        PushButton("取消迁移", kIdCancelShift, 240, 160, 80, 16),
        PushButton("写入", kIdWritePresent, 326, 160, 70, 16),
        RText("温度偏移量:", 15023, 10, 182, 95, 10),
        EditText(kIdShift, 110, 180, 90, 13, kEdit),
        LText("degC", 15025, 204, 182, 30, 10),
        PushButton("读取偏移量", kIdReadShift, 240, 179, 80, 16),
        PushButton("设置偏移量", kIdWriteShift, 326, 179, 70, 16),
    };
    return PageTemplate(kDialogId, 420, 215, "温度传感器校准:", std::move(body));
}

plat::BOOL CGPTempTrimDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    LayoutReenterControls(m_hWnd);
    SetDialogFont(m_hWnd);
    const std::pair<CDDLEdit*, int> edits[] = {
        {&lowCollected_, kIdLowCollected}, {&lowCalibrated_, kIdLowCalibrated}, {&highCollected_, kIdHighCollected},
        {&highCalibrated_, kIdHighCalibrated}, {&present_, kIdPresent},        {&shift_, kIdShift},
        {&state_, kIdShiftState}};
    // Ties each member to its control. This has to come before anything reads or fills the edits
    // through the members.
    for (auto [edit, id] : edits) edit->SubclassDlgItem(id, m_hWnd);
    // Lists the three writing buttons with the six edits a user can type in; state_ is left out
    // because it only displays text.
    TakeTypedNumbers({kIdWriteTrim, kIdWritePresent, kIdWriteShift},
                     {&lowCollected_, &lowCalibrated_, &highCollected_, &highCalibrated_, &present_, &shift_});
    SetDictLabels(m_hWnd, kLabels);
    return plat::TRUE;
}

// Pairs each write with the read that covers the same data. Cancelling, writing the present
// temperature and writing the offset all change the shift, so they share kOpTempSensorReadShift.
std::vector<WorkerClient::WriteOperation> CGPTempTrimDlg::WriteOperations() const {
    return {{kOpTempSensorWriteTrim, kOpTempSensorReadTrim},
            {kOpTempSensorCancelShift, kOpTempSensorReadShift},
            {kOpTempSensorWritePresent, kOpTempSensorReadShift},
            {kOpTempSensorWriteShift, kOpTempSensorReadShift}};
}

OperationResult CGPTempTrimDlg::RunOperation(int32_t operation) {
    switch (operation) {
    // Operation 7 is the read of the whole page, and OnOperationDone tests for the same number.
    case 7: return Posted(ReadSettings());
    case kOpTempSensorReadTrim: return Posted(ReadTrim());
    case kOpTempSensorWriteTrim: return Posted(WriteTrim());
    case kOpTempSensorCancelShift: return Posted(CancelShift());
    case kOpTempSensorWritePresent: return Posted(WriteShiftFromTemperature());
    case kOpTempSensorReadShift: return Posted(ReadShift());
    case kOpTempSensorWriteShift: return Posted(WriteShift());
    default: return PageBase::RunOperation(operation);
    }
}

plat::LRESULT CGPTempTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    // The range test depends on the numbering of the operations: a new trim or shift operation
    // refreshes the page only if its number lies between these two ends.
    const bool refreshed = operation == 7 || (operation >= kOpTempSensorReadTrim && operation <= kOpTempSensorWriteShift);
    if (result == 1 && refreshed) {
        ShowPageContent(m_hWnd, 1);
        ShowDeviceValues();
        RedrawDialogControls(m_hWnd);
    } else if (result != 1 && operation == 7) {
        // Only a failed page read changes the display. After any other failure the edits stay as
        // they are, so typed values are still there for another try.
        ShowPageContent(m_hWnd, 0);
    }
    return 0;
}

bool CGPTempTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED) {
        switch (id) {
        // Collecting runs right here as a modal dialog and only fills an edit, so it needs no
        // worker operation.
        case kIdCollectLow: CollectPoint(lowCollected_, lowCalibrated_); return true;
        case kIdCollectHigh: CollectPoint(highCollected_, highCalibrated_); return true;
        case kIdReadTrim: StartWorkerOperation(this, kOpTempSensorReadTrim); return true;
        case kIdWriteTrim: StartWorkerOperation(this, kOpTempSensorWriteTrim); return true;
        case kIdCancelShift: StartWorkerOperation(this, kOpTempSensorCancelShift); return true;
        case kIdWritePresent: StartWorkerOperation(this, kOpTempSensorWritePresent); return true;
        case kIdReadShift: StartWorkerOperation(this, kOpTempSensorReadShift); return true;
        case kIdWriteShift: StartWorkerOperation(this, kOpTempSensorWriteShift); return true;
        default: break;
        }
    }
    return PageBase::OnCommand(id, code, control);
}

void CGPTempTrimDlg::ShowDeviceValues() {
    FluvoT3V20DeviceData& d = Data();
    ShowNumber(lowCollected_, d.TempTrimCollected[0], 3);
    ShowNumber(lowCalibrated_, d.TempTrimCalibrated[0], 3);
    ShowNumber(highCollected_, d.TempTrimCollected[1], 3);
    ShowNumber(highCalibrated_, d.TempTrimCalibrated[1], 3);
    // Validity is tested before the flag, so a state that was never read shows as not calibrated.
    // While a shift is active, present_ is left alone because no record supplies it.
    if (d.BlockTrimState.IsValid() && ShiftActive()) {
        state_.SetText(GetDictText("已校准"));
        ShowNumber(shift_, d.TempShiftValue, -1);
    } else {
        state_.SetText(GetDictText("未校准"));
        present_.ClearValue();
        shift_.ClearValue();
    }
}

bool CGPTempTrimDlg::Confirm(const char* textKey) {
    // Any answer other than Yes counts as a refusal.
    return DictMessageBox(textKey, kNoteCaption, m_hWnd, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) == plat::IDYES;
}

void CGPTempTrimDlg::CollectPoint(CDDLEdit& collected, CDDLEdit& calibrated) {
    // The calibrated value must be typed before a reading is taken for the same point.
    if (calibrated.IsEmpty()) {
        DictMessageBox("错误: 请先输入校准值!", kErrorCaption, m_hWnd, plat::MB_OK | plat::MB_ICONERROR);
        return;
    }
    CReadTempDlg dialog;
    // Leaving the dialog without OK keeps the collected value already in the edit.
    if (dialog.DoModal() != plat::IDOK) return;
    // The reading goes only into the edit; it reaches the device when WriteTrim runs.
    ShowValue(collected, dialog.Reading(), -1);
}

int32_t CGPTempTrimDlg::ReadSettings() {
    FluvoT3V20DeviceData& d = Data();
    // What the page shows, read when stale; the first failure ends the
    // read, so that the page never shows an earlier device's values as
    // this one's.
    struct Read {
        std::function<bool()> needed;
        std::function<int32_t()> send;
    };
    // Each entry pairs a staleness test with the request that refreshes those records. If only the
    // high point is stale, for example, just the kTempTrim request with index 1 is sent.
    const std::vector<Read> reads = {
        {[&] {
             return AnyStale({&d.WriteProtect, &d.TransferFunction, &d.PvUnit, &d.UpperRangeValue,
                              &d.LowerRangeValue, &d.Damping});
         },
         [] { return RunCommandStep(kCmdReadOutput, HartRequest{}); }},
        {[&] { return AnyStale({&d.TempTrimCollected[0], &d.TempTrimCalibrated[0]}); },
         [] { return ReadParameterBlock(block::kTempTrim, 0); }},
        {[&] { return AnyStale({&d.TempTrimCollected[1], &d.TempTrimCalibrated[1]}); },
         [] { return ReadParameterBlock(block::kTempTrim, 1); }},
        {[&] { return d.BlockTrimState.IsStale(); }, [] { return ReadParameterBlock(block::kTrimState); }},
        {[&] { return d.TempShiftValue.IsStale(); }, [] { return ReadParameterBlock(block::kTempShift); }},
    };
    return RunWithProgress(m_hWnd, kEntrySteps, [&]() -> int32_t {
        // Each test runs right before its own request, so records refreshed by an earlier entry
        // are not fetched again.
        for (const Read& r : reads)
            if (r.needed() && Step(r.send()) != 1) return 0;
        return 1;
    });
}

int32_t CGPTempTrimDlg::ReadTrim() {
    return RunWithProgress(m_hWnd, kTrimSteps, [] {
        // The high point is requested only after the low one succeeded.
        if (Step(ReadParameterBlock(block::kTempTrim, 0)) != 1) return 0;
        return Step(ReadParameterBlock(block::kTempTrim, 1));
    });
}

int32_t CGPTempTrimDlg::WriteTrim() {
    // Both points are needed in full, so a single empty edit stops the write before the question
    // is asked.
    for (CDDLEdit* e : {&lowCollected_, &lowCalibrated_, &highCollected_, &highCalibrated_})
        if (e->IsEmpty()) {
            DictMessageBox("err_input_data", "error", m_hWnd, plat::MB_OK | plat::MB_ICONERROR);
            return 0;
        }
    if (!Confirm("提示: 确定要进行温度校准吗?")) return 0;
    // Values are taken after the confirmation and before the bracket, so both requests use one
    // fixed set of numbers.
    const float lowRaw = lowCollected_.GetFloatValue(), lowTrue = lowCalibrated_.GetFloatValue();
    const float highRaw = highCollected_.GetFloatValue(), highTrue = highCalibrated_.GetFloatValue();
    return RunWithProgress(m_hWnd, kTrimSteps, [&] {
        // Collected 100.2 and calibrated 100.0 at the low point go out as index 0 with the pair
        // 100.2, 100.0. The order within the pair matters.
        if (Step(WriteParameterBlock(block::kTempTrim, 0, 0, lowRaw, lowTrue)) != 1) return 0;
        return Step(WriteParameterBlock(block::kTempTrim, 1, 0, highRaw, highTrue));
    });
}

int32_t CGPTempTrimDlg::CancelShift() {
    if (!Confirm("提示: 确定要取消当前温度迁移吗?")) return 0;
    // The steps are counted by OnStepDone, so the call is not wrapped in Step(), which would
    // advance the bar once more.
    return RunWithProgress(m_hWnd, kCancelShiftSteps, [] { return ClearTrimFlagBit3(OnStepDone); });
}

int32_t CGPTempTrimDlg::WriteShiftFromTemperature() {
    if (present_.IsEmpty()) {
        DictMessageBox("错误: 请输入当前温度值!", kErrorCaption, m_hWnd, plat::MB_OK | plat::MB_ICONERROR);
        return 0;
    }
    if (!Confirm("提示: 确定要写入当前温度吗?")) return 0;
    const float degC = present_.GetFloatValue();
    // Takes the temperature the user states as present, not an offset; WriteShift is the path for
    // a known offset.
    return RunWithProgress(m_hWnd, kShiftWriteSteps, [&] { return WriteTempShiftFromCurrent(degC, OnStepDone); });
}

int32_t CGPTempTrimDlg::ReadShift() {
    return RunWithProgress(m_hWnd, 1, [] { return Step(ReadParameterBlock(block::kTempShift)); });
}

int32_t CGPTempTrimDlg::WriteShift() {
    // An empty shift is refused rather than sent as 0 and shown as a shift
    // in force.
    if (shift_.IsEmpty()) {
        DictMessageBox("err_input_data", "error", m_hWnd, plat::MB_OK | plat::MB_ICONERROR);
        return 0;
    }
    if (!Confirm("提示: 确定要写入当前偏移量吗?")) return 0;
    const float degC = shift_.GetFloatValue();
    // Sends the typed offset itself, with the same step total as the write from a present
    // temperature.
    return RunWithProgress(m_hWnd, kShiftWriteSteps, [&] { return WriteTempShift(degC, OnStepDone); });
}

}  // namespace fluvot3v20
