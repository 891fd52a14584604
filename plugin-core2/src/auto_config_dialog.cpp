// The automatic configuration dialog (its own worker thread: monitoring the
// float, or one of the five operations), its installation score popup and
// its rod-length popup.
#include <cmath>

#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_controls.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_base.h"
#include "plugincore/page_routines.h"
#include "plugincore2/magnet_pages.h"

namespace pcore2 {

namespace {

// Shows the automatic configuration dialog with its score and rod-length popups and drives the
// work behind them. While the dialog is open one worker thread loops, monitoring the signal until
// Start leaves an operation in requested_, which it then runs through session_. requested_ is
// guarded by operationLock_, running_ and threadEnded_ by threadLock_. The worker reports fresh
// readings by a window message, so that the window's own thread fills the fields from the shared
// level data. Each way of closing first stops the worker, while the window still serves its
// messages.
constexpr int kIconReceiveIdle = 12096, kIconReceiveActive = 12097, kIconSendIdle = 12098,
              kIconSendActive = 12099;

struct Label {
    int id;
    const char* key;
};
constexpr Label kParameterLabels[] = {{3013, "RLD_STATIC_S0"}, {3014, "RLD_STATIC_S1"}, {15023, "RLD_STATIC_S2"},
                                      {15024, "RLD_STATIC_S3"}, {15025, "RLD_STATIC_S4"}, {3030, "RLD_STATIC_S5"},
                                      {3031, "RLD_STATIC_S6"},  {3017, "RLD_STATIC_S7"}};
// The group box, labels and value fields that get the popup's font; a row added to
// AddParameterRows needs both its ids here and its label in kParameterLabels.
constexpr int kParameterIds[] = {3013, 3014, 15023, 15024, 15025, 17076, 17077, 17078, 17079, 3030, 17084, 3031, 17083,
                                 3017, 17082};

// The parameter rows of both popups from y on.
void AddParameterRows(std::vector<plat::ControlTemplate>& c, int y) {
    c.push_back(plat::GroupBox("Parameters:", 3013, 8, y, 224, 104));
    // Label id first, value id second, in the order of the captions below. The loop pairs both
    // arrays by index, so a new row goes to the same place in each.
    const std::pair<int, int> rows[] = {{3014, 17076}, {15023, 17077}, {15024, 17078}, {15025, 17079},
                                        {3030, 17084}, {3031, 17083},  {3017, 17082}};
    const char* captions[] = {"N/S Polarity:", "Signal Amplitude:", "Dead Zone:", "Mode:", "Rod Length:",
                              "Float Distance From Bottom:", "Float Position:"};
    for (size_t i = 0; i < std::size(rows); ++i) {
        // For y 70 the seventh row starts at 70 + 12 + 6 * 13 = 160 and ends at 170, inside the
        // box that ends at 174.
        const int ry = y + 12 + static_cast<int>(i) * 13;
        c.push_back(plat::LText(captions[i], rows[i].first, 16, ry, 120, 10));
        c.push_back(plat::LText("", rows[i].second, 140, ry, 88, 10));
    }
}

void SetLabels(plat::HWND dialog, std::span<const Label> labels) {
    for (const Label& l : labels) pcore::SetDlgItemDictText(dialog, l.id, l.key);
}

}  // namespace

// Shows the three measured values handed in and takes the rest from the shared level data, so that
// data must be current when a popup opens. Without labels the template's own captions stay.
void ShowMagnetParameters(plat::HWND dialog, bool labels, float rodLength, float position, float distance) {
    const LevelDeviceData& d = LevelData();
    if (labels) SetLabels(dialog, kParameterLabels);
    const std::string mm = pcore::GetDictText("unit_mm");
    plat::SetDlgItemText(dialog, 17084, RodLengthText(rodLength, rodLength));
    plat::SetDlgItemText(dialog, 17083, RodLengthText(rodLength, distance));
    // The 0 switches off the unknown test of RodLengthText: the position is shown whatever the rod
    // length, while the distance above is unknown together with it.
    plat::SetDlgItemText(dialog, 17082, RodLengthText(0, position));
    plat::SetDlgItemText(dialog, 17076, PolarityLetter(d.NsPolarity.UInt()));
    plat::SetDlgItemText(dialog, 17077,
                         plat::SafeFormat("%d %s", static_cast<int64_t>(d.SignalThreshold.UInt()),
                                          pcore::GetDictText("unit_mv")));
    plat::SetDlgItemText(dialog, 17078, plat::SafeFormat("%d %s", static_cast<int64_t>(d.DeadZone.UInt()), mm));
    plat::SetDlgItemText(dialog, 17079, d.Magnification.FormatText());
}

// ---------------------------------------------------------------------------
// Score (12085)

CScoreDialog::CScoreDialog(const AutoConfigForm& form)
    : plat::Dialog(pcore::g_PluginModule, kDialogId),
      form_(form),
      large_(plat::Font::FromHeight(form.scoreFontFace, form.scoreFontHeights[0], 700)),
      medium_(plat::Font::FromHeight(form.scoreFontFace, form.scoreFontHeights[1], 400)),
      small_(plat::Font::FromHeight(form.scoreFontFace, form.scoreFontHeights[2], 400)) {}

plat::DialogTemplate CScoreDialog::Template() {
    plat::DialogTemplate t;
    t.id = kDialogId;
    t.cx = 240;
    t.cy = 196;
    t.caption = "Score";
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    t.controls = {
        plat::GroupBox("Installation status:", 3011, 8, 4, 224, 62),
        plat::LText("Installation level:", 3008, 16, 18, 110, 14),
        plat::LText("Good:", 30018, 130, 14, 96, 20),
        plat::LText("Installation score:", 3010, 16, 42, 110, 14),
        plat::LText("100", 30019, 130, 38, 96, 20),
    };
    AddParameterRows(t.controls, 70);
    t.controls.push_back(plat::DefPushButton("OK", plat::IDOK, 95, 178, 50, 14));
    return t;
}

// Runs inside DoModal, so the score and the measured values must have been set before. The
// template's "Good:" and "100" are overwritten here.
plat::BOOL CScoreDialog::OnInitDialog() {
    plat::Dialog::OnInitDialog();
    for (int id : {3011, 3013, 3014, 15023, 15024, 15025, 17076, 17077, 17078, 17079, 3030, 17084, 3031, 17083, 3017,
                   17082})
        plat::SetWindowFont(plat::GetDlgItem(m_hWnd, id), small_);
    for (int id : {3008, 3010}) plat::SetWindowFont(plat::GetDlgItem(m_hWnd, id), medium_);
    for (int id : {30018, 30019}) plat::SetWindowFont(plat::GetDlgItem(m_hWnd, id), large_);
    if (form_.dictionaryTexts) {
        SetWindowText(pcore::GetDictText("SCORED_TITLE"));
        constexpr Label kLabels[] = {{3011, "SCORED_TITLE"}, {3008, "SCORED_STATIC_S0"}, {3010, "SCORED_STATIC_S1"}};
        SetLabels(m_hWnd, kLabels);
    }
    SetDlgItemText(30019, plat::SafeFormat("%d", static_cast<int64_t>(m_score)));
    SetDlgItemText(30018, pcore::GetDictText(ScoreGradeKey(m_score)));
    ShowMagnetParameters(m_hWnd, form_.dictionaryTexts, m_rodLength, m_floatPosition, m_floatDistance);
    return plat::TRUE;
}

plat::HBRUSH CScoreDialog::OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) {
    const plat::HBRUSH brush = plat::Dialog::OnCtlColor(dc, ctl, ctlType);
    const int id = plat::GetDlgCtrlID(ctl);
    // Set after the base class has had its turn, so that its colours cannot replace this one. Only
    // the grade and the score take the score's colour.
    if (id == 30018 || id == 30019) dc.SetTextColor(ScoreColour(m_score));
    return brush;
}

void CScoreDialog::OnOK() {
    const plat::HCURSOR old = plat::SetCursor(plat::LoadCursor(plat::kHostModule, plat::IDC_WAIT));
    plat::Pause(500);
    plat::SetCursor(old);
    plat::Dialog::OnOK();
}

// ---------------------------------------------------------------------------
// Rod length (12151)

plat::DialogTemplate CRodLengthDlg::Template(int dialogId) {
    plat::DialogTemplate t;
    t.id = dialogId;
    t.cx = 240;
    t.cy = 134;
    t.caption = "Rod Length";
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    AddParameterRows(t.controls, 4);
    t.controls.push_back(plat::DefPushButton("OK", plat::IDOK, 95, 114, 50, 14));
    return t;
}

plat::BOOL CRodLengthDlg::OnInitDialog() {
    plat::Dialog::OnInitDialog();
    const plat::Font& font = pcore::GetLanguageFont(11);
    for (int id : kParameterIds) plat::SetWindowFont(plat::GetDlgItem(m_hWnd, id), font);
    plat::SetWindowFont(plat::GetDlgItem(m_hWnd, plat::IDOK), font);
    if (form_.dictionaryTexts) {
        SetWindowText(pcore::GetDictText("RLD_TITLE"));
        pcore::SetDlgItemDictText(m_hWnd, plat::IDOK, "ok");
    }
    ShowMagnetParameters(m_hWnd, form_.dictionaryTexts, m_rodLength, m_floatPosition, m_floatDistance);
    return plat::TRUE;
}

// ---------------------------------------------------------------------------
// Auto configuration (12083)

CAutoConfigDlg::CAutoConfigDlg(const AutoConfigForm& form)
    : plat::Dialog(pcore::g_PluginModule, kDialogId), form_(form), session_(*this, form) {}

// The worker uses this object, so it must have ended before the members go. After an earlier stop
// threadEnded_ is still set and the wait returns at once.
CAutoConfigDlg::~CAutoConfigDlg() { StopWorker(); }

plat::DialogTemplate CAutoConfigDlg::Template() {
    plat::DialogTemplate t;
    t.id = kDialogId;
    t.cx = 350;
    t.cy = 178;
    t.caption = "Auto Config";
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    plat::ControlTemplate display = plat::CText("9.9.9.9.", kIdDisplay, 16, 24, 132, 34);
    t.controls = {
        plat::GroupBox("Signal Monitor:", 3008, 8, 4, 334, 88),
        display,
        plat::CText("Nn", kIdLetters, 154, 20, 182, 16),
        plat::CText("", kIdGain, 152, 38, 186, 16),
        plat::CText("0%", kIdQuality, 154, 56, 182, 16),
        plat::LText("Tx:", 13078, 16, 74, 16, 10),
        plat::Picture(kIdSendLamp, kIconSendIdle, 34, 72, 12, 12, plat::SS_ICON),
        plat::LText("Rx:", 13079, 56, 74, 16, 10),
        plat::Picture(kIdReceiveLamp, kIconReceiveIdle, 74, 72, 12, 12, plat::SS_ICON),
        plat::GroupBox("Auto Config:", 3011, 8, 96, 334, 54),
        plat::CheckBox("N/S Polarity", kIdPolarity, 14, 116, 108, 14),
        plat::CheckBox("Assembly Check", kIdCheck, 124, 116, 112, 14),
        plat::CheckBox("Rod Length", kIdRodLength, 238, 116, 100, 14),
        plat::PushButton("Start", kIdStart, 190, 156, 90, 16),
        plat::PushButton("Exit", kIdExit, 286, 156, 56, 16),
    };
    return t;
}

plat::BOOL CAutoConfigDlg::OnInitDialog() {
    plat::Dialog::OnInitDialog();
    display_.SubclassDlgItem(kIdDisplay, m_hWnd);
    if (form_.dialogFontFace) {
        boxFont_.emplace(plat::Font::FromHeight(form_.dialogFontFace, form_.dialogFontHeights[0], 400));
        monitorFont_.emplace(plat::Font::FromHeight(form_.dialogFontFace, form_.dialogFontHeights[1], 400));
        for (int id : {3011, kIdStart, kIdPolarity, kIdCheck, kIdRodLength})
            plat::SetWindowFont(plat::GetDlgItem(m_hWnd, id), *boxFont_);
        for (int id : {3008, kIdLetters, kIdQuality, kIdGain}) plat::SetWindowFont(plat::GetDlgItem(m_hWnd, id), *monitorFont_);
    } else {
        for (int id : {3008, 3011, kIdStart, kIdPolarity, kIdCheck, kIdRodLength})
            plat::SetWindowFont(plat::GetDlgItem(m_hWnd, id), pcore::GetLanguageFont(12));
        for (int id : {kIdLetters, kIdQuality, kIdGain})
            plat::SetWindowFont(plat::GetDlgItem(m_hWnd, id), pcore::GetLanguageFont(18));
    }
    display_.SetBackColor(plat::RGB(192, 192, 192));
    display_.SetColor(plat::RGB(192, 192, 192), plat::RGB(0, 0, 255));
    display_.SetText("00000");
    if (form_.dictionaryTexts) {
        SetWindowText(pcore::GetDictText("ACD_TITLE"));
        constexpr Label kLabels[] = {{3008, "ACD_STATIC_S0"},        {3011, "ACD_TITLE"},
                                     {kIdPolarity, "ACD_CHECK_S0"},  {kIdCheck, "ACD_CHECK_S1"},
                                     {kIdRodLength, "ACD_CHECK_S2"}, {kIdStart, "DIALOG12_BUTTON_S0"},
                                     {kIdExit, "DIALOG12_BUTTON_S1"}};
        SetLabels(m_hWnd, kLabels);
    }
    SetLamp(true, false);
    SetLamp(false, false);
    {
        plat::CsLock l(operationLock_);
        requested_ = kAcNone;
    }
    for (int id : {kIdPolarity, kIdCheck, kIdRodLength}) plat::CheckDlgButton(m_hWnd, id, plat::BST_CHECKED);
    // Held to the end of the method. Both flags must be set before the thread looks at them, or
    // its first test would fail and end the loop at once; a worker already running is left alone.
    plat::CsLock l(threadLock_);
    if (!running_) {
        running_ = true;
        threadEnded_ = false;
        thread_.Start([this] { RunWorkerLoop(); });
    }
    return plat::TRUE;
}

int32_t CAutoConfigDlg::RequestedOperation() {
    plat::CsLock l(operationLock_);
    return requested_;
}

bool CAutoConfigDlg::WorkerRunning() {
    plat::CsLock l(threadLock_);
    return running_ && !threadEnded_;
}

// Each turn copies the request under the lock and then works without it, so the dialog can set a
// new request without waiting for the device.
void CAutoConfigDlg::RunWorkerLoop() {
    const auto go = [this] {
        plat::CsLock l(threadLock_);
        return running_ && !threadEnded_;
    };
    int32_t passes = 0;
    while (go()) {
        int32_t operation = kAcNone;
        {
            plat::CsLock l(operationLock_);
            operation = requested_;
        }
        if (operation == kAcNone) {
            const int32_t r = session_.MonitorPass();
            // A stop may have come during the exchange; leaving here spares the dialog an update
            // while it closes.
            if (!go()) break;
            if (r == 1) SignalUpdated();
            else plat::Pause(session_.retryWaitMs);  // a dead line is not asked again at once
            // The mode request waits for kModeRequestPasses passes. Success starts the count
            // again, while after a failure it stays above the limit and the next pass asks again.
            // With a limit of 3 and no failure, passes 4, 7 and 10 ask.
            if (passes >= kModeRequestPasses) {
                const int32_t m = session_.ModeRequest();
                if (!go()) break;
                if (m == 1) passes = 0;
            }
            ++passes;
        } else if (operation >= kAcPolarity && operation <= kAcPolarityRodLength) {
            // Runs to its end on this thread, so monitoring rests meanwhile. The request is
            // cleared only afterwards, which keeps RequestedOperation telling what is running.
            session_.RunOperation(operation);
            plat::CsLock l(operationLock_);
            requested_ = kAcNone;
        }
        plat::Sleep(1);
    }
    // The thread's last act: the flag is set under the lock and the waiter woken, because
    // StopWorker waits for threadEnded_ without a time limit. Every way out of the loop must pass
    // here.
    plat::CsLock l(threadLock_);
    threadEnded_ = true;
    running_ = false;
    plat::NotifyWaiters();
}

// Asks the worker to stop, waits until it reports its end, then joins it. threadLock_ is released
// before the wait, since the worker needs it to read running_ and to set threadEnded_.
void CAutoConfigDlg::StopWorker() {
    {
        plat::CsLock l(threadLock_);
        running_ = false;
    }
    // The worker calls into this dialog: the wait keeps serving it.
    plat::WaitUntil(
        [this] {
            plat::CsLock l(threadLock_);
            return threadEnded_;
        },
        plat::kInfinite);
    thread_.Join(1000);
}

bool CAutoConfigDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code != plat::BN_CLICKED) return plat::Dialog::OnCommand(id, code, control);
    if (id == kIdStart) {
        const int32_t operation =
            OperationOfBoxes(plat::IsDlgButtonChecked(m_hWnd, kIdPolarity) == plat::BST_CHECKED,
                             plat::IsDlgButtonChecked(m_hWnd, kIdCheck) == plat::BST_CHECKED,
                             plat::IsDlgButtonChecked(m_hWnd, kIdRodLength) == plat::BST_CHECKED);
        if (operation == kAcNone) return true;
        const plat::HCURSOR old = plat::SetCursor(plat::LoadCursor(plat::kHostModule, plat::IDC_WAIT));
        {
            plat::CsLock l(operationLock_);
            // Only left for the worker, which picks it up on its next turn; the lock is dropped
            // before the pause so that this can happen meanwhile.
            requested_ = operation;
        }
        plat::Pause(startPauseMs);
        plat::SetCursor(old);
        return true;
    }
    if (id == kIdCheck || id == kIdRodLength) {
        // Tested after a click on either box, so a rod length unticked while the check is ticked
        // is ticked again. Unticking the check leaves the rod length as it is.
        if (plat::IsDlgButtonChecked(m_hWnd, kIdCheck) == plat::BST_CHECKED)
            plat::CheckDlgButton(m_hWnd, kIdRodLength, plat::BST_CHECKED);
        return true;
    }
    if (id == kIdExit) {
        // Goes through OnClose, so the worker is stopped before the dialog ends.
        SendMessage(plat::WM_CLOSE, 0, 0);
        return true;
    }
    return plat::Dialog::OnCommand(id, code, control);
}

// The host is marked busy while the worker finishes its current step. EndDialog comes after that,
// since until then the worker may still send to this window.
bool CAutoConfigDlg::OnClose() {
    pcore::CallHost(marbolt::HostSetBusy);
    StopWorker();
    pcore::CallHost(marbolt::HostSetIdle);
    EndDialog(plat::IDCANCEL);
    return false;
}

void CAutoConfigDlg::OnOK() {
    StopWorker();
    plat::Dialog::OnOK();
}

void CAutoConfigDlg::OnCancel() {
    StopWorker();
    plat::Dialog::OnCancel();
}

// WM_AUTOCONFIG_SIGNAL comes from the worker through SendMessage, so the controls are changed on
// the window's own thread.
plat::LRESULT CAutoConfigDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == WM_AUTOCONFIG_SIGNAL) {
        if (wParam == 1) OnSignalUpdate();
        return 0;
    }
    if (msg == plat::WM_SETCURSOR) {
        // Stays 1 if the host does not fill it in, which leads to the normal cursor. For state 2
        // the TRUE ends the handling, otherwise the base class could set its own cursor over the
        // wait cursor.
        int32_t state = 1;
        pcore::CallHost(marbolt::HostGetCommState, nullptr, 0, nullptr, 0, &state);
        if (state == 2) {
            plat::SetCursor(plat::LoadCursor(plat::kHostModule, plat::IDC_WAIT));
            return plat::TRUE;
        }
    }
    return plat::Dialog::WindowProc(msg, wParam, lParam);
}

void CAutoConfigDlg::SetItemTextIfChanged(int id, const std::string& text) {
    if (GetDlgItemText(id) != text) SetDlgItemText(id, text);
}

void CAutoConfigDlg::OnSignalUpdate() {
    LevelDeviceData& d = LevelData();
    const double position = d.Float1Sensor.Float();
    // Rounds by adding 0.5 and cutting, 1234.6 to 1235. The limit of 2e9 keeps the sum inside 32
    // bits; anything beyond it, or not finite, shows dashes.
    const std::string shown =
        std::isfinite(position) && std::fabs(position) < 2e9
            ? plat::SafeFormat("%d", static_cast<int64_t>(static_cast<int32_t>(position + 0.5)))
            : std::string("-----");
    if (display_.Text() != shown) display_.SetText(shown);
    SetItemTextIfChanged(kIdQuality, plat::SafeFormat("%d%%+%d", static_cast<int64_t>(d.DeviceVariable65Byte3.UInt()),
                                                      static_cast<int64_t>(LowByteOf(d.DeviceVariable74.Float()))));
    SetItemTextIfChanged(kIdGain, d.Magnification.FormatText());
    ReadSensorType(&sensorType_);
    const auto letter = [](uint32_t b, bool capital) {
        if (b == kPolarityN) return capital ? "N" : "n";
        if (b == kPolarityS) return capital ? "S" : "s";
        return "-";
    };
    std::string letters = letter(d.DeviceVariable65Byte0.UInt(), true);
    // kSensorGuskL8 shows one letter. The others get a second in lower case and, unless
    // MagnetNumber is 1, a third: N, N and S read "Nns".
    if (sensorType_ != kSensorGuskL8) {
        letters += letter(d.DeviceVariable65Byte1.UInt(), false);
        if (d.MagnetNumber.UInt() != 1) letters += letter(d.DeviceVariable65Byte2.UInt(), false);
    }
    // A status other than zero goes in front in hexadecimal: 0x80 puts "E80" and four spaces
    // before the letters.
    if (const uint32_t status = d.MagnetBlockByte0.UInt(); status != 0)
        letters = plat::SafeFormat("E%02X    ", static_cast<int64_t>(status)) + letters;
    SetItemTextIfChanged(kIdLetters, letters);
}

void CAutoConfigDlg::SetLamp(bool send, bool active) {
    const int icon = send ? (active ? kIconSendActive : kIconSendIdle) : (active ? kIconReceiveActive : kIconReceiveIdle);
    plat::StaticSetIcon(GetDlgItem(send ? kIdSendLamp : kIdReceiveLamp), plat::LoadIcon(pcore::g_PluginModule, icon));
}

// SendMessage returns only after the window has handled the message, so the worker waits here. A
// dialog thread that stopped serving messages while waiting for the worker would leave both stuck.
void CAutoConfigDlg::SignalUpdated() { SendMessage(WM_AUTOCONFIG_SIGNAL, 1, 0); }

int CAutoConfigDlg::MessageBox(const std::string& text, const std::string& caption, plat::UINT style) {
    return plat::MessageBox(m_hWnd, text, caption, style);
}

// The members are set before DoModal, because OnInitDialog reads them there; the caller is held
// until the popup is closed.
void CAutoConfigDlg::ShowScore(int32_t score, float rodLength, float position, float distance) {
    CScoreDialog dlg(form_);
    dlg.m_score = score;
    dlg.m_rodLength = rodLength;
    dlg.m_floatPosition = position;
    dlg.m_floatDistance = distance;
    dlg.DoModal(m_hWnd);
}

void CAutoConfigDlg::ShowRodLength(float rodLength, float position, float distance) {
    CRodLengthDlg dlg(form_);
    dlg.m_rodLength = rodLength;
    dlg.m_floatPosition = position;
    dlg.m_floatDistance = distance;
    dlg.DoModal(m_hWnd);
}

// Reads the box at the moment of the call, which may differ from its state when Start was clicked.
bool CAutoConfigDlg::RodLengthChecked() { return plat::IsDlgButtonChecked(m_hWnd, kIdRodLength) == plat::BST_CHECKED; }

}  // namespace pcore2
