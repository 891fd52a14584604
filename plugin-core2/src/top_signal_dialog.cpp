// The top-signal check: float 1's sensor value, signal strength and state
// polled on a thread of its own, shown as texts, as a running history of
// the sensor value and as signal strength along the rod.
#include <cmath>

#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_base.h"
#include "plugincore2/magnet_pages.h"

namespace pcore2 {

namespace {

constexpr int kValueRowIds[] = {3011, 3012, 3013, 3014, 15025, 15026, 17076, 17077,
                                17078, 17079, 17080, 17081, 18232, 18239, 17082, CGuskTopTestDlg::kIdResolution};

struct DictLabel {
    int id;
    const char* key;
};
constexpr DictLabel kDictLabels[] = {
    {3011, "DIALOG1_STATIC_S3"}, {15025, "DIALOG1_STATIC_S6"}, {3013, "DIALOG1_STATIC_S7"},
    {17084, "TTD_STATIC_S1"},    {17083, "TTD_STATIC_S0"},     {17082, "TTD_STATIC_S2"},
    {17076, "TTD_STATIC_S3"},    {18232, "TTD_STATIC_S4"},     {17078, "DIALOG1_STATIC_S4"},
    {17080, "TTD_STATIC_S5"}};

constexpr double kSignalAxisMax = 2000, kPercentAxisMax = 100;

}  // namespace

// ---------------------------------------------------------------------------
// Polling

TopSignalPoller::~TopSignalPoller() { StopAndWait(); }

pcore::HartRequest TopSignalPoller::Request() { return pcore::HartRequest().Byte(4).Byte(64).Byte(65).Byte(65); }

void TopSignalPoller::Start() {
    if (!ended_flag_.load()) return;
    thread_.Join(plat::kInfinite);
    run_ = true;
    ended_flag_ = false;
    thread_.Start([this] { Run(); });
}

void TopSignalPoller::Stop() {
    run_ = false;
    plat::NotifyWaiters();
}

void TopSignalPoller::StopAndWait() {
    Stop();
    plat::WaitUntil([this] { return ended_flag_.load(); }, plat::kInfinite);
    thread_.Join(1000);
}

void TopSignalPoller::Run() {
    do {
        int32_t result = 0;
        {
            plat::CsLock l(lock_);
            result = pcore::RunCommandStep(33, Request());
        }
        if (sample_) sample_(result);
        if (result != 1) {
            const uint32_t start = plat::GetTickCount(), wait = failedPollWaitMs;
            while (run_.load() && plat::GetTickCount() - start < wait) plat::Sleep(5);
        } else {
            plat::Sleep(1);
        }
    } while (run_.load());
    if (ended_) ended_();
    ended_flag_ = true;
    plat::NotifyWaiters();
}

// ---------------------------------------------------------------------------
// The dialog

CGuskTopTestDlg::CGuskTopTestDlg(const TopSignalForm& form)
    : plat::Dialog(pcore::g_PluginModule, kDialogId),
      form_(form),
      poller_([this](int32_t r) { SendMessage(marbolt::WM_PAGE_SAMPLE, static_cast<plat::WPARAM>(r), 0); },
              [this] { SetTimer(kEndTimer, endDelayMs); }) {}

CGuskTopTestDlg::~CGuskTopTestDlg() { poller_.StopAndWait(); }

plat::DialogTemplate CGuskTopTestDlg::Template() {
    plat::DialogTemplate t;
    t.id = kDialogId;
    t.cx = 542;
    t.cy = 272;
    t.caption = "Top Signal Check";
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    t.controls = {plat::GroupBox("Float 1:", 17083, 8, 4, 228, 134),
                  plat::GroupBox("Chart 1:", 17084, 242, 4, 292, 262)};
    const std::pair<int, int> rows[] = {{3011, 3012},   {15025, 15026}, {3013, 3014},  {17078, 17079},
                                        {17076, 17077}, {18232, 18239}, {17080, 17081}};
    const char* captions[] = {"Polarity:", "Mode:", "Dead Zone:", "Signal Threshold:", "State:", "Signal Strength:",
                              "Sensor Value:"};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const int y = 18 + static_cast<int>(i) * 14;
        t.controls.push_back(plat::LText(captions[i], rows[i].first, 14, y, 96, 10));
        t.controls.push_back(plat::LText("", rows[i].second, 112, y, 120, 10));
    }
    t.controls.push_back(plat::LText("Resolution:", 17082, 14, 118, 96, 10));
    t.controls.push_back(plat::ComboBox(kIdResolution, 112, 116, 66, 60, plat::CBS_DROPDOWNLIST | plat::WS_TABSTOP));
    t.controls.push_back(
        plat::Control("", kIdHistoryChart, plat::kChartClassName, plat::WS_BORDER, 248, 16, 280, 120));
    t.controls.push_back(
        plat::Control("", kIdSignalChart, plat::kChartClassName, plat::WS_BORDER, 248, 142, 280, 118));
    return t;
}

plat::BOOL CGuskTopTestDlg::OnInitDialog() {
    plat::Dialog::OnInitDialog();
    mm_ = pcore::GetDictText("unit_mm");
    mv_ = pcore::GetDictText("unit_mv");
    resolutionCombo_.SubclassDlgItem(kIdResolution, m_hWnd);
    resolutionCombo_.ResetContent();
    resolutionCombo_.SetItemData(resolutionCombo_.AddString(pcore::GetDictText("High")), 0);
    resolutionCombo_.SetItemData(resolutionCombo_.AddString(pcore::GetDictText("Low")), 1);
    resolutionCombo_.SetCurSel(0);
    resolution_ = 0;
    const int32_t language = pcore::g_LanguageDictionary.languageIndex;
    const int points = language == pcore::kLanguageChinese   ? form_.fontPoints[0]
                       : language == pcore::kLanguageRussian ? form_.fontPoints[2]
                                                             : form_.fontPoints[1];
    const plat::Font& font = pcore::GetLanguageFont(points);
    for (int id : kValueRowIds) plat::SetWindowFont(GetDlgItem(id), font);
    SetWindowText(pcore::GetDictText("TTD_TITLE"));
    InitDictTexts();
    historyChart_.SubclassDlgItem(kIdHistoryChart, m_hWnd);
    signalChart_.SubclassDlgItem(kIdSignalChart, m_hWnd);
    SetUpHistoryChart();
    SetUpSignalChart();
    poller_.Start();
    return plat::FALSE;
}

void CGuskTopTestDlg::InitDictTexts() {
    for (const DictLabel& l : kDictLabels) pcore::SetDlgItemDictText(m_hWnd, l.id, l.key);
}

void CGuskTopTestDlg::SetUpHistoryChart() {
    historyChart_.BottomAxis().SetMinMax(0, kPercentAxisMax);
    historyChart_.LeftAxis().SetMinMax(0, kPercentAxisMax);
    historyChart_.LeftAxis().SetLabel(pcore::GetDictText("TTD_STATIC_S6"));
    historyLine_ = historyChart_.CreateLineSeries();
    historyLine_->SetWidth(1);
    historyLine_->SetPenStyle(plat::PS_SOLID);
    historyLine_->Clear();
    history_.clear();
}

void CGuskTopTestDlg::SetUpSignalChart() {
    signalChart_.BottomAxis().SetMinMax(0, kSignalAxisMax);
    signalChart_.LeftAxis().SetMinMax(0, kPercentAxisMax);
    signalChart_.LeftAxis().SetLabel(pcore::GetDictText("TTD_STATIC_S4"));
    signalPoints_ = signalChart_.CreatePointsSeries();
    signalPoints_->SetPointSize(5, 5);
    signalPoints_->SetPointType(plat::ChartPointsSeries::Ellipse);
    signalX_.clear();
    signalY_.clear();
}

bool CGuskTopTestDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (id == kIdResolution && code == plat::CBN_SELCHANGE) {
        const int sel = resolutionCombo_.GetCurSel();
        if (sel >= 0) {
            const int32_t r = static_cast<int32_t>(resolutionCombo_.GetItemData(sel));
            if (r != resolution_) {
                resolution_ = r;
                recentre_ = true;
            }
        }
        return true;
    }
    return plat::Dialog::OnCommand(id, code, control);
}

// The close box, Escape and Enter only stop the polling: the dialog ends
// once the thread has finished its cycle and the end's pause has passed.
bool CGuskTopTestDlg::OnClose() {
    poller_.Stop();
    return false;
}

void CGuskTopTestDlg::OnCancel() { poller_.Stop(); }

void CGuskTopTestDlg::OnOK() {
    if (!poller_.Ended()) {
        poller_.Stop();
        return;
    }
    plat::Dialog::OnOK();
}

void CGuskTopTestDlg::OnTimer(plat::UINT_PTR id) {
    plat::Dialog::OnTimer(id);
    if (id != kEndTimer) return;
    KillTimer(kEndTimer);
    poller_.StopAndWait();
    plat::Dialog::OnOK();
}

plat::LRESULT CGuskTopTestDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == marbolt::WM_PAGE_SAMPLE) {
        OnSample(static_cast<int32_t>(wParam));
        return 0;
    }
    return plat::Dialog::WindowProc(msg, wParam, lParam);
}

void CGuskTopTestDlg::OnSample(int32_t result) {
    if (result == 0) return;
    plat::CsLock l(poller_.Lock());
    ShowSignalValues();
    PlotSensorHistory();
    PlotSignalPoint();
}

void CGuskTopTestDlg::ShowSignalValues() {
    LevelDeviceData& d = LevelData();
    const auto show = [this](int id, const std::string& text) {
        if (GetDlgItemText(id) != text) SetDlgItemText(id, text);
    };
    show(kIdPolarity, d.NsPolarity.UInt() == 160 ? "N" : "S");
    show(kIdMode, d.Magnification.FormatText());
    show(kIdDeadZone, plat::SafeFormat("%d %s", static_cast<int64_t>(d.DeadZone.UInt()), mm_));
    show(kIdThreshold, plat::SafeFormat("%d %s", static_cast<int64_t>(d.SignalThreshold.UInt()), mv_));
    show(kIdState, TopSignalStateText(d.MagnetBlockByte0.UInt()));
    show(kIdStrength, plat::SafeFormat("%.0f %%", d.Float1SignalStrength.Float()));
    show(kIdSensor, plat::SafeFormat("%.02f %s", d.Float1Sensor.Float(), d.Float1SensorUnit.FormatText()));
}

void CGuskTopTestDlg::PlotSensorHistory() {
    const double v = LevelData().Float1Sensor.Float();
    plat::ChartAxis& left = historyChart_.LeftAxis();
    if (const auto axis = HistoryAxisFor(v, left.Min(), left.Max(), resolution_, recentre_)) {
        recentre_ = false;
        left.SetMinMax(axis->first, axis->second);
    }
    history_.push_back(v);
    const size_t n = history_.size();
    if (n == kHistoryWindow) historyChart_.BottomAxis().SetAutomatic(true);
    const size_t first = n < kHistoryWindow ? 0 : n - kHistoryWindow;
    std::vector<double> x;
    x.reserve(n - first);
    for (size_t i = first; i < n; ++i) x.push_back(static_cast<double>(i));
    historyLine_->SetPoints(x.data(), history_.data() + first, x.size());
}

void CGuskTopTestDlg::PlotSignalPoint() {
    LevelDeviceData& d = LevelData();
    const double x = d.Float1Sensor.Float(), y = d.Float1SignalStrength.Float();
    if (const auto maximum = SignalAxisMaximumFor(x, signalChart_.BottomAxis().Max())) {
        signalChart_.BottomAxis().SetMinMax(0, *maximum);
        signalPoints_->Clear();
    }
    signalX_.push_back(x);
    signalY_.push_back(y);
    signalPoints_->SetPoints(signalX_.data(), signalY_.data(), signalX_.size());
    signalChart_.RefreshCtrl();
}

}  // namespace pcore2
