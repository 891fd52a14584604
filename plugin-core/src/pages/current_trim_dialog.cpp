// The loop-current page.
#include "plugincore/pages/current_trim_dialog.h"

#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/hart_variables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_worker.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

// Fallback for an empty SERVICE_CODE. It is kept as text because LoopTestSend first compares it
// character by character with the typed entry and parses it to a number separately.
constexpr const char* kServiceCodeDefault = "0.9071";
// Sent for the 4 mA point, and the gain command below for the 20 mA point. TrimSendValue makes
// that choice, and both requests carry the measured current in mA as one float.
constexpr uint8_t kCmdTrimZero = 45;
constexpr uint8_t kCmdTrimGain = 46;
// Waited between fixing the loop current and sending the trim value, so that the correction
// applies to an output that has settled at the point.
constexpr uint32_t kTrimSettleMs = 1000;

void Error(const std::string& key, plat::HWND owner) {
    DictMessageBox(key, "error", owner, plat::MB_OK | plat::MB_ICONERROR);
}

// Command 40 as one progress step.
int32_t FixCurrentStep(float milliamps) {
    // A result of 1 is success. The progress bar advances only then, so a failed request leaves
    // its step open.
    const int32_t r = SetFixedCurrent(milliamps);
    if (r == 1) CallHost(marbolt::HostStepProgress);
    return r;
}

// Opens a bracket of its own with one step. Code that already runs inside a bracket calls
// SetFixedCurrent directly instead, as TrimSendValue does.
int32_t FixCurrent(float milliamps) {
    return RunProgressBracket(1, [&] { return FixCurrentStep(milliamps); });
}

// A typed "-0" is zero: adding +0 clears the sign, so no negative zero goes out.
float ParseFloat(const std::string& text) { return static_cast<float>(plat::ParseDouble(text) + 0.0); }

}  // namespace

std::string LoopTestServiceCode() { return LoopTestServiceCode("CURRENT_TRIM", kServiceCodeDefault); }

// An empty value falls back, so the result is empty only if the fallback is. The file name is
// appended directly to GetAppDirectory(), which must therefore end with a separator.
std::string LoopTestServiceCode(const char* section, const char* fallback) {
    const std::string code = ReadIniString(section, "SERVICE_CODE", GetAppDirectory() + "config.ini");
    return code.empty() ? fallback : code;
}

// With a polling address other than 0 the device holds its loop at 4 mA, so neither calibration
// nor the loop test can drive it. Both ways in, TrimEnterCalibration and OnBnClickedEnterTest,
// call this before anything else. It tests the address held in g_DeviceData.
bool CheckLoopAddress(plat::HWND owner) {
    if (g_DeviceData.PollingAddress.UInt() == 0) return true;
    Error("DATRIM_DLG_MSG_S0", owner);
    return false;
}

// Sends nothing while the write protection held in g_DeviceData is still fresh. Otherwise one step
// refreshes it, because OnOperationDone decides from it whether calibration may be entered. Other
// results than 1 are folded to 0.
int32_t TrimReadSettings(plat::HWND owner) {
    if (!g_DeviceData.WriteProtect.IsStale()) return 1;
    const int32_t r = RunProgressBracket(1, [] { return RunPageStep(15); });
    if (r != 1) ShowSendFailed(owner);
    return r == 1 ? 1 : 0;
}

// Entering calibration means fixing the loop at 4 mA. ResetCalibrationControls then shows the 4 mA
// point as selected, which matches what was just sent.
int32_t TrimEnterCalibration(plat::HWND owner) {
    if (!CheckLoopAddress(owner)) return 0;
    if (FixCurrent(4.0f) == 1) return 1;
    Error("进入\"回路电流校准\"命令发送失败!", owner);
    return 0;
}

// A point other than 4 or 20 returns 0 without a message. This covers the 0 that SelectedPoint
// gives for an empty selection. A failed request also returns 0, but after a message, so
// RunOperation tests the point again to tell the two apart.
int32_t TrimSetPoint(int point, plat::HWND owner) {
    if (point != 4 && point != 20) return 0;
    if (FixCurrent(static_cast<float>(point)) == 1) return 1;
    Error(point == 4 ? "DATRIM_DLG_MSG_S2" : "DATRIM_DLG_MSG_S3", owner);
    return 0;
}

// The value the reference instrument should show at the point: mA for the ammeter, volts for a
// resistor. With 250 ohm, 20 mA gives 20 * 0.25 = 5 V and 4 mA gives 1 V. No reference chosen
// gives nullopt, and the caller then leaves the reading field alone.
std::optional<double> TrimExpectedReading(int point, TrimReference reference, const std::string& resistorText) {
    switch (reference) {
    case TrimReference::Ammeter: return point;
    case TrimReference::Resistor250: return point * 0.25;
    // Ohm times mA is millivolts, hence the division by 1000: 100 ohm at 20 mA gives 2 V.
    case TrimReference::OtherResistor: return plat::ParseDouble(resistorText) * point / 1000.0;
    case TrimReference::None: break;
    }
    return std::nullopt;
}

// The inverse of TrimExpectedReading: turns the typed reading into the loop current in mA. Volts
// over ohm is ampere, so 5.01 V across 250 ohm becomes 5.01 / 250 * 1000 = 20.04 mA. For another
// resistor the caller must have refused a resistance that is not above zero, as TrimSendValue
// does.
float TrimMeasuredCurrent(TrimReference reference, const std::string& readingText, const std::string& resistorText) {
    // In double from the typed numbers, rounded once to the float sent.
    const double reading = plat::ParseDouble(readingText);
    switch (reference) {
    case TrimReference::Ammeter: return static_cast<float>(reading);
    case TrimReference::Resistor250: return static_cast<float>(reading / 250.0 * 1000.0);
    case TrimReference::OtherResistor: return static_cast<float>(reading / plat::ParseDouble(resistorText) * 1000.0);
    case TrimReference::None: break;
    }
    return 0.0f;
}

// Checks the resistance, then the reading, then the point, and sends nothing until these pass. The
// return value is 1 only when both the current and the trim command succeeded.
int32_t TrimSendValue(int point, TrimReference reference, const std::string& readingText,
                      const std::string& resistorText, plat::HWND owner) {
    // A resistance that reads as no positive number (empty, 0, text) would
    // divide the reading by zero: it is refused like an empty one.
    if (reference == TrimReference::OtherResistor &&
        (plat::Trim(resistorText).empty() || !(plat::ParseDouble(resistorText) > 0.0))) {
        Error("DATRIM_DLG_MSG_S4", owner);
        return 0;
    }
    // The check must come before TrimMeasuredCurrent, which parses the same text with ParseDouble
    // and has no way to report text that is not a number.
    if (!plat::ParseTypedNumber(readingText)) {
        Error("err_input_number", owner);
        return 0;
    }
    const float measured = TrimMeasuredCurrent(reference, readingText, resistorText);
    // No point is selected in the list, for example after a failed TrimSetPoint cleared it. The
    // function ends without a message.
    if (point != 4 && point != 20) return 0;
    // Two steps share this bracket: fixing the current and sending the trim. Each reports its own
    // progress on success.
    const int32_t r = RunProgressBracket(2, [&] {
        // The point is fixed again right before the trim, so the correction does not depend on the
        // current left by an earlier operation. If this fails the trim is not sent, since it would
        // adjust the device against an unknown output.
        if (SetFixedCurrent(static_cast<float>(point)) != 1) return int32_t{0};
        CallHost(marbolt::HostStepProgress);
        plat::Pause(kTrimSettleMs);
        // The trim is not repeated: a second attempt would trim twice.
        SetHostAttempts(1);
        // The result is kept in a variable so that the attempt count can be put back before it is
        // examined, whether the command succeeded or not.
        const int32_t sent = RunCommandStep(point == 4 ? kCmdTrimZero : kCmdTrimGain, HartRequest().Float(measured));
        SetHostAttempts(3);
        if (sent == 1) CallHost(marbolt::HostStepProgress);
        return sent;
    });
    if (r != 1) Error(point == 4 ? "DATRIM_DLG_MSG_S5" : "DATRIM_DLG_MSG_S6", owner);
    return r == 1 ? 1 : 0;
}

// A fixed current of 0 ends the fixed-current mode, and the loop follows the measurement again.
// LoopTestExit and TrimLeavePage send the same request.
int32_t TrimExitCalibration(plat::HWND owner) {
    if (FixCurrent(0.0f) == 1) return 1;
    Error("DATRIM_DLG_MSG_S1", owner);
    return 0;
}

// Choices 0 to 6 are the radio buttons with a fixed current, and kLoopTestManual takes the typed
// value. A missing or out-of-range choice is refused first, because the choice later indexes
// kLoopTestCurrents.
int32_t LoopTestSend(std::optional<int> choice, const std::string& manualText, plat::HWND owner) {
    if (!choice || *choice < 0 || *choice > kLoopTestManual) {
        Error("DATRIM_DLG_MSG_S8", owner);
        return 0;
    }
    const std::string serviceCode = LoopTestServiceCode();
    // An exact text comparison: the same number typed with an extra zero or a blank does not count
    // as the service code here.
    const bool isServiceCode = manualText == serviceCode;
    const float v = *choice == kLoopTestManual ? ParseFloat(manualText) : kLoopTestCurrents[static_cast<size_t>(*choice)];
    // The service code is exempt from the limits that hold for other manual values. The fixed
    // points are not checked because they come from the table.
    if (*choice == kLoopTestManual && !isServiceCode) {
        const double value = v;
        // Written as a negated range test so that a NaN, which fails both comparisons, is refused
        // as well.
        if (!(value >= kLoopTestMin && value <= kLoopTestMax)) {
            Error("DATRIM_DLG_MSG_S7", owner);
            return 0;
        }
    }
    // Both floats are compared by their text with six decimals, so the test goes by the number to
    // be sent and not by the spelling. The default code gives "0.907100". A match is sent with a
    // single attempt, and the normal three are restored afterwards under the same condition.
    const bool serviceValue = plat::SafeFormat("%f", v) == plat::SafeFormat("%f", ParseFloat(serviceCode));
    if (serviceValue) SetHostAttempts(1);
    const int32_t r = FixCurrent(v);
    if (serviceValue) SetHostAttempts(3);
    // With the service code the note appears whatever the outcome and takes the place of the
    // failure message. The return value still tells success from failure.
    if (isServiceCode)
        DictMessageBox("DATRIM_DLG_MSG_S9", "note", owner, plat::MB_OK | plat::MB_ICONWARNING);
    else if (r != 1)
        ShowSendFailed(owner);
    return r == 1 ? 1 : 0;
}

// Shows no message itself. On failure OnOperationDone leaves the test controls enabled, so the
// user can press the exit button again.
int32_t LoopTestExit() { return FixCurrent(0.0f) == 1 ? 1 : 0; }

// Releases the loop when the page is left during a calibration or test. If no fixed current is
// active, nothing is sent and leaving counts as done. Unlike the exit functions above, it returns
// the request's own result without folding it to 0 or 1.
int32_t TrimLeavePage() {
    if (!g_DeviceData.FixedCurrentActive) return 1;
    return FixCurrent(0.0f);
}

// ---------------------------------------------------------------------------
// The page

namespace {

// The values must stay consecutive: OnStopPage recognises this page's operations by the range from
// the first to the last entry. A new operation that writes also belongs in WriteOperations.
enum TrimOperation : int32_t {
    kOpSendTestCurrent = 17,
    kOpExitLoopTest = 18,
    kOpEnterTrim = 19,
    kOpSendTrimValue = 20,
    kOpSetTrimPoint = 21,
    kOpExitTrim = 22,
};

constexpr int kIdTitle = 3006;
// Consecutive ids, because CheckRadioButton clears the range from the first to the last of them
// when one is chosen.
constexpr int kIdAmmeter = 25000, kIdResistor250 = 25001, kIdOtherResistor = 25002;
constexpr int kIdResistorValue = 15004, kIdOhm = 3012, kIdPointLabel = 3014, kIdPoint = 15010;
constexpr int kIdReadingLabel = 15023, kIdReading = 12080, kIdReadingUnit = 3008;
constexpr int kIdEnterTrim = 12062, kIdSendTrim = 12064, kIdExitTrim = 12065;
// The seven test points have consecutive ids, and the distance from the first is the index into
// kTestPointTexts and kLoopTestCurrents: 25011 - 25009 = 2 is "8.000". The manual button lies
// apart, so loops over the points stop before it.
constexpr int kIdFirstTestPoint = 25009, kIdLastTestPoint = 25015, kIdManual = 25019;
constexpr int kIdManualValue = 12081, kIdManualUnit = 3013;
constexpr int kIdEnterTest = 12067, kIdSendTest = 12068, kIdExitTest = 12069;
constexpr uint32_t kEnterTestPauseMs = 300;
// The order must match kLoopTestCurrents: these texts label the buttons, while LoopTestSend takes
// the value to send from the other table by the same index.
constexpr const char* kTestPointTexts[] = {"3.800", "4.000", "8.000", "12.000", "16.000", "20.000", "22.800"};

// Enabled during calibration. The enter button is left out because it has the opposite state and
// also depends on write protection.
constexpr std::initializer_list<int> kCalibrationControls = {kIdAmmeter,   kIdResistor250, kIdOtherResistor,
                                                              kIdResistorValue, kIdOhm,   kIdPointLabel,
                                                              kIdPoint,    kIdReadingLabel, kIdReading,
                                                              kIdReadingUnit, kIdSendTrim, kIdExitTrim};

// Enabled during the loop test, again without the button that enters it. The ids of the fixed
// points are generated from their range.
std::vector<int> TestControls() {
    std::vector<int> ids;
    for (int id = kIdFirstTestPoint; id <= kIdLastTestPoint; ++id) ids.push_back(id);
    ids.insert(ids.end(), {kIdManual, kIdManualValue, kIdManualUnit, kIdSendTest, kIdExitTest});
    return ids;
}

}  // namespace

// Calibration is laid out on the left and the loop test on the right. Apart from the headings and
// the divider, only the two enter buttons start enabled. The other controls wait for
// OnOperationDone or OnBnClickedEnterTest, so no value can be sent before one of the two modes is
// entered.
plat::DialogTemplate CCurrentTrimDlg::Template() {
    const uint32_t off = plat::WS_DISABLED;
    std::vector<plat::ControlTemplate> body = {
        plat::LText("回路电流校准", 3010, 10, 26, 190, 10),
        plat::RadioButton("标准电流表", kIdAmmeter, 20, 40, 180, 12, off | plat::WS_GROUP),
        plat::RadioButton("标准250欧姆电阻", kIdResistor250, 20, 54, 180, 12, off),
        plat::RadioButton("其他标准电阻", kIdOtherResistor, 20, 68, 100, 12, off),
        plat::EditText(kIdResistorValue, 124, 67, 50, 13, plat::ES_AUTOHSCROLL | off),
        plat::LText("ohm", kIdOhm, 178, 69, 24, 10, off),
        plat::RText("理论输出值:", kIdPointLabel, 10, 90, 80, 10, off),
        plat::ComboBox(kIdPoint, 94, 88, 80, 60, plat::CBS_DROPDOWNLIST | off),
        plat::RText("调整值:", kIdReadingLabel, 10, 108, 80, 10, off),
        plat::EditText(kIdReading, 94, 106, 80, 13, plat::ES_AUTOHSCROLL | off),
        plat::LText("mA", kIdReadingUnit, 178, 108, 24, 10, off),
        plat::PushButton("进入校准", kIdEnterTrim, 10, 130, 62, 16),
        plat::PushButton("发送数据", kIdSendTrim, 76, 130, 62, 16, off),
        plat::PushButton("退出校准", kIdExitTrim, 142, 130, 62, 16, off),
        plat::Control("", plat::IDC_STATIC, "Static", plat::SS_ETCHEDVERT, 212, 26, 1, 124),
        plat::LText("回路电流测试", 3011, 222, 26, 190, 10),
    };
    // The first button carries WS_GROUP, which separates these radio buttons from the reference
    // choice. Rows are 13 units apart, from 40 to 118, and the manual button continues the series
    // at 131.
    for (int i = 0; i < 7; ++i)
        body.push_back(plat::RadioButton(std::string(kTestPointTexts[i]) + " mA", kIdFirstTestPoint + i, 232, 40 + 13 * i,
                                         80, 12, off | (i == 0 ? plat::WS_GROUP : 0)));
    body.push_back(plat::RadioButton("手动输入", kIdManual, 232, 131, 70, 12, off));
    body.push_back(plat::EditText(kIdManualValue, 304, 130, 50, 13, plat::ES_AUTOHSCROLL | off));
    body.push_back(plat::LText("mA", kIdManualUnit, 358, 132, 24, 10, off));
    body.push_back(plat::PushButton("进入测试", kIdEnterTest, 222, 152, 62, 16));
    body.push_back(plat::PushButton("发送数据", kIdSendTest, 288, 152, 62, 16, off));
    body.push_back(plat::PushButton("退出测试", kIdExitTest, 354, 152, 56, 16, off));
    return PageTemplate(kDialogId, 420, 300, "回路电流", std::move(body));
}

plat::BOOL CCurrentTrimDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    reading_.SubclassDlgItem(kIdReading, m_hWnd);
    manual_.SubclassDlgItem(kIdManualValue, m_hWnd);
    reading_.SetHighlighting(false);
    manual_.SetHighlighting(false);
    sendTrim_.SubclassDlgItem(kIdSendTrim, m_hWnd);
    sendTest_.SubclassDlgItem(kIdSendTest, m_hWnd);
    SetDialogFont(m_hWnd);
    InitDictTexts();
    plat::CheckRadioButton(m_hWnd, kIdAmmeter, kIdOtherResistor, kIdAmmeter);
    plat::CheckRadioButton(m_hWnd, kIdFirstTestPoint, kIdManual, kIdFirstTestPoint);
    SetDlgItemText(kIdManualValue, "3.8");
    const plat::HWND point = GetDlgItem(kIdPoint);
    // The point itself is stored as item data, so SelectedPoint gets 4 or 20 without parsing the
    // translated caption. The index comes from ComboAddString and is not assumed.
    plat::ComboSetItemData(point, plat::ComboAddString(point, NumberWithUnit("4.000", "mA")), 4);
    plat::ComboSetItemData(point, plat::ComboAddString(point, NumberWithUnit("20.000", "mA")), 20);
    return plat::TRUE;
}

void CCurrentTrimDlg::InitDictTexts() {
    static constexpr DictLabel kLabels[] = {
        {kIdTitle, "DATRIM_DLG_TITLE", false},          {3010, "DATRIM_DLG_STATIC_S0", true},
        {kIdAmmeter, "DATRIM_DLG_STATIC_S1", false},    {kIdResistor250, "DATRIM_DLG_STATIC_S2", false},
        {kIdOtherResistor, "DATRIM_DLG_STATIC_S3", false}, {kIdPointLabel, "DATRIM_DLG_STATIC_S4", true},
        {kIdReadingLabel, "DATRIM_DLG_STATIC_S5", true}, {3011, "DATRIM_DLG_STATIC_S6", true},
        {kIdManual, "DATRIM_DLG_STATIC_S7", false},     {kIdEnterTrim, "DATRIM_DLG_BTN_S0", false},
        {kIdSendTrim, "DATRIM_DLG_BTN_S1", false},      {kIdExitTrim, "DATRIM_DLG_BTN_S2", false},
        {kIdEnterTest, "DATRIM_DLG_BTN_S3", false},     {kIdSendTest, "DATRIM_DLG_BTN_S4", false},
        {kIdExitTest, "DATRIM_DLG_BTN_S5", false},
    };
    SetDictLabels(m_hWnd, kLabels, texts_);
    // The units in the chosen language.
    for (int i = 0; i < 7; ++i)
        SetDlgItemText(kIdFirstTestPoint + i, NumberWithUnit(kTestPointTexts[i], "mA"));
    // The template holds plain "mA" and "ohm" captions, which are replaced here. OnReferenceChosen
    // later switches the reading's unit between mA and V.
    for (int id : {kIdReadingUnit, kIdManualUnit}) SetDlgItemText(id, GetDictText("mA"));
    SetDlgItemText(kIdOhm, GetDictText("ohm"));
}

void CCurrentTrimDlg::Enable(std::initializer_list<int> ids, bool on) const {
    for (int id : ids) plat::EnableWindow(GetDlgItem(id), on);
}

TrimReference CCurrentTrimDlg::Reference() const {
    if (plat::IsDlgButtonChecked(m_hWnd, kIdAmmeter)) return TrimReference::Ammeter;
    if (plat::IsDlgButtonChecked(m_hWnd, kIdResistor250)) return TrimReference::Resistor250;
    if (plat::IsDlgButtonChecked(m_hWnd, kIdOtherResistor)) return TrimReference::OtherResistor;
    return TrimReference::None;
}

// Returns 0 when nothing is selected. As 0 is not a trim point, TrimSetPoint and TrimSendValue
// refuse it.
int CCurrentTrimDlg::SelectedPoint() const {
    const plat::HWND point = GetDlgItem(kIdPoint);
    const int sel = plat::ComboGetCurSel(point);
    return sel < 0 ? 0 : static_cast<int>(plat::ComboGetItemData(point, sel));
}

std::optional<int> CCurrentTrimDlg::TestChoice() const {
    for (int id = kIdFirstTestPoint; id <= kIdLastTestPoint; ++id)
        if (plat::IsDlgButtonChecked(m_hWnd, id)) return id - kIdFirstTestPoint;
    if (plat::IsDlgButtonChecked(m_hWnd, kIdManual)) return kLoopTestManual;
    return std::nullopt;
}

// The operations of this page that send something to change the device. kOpEnterRead is absent
// because it only reads.
std::vector<WorkerClient::WriteOperation> CCurrentTrimDlg::WriteOperations() const {
    return {{kOpSendTestCurrent, 0}, {kOpExitLoopTest, 0}, {kOpEnterTrim, 0},
            {kOpSendTrimValue, 0},   {kOpSetTrimPoint, 0}, {kOpExitTrim, 0}};
}

// Carries out one operation with the contents of the controls at the time it runs, not at the time
// of the click. Most control changes that follow a result are left to OnOperationDone. Choosing a
// trim point is the exception and updates the reading field here.
OperationResult CCurrentTrimDlg::RunOperation(int32_t operation) {
    int32_t r = 0;
    switch (operation) {
    case kOpEnterRead: r = TrimReadSettings(m_hWnd); break;
    case kOpSendTestCurrent: r = LoopTestSend(TestChoice(), manual_.GetWindowText(), m_hWnd); break;
    case kOpExitLoopTest: r = LoopTestExit(); break;
    case kOpEnterTrim: r = TrimEnterCalibration(m_hWnd); break;
    case kOpSendTrimValue:
        r = TrimSendValue(SelectedPoint(), Reference(), reading_.GetWindowText(), GetDlgItemText(kIdResistorValue), m_hWnd);
        break;
    case kOpSetTrimPoint: {
        // Takes the focus off the list, so that arrow keys no longer change the selection and
        // start another operation.
        plat::SetFocus(GetDlgItem(kIdSendTrim));
        const int point = SelectedPoint();
        r = TrimSetPoint(point, m_hWnd);
        if (r == 1) {
            // Prefills the reading with the ideal value, which the user then corrects to what the
            // instrument shows. For 20 mA and the 250 ohm resistor this is "5.000".
            if (auto x = TrimExpectedReading(point, Reference(), GetDlgItemText(kIdResistorValue)))
                SetDlgItemText(kIdReading, plat::FormatDouble("%.03f", *x));
        } else if (point == 4 || point == 20) {
            // The request failed, so the list must not show a point the loop was not set to. With
            // no selection TrimSendValue also sends nothing until a point is chosen again.
            plat::ComboSetCurSel(GetDlgItem(kIdPoint), -1);
            SetDlgItemText(kIdReading, "");
        }
        break;
    }
    case kOpExitTrim: r = TrimExitCalibration(m_hWnd); break;
    default: break;
    }
    return Posted(r);
}

// Called after entering and after leaving calibration. Both start from the same defaults: the
// first point, "4.000" and the ammeter. A reading or resistor from an earlier round is therefore
// not carried over.
void CCurrentTrimDlg::ResetCalibrationControls(bool calibrating) {
    Enable({kIdEnterTrim}, !calibrating);
    Enable({kIdSendTrim, kIdExitTrim, kIdAmmeter, kIdResistor250, kIdOtherResistor, kIdPoint, kIdReading,
            kIdPointLabel, kIdReadingLabel, kIdReadingUnit},
           calibrating);
    plat::ComboSetCurSel(GetDlgItem(kIdPoint), 0);
    SetDlgItemText(kIdReading, "4.000");
    plat::CheckRadioButton(m_hWnd, kIdAmmeter, kIdOtherResistor, kIdAmmeter);
    SetDlgItemText(kIdReadingUnit, GetDictText("mA"));
    // The ammeter was just selected, and it needs no resistance. OnReferenceChosen enables these
    // two for the other resistor.
    Enable({kIdResistorValue, kIdOhm}, false);
    // Calibration and loop test exclude each other, since both drive the same loop current.
    // OnBnClickedEnterTest does the same in the other direction.
    Enable({kIdEnterTest}, !calibrating);
}

void CCurrentTrimDlg::ShowLoopTestControls(bool testing) {
    Enable({kIdEnterTest}, !testing);
    // This also enables the manual edit, so the call that disables it must stay after the loop.
    for (int id : TestControls()) plat::EnableWindow(GetDlgItem(id), testing);
    plat::CheckRadioButton(m_hWnd, kIdFirstTestPoint, kIdManual, kIdFirstTestPoint);
    SetDlgItemText(kIdManualValue, "3.800");
    // The manual value is typed only with its radio chosen.
    Enable({kIdManualValue}, false);
}

// Adjusts the controls after an operation. Sending a value or choosing a point changes nothing
// here. After a failed enter or exit the controls stay as they were, so the page keeps showing the
// mode the device is still in.
plat::LRESULT CCurrentTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    switch (operation) {
    case kOpEnterRead:
        if (result != 1) {
            ShowPageContent(m_hWnd, 0);
            break;
        }
        ShowPageContent(m_hWnd, 1);
        // The order matters: this sets the controls by write protection alone, and the lines below
        // then override it to show that neither mode has been entered.
        EnableControlsByWriteProtect(m_hWnd);
        for (int id : kCalibrationControls) plat::EnableWindow(GetDlgItem(id), false);
        for (int id : TestControls()) plat::EnableWindow(GetDlgItem(id), false);
        Enable({kIdEnterTrim}, IsWriteProtected() == 0);
        // The loop test is available also on a write-protected device.
        Enable({kIdEnterTest}, true);
        RedrawDialogControls(m_hWnd);
        break;
    case kOpEnterTrim:
        if (result == 1) ResetCalibrationControls(true);
        break;
    case kOpExitTrim:
        if (result == 1) ResetCalibrationControls(false);
        break;
    case kOpExitLoopTest:
        if (result == 1) {
            ShowLoopTestControls(false);
            // ShowLoopTestControls does not touch this button. It was disabled on entering the
            // test and comes back only if the device is not write-protected, because the test can
            // run on a protected one.
            Enable({kIdEnterTrim}, IsWriteProtected() == 0);
        }
        break;
    default: break;
    }
    return 0;
}

// Sends nothing to the device: it only opens the controls, and the loop current first changes when
// a value is sent. That is why OnCommand calls it directly instead of starting a worker operation.
void CCurrentTrimDlg::OnBnClickedEnterTest() {
    if (!CheckLoopAddress(m_hWnd)) return;
    plat::BeginWaitCursor();
    plat::Pause(kEnterTestPauseMs);
    ShowLoopTestControls(true);
    Enable({kIdEnterTrim}, false);
    plat::EndWaitCursor();
}

void CCurrentTrimDlg::OnReferenceChosen(int id) {
    plat::CheckRadioButton(m_hWnd, kIdAmmeter, kIdOtherResistor, id);
    Enable({kIdResistorValue, kIdOhm}, id == kIdOtherResistor);
    SetDlgItemText(kIdReadingUnit, id == kIdAmmeter ? GetDictText("mA") : GetDictText("V"));
    const int point = SelectedPoint();
    // The 250 ohm resistor has a known ideal reading, so the field changes at once: "1.000" for 4
    // mA, "5.000" for 20 mA. The other references leave the field as it is until a point is
    // chosen.
    if (id == kIdResistor250 && (point == 4 || point == 20))
        SetDlgItemText(kIdReading, plat::FormatDouble("%.03f", point * 0.25));
}

void CCurrentTrimDlg::OnTestPointChosen(int id) {
    plat::CheckRadioButton(m_hWnd, kIdFirstTestPoint, kIdManual, id);
    // The text of the last fixed point stays in the edit as a starting value for typing.
    if (id == kIdManual) {
        Enable({kIdManualValue}, true);
        return;
    }
    Enable({kIdManualValue}, false);
    // The disabled edit mirrors the chosen point: id 25012 gives index 3 and shows "12.000".
    SetDlgItemText(kIdManualValue, kTestPointTexts[id - kIdFirstTestPoint]);
}

bool CCurrentTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    // Must come before the test for BN_CLICKED below, which passes other notifications to the base
    // class. Choosing a point sends a request right away, without a button.
    if (id == kIdPoint && code == plat::CBN_SELCHANGE) {
        StartWorkerOperation(this, kOpSetTrimPoint);
        return true;
    }
    if (code != plat::BN_CLICKED) return PageBase::OnCommand(id, code, control);
    switch (id) {
    case kIdEnterTrim: StartWorkerOperation(this, kOpEnterTrim); return true;
    case kIdSendTrim: StartWorkerOperation(this, kOpSendTrimValue); return true;
    case kIdExitTrim: StartWorkerOperation(this, kOpExitTrim); return true;
    case kIdEnterTest: OnBnClickedEnterTest(); return true;
    case kIdSendTest: StartWorkerOperation(this, kOpSendTestCurrent); return true;
    case kIdExitTest: StartWorkerOperation(this, kOpExitLoopTest); return true;
    case kIdAmmeter:
    case kIdResistor250:
    case kIdOtherResistor: OnReferenceChosen(id); return true;
    default: break;
    }
    // The range test leaves out the ids between the last test point and the manual button. Those
    // go to the base class.
    if ((id >= kIdFirstTestPoint && id <= kIdLastTestPoint) || id == kIdManual) {
        OnTestPointChosen(id);
        return true;
    }
    return PageBase::OnCommand(id, code, control);
}

// Enter in one of the two value fields acts as its send button. The same WM_COMMAND as a click is
// sent, so both take the path through OnCommand. With the focus elsewhere nothing happens.
plat::LRESULT CCurrentTrimDlg::OnEnterKey() {
    const plat::HWND focus = plat::GetFocus();
    if (focus == GetDlgItem(kIdReading)) {
        sendTrim_.StartPushedLook();
        SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(kIdSendTrim, plat::BN_CLICKED), 0);
    } else if (focus == GetDlgItem(kIdManualValue)) {
        sendTest_.StartPushedLook();
        SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(kIdSendTest, plat::BN_CLICKED), 0);
    }
    return 0;
}

plat::LRESULT CCurrentTrimDlg::OnStopPage() {
    // A trim step still on the line finishes first: two requests staged at
    // once in the host would mix their data bytes. Another page's loop is
    // not waited for: it runs until its own page is stopped, which on
    // closing all pages may come after this one.
    const int32_t running = CurrentWorkerOperation();
    // The range covers the six operations of this page, from sending a test current to leaving
    // calibration. The wait must come before TrimLeavePage, which would otherwise stage its own
    // request beside the running one.
    if (!IsWorkerIdle() && running >= kOpSendTestCurrent && running <= kOpExitTrim) WaitForWorkerIdle();
    return RunAsWrite(m_hWnd, [] { return TrimLeavePage(); });
}

}  // namespace pcore
