// The level plug-ins' magnetic characteristic page: the magnet block's
// settings (polarity, signal threshold, dead zone, float interval, response
// rate, gain, rod length), the bottom offset, minimum level, additional
// offset and number of floats; the automatic configuration and the
// top-signal check are opened from it.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "marbolt/maker_values.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore2/level_form.h"
#include "plugincore2/level_lists.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/magnet_pages.h"

namespace pcore2 {

namespace {

constexpr int kIdPolarity = 15010, kIdThreshold = 15004, kIdDeadZone = 15005, kIdInterval = 15006;
constexpr int kIdBottom = 2013, kIdMinimum = 2014, kIdOffset = 2015, kIdRod = 15007;
constexpr int kIdWorkMode = 2017, kIdFloats = 19092, kIdGain = 19093, kIdRodLabel = 15027, kIdRodUnit = 17086;
constexpr uint8_t kParamBottom = 1, kParamMinimum = 2, kParamOffset = 11, kParamFloats = 32;
constexpr uint8_t kUnitMm = 49;

constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "DIALOG1_TITLE", false}, {3010, "DIALOG1_STATIC_S0", false},
    {3013, "DIALOG1_STATIC_S1", false},          {3011, "DIALOG1_STATIC_S2", false},
    {3014, "DIALOG1_STATIC_S3", false},          {3012, "DIALOG1_STATIC_S14", false},
    {15024, "DIALOG1_STATIC_S4", false},         {kIdRodLabel, "DIALOG1_STATIC_S5", false},
    {18223, "DIALOG1_STATIC_S6", false},         {15025, "DIALOG1_STATIC_S7", false},
    {17076, "DIALOG1_STATIC_S8", false},         {17077, "DIALOG1_STATIC_S9", false},
    {17078, "DIALOG1_STATIC_S10", false},        {17084, "DIALOG1_STATIC_S11", false},
    {15026, "DIALOG1_STATIC_S12", false},        {17085, "DIALOG1_STATIC_S13", false},
    {pcore::kIdReadButton, "read", false},       {pcore::kIdWriteButton, "write", false},
    {CMagnetParametersDlg::kIdSignalCheck, "DIALOG1_BUTTON_S0", false},
    {CMagnetParametersDlg::kIdAutoConfig, "DIALOG1_BUTTON_S1", false},
    {pcore::kIdEntryFailedText, "enter_failed", false}, {pcore::kIdReenterButton, "resend", false},
};

// The combo's code, or the device's value when nothing is chosen.
uint8_t CodeOr(const pcore::CDDLComboBox& c, uint32_t device) {
    return c.GetCurSel() < 0 ? static_cast<uint8_t>(device) : static_cast<uint8_t>(pcore::SelectedCode(c));
}

}  // namespace

plat::DialogTemplate CMagnetParametersDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    // The left lists are wider than the edits: their entries show whole
    // ("M1:Standard(600~5400)") and end before the right column.
    constexpr int kL = 16, kC = 136, kW = 64, kU = 204, kCW = 136;  // left column
    constexpr int kRL = 310, kRC = 428, kRU = 496;            // right column
    const auto heading = [&](int id, int x, int y) { b.push_back(plat::LText("", id, x - 4, y, 200, 10)); };
    const auto label = [&](int id, int x, int y, int cx) { b.push_back(plat::LText("", id, x, y + 2, cx, 10)); };
    const auto combo = [&](int labelId, int id, int x, int c, int y) {
        label(labelId, x, y, c - x - 2);
        b.push_back(plat::ComboBox(id, c, y, kCW, 80, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };
    const auto edit = [&](int labelId, int id, int x, int c, int u, int y, int unitId) {
        label(labelId, x, y, c - x - 2);
        b.push_back(plat::EditText(id, c, y, kW, 12));
        b.push_back(plat::LText("", unitId, u, y + 2, u < kRL ? 100 : 130, 10));
    };
    heading(3010, kL, 22);
    combo(3014, kIdPolarity, kL, kC, 34);
    edit(15024, kIdThreshold, kL, kC, kU, 48, 17079);
    edit(15025, kIdDeadZone, kL, kC, kU, 62, 17080);
    combo(18223, kIdGain, kL, kC, 76);
    combo(17076, kIdWorkMode, kL, kC, 90);
    heading(3013, kL, 110);
    combo(17084, kIdFloats, kL, kC, 122);
    edit(15026, kIdInterval, kL, kC, kU, 136, 17081);
    heading(3011, kRL, 22);
    edit(kIdRodLabel, kIdRod, kRL, kRC, kRU, 34, kIdRodUnit);
    edit(17077, kIdBottom, kRL, kRC, kRU, 48, 17082);
    edit(17078, kIdMinimum, kRL, kRC, kRU, 62, 17083);
    edit(17085, kIdOffset, kRL, kRC, kRU, 76, 17087);
    heading(3012, kRL, 110);
    b.push_back(plat::PushButton("", kIdSignalCheck, kRL, 122, 90, 14));
    b.push_back(plat::PushButton("", kIdAutoConfig, kRL + 96, 122, 90, 14));
    b.push_back(plat::PushButton("", pcore::kIdReadButton, kC, 164, 44, 14));
    b.push_back(plat::PushButton("", pcore::kIdWriteButton, kC + 50, 164, 44, 14));
    return pcore::PageTemplate(kDialogId, 630, 190, "Magnetic Characteristic:", std::move(b));
}

void CMagnetParametersDlg::AddTemplates(plat::ModuleResources& resources) {
    resources.dialogs.push_back(CAutoConfigDlg::Template());
    resources.dialogs.push_back(CScoreDialog::Template());
    resources.dialogs.push_back(CRodLengthDlg::Template());
    resources.dialogs.push_back(CGuskTopTestDlg::Template());
    for (int icon : {12096, 12097, 12098, 12099})
        resources.icons.push_back({icon, "level/icon_" + std::to_string(icon) + ".png"});
}

plat::BOOL CMagnetParametersDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    const std::string mm = pcore::GetDictText("unit_mm"), mv = pcore::GetDictText("unit_mv");
    for (int id : {kIdRodUnit, 17082, 17083}) SetDlgItemText(id, mm);
    SetDlgItemText(17079, plat::SafeFormat("%s   (200 ~ 800%s)", mv, mv));
    SetDlgItemText(17080, plat::SafeFormat("%s   (50 ~ 600%s)", mm, mm));
    SetDlgItemText(17081, plat::SafeFormat("%s   (80 ~ 400%s)", mm, mm));
    SetDlgItemText(17087, plat::SafeFormat("%s   (-100.0 ~ 100.0%s)", mm, mm));
    if (const int points = form_.hintFontPoints[pcore::g_LanguageDictionary.languageIndex == pcore::kLanguageRussian];
        points > 0)
        for (int id : {17079, kIdRodUnit, 17080, 17081, 17082, 17083, 17087})
            plat::SetWindowFont(GetDlgItem(id), pcore::GetLanguageFont(points));
    const std::pair<pcore::CDDLComboBox*, int> combos[] = {
        {&polarity_, kIdPolarity}, {&workMode_, kIdWorkMode}, {&floats_, kIdFloats}, {&gain_, kIdGain}};
    for (auto [c, id] : combos) c->SubclassDlgItem(id, m_hWnd);
    const std::pair<pcore::CDDLEdit*, int> edits[] = {
        {&threshold_, kIdThreshold}, {&deadZone_, kIdDeadZone}, {&interval_, kIdInterval}, {&bottom_, kIdBottom},
        {&minimum_, kIdMinimum},     {&offset_, kIdOffset},     {&rod_, kIdRod}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    const LevelLists& l = Lists();
    pcore::FillCombo(workMode_, l.workModes);
    pcore::FillCombo(floats_, l.floatCounts);
    pcore::FillCombo(polarity_, l.polarities);
    pcore::FillCombo(gain_, l.gainsL8);
    return plat::TRUE;
}

bool CMagnetParametersDlg::IsSettingCombo(int id) const {
    return id == kIdPolarity || id == kIdWorkMode || id == kIdFloats || id == kIdGain;
}

int32_t CMagnetParametersDlg::ReadSettings(int mode) {
    LevelDeviceData& d = LevelData();
    const std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.WriteProtect}, true},
        {144, ParameterRead(kParamBottom), {&d.BottomOffset}},
        {144, ParameterRead(kParamMinimum), {&d.MinimumLevel}},
        {144, ParameterRead(kParamOffset), {&d.AdditionalOffset}},
        {146, {}, {&d.SignalThreshold, &d.DeadZone, &d.FloatInterval, &d.WorkMode}},
        {144, ParameterRead(kParamFloats), {&d.MagnetNumber}},
        {202, Guarded().Byte(0x00).Byte(0).Byte(0), {&d.TrimFlags2}},
        {202, pcore::HartRequest().Bytes(marbolt::maker::kGuardedQuery), {&d.SensorVersion}},
    };
    return RunLevelRead(m_hWnd, 9, mode, list);
}

const char* CMagnetParametersDlg::ValidationFailure() {
    const auto within = [](const pcore::CDDLEdit& e, double lo, double hi) {
        const auto v = plat::ParseTypedNumber(e.GetWindowText());
        return v && std::trunc(*v) >= lo && std::trunc(*v) <= hi;
    };
    if (!within(threshold_, 200, 800)) return "DIALOG1_MSG_S0";
    if (!within(deadZone_, 50, 600)) return "DIALOG1_MSG_S1";
    if (offset_.IsModified()) {
        if (form_.emptyOffsetKey && plat::Trim(offset_.GetWindowText()).empty()) return form_.emptyOffsetKey;
        const auto v = plat::ParseTypedNumber(offset_.GetWindowText());
        if (!v || *v < -100.0 || *v > 100.0) return "DIALOG1_MSG_S2";
    }
    // The block's 16-bit fields take no value they would wrap, and a length
    // that is no number is not sent.
    if (!within(interval_, 0, 65535) || !within(rod_, 0, 65535)) return "err_input_data";
    for (const pcore::CDDLEdit* e : {&bottom_, &minimum_})
        if (e->IsModified() && !plat::ParseTypedNumber(e->GetWindowText())) return "err_input_data";
    return nullptr;
}

const char* CMagnetParametersDlg::EmptyMessageKeyOf(int, const pcore::CDDLEdit& field) const {
    if (&field == &threshold_) return "DIALOG1_MSG_S0";
    if (&field == &deadZone_) return "DIALOG1_MSG_S1";
    if (&field == &offset_) return form_.emptyOffsetKey ? form_.emptyOffsetKey : "DIALOG1_MSG_S2";
    return "err_input_data";
}

int32_t CMagnetParametersDlg::WriteSequence() {
    LevelDeviceData& d = LevelData();
    if (polarity_.IsHighlighted() || threshold_.IsModified() || deadZone_.IsModified() || interval_.IsModified() ||
        workMode_.IsHighlighted() || gain_.IsHighlighted() || rod_.IsModified()) {
        MagnetSettings s = CurrentMagnetSettings(d);
        const auto word = [](const pcore::CDDLEdit& e) {
            return ToUInt16(plat::ParseTypedNumber(e.GetWindowText()).value_or(-1)).value_or(0);
        };
        s.polarity = CodeOr(polarity_, d.NsPolarity.UInt());
        s.threshold = word(threshold_);
        s.deadZone = word(deadZone_);
        s.floatInterval = word(interval_);
        s.workMode = CodeOr(workMode_, d.WorkMode.UInt());
        s.gainMode = CodeOr(gain_, d.Magnification.UInt());
        s.rodLength = word(rod_);
        if (pcore::RunPageStep(147, MagnetBlockRequest(s, d)) != 1) return 0;
        if (pcore::RunCommandStep(146, {}) != 1) return 0;
    }
    if (bottom_.IsModified() &&
        pcore::RunPageStep(145, ParameterWrite(kParamBottom, kUnitMm, bottom_.GetFloatValue())) != 1)
        return 0;
    if (minimum_.IsModified() &&
        pcore::RunPageStep(145, ParameterWrite(kParamMinimum, kUnitMm, minimum_.GetFloatValue())) != 1)
        return 0;
    if (floats_.IsHighlighted()) {
        if (pcore::RunPageStep(145, SettingWrite(kParamFloats, CodeOr(floats_, d.MagnetNumber.UInt()))) != 1) return 0;
        if (pcore::RunCommandStep(146, {}) != 1) return 0;
    }
    if (offset_.IsModified() &&
        pcore::RunPageStep(145, ParameterWrite(kParamOffset, 0x00, offset_.GetFloatValue())) != 1)
        return 0;
    return 1;
}

int32_t CMagnetParametersDlg::WriteSettings() {
    if (const char* key = ValidationFailure()) {
        pcore::DictMessageBox(key, "error", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    return pcore::RunReportedRoutine(6, m_hWnd, [this]() -> int32_t {
        // A model whose 169 switches the write protection is not sent it.
        if (Form().readsAccessState) {
            const int32_t r = ReadMakerCmd239();
            if (r != 1) return r;
        }
        if (LevelData().WriteProtect.UInt() == 1) {
            pcore::DictMessageBox("pin_invalid", "error", m_hWnd, pcore::kErrorBox);
            return 1;
        }
        return WriteSequence();
    });
}

void CMagnetParametersDlg::EnableFloatTwoEdits(bool on) { pcore::EnableControls(m_hWnd, {kIdInterval, kIdOffset}, on); }

void CMagnetParametersDlg::ShowDeviceValues() {
    LevelDeviceData& d = LevelData();
    polarity_.SelectByCode(d.NsPolarity.Int());
    threshold_.SetUIntText(d.SignalThreshold.UInt());
    deadZone_.SetUIntText(d.DeadZone.UInt());
    interval_.SetText(plat::SafeFormat("%d", static_cast<int64_t>(d.FloatInterval.Int())));
    workMode_.SelectByCode(d.WorkMode.Int());
    pcore::ShowValue(bottom_, d.BottomOffset.Float(), -1);
    pcore::ShowValue(minimum_, d.MinimumLevel.Float(), -1);
    pcore::ShowValue(offset_, d.AdditionalOffset.Float(), 3);
    floats_.SelectByCode(d.MagnetNumber.Int());
    rod_.SetUIntText(d.MagnetBlockWord18.UInt());

    int32_t type = kSensorGuskL8;
    ReadSensorType(&type);
    const LevelLists& l = Lists();
    const std::string mm = pcore::GetDictText("unit_mm");
    std::string rodRange;
    if (type == kSensorGuskL8) {
        pcore::FillCombo(gain_, l.gainsL8);
        d.Magnification.Attach(l.gainsL8);
        pcore::EnableControls(m_hWnd, {kIdRodLabel, kIdRodUnit}, true);
        rodRange = plat::SafeFormat("%s    (300 ~ 8200%s)", mm, mm);
    } else {
        pcore::FillCombo(gain_, l.gainsL20);
        d.Magnification.Attach(l.gainsL20);
        pcore::EnableControls(m_hWnd, {kIdRodLabel, kIdRodUnit}, false);
        rodRange = plat::SafeFormat("%s    (5000 ~ 20500%s)", mm, mm);
    }
    SetDlgItemText(kIdRodUnit, rodRange);
    gain_.SelectByCode(d.Magnification.Int());
    pcore::EnableControlsByWriteProtect(m_hWnd);
    if (IsWriteProtected() == 0) {
        const bool rodOpen = type == kSensorGuskL8;
        pcore::EnableControls(m_hWnd, {kIdRodLabel, kIdRodUnit, kIdRod}, rodOpen);
        pcore::SetDlgItemDictText(m_hWnd, kIdRodUnit, rodOpen ? "DIALOG1_STATIC_S20" : "DIALOG1_STATIC_S21");
        EnableFloatTwoEdits(d.MagnetNumber.UInt() == 2);
    }
    pcore::EnableControls(m_hWnd, {kIdSignalCheck}, true);
}

void CMagnetParametersDlg::OnAutoConfig() {
    // Its requests go on this thread: never beside a page operation.
    if (pcore::RefuseWhileWorkerBusy()) return;
    const plat::HWND page = m_hWnd;
    const AutoConfigForm& form = form_.autoConfig ? *form_.autoConfig : DefaultAutoConfigForm();
    const char* failedKey = form_.modeRequestFailedKey;
    pcore::RunAsExclusiveWrite(page, [page, &form, failedKey]() -> int32_t {
        const auto send = [page, failedKey](bool enter) {
            const int32_t r = pcore::RunCommandStep(145, AutoConfigModeRequest(enter));
            if (r == 0 && failedKey) pcore::DictMessageBox(failedKey, "error", page, pcore::kErrorBox);
            else if (r != 1 && !failedKey) pcore::ShowSendFailed(page);
            return r;
        };
        if (send(true) == 1) {
            CAutoConfigDlg dlg(form);
            dlg.DoModal(page);
        }
        send(false);
        return 1;
    });
    ShowDeviceValues();
}

void CMagnetParametersDlg::OnSignalCheck() {
    // Its polls go on a thread of its own: never beside a page operation.
    if (pcore::RefuseWhileWorkerBusy()) return;
    const plat::HWND page = m_hWnd;
    const TopSignalForm& form = form_.topSignal;
    pcore::RunAsExclusiveOperation([page, &form]() -> int32_t {
        CGuskTopTestDlg dlg(form);
        dlg.DoModal(page);
        return 1;
    });
}

bool CMagnetParametersDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED && id == kIdAutoConfig) {
        OnAutoConfig();
        return true;
    }
    if (code == plat::BN_CLICKED && id == kIdSignalCheck) {
        OnSignalCheck();
        return true;
    }
    if (code == plat::CBN_SELCHANGE && id == kIdFloats) {
        if (floats_.GetCurSel() >= 0) EnableFloatTwoEdits(pcore::SelectedCode(floats_) != 1);
        return true;
    }
    return SettingsPage::OnCommand(id, code, control);
}

}  // namespace pcore2
