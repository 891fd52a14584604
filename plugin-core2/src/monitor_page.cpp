// The level monitor page: the magnet settings line, the trend of loop
// current and level, and one of four sub-panels with the live values, by
// the number of floats and the CH2 source. The worker polls command 33
// once a period (one more 33 for the panels with the second channel).
#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/paced_loop.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/monitor_dialog.h"
#include "plugincore2/level_collect.h"
#include "plugincore2/level_lists.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/level_worker.h"

namespace pcore2 {

namespace {

using V = MonitorValue;

// What a value field shows: its control, the format, the record and its
// unit (a unit record, or a fixed text).
struct ValueField {
    int valueId;
    const char* format;
    int unitId;
    const char* fixedUnit;
};

ValueField FieldOf(V v) {
    switch (v) {
    case V::Level: return {12063, "%.03f", 12064, nullptr};
    case V::Current: return {12107, "%.03f", 12066, "mA"};
    case V::Percent: return {30031, "%.03f", 12073, "%"};
    case V::Float1Sensor: return {12111, "%.03f", 12074, nullptr};
    case V::Float1Signal: return {12095, "%.0f", 12134, nullptr};
    case V::Temperature: return {12125, "%.01f", 12126, nullptr};
    case V::Ch2Current: return {12100, "%.03f", 12101, "mA"};
    case V::Ch2Percent: return {12123, "%.03f", 12075, "%"};
    case V::Float2Level: return {30038, "%.03f", 12118, nullptr};
    case V::Float2Sensor: return {12122, "%.03f", 12140, nullptr};
    case V::Float2Signal: return {12121, "%.0f", 12120, nullptr};
    }
    return {};
}

const pcore::HartVariable& RecordOf(V v) {
    const LevelDeviceData& d = LevelData();
    switch (v) {
    case V::Level: return d.PrimaryVariable;
    case V::Current: return d.LoopCurrent;
    case V::Percent: return d.PercentOfRange;
    case V::Float1Sensor: return d.Float1Sensor;
    case V::Float1Signal: return d.Float1SignalStrength;
    case V::Temperature: return d.Temperature;
    case V::Ch2Current: return d.Ch2Current;
    case V::Ch2Percent: return d.Ch2Percent;
    case V::Float2Level: return d.Float2Level;
    case V::Float2Sensor: return d.Float2Sensor;
    case V::Float2Signal: return d.Float2SignalStrength;
    }
    return d.PrimaryVariable;
}

const pcore::HartChoiceVariable* UnitOf(V v) {
    const LevelDeviceData& d = LevelData();
    switch (v) {
    case V::Level: return &d.PvUnit;
    case V::Float1Sensor: return &d.Float1SensorUnit;
    case V::Float1Signal: return &d.Float1SignalStrengthUnit;
    case V::Temperature: return &d.TemperatureUnit;
    case V::Float2Level: return &d.Float2LevelUnit;
    case V::Float2Sensor: return &d.Float2SensorUnit;
    case V::Float2Signal: return &d.Float2SignalStrengthUnit;
    default: return nullptr;
    }
}

// The unit text a field shows until the first sample.
const char* FirstUnitText(V v) {
    const ValueField f = FieldOf(v);
    if (f.fixedUnit) return f.fixedUnit;
    if (v == V::Temperature) return "degC";
    if (v == V::Float1Signal || v == V::Float2Signal) return "%";
    return "mm";
}

constexpr int kIdPolarity = 30016, kIdMode = 12131, kIdDeadZone = 12087, kIdPanelArea = 12135;
constexpr std::array<int, 10> kBodyIds = {pcore::kIdPageTitle, pcore::kIdSeparator, CMonitorDlg::kIdGraph, 3008,
                                          30029, kIdPolarity, 30027, kIdMode, 30028, kIdDeadZone};

}  // namespace

const std::array<MonitorPanelForm, 4>& MonitorPanels() {
    static const std::array<MonitorPanelForm, 4> panels = {{
        {12119,
         {{{30018, "DIALOG11_STATIC_S3", V::Level}, {24029, "DIALOG11_STATIC_S5", V::Current},
           {24017, "DIALOG11_STATIC_S6", V::Percent}},
          {{24018, "DIALOG11_STATIC_S4", V::Float1Sensor}, {12094, "DIALOG11_STATIC_S8", V::Float1Signal},
           {12128, "DIALOG11_STATIC_S7", V::Temperature}}},
         {}},
        {12113,
         {{{30018, "DIALOG11_STATIC_S3", V::Level}, {24029, "DIALOG11_STATIC_S5", V::Current},
           {24017, "DIALOG11_STATIC_S6", V::Percent}, {24018, "DIALOG11_STATIC_S4", V::Float1Sensor},
           {18226, "DIALOG11_STATIC_S8", V::Float1Signal}},
          {{18227, "DIALOG11_STATIC_S7", V::Temperature}, {24030, "DIALOG11_STATIC_S9", V::Ch2Current},
           {12124, "DIALOG11_STATIC_S10", V::Ch2Percent}}},
         {7, 8}},
        {12115,
         {{{30018, "DIALOG11_STATIC_S3", V::Level}, {24029, "DIALOG11_STATIC_S5", V::Current},
           {24017, "DIALOG11_STATIC_S6", V::Percent}, {24018, "DIALOG11_STATIC_S11", V::Float1Sensor},
           {18226, "DIALOG11_STATIC_S12", V::Float1Signal}, {18228, "DIALOG11_STATIC_S7", V::Temperature}},
          {{30019, "DIALOG11_STATIC_S13", V::Float2Level}, {24030, "DIALOG11_STATIC_S9", V::Ch2Current},
           {24019, "DIALOG11_STATIC_S10", V::Ch2Percent}, {24020, "DIALOG11_STATIC_S14", V::Float2Sensor},
           {18227, "DIALOG11_STATIC_S15", V::Float2Signal}}},
         {9, 7, 8, 11, 63}},
        {12117,
         {{{30018, "DIALOG11_STATIC_S3", V::Level}, {24029, "DIALOG11_STATIC_S5", V::Current},
           {24017, "DIALOG11_STATIC_S6", V::Percent}, {24018, "DIALOG11_STATIC_S11", V::Float1Sensor},
           {12094, "DIALOG11_STATIC_S12", V::Float1Signal}},
          {{30019, "DIALOG11_STATIC_S13", V::Float2Level}, {24020, "DIALOG11_STATIC_S14", V::Float2Sensor},
           {18228, "DIALOG11_STATIC_S15", V::Float2Signal}},
          {{18227, "DIALOG11_STATIC_S7", V::Temperature}, {24030, "DIALOG11_STATIC_S9", V::Ch2Current},
           {24019, "DIALOG11_STATIC_S10", V::Ch2Percent}}},
         {9, 7, 8, 11, 63}},
    }};
    return panels;
}

size_t MonitorPanelFor(uint32_t magnetNumber, uint32_t ch2Source) {
    if (magnetNumber == 1 && ch2Source == 0) return 0;
    if (magnetNumber == 1 && ch2Source == 1) return 1;
    if (magnetNumber == 2 && ch2Source == 0) return 2;
    return 3;
}

// ---------------------------------------------------------------------------
// A sub-panel

plat::DialogTemplate CMonitorPanel::Template(const MonitorPanelForm& form) {
    constexpr int kLabelWidth = 80, kValueWidth = 52, kUnitWidth = 30, kRow = 15;
    const int columnWidth = kLabelWidth + kValueWidth + kUnitWidth + 12;
    plat::DialogTemplate t;
    t.id = form.dialogId;
    t.style = plat::WS_CHILD;
    size_t rows = 0;
    int x = 4;
    for (const auto& column : form.columns) {
        int y = 6;
        for (const MonitorPanelRow& r : column) {
            const ValueField f = FieldOf(r.value);
            t.controls.push_back(plat::RText("", r.labelId, x, y + 2, kLabelWidth, 10));
            t.controls.push_back(plat::EditText(f.valueId, x + kLabelWidth + 4, y, kValueWidth, 12,
                                                plat::ES_AUTOHSCROLL | plat::ES_READONLY | plat::ES_RIGHT));
            t.controls.push_back(plat::LText(FirstUnitText(r.value), f.unitId, x + kLabelWidth + kValueWidth + 8, y + 2,
                                             kUnitWidth, 10));
            y += kRow;
        }
        rows = std::max(rows, column.size());
        x += columnWidth;
    }
    t.cx = x;
    t.cy = static_cast<int>(rows) * kRow + 10;
    return t;
}

plat::BOOL CMonitorPanel::OnInitDialog() {
    plat::Dialog::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    pcore::SetDialogFont(m_hWnd);
    for (const auto& column : form_.columns)
        for (const MonitorPanelRow& r : column) pcore::SetDlgItemDictText(m_hWnd, r.labelId, r.labelKey);
    // The fixed units ("mA") in the chosen language.
    pcore::ShowDictTextsOfLabels(m_hWnd);
    return plat::TRUE;
}

plat::HBRUSH CMonitorPanel::OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) {
    if (ctlType == plat::WM_CTLCOLORSTATIC) {
        dc.SetBkColor(pcore::kPageBackground);
        return &pcore::g_PageBrush;
    }
    return plat::Dialog::OnCtlColor(dc, ctl, ctlType);
}

void CMonitorPanel::ShowSample(int32_t result) {
    for (const auto& column : form_.columns)
        for (const MonitorPanelRow& r : column) {
            const ValueField f = FieldOf(r.value);
            if (result != 1) {
                // Nothing of a failed cycle is known; the units stay.
                pcore::SetDlgItemTextIfChanged("", m_hWnd, f.valueId);
                continue;
            }
            pcore::SetDlgItemTextIfChanged(plat::SafeFormat(f.format, static_cast<double>(RecordOf(r.value).Float())),
                                           m_hWnd, f.valueId);
            if (const pcore::HartChoiceVariable* unit = UnitOf(r.value))
                pcore::SetDlgItemTextIfChanged(unit->FormatText(), m_hWnd, f.unitId);
        }
}

// ---------------------------------------------------------------------------
// The page

CMonitorDlg::CMonitorDlg(MonitorForm form) : PageBase(kDialogId), form_(std::move(form)) {
    graph_.UseFirstFrameworkCaptions(form_.firstFrameworkCaptions);
}

CMonitorDlg::~CMonitorDlg() = default;

plat::DialogTemplate CMonitorDlg::Template() {
    std::vector<plat::ControlTemplate> b = {
        // The graph (of its own fixed size in pixels) ends above the divider.
        plat::LText("", kIdGraph, 12, 26, 500, 170),
        plat::EtchedLine(3008, 12, 208, 528),
        plat::LText("", 30029, 16, 216, 88, 10),
        plat::LText("", kIdPolarity, 106, 216, 32, 10),
        plat::LText("", 30027, 140, 216, 50, 10),
        plat::LText("", kIdMode, 192, 216, 118, 10),
        plat::LText("", 30028, 312, 216, 70, 10),
        plat::LText("", kIdDeadZone, 384, 216, 60, 10),
        plat::EtchedLine(plat::IDC_STATIC, 12, 230, 528),
        plat::Hidden(plat::LText("", kIdPanelArea, 12, 236, 528, 100)),
    };
    return pcore::PageTemplate(kDialogId, 548, 344, "", std::move(b));
}

void CMonitorDlg::AddTemplates(plat::ModuleResources& resources) {
    // A panel's number is this plug-in's own: a framework popup of the
    // same number (the first framework's collect popup is 12115) gives way.
    for (const MonitorPanelForm& p : MonitorPanels()) PutTemplate(resources, CMonitorPanel::Template(p));
}

plat::BOOL CMonitorDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    pcore::SetDialogFont(m_hWnd);
    const pcore::DictLabel labels[] = {
        {pcore::kIdEntryFailedText, "enter_failed", false}, {pcore::kIdReenterButton, "resend", false},
        {pcore::kIdPageTitle, "DIALOG11_TITLE", false},    {30029, "DIALOG11_STATIC_S0", false},
        {30027, "DIALOG11_STATIC_S1", false},              {30028, "DIALOG11_STATIC_S2", false},
    };
    pcore::SetDictLabels(m_hWnd, labels);
    const plat::RECT area = plat::GetWindowRectInParent(GetDlgItem(kIdPanelArea));
    for (const MonitorPanelForm& form : MonitorPanels()) {
        auto panel = std::make_unique<CMonitorPanel>(form);
        panel->Create(m_hWnd);
        panel->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top);
        panel->ShowWindow(plat::SW_HIDE);
        panels_.push_back(std::move(panel));
    }
    pcore::CreateMonitorGraph(m_hWnd, kIdGraph, graph_);
    return plat::TRUE;
}

plat::LRESULT CMonitorDlg::OnEnterPage() {
    if (WaitsForEntryTurn(pcore::kOpMonitorLoop)) return 0;
    pcore::StartWorkerOperation(this, pcore::kOpMonitorLoop);
    return 0;
}

plat::LRESULT CMonitorDlg::OnStopPage() {
    if (!pcore::IsWorkerBusy()) return 0;
    StopWorkerOperation(false);
    return 0;
}

int32_t CMonitorDlg::ReadMonitorValues() {
    LevelDeviceData& d = LevelData();
    const std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.PvDamping, &d.PvRangeUnit, &d.PvLowerRangeValue, &d.WriteProtect, &d.PvUpperRangeValue}, true},
        {146, {}, {&d.MagnetNumber, &d.DeadZone, &d.NsPolarity, &d.Magnification}, true},
        {144, ParameterRead(36), {&d.Ch2OutputSource}, true},
    };
    return RunLevelRead(m_hWnd, 4, pcore::kReadStale, list);
}

void CMonitorDlg::ShowMagnetLine(int32_t type) {
    LevelDeviceData& d = LevelData();
    const LevelLists& l = Lists();
    const std::span<const pcore::EnumEntry> modes =
        type == kSensorGuskL8 ? std::span<const pcore::EnumEntry>(l.gainsL8) : std::span<const pcore::EnumEntry>(l.gainsL20);
    const std::string polarity = d.NsPolarity.FormatText();
    const std::string mode = pcore::GetEnumText(d.Magnification.Int(), modes);
    const std::string deadZone = pcore::NumberWithUnit(std::to_string(d.DeadZone.Int()), "mm");
    const plat::HWND page = m_hWnd;
    plat::RunOnUiThread([&] {
        plat::SetDlgItemText(page, kIdPolarity, polarity);
        plat::SetDlgItemText(page, kIdMode, mode);
        plat::SetDlgItemText(page, kIdDeadZone, deadZone);
    });
}

pcore::OperationResult CMonitorDlg::RunOperation(int32_t operation) {
    if (operation != pcore::kOpMonitorLoop) return UnservedOperation(false);
    const plat::HWND page = m_hWnd;
    // The gain mode's texts follow the sensor type: a failed read of it
    // fails the entry like the values' read.
    int32_t type = kSensorGuskL8;
    const int32_t r = ReadMonitorValues() == 1 ? ReadSensorType(&type) : 0;
    if (r != 1) {
        plat::RunOnUiThread([page] { pcore::ShowPageContent(page, 0); });
        return pcore::NotPosted();
    }
    const LevelDeviceData& d = LevelData();
    shown_ = MonitorPanelFor(d.MagnetNumber.UInt(), d.Ch2OutputSource.UInt());
    ShowMagnetLine(type);
    plat::RunOnUiThread([&] {
        for (int id : kBodyIds) plat::ShowWindow(plat::GetDlgItem(page, id), plat::SW_SHOW);
        for (int id : {pcore::kIdEntryFailedText, pcore::kIdReenterButton, kIdPanelArea})
            plat::ShowWindow(plat::GetDlgItem(page, id), plat::SW_HIDE);
        for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->ShowWindow(i == shown_ ? plat::SW_SHOW : plat::SW_HIDE);
        graph_.Restart(d.PvRangeUnit.FormatText(), d.PvLowerRangeValue.Float(), d.PvUpperRangeValue.Float());
    });
    const std::vector<uint8_t>& extra = MonitorPanels()[shown_].extraCodes;
    pcore::RunPacedLoop(form_.periodMs, pcore::IsWorkerBusy, [&] {
        lock_.Lock();
        const int32_t first = pcore::RunCommandStep(33, pcore::HartRequest().Bytes(form_.pollCodes));
        lock_.Unlock();
        if (!pcore::IsWorkerBusy()) return;
        int32_t cycle = first;
        if (!extra.empty()) {
            lock_.Lock();
            cycle = pcore::RunCommandStep(33, pcore::HartRequest().Bytes(extra));
            lock_.Unlock();
        }
        if (!pcore::IsWorkerBusy()) return;
        // The page takes the sample for the trend (the first command's
        // values) and hands the cycle to its panel.
        plat::PostMessage(page, marbolt::WM_PAGE_SAMPLE, static_cast<plat::WPARAM>(cycle), first == 1 ? 1 : 0);
    });
    plat::RunOnUiThread([this] { graph_.ClearSamples(); });
    return pcore::NotPosted();
}

plat::LRESULT CMonitorDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == marbolt::WM_PAGE_SAMPLE) {
        lock_.Lock();
        const LevelDeviceData& d = LevelData();
        if (lParam == 1 && !graph_.IsPushBusy()) graph_.Push(d.LoopCurrent.Float(), d.PrimaryVariable.Float());
        if (shown_ < panels_.size()) panels_[shown_]->ShowSample(static_cast<int32_t>(wParam));
        lock_.Unlock();
        return 0;
    }
    return PageBase::WindowProc(msg, wParam, lParam);
}

}  // namespace pcore2
