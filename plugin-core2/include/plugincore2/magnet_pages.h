// The level plug-ins' magnetic characteristic page and the dialogs it
// opens: the automatic configuration (segment display of the float, the
// lamps, the three procedures on a thread of its own), its installation
// score and rod-length popups, and the top-signal check.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sync.h"
#include "platform/ui_chart.h"
#include "platform/ui_controls.h"
#include "platform/ui_dialog.h"
#include "platform/ui_segment_display.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/pages/settings_page.h"
#include "plugincore2/auto_config.h"

namespace pcore2 {

// The lengths and the magnet settings of both popups (the values, and the
// labels when the texts come from the dictionary).
void ShowMagnetParameters(plat::HWND dialog, bool labels, float rodLength, float position, float distance);

class CScoreDialog : public plat::Dialog {
public:
    static constexpr int kDialogId = 12085;
    explicit CScoreDialog(const AutoConfigForm& form = DefaultAutoConfigForm());
    static plat::DialogTemplate Template();

    int32_t m_score = 0;
    float m_rodLength = 0, m_floatPosition = 0, m_floatDistance = 0;

    plat::BOOL OnInitDialog() override;
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    void OnOK() override;

private:
    const AutoConfigForm& form_;
    plat::Font large_, medium_, small_;
};

class CRodLengthDlg : public plat::Dialog {
public:
    explicit CRodLengthDlg(const AutoConfigForm& form = DefaultAutoConfigForm())
        : plat::Dialog(pcore::g_PluginModule, form.rodLengthDialog), form_(form) {}
    static plat::DialogTemplate Template(int dialogId = 12151);
    static constexpr int kDialogId = 12151;

    float m_rodLength = 0, m_floatPosition = 0, m_floatDistance = 0;

    plat::BOOL OnInitDialog() override;

private:
    const AutoConfigForm& form_;
};

// The message the worker sends after a successful signal read.
inline constexpr plat::UINT WM_AUTOCONFIG_SIGNAL = 0x7E8;

class CAutoConfigDlg : public plat::Dialog, private AutoConfigUi {
public:
    static constexpr int kDialogId = 12083;
    static constexpr int kIdStart = 2016, kIdExit = 2017;
    static constexpr int kIdPolarity = 19073, kIdCheck = 13002, kIdRodLength = 13003;
    static constexpr int kIdDisplay = 24018, kIdLetters = 30016, kIdGain = 30030, kIdQuality = 30017;
    static constexpr int kIdSendLamp = 13075, kIdReceiveLamp = 13077;
    // Monitoring passes between two mode requests.
    static constexpr int32_t kModeRequestPasses = 30;

    explicit CAutoConfigDlg(const AutoConfigForm& form = DefaultAutoConfigForm());
    ~CAutoConfigDlg() override;
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool OnClose() override;
    void OnOK() override;
    void OnCancel() override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    AutoConfigSession& Session() { return session_; }
    // The start's pause (ms) that tests shorten.
    uint32_t startPauseMs = 800;
    // The operation Start requested and not yet ended (0 none).
    int32_t RequestedOperation();
    bool WorkerRunning();

private:
    void RunWorkerLoop();
    void StopWorker();
    void OnSignalUpdate();
    void SetItemTextIfChanged(int id, const std::string& text);

    // AutoConfigUi, on the worker.
    void SetLamp(bool send, bool active) override;
    void SignalUpdated() override;
    int MessageBox(const std::string& text, const std::string& caption, plat::UINT style) override;
    void ShowScore(int32_t score, float rodLength, float position, float distance) override;
    void ShowRodLength(float rodLength, float position, float distance) override;
    bool RodLengthChecked() override;

    const AutoConfigForm& form_;
    AutoConfigSession session_;
    plat::CriticalSection threadLock_, operationLock_;
    bool running_ = false, threadEnded_ = true;
    int32_t requested_ = kAcNone;
    plat::Thread thread_;
    plat::SegmentDisplay display_;
    int32_t sensorType_ = kSensorGuskL8;
    std::optional<plat::Font> boxFont_, monitorFont_;  // a face of the form's own
};

// ---------------------------------------------------------------------------
// Top-signal check (13073)

// The top-signal check's polling on a thread of its own: HART 33 for float
// 1's sensor value, signal strength and signal status (device variables 4,
// 64, 65, 65) under the lock, then sample(result) outside it, until Stop.
// A failed poll waits failedPollWaitMs (a stop cuts the wait short), so a
// dead line is not asked again at once. ended runs once after the last
// cycle, on the polling thread.
class TopSignalPoller {
public:
    TopSignalPoller(std::function<void(int32_t)> sample, std::function<void()> ended)
        : sample_(std::move(sample)), ended_(std::move(ended)) {}
    ~TopSignalPoller();
    TopSignalPoller(const TopSignalPoller&) = delete;
    TopSignalPoller& operator=(const TopSignalPoller&) = delete;

    uint32_t failedPollWaitMs = 250;
    static pcore::HartRequest Request();

    void Start();
    // Clears the run flag; the present cycle ends first.
    void Stop();
    // Stop and wait for the thread's end (on the UI thread the wait serves
    // the thread's calls).
    void StopAndWait();
    bool Ended() const { return ended_flag_.load(); }
    // Held during each transaction; the dialog holds it while it shows the
    // records.
    plat::CriticalSection& Lock() { return lock_; }

private:
    void Run();

    std::function<void(int32_t)> sample_;
    std::function<void()> ended_;
    plat::CriticalSection lock_;
    std::atomic<bool> run_{false}, ended_flag_{true};
    plat::Thread thread_;
};

// What a level model changes in the top-signal check.
struct TopSignalForm {
    // Points of the value rows' font: Chinese, other languages, Russian.
    std::array<int, 3> fontPoints = {12, 11, 10};
};

class CGuskTopTestDlg : public plat::Dialog {
public:
    static constexpr int kDialogId = 13073;
    static constexpr int kIdHistoryChart = 12111, kIdSignalChart = 12110, kIdResolution = 15010;
    static constexpr int kIdPolarity = 3012, kIdMode = 15026, kIdDeadZone = 3014, kIdThreshold = 17079;
    static constexpr int kIdState = 17077, kIdStrength = 18239, kIdSensor = 17081;
    static constexpr plat::UINT_PTR kEndTimer = 0;
    // The samples the history shows at once.
    static constexpr size_t kHistoryWindow = 100;

    explicit CGuskTopTestDlg(const TopSignalForm& form = {});
    ~CGuskTopTestDlg() override;
    static plat::DialogTemplate Template();

    // The pause between the thread's last cycle and the dialog's end (ms).
    uint32_t endDelayMs = 150;
    TopSignalPoller& Poller() { return poller_; }

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool OnClose() override;
    void OnCancel() override;
    void OnOK() override;
    void OnTimer(plat::UINT_PTR id) override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    void InitDictTexts();
    void SetUpHistoryChart();
    void SetUpSignalChart();
    void OnSample(int32_t result);
    void ShowSignalValues();
    void PlotSensorHistory();
    void PlotSignalPoint();

    const TopSignalForm form_;
    TopSignalPoller poller_;
    int32_t resolution_ = 0;
    bool recentre_ = false;
    plat::ChartCtrl historyChart_, signalChart_;
    std::vector<double> history_;
    std::vector<double> signalX_, signalY_;
    plat::ChartLineSeries* historyLine_ = nullptr;
    plat::ChartPointsSeries* signalPoints_ = nullptr;
    plat::ComboBoxCtrl resolutionCombo_;
    std::string mm_, mv_;
};

// What a level model changes in the magnetic characteristic page.
struct MagnetPageForm {
    const AutoConfigForm* autoConfig = nullptr;  // null: the default words
    TopSignalForm topSignal;
    // The box of a mode request around Auto Config that failed (null: the
    // framework's send failure) and of an empty additional offset that was
    // changed (null: the offset's range message).
    const char* modeRequestFailedKey = nullptr;
    const char* emptyOffsetKey = nullptr;
    // Points of the hints' font, other languages and Russian (0: the
    // page's own font).
    std::array<int, 2> hintFontPoints = {0, 0};
};

class CMagnetParametersDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12056;
    static constexpr int kIdSignalCheck = 19045, kIdAutoConfig = 19044;
    explicit CMagnetParametersDlg(MagnetPageForm form = {}) : SettingsPage(kDialogId), form_(form) {}
    static plat::DialogTemplate Template();
    static void AddTemplates(plat::ModuleResources& resources);

    plat::BOOL OnInitDialog() override;
    plat::LRESULT OnEnterKey() override { return 0; }
    plat::LRESULT OnStopPage() override { return 0; }
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool IsSettingCombo(int id) const override;
    void ShowDeviceValues() override;

    // The checks before a write: the key of the first that fails, or null.
    const char* ValidationFailure();
    // They take empty fields too, with the message of each field.
    bool ChecksEmptyField(int, const pcore::CDDLEdit&) const override { return true; }
    const char* EmptyMessageKeyOf(int buttonId, const pcore::CDDLEdit& field) const override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    int32_t WriteSequence();
    void OnAutoConfig();
    void OnSignalCheck();
    void EnableFloatTwoEdits(bool on);

    const MagnetPageForm form_;
    pcore::CDDLComboBox polarity_, workMode_, floats_, gain_;
    pcore::CDDLEdit threshold_, deadZone_, interval_, bottom_, minimum_, offset_, rod_;
};

}  // namespace pcore2
