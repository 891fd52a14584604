// The loop-current page.
#include "darvex/current_trim_page.h"

#include <cmath>

#include "darvex/dictionary.h"
#include "darvex/registers.h"
#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/page_worker.h"

namespace darvex {

namespace {

// Runs the trim and the test of the loop current. Button clicks and combo changes start worker
// operations, which RunOperation maps to the device routines; these write to the device and then
// switch the controls themselves. Trim and test share one fixed-current mode: writing a current
// sets it and writing 0 releases it. Which controls are enabled shows the state the page is in, so
// a routine changes them only after its write went through. Stopping the page releases a current
// that is still fixed.
constexpr const char* kTestPointTexts[CCurrentTrimDlg::kTestPoints - 1] = {"3.800",  "4.000",  "8.000", "12.000",
                                                                            "16.000", "20.000", "22.800"};
constexpr const char* kExitFixedFailed = "错误: 退出固定电流模式失败!";
constexpr const char* kAutoExitFixedFailed = "错误: 自动退出固定电流模式失败, 请手动退出!";
constexpr const char* kErrorCaption = "错误";

constexpr uint32_t kAfterEnterPauseMs = 100;
constexpr uint32_t kWaitCursorMs = 200;

}  // namespace

plat::DialogTemplate CCurrentTrimDlg::Template() {
    using namespace plat;
    // Everything but the two enter buttons and the labels starts disabled, so no current can be
    // sent before a mode is entered.
    constexpr uint32_t kDisabled = WS_DISABLED;
    std::vector<ControlTemplate> body = {
        LText("回路电流校准:", IDC_STATIC, 8, 30, 140, 10),
        PushButton("进入校准", kIdEnterTrim, 110, 44, 70, 15),
        RText("理论输出值:", 12049, 14, 66, 92, 10),
        ComboBox(kIdTrimPoint, 110, 64, 120, 60, CBS_DROPDOWNLIST | kDisabled),
        RText("调整值:", 12048, 14, 84, 92, 10),
        EditText(kIdMeasured, 110, 82, 120, 13, ES_AUTOHSCROLL | kDisabled),
        LText("mA", IDC_STATIC, 236, 84, 30, 10),
        PushButton("发送数据", kIdSendTrim, 110, 100, 60, 15, kDisabled),
        PushButton("退出校准", kIdExitTrim, 176, 100, 66, 15, kDisabled),
        LText("回路电流测试:", IDC_STATIC, 8, 126, 140, 10),
        PushButton("进入测试", kIdEnterTest, 110, 140, 70, 15),
    };
    const char* points[kTestPoints] = {"3.800 mA",  "4.000 mA",  "8.000 mA", "12.000 mA",
                                       "16.000 mA", "20.000 mA", "22.800 mA", "手动发送"};
    // Two columns filled row by row: i = 3 lands at x = 180, y = 177. Only the first button
    // carries WS_GROUP, so all of them form one radio group.
    for (int i = 0; i < kTestPoints; ++i)
        body.push_back(RadioButton(points[i], kIdFirstTestPoint + i, 110 + (i % 2) * 70, 162 + (i / 2) * 15, 66, 12,
                                   (i == 0 ? WS_GROUP : 0) | kDisabled));
    body.push_back(EditText(kIdTestCurrent, 110, 226, 120, 13, ES_AUTOHSCROLL | kDisabled));
    body.push_back(LText("mA", IDC_STATIC, 236, 228, 30, 10));
    body.push_back(PushButton("发送数据", kIdSendTest, 110, 244, 60, 15, kDisabled));
    body.push_back(PushButton("退出测试", kIdExitTest, 176, 244, 66, 15, kDisabled));
    return DarvexPageTemplate(kDialogId, 330, 290, "电流校准:", std::move(body));
}

void CCurrentTrimDlg::InitControls() {
    sendTrim_.SubclassDlgItem(kIdSendTrim, m_hWnd);
    sendTest_.SubclassDlgItem(kIdSendTest, m_hWnd);
    const plat::HWND point = GetDlgItem(kIdTrimPoint);
    // The order of the two entries matters: SetTrimPoint and SendTrimValue go by the index, 0 for
    // 4 mA and any other for 20 mA, not by the item data.
    plat::ComboSetItemData(point, plat::ComboAddString(point, "4.000 mA"), 4);
    plat::ComboSetItemData(point, plat::ComboAddString(point, "20.000 mA"), 20);
    // Puts 3.800 in the current edit to match the radio button checked below. Nothing is sent to
    // the device here.
    SelectTestPoint(0);
    plat::CheckRadioButton(m_hWnd, kIdFirstTestPoint, kIdManualPoint, kIdFirstTestPoint);
}

void CCurrentTrimDlg::Enable(std::initializer_list<int> ids, bool on) {
    for (int id : ids) plat::EnableWindow(GetDlgItem(id), on);
}

void CCurrentTrimDlg::EnableTestPoints(bool on) {
    for (int i = 0; i < kTestPoints; ++i) plat::EnableWindow(GetDlgItem(kIdFirstTestPoint + i), on);
}

// Runs the write as a routine of one step. Callers take 1 as done and 0 as failed. For any other
// result the exits return it without a message, while EnterTrim reports everything but 1.
int32_t CCurrentTrimDlg::FixedCurrentStep(float mA) {
    Routine routine(1);
    routine.Do([mA] { return WriteFixedCurrent(mA); });
    return routine.End();
}

bool CCurrentTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kIdEnterTrim: pcore::StartWorkerOperation(this, kOpEnterTrim); return true;
        case kIdSendTrim: pcore::StartWorkerOperation(this, kOpSendTrimValue); return true;
        case kIdExitTrim: pcore::StartWorkerOperation(this, kOpExitTrim); return true;
        // Handled without a worker operation, since it only switches controls. The first current
        // is written when a test point is picked or the send button is pressed.
        case kIdEnterTest: ShowLoopTestControls(); return true;
        case kIdSendTest: pcore::StartWorkerOperation(this, kOpSendTestCurrent); return true;
        case kIdExitTest: pcore::StartWorkerOperation(this, kOpExitLoopTest); return true;
        default: break;
        }
        // The ids of the test points must be consecutive, because the id less kIdFirstTestPoint is
        // the index into the presets. Picking a preset sends it at once; picking the manual button
        // sends what the edit still holds, for example 8.000 after the third preset.
        if (id >= kIdFirstTestPoint && id <= kIdManualPoint) {
            plat::CheckRadioButton(m_hWnd, kIdFirstTestPoint, kIdManualPoint, id);
            SelectTestPoint(id - kIdFirstTestPoint);
            pcore::StartWorkerOperation(this, kOpSendTestCurrent);
            return true;
        }
    }
    if (id == kIdTrimPoint && code == plat::CBN_SELCHANGE) {
        pcore::StartWorkerOperation(this, kOpSetTrimPoint);
        return true;
    }
    return DarvexPage::OnCommand(id, code, control);
}

pcore::OperationResult CCurrentTrimDlg::RunOperation(int32_t operation) {
    switch (operation) {
    // Entering the page needs nothing from the device, so it reports success at once.
    case kOpEnter: return pcore::Posted(1);
    case kOpEnterTrim: return pcore::Posted(EnterTrim());
    case kOpSendTrimValue: return pcore::Posted(SendTrimValue());
    case kOpExitTrim: return pcore::Posted(ExitTrim());
    case kOpSetTrimPoint: return pcore::Posted(SetTrimPoint());
    case kOpSendTestCurrent: return pcore::Posted(SendTestCurrent());
    case kOpExitLoopTest: return pcore::Posted(ExitLoopTest());
    default: return pcore::Posted(0);
    }
}

plat::LRESULT CCurrentTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    // The device routines set the controls themselves.
    if (operation >= kOpEnterTrim && operation <= kOpExitLoopTest) return 0;
    return DarvexPage::OnOperationDone(operation, result);
}

int32_t CCurrentTrimDlg::EnterTrim() {
    const int32_t r = FixedCurrentStep(4.0f);
    if (r != 1) {
        DictErrorBox("Dremol_CONFIG_S3");
        return r;
    }
    // The edit for the measured value stays disabled until SetTrimPoint has set a point. The test
    // controls are switched off below because trim and test would otherwise change the same fixed
    // current.
    Enable({kIdTrimPoint, kIdExitTrim, kIdSendTrim}, true);
    Enable({kIdEnterTrim, kIdTestCurrent, kIdEnterTest, kIdSendTest, kIdExitTest}, false);
    plat::Pause(kAfterEnterPauseMs);
    return 1;
}

int32_t CCurrentTrimDlg::SetTrimPoint() {
    const plat::HWND combo = GetDlgItem(kIdTrimPoint);
    const int sel = plat::ComboGetCurSel(combo);
    if (sel < 0) return 0;
    const float mA = sel == 0 ? 4.0f : 20.0f;
    const int32_t r = FixedCurrentStep(mA);
    // Clearing the selection makes SendTrimValue refuse until a point is picked again, so that no
    // reading is trimmed against a current the device did not take.
    if (r == 0) {
        plat::ComboSetCurSel(combo, -1);
        DictErrorBox("Dremol_CONFIG_S2");
        return r;
    }
    // The nominal current is only a starting text, which the user can overwrite before sending.
    SetDlgItemText(kIdMeasured, sel == 0 ? "4.000" : "20.000");
    Enable({kIdMeasured}, true);
    plat::SetFocus(GetDlgItem(kIdSendTrim));
    return r;
}

int32_t CCurrentTrimDlg::SendTrimValue() {
    const int sel = plat::ComboGetCurSel(GetDlgItem(kIdTrimPoint));
    if (sel < 0) {
        DictErrorBox("Dremol_CONFIG_S6");
        return 0;
    }
    // A reading that is no number is no reading.
    const std::optional<double> value = plat::ParseTypedNumber(GetDlgItemText(kIdMeasured));
    // The check is made after narrowing to float, the type that is sent: 1e39 is finite as a
    // double but infinite as a float, and is refused.
    if (!value || !std::isfinite(static_cast<float>(*value))) {
        DictErrorBox("Dremol_CONFIG_S5");
        return 0;
    }
    const float mA = static_cast<float>(*value);
    Routine routine(1);
    // The selected point chooses the command, so the typed reading has to belong to the current
    // that SetTrimPoint set last.
    routine.Do([&] { return sel == 0 ? WriteCurrentTrim4mA(mA) : WriteCurrentTrim20mA(mA); });
    if (routine.End() == 0) DictErrorBox("Dremol_CONFIG_S4");
    return 1;
}

int32_t CCurrentTrimDlg::ExitTrim() {
    const int32_t r = FixedCurrentStep(0.0f);
    if (r == 0) {
        DictErrorBox("Dremol_CONFIG_S7");
        return r;
    }
    // Without a confirmed release the controls stay as they are, and the exit button can be
    // pressed again.
    if (r != 1) return r;
    plat::ComboSetCurSel(GetDlgItem(kIdTrimPoint), -1);
    // Readings and selection are dropped, so the next trim has to start by choosing a point.
    SetDlgItemText(kIdMeasured, "");
    Enable({kIdTrimPoint, kIdMeasured, kIdSendTrim, kIdExitTrim, kIdTestCurrent, kIdSendTest, kIdExitTest}, false);
    Enable({kIdEnterTrim, kIdEnterTest}, true);
    EnableTestPoints(false);
    return 1;
}

void CCurrentTrimDlg::ShowLoopTestControls() {
    EnableTestPoints(true);
    Enable({kIdEnterTrim, kIdExitTrim, kIdSendTrim, kIdEnterTest}, false);
    Enable({kIdSendTest, kIdExitTest}, true);
    // The edit is open only for the manual choice. The radio buttons keep their last selection
    // between tests, so it has to be asked for here.
    Enable({kIdTestCurrent}, plat::IsDlgButtonChecked(m_hWnd, kIdManualPoint) == plat::BST_CHECKED);
    plat::BeginWaitCursor();
    plat::Pause(kWaitCursorMs);
    plat::EndWaitCursor();
}

void CCurrentTrimDlg::SelectTestPoint(int point) {
    // The last index is the manual choice and has no text in kTestPointTexts. Point 2 writes 8.000
    // and locks the edit; the manual point leaves the text alone and opens the edit.
    if (point >= 0 && point < kTestPoints - 1) {
        SetDlgItemText(kIdTestCurrent, kTestPointTexts[point]);
        Enable({kIdTestCurrent}, false);
    } else {
        Enable({kIdTestCurrent}, true);
    }
}

int32_t CCurrentTrimDlg::SendTestCurrent() {
    const std::string text = GetDlgItemText(kIdTestCurrent);
    if (text.empty()) return 0;
    // Not a number, or outside 0 to 30 mA: nothing is sent (a NaN would
    // leave the loop fixed while the page takes it for released).
    const std::optional<double> value = plat::ParseTypedNumber(text);
    if (!value || *value < kTestCurrentMin || *value > kTestCurrentMax) return 0;
    const int32_t r = FixedCurrentStep(static_cast<float>(*value));
    if (r == 0) DictErrorBox("Dremol_CONFIG_S2");
    return r;
}

int32_t CCurrentTrimDlg::ExitLoopTest() {
    const int32_t r = FixedCurrentStep(0.0f);
    if (r != 1) {
        // Test controls stay enabled after a failed release, so the user can try the exit again.
        if (r == 0) plat::MessageBox(m_hWnd, FixedText(kExitFixedFailed), FixedText(kErrorCaption), plat::MB_ICONERROR);
        return r;
    }
    EnableTestPoints(false);
    Enable({kIdEnterTrim, kIdEnterTest}, true);
    Enable({kIdExitTrim, kIdSendTrim, kIdSendTest, kIdExitTest, kIdTestCurrent}, false);
    plat::BeginWaitCursor();
    plat::Pause(kWaitCursorMs);
    plat::EndWaitCursor();
    return r;
}

plat::LRESULT CCurrentTrimDlg::OnStopPage() {
    // A running operation ends first; then nothing else talks on the line
    // while the loop is released.
    pcore::RunAsExclusiveOperation([this] {
        // With no fixed current active there is nothing to release, so the line stays quiet and
        // the step counts as done.
        if (!g_IoBlock.FixedCurrentActive) return 1;
        const int32_t r = WriteFixedCurrent(0.0f);
        if (r == 0)
            plat::MessageBox(m_hWnd, FixedText(kAutoExitFixedFailed), FixedText(kErrorCaption), plat::MB_ICONERROR);
        return r;
    });
    return 0;
}

// Enter acts as a click on the send button that belongs to the focused edit. With the focus
// anywhere else nothing is sent.
plat::LRESULT CCurrentTrimDlg::OnEnterKey() {
    const plat::HWND focus = plat::GetFocus();
    CMyButton* button = nullptr;
    int id = 0;
    if (focus == GetDlgItem(kIdMeasured)) {
        button = &sendTrim_;
        id = kIdSendTrim;
    } else if (focus == GetDlgItem(kIdTestCurrent)) {
        button = &sendTest_;
        id = kIdSendTest;
    }
    if (!button) return 0;
    button->Flash();
    // Sends the same message as a real click, so the value takes the usual way through OnCommand
    // and the worker.
    SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(id, plat::BN_CLICKED), 0);
    return 0;
}

}  // namespace darvex
