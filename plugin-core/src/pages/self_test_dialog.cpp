// The self-test page.
#include "plugincore/pages/self_test_dialog.h"

#include <cmath>
#include <vector>

#include "marbolt/plugin_abi.h"
#include "platform/ui_gdi.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/hart_variables.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/page_worker.h"
#include "plugincore/page_reads.h"
#include "plugincore/paced_loop.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

// Offers a self-test read and, on pages that have it, a live test of three keys. The read is a
// single command sent straight from the button handler. The key test runs as a worker operation:
// KeyTestLoop repeats KeyTestPass, which stores the key bytes under a lock, and each pass posts a
// message whose handler, OnKeyTest, takes the same lock and redraws the indicators. Start and Stop
// frame that loop, and leaving the page goes through Stop as well.
constexpr uint8_t kCmdSelfTest = 48;
constexpr uint8_t kCmdKeyState = 244;

}  // namespace

// A key counts as pressed when its bit is clear. A byte of 0 therefore reports all three keys
// pressed, and one with all the released bits set reports none.
std::array<bool, 3> KeysPressed(uint8_t keyState) {
    std::array<bool, 3> pressed{};
    for (size_t k = 0; k < pressed.size(); ++k) pressed[k] = (keyState & kKeyReleasedBits[k]) == 0;
    return pressed;
}

// Sends the self-test command as a progress run of one step. Only a result of 0 brings up the
// send-failed message.
int32_t SelfTestRead(plat::HWND owner) {
    const int32_t r = RunProgressBracket(1, [] { return RunPageStep(kCmdSelfTest); });
    if (r == 0) ShowSendFailed(owner);
    return r;
}

// Makes one exchange and publishes the three key bytes. If the exchange fails, keyState keeps the
// values of the last good pass.
int32_t KeyTestPass(plat::Mutex& lock, std::array<uint8_t, 3>& keyState) {
    // The key test repeats at once; a lost reply is simply the next pass.
    SetHostAttempts(1);
    const int32_t r = RunCommandStep(kCmdKeyState, {});
    // Restored before the result is looked at, so a failed pass also leaves the setting at 3.
    SetHostAttempts(3);
    if (r == 1) {
        const HartDeviceData& d = g_DeviceData;
        // The lock covers only the copying, not the exchange with the device, so the page's redraw
        // never waits for a reply.
        lock.Lock();
        keyState = {static_cast<uint8_t>(d.KeyState1.UInt()), static_cast<uint8_t>(d.KeyState2.UInt()),
                    static_cast<uint8_t>(d.KeyState3.UInt())};
        lock.Unlock();
    }
    return r;
}

// Posts the result of every pass, failed ones included. The post comes after KeyTestPass has
// released the lock.
void KeyTestLoop(plat::Mutex& lock, std::array<uint8_t, 3>& keyState, const std::function<bool()>& running,
                 const std::function<void(int32_t)>& post, uint32_t periodMs) {
    RunPacedLoop(periodMs, running, [&] { post(KeyTestPass(lock, keyState)); });
}

// ---------------------------------------------------------------------------
// The page

namespace {

constexpr int kIdTitle = 3006;
constexpr uint32_t kButtonPauseMs = 300;

// Draws the push button of an indicator: a red cap in a grey bezel, lit
// from the top left while raised, darker and sunk while pressed.
plat::Bitmap DrawKeyPicture(bool pressed) {
    plat::Bitmap bmp(CSwitchStatic::kWidth, CSwitchStatic::kHeight, 0xF0F0F0);
    // The centre is kept as a fraction, and half a pixel is added to x and y below, so the
    // distance is measured from the middle of each pixel.
    const double cx = CSwitchStatic::kWidth / 2.0, cy = CSwitchStatic::kHeight / 2.0;
    const double bezel = 30.0, cap = pressed ? 22.0 : 24.0;
    // Moves the cap's shading down and to the right while pressed, up and to the left while
    // raised.
    const double shift = pressed ? 1.5 : -1.0;
    for (int y = 0; y < CSwitchStatic::kHeight; ++y)
        for (int x = 0; x < CSwitchStatic::kWidth; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::hypot(dx, dy);
            if (r <= cap) {
                const double ex = dx - shift, ey = dy - shift;
                // Brightness is 1 at a point a third of the cap radius up and to the left, and
                // falls to 0 at a distance of twice the radius. For the raised cap of 24 that is
                // 48 pixels.
                const double light = std::clamp(1.0 - std::hypot(ex + cap / 3, ey + cap / 3) / (2 * cap), 0.0, 1.0);
                const double base = pressed ? 150 : 200;
                // At the brightest point the raised cap reaches 200 + 55 = 255, the pressed one
                // 150 + 55 = 205.
                const int red = static_cast<int>(std::min(255.0, base + 55 * light));
                // Squaring the light keeps the whitish highlight small. At its peak the raised cap
                // gets 40 + 90 = 130, the pressed one 20 + 30 = 50.
                const int other = static_cast<int>((pressed ? 20 : 40) + (pressed ? 30 : 90) * light * light);
                bmp.SetPixel(x, y, plat::RGB(red, other, other));
            } else if (r <= bezel) {
                // The raised bezel runs from 190 at the top to 110 at the bottom, the pressed one
                // from 100 to 140. Reversing the gradient is what makes it look sunk. Pixels
                // beyond the bezel keep the background colour.
                const int grey = static_cast<int>(pressed ? 120 + 20 * (dy / bezel) : 150 - 40 * (dy / bezel));
                bmp.SetPixel(x, y, plat::RGB(grey, grey, grey));
            }
        }
    return bmp;
}

}  // namespace

// Both pictures are drawn once, on first use, and shared by all indicators; the reference stays
// valid for the rest of the program.
const plat::Bitmap& CSwitchStatic::Picture(bool pressed) {
    static const plat::Bitmap raised = DrawKeyPicture(false);
    static const plat::Bitmap down = DrawKeyPicture(true);
    return pressed ? down : raised;
}

bool CSwitchStatic::OnPaint(plat::DC& dc) {
    dc.DrawBitmap(0, 0, Picture(state != 0));
    return true;
}

// The texts are taken by position: 0 is the heading, 1 to 5 the row labels, 6 the read button.
// There are five label ids, so kSelfTestStatusFields must not grow beyond five without extending
// both lists.
std::vector<plat::ControlTemplate> SelfTestStatusControls(const std::array<const char*, 7>& texts, int readId) {
    std::vector<plat::ControlTemplate> body = {plat::LText(texts[0], 3010, 10, 26, 200, 10)};
    constexpr int kLabelIds[] = {3012, 3013, 3014, 15023, 15024};
    for (size_t r = 0; r < kSelfTestStatusFields.size(); ++r) {
        // Rows are 16 units apart: the first stands at 42, the third at 74.
        const int y = 42 + 16 * static_cast<int>(r);
        body.push_back(plat::RText(texts[r + 1], kLabelIds[r], 20, y, 90, 10));
        body.push_back(plat::EditText(kSelfTestStatusFields[r], 115, y - 2, 100, 13, plat::ES_READONLY));
    }
    body.push_back(plat::PushButton(texts[6], readId, 230, 102, 80, 16));
    return body;
}

// Index k has to mean the same key in the names, the name ids, the indicator ids and the state
// text ids. The columns start at 30, 100 and 170.
void AddKeyTestControls(std::vector<plat::ControlTemplate>& body, const KeyTestControlTexts& texts, int startId,
                        int stopId) {
    body.push_back(plat::EtchedLine(17077, 10, 128, 400));
    body.push_back(plat::LText(texts.heading, 3011, 10, 136, 200, 10));
    const char* names[] = {"S", "M", "Z"};
    for (int k = 0; k < 3; ++k) {
        const int x = 30 + 70 * k;
        body.push_back(plat::CText(names[k], texts.nameIds[k], x, 152, 51, 10));
        // An empty text control that only holds the place; OnInitDialog attaches the indicator to
        // it.
        body.push_back(plat::LText("", kKeyIndicatorIds[k], x, 164, 51, 42));
        body.push_back(plat::CText(texts.released, kKeyStateTextIds[k], x, 210, 51, 10));
    }
    body.push_back(plat::PushButton(texts.start, startId, 250, 170, 60, 16));
    body.push_back(plat::PushButton(texts.stop, stopId, 250, 192, 60, 16));
}

plat::DialogTemplate CSelfTestDlg::Template(bool keyTest) {
    std::vector<plat::ControlTemplate> body = SelfTestStatusControls(
        {"自检信息", "AD状态:", "内部RAM状态:", "外部RAM状态:", "EEPROM状态:", "系统复位:", "读取自检状态"}, kIdRead);
    if (keyTest) AddKeyTestControls(body, {"按键测试", {15025, 15026, 17076}, "抬起", "启动", "停止"}, kIdStart, kIdStop);
    return PageTemplate(kDialogId, 420, 300, "自检测试", std::move(body));
}

plat::BOOL CSelfTestDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    // Without the key test the loop does not run, because the template has no indicator controls
    // to attach to.
    for (size_t k = 0; keyTest_ && k < keys_.size(); ++k) {
        keys_[k].SubclassDlgItem(kKeyIndicatorIds[k], m_hWnd);
        // The template sizes are dialog units, while the picture is measured in pixels. The
        // control keeps its corner and takes on the picture's size.
        keys_[k].MoveWindow(plat::GetWindowRectInParent(keys_[k]).left, plat::GetWindowRectInParent(keys_[k]).top,
                            CSwitchStatic::kWidth, CSwitchStatic::kHeight);
    }
    SetDialogFont(m_hWnd);
    static constexpr DictLabel kStatusLabels[] = {
        {kIdTitle, "SELFTST_DLG_TITLE", true},  {3010, "SELFTST_DLG_STATIC_S2", true},
        {3012, "SELFTST_DLG_STATIC_S3", true},  {3013, "SELFTST_DLG_STATIC_S4", true},
        {3014, "SELFTST_DLG_STATIC_S5", true},  {15023, "SELFTST_DLG_STATIC_S6", true},
        {15024, "SELFTST_DLG_STATIC_S7", true},
    };
    static constexpr DictLabel kKeyTestLabels[] = {
        {3011, "SELFTST_DLG_STATIC_S8", true},
        {kIdStart, "start", false},
        {kIdStop, "stop", false},
        {kKeyStateTextIds[0], "SELFTST_DLG_STATIC_S1", false},
        {kKeyStateTextIds[1], "SELFTST_DLG_STATIC_S1", false},
        {kKeyStateTextIds[2], "SELFTST_DLG_STATIC_S1", false},
    };
    std::vector<DictLabel> labels(std::begin(kStatusLabels), std::end(kStatusLabels));
    labels.push_back({kIdRead, "read", false});
    if (keyTest_) labels.insert(labels.end(), std::begin(kKeyTestLabels), std::end(kKeyTestLabels));
    SetDictLabels(m_hWnd, labels, texts_);
    // Kept as members so that OnKeyTest, which runs once per pass, needs no dictionary lookup.
    pressedText_ = GetDictText("SELFTST_DLG_STATIC_S0");
    releasedText_ = GetDictText("SELFTST_DLG_STATIC_S1");
    return plat::TRUE;
}

OperationResult CSelfTestDlg::RunOperation(int32_t operation) {
    // Entering the page reads nothing from the device; the success is reported at once so that the
    // content is shown.
    if (operation == kOpEnterRead) return Posted(1);
    // Without the key test the page knows no other operation: it ends
    // without a message.
    if (!keyTest_) return NotPosted();
    if (operation != kOpSelfTestLoop) return Posted(0);
    const plat::HWND page = m_hWnd;
    // The loop lasts as long as IsWorkerBusy holds. The lambda captures a copy of the window
    // handle rather than the dialog object.
    KeyTestLoop(keyLock_, keyState_, IsWorkerBusy, [page](int32_t r) {
        plat::PostMessage(page, marbolt::WM_PAGE_KEYTEST, static_cast<plat::WPARAM>(r), 0);
    });
    // The passes have already posted their own messages, so the end of the loop brings no further
    // one.
    return NotPosted();
}

plat::LRESULT CSelfTestDlg::OnOperationDone(int32_t operation, int32_t result) {
    if (operation != kOpEnterRead) return 0;
    // Any result other than 1 passes 0 to ShowPageContent, and the children are not redrawn.
    ShowPageContent(m_hWnd, result == 1 ? 1 : 0);
    if (result == 1)
        for (plat::HWND child : plat::GetChildren(m_hWnd)) plat::InvalidateRect(child);
    return 0;
}

// The result of the pass is ignored: after a failed one the last stored state is simply drawn
// again.
plat::LRESULT CSelfTestDlg::OnKeyTest(int32_t) {
    if (!keyTest_) return 0;
    keyLock_.Lock();
    // One byte carries the bits of all three keys.
    const std::array<bool, 3> pressed = KeysPressed(keyState_[0]);
    for (int k : {kKeyM, kKeyS, kKeyZ}) {
        keys_[k].state = pressed[k] ? 1 : 0;
        SetDlgItemText(kKeyStateTextIds[k], pressed[k] ? pressedText_ : releasedText_);
    }
    for (size_t k = 0; k < keys_.size(); ++k) {
        plat::InvalidateRect(GetDlgItem(kKeyStateTextIds[k]));
        // Setting state alone changes nothing on screen; the repaint makes OnPaint pick the other
        // picture.
        keys_[k].Invalidate();
    }
    keyLock_.Unlock();
    return 0;
}

bool CSelfTestDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kIdRead: OnBnClickedRead(); return true;
        case kIdStart:
        case kIdStop:
            // On a page without the key test these ids are not handled here and go on to PageBase.
            if (!keyTest_) break;
            id == kIdStart ? OnBnClickedStart() : OnBnClickedStop();
            return true;
        default: break;
        }
    }
    return PageBase::OnCommand(id, code, control);
}

// Runs within the click handler, not as a worker operation, so the page waits for the reply under
// a wait cursor. Every status field receives the same text.
void CSelfTestDlg::OnBnClickedRead() {
    plat::BeginWaitCursor();
    const int32_t r = SelfTestRead(m_hWnd);
    plat::EndWaitCursor();
    // The reply's status bytes are not evaluated: an answer means normal.
    const std::string text = GetDictText(r == 0 ? "unknown" : "normal");
    for (int id : kSelfTestStatusFields) SetDlgItemText(id, text);
}

// Shows the host as busy for a short pause before the loop starts. The read button is disabled
// too, because its command would otherwise run alongside the key test.
void CSelfTestDlg::OnBnClickedStart() {
    CallHost(marbolt::HostSetBusy);
    plat::BeginWaitCursor();
    plat::Pause(kButtonPauseMs);
    CallHost(marbolt::HostSetIdle);
    plat::EndWaitCursor();
    plat::EnableWindow(GetDlgItem(kIdStart), false);
    plat::EnableWindow(GetDlgItem(readStatusId_), false);
    // If another operation is running no loop starts, and the buttons stay disabled until Stop.
    if (!IsWorkerBusy()) StartWorkerOperation(this, kOpSelfTestLoop);
}

void CSelfTestDlg::OnBnClickedStop() {
    // With nothing running there is nothing to stop, but the buttons a
    // refused start disabled come back.
    if (StopWorkerLoop()) plat::Pause(kButtonPauseMs);
    plat::EnableWindow(GetDlgItem(kIdStart), true);
    plat::EnableWindow(GetDlgItem(readStatusId_), true);
}

// Leaving the page acts like a click on Stop, which ends a running loop and enables the buttons
// again.
plat::LRESULT CSelfTestDlg::OnStopPage() {
    SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(kIdStop, plat::BN_CLICKED), 0);
    return 0;
}

}  // namespace pcore
