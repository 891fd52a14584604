#include "cirntv70/sensor_pages.h"

#include <array>

#include "cirntv70/device_data.h"
#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_page.h"
#include "praxot2v0b/sensor_pages.h"

namespace cirntv70 {

using pcore::SensorKind;

int32_t WriteMakerSub43(uint8_t rate) {
    return pcore::RunCommandStep(pcore::kCmdMakerWrite, pcore::MakerRequestFrame::Write(kSubOutputRate, rate));
}

int32_t ReadMakerSub43() {
    return pcore::RunCommandStep(pcore::kCmdMakerRead, pcore::MakerRequestFrame::Read(kSubOutputRate));
}

int32_t ReadFrontEnd(int mode, plat::HWND owner) {
    CirnTV70DeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.WriteProtect}, true},
        pcore::MakerReadStep(pcore::kSubSensorGain, {&d.SensorGainCode}),
        pcore::MakerReadStep(pcore::kSubExcitationKind, {&d.ExcitationKind}),
        pcore::MakerReadStep(pcore::kSubSensorWorkMode, {&d.SensorWorkMode}),
        pcore::MakerReadStep(kSubOutputRate, {&d.SensorOption}),
        pcore::MakerReadStep(pcore::kSubExcitationCurrent, {&d.ExcitationCurrentCode}),
    };
    return pcore::RunReportedRoutine(6, owner, [&] { return pcore::RunReadList(mode, list); });
}

const pcore::SensorFrontEnd& SensorFrontEnd() { return praxot2v0b::SensorFrontEnd(); }

// The sub-pages ---------------------------------------------------------------

namespace {

constexpr uint32_t kCombo = plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP;
constexpr int kSubPageCx = 392, kSubPageCy = 66;
constexpr int kLabelX = 5, kLabelCx = 120, kComboX = 130, kComboCx = 89, kNoteX = 225, kNoteCx = 162;

int SmallFontPoints() { return pcore::g_LanguageDictionary.languageIndex == pcore::kLanguageRussian ? 9 : 10; }

}  // namespace

const CSensorSubPage::Form& ConstCurrentForm() {
    static const CSensorSubPage::Form f{12130, true, true, g_OutputRates, BridgeGains05mA(), false, true};
    return f;
}
const CSensorSubPage::Form& ConstVoltageForm() {
    static const CSensorSubPage::Form f{12132, false, true, g_OutputRates, ConstVoltageGains(), false, true};
    return f;
}
const CSensorSubPage::Form& CeramicForm() {
    static const CSensorSubPage::Form f{12136, false, true, g_OutputRateStandard, CeramicGains(), true, false};
    return f;
}
const CSensorSubPage::Form& MagnetForm() {
    static const CSensorSubPage::Form f{12134, false, false, {}, MagnetGains(), false, true};
    return f;
}

CSensorSubPage::CSensorSubPage(const Form& form) : Dialog(pcore::g_PluginModule, form.dialogId), form_(form) {}

plat::DialogTemplate CSensorSubPage::Template(const Form& f) {
    plat::DialogTemplate t;
    t.id = f.dialogId;
    t.cx = kSubPageCx;
    t.cy = kSubPageCy;
    t.style = plat::WS_CHILD;
    std::vector<plat::ControlTemplate>& b = t.controls;
    // Rows from the top: the rate, the excitation, the gain.
    const int rows = 1 + (f.rate ? 1 : 0) + (f.excitation ? 1 : 0);
    const int pitch = rows == 3 ? 20 : 26;
    int y = (kSubPageCy - (rows - 1) * pitch - 12) / 2;
    if (f.rate) {
        b.push_back(plat::RText("输出速率:", kIdRateLabel, kLabelX, y + 2, kLabelCx, 10));
        b.push_back(plat::ComboBox(kIdRate, kComboX, y, kComboCx, 100, kCombo));
        b.push_back(plat::LText("高速: 更快的响应速度.", kIdHint, kNoteX, y + 2, kNoteCx, 10));
        y += pitch;
    }
    if (f.excitation) {
        b.push_back(plat::RText("激励电流:", kIdExcitationLabel, kLabelX, y + 2, kLabelCx, 10));
        b.push_back(plat::ComboBox(kIdExcitation, kComboX, y, kComboCx, 100, kCombo));
        b.push_back(plat::LText("mA", kIdExcitationUnit, kNoteX, y + 2, kNoteCx, 10));
        y += pitch;
    }
    b.push_back(plat::RText("信号放大倍数:", kIdGainLabel, kLabelX, y + 2, kLabelCx, 10));
    b.push_back(plat::ComboBox(kIdGain, kComboX, y, kComboCx, 120, kCombo));
    return t;
}

plat::BOOL CSensorSubPage::OnInitDialog() {
    Dialog::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    pcore::SetDlgItemDictText(m_hWnd, kIdRateLabel, "AUTOCONFIG_DLG_STATIC_S20", ":");
    pcore::SetDlgItemDictText(m_hWnd, kIdExcitationLabel, "AUTOCONFIG_DLG_STATIC_S15", ":");
    pcore::SetDlgItemDictText(m_hWnd, kIdGainLabel, "AUTOCONFIG_DLG_STATIC_S16", ":");
    pcore::SetDlgItemDictText(m_hWnd, kIdHint, "MANUCONFIG_DLG_MSG_S4");
    pcore::SetDialogFont(m_hWnd);
    for (int id : {kIdHint, kIdExcitationUnit})
        if (plat::HWND h = GetDlgItem(id)) plat::SetWindowFont(h, pcore::GetLanguageFont(SmallFontPoints()), true);
    gain_.SubclassDlgItem(kIdGain, m_hWnd);
    pcore::FillCombo(gain_, form_.gains);
    if (form_.rate) {
        rate_.SubclassDlgItem(kIdRate, m_hWnd);
        pcore::FillCombo(rate_, form_.rates);
        if (form_.rateSelectedFirst) rate_.SetCurSel(0);
    }
    if (form_.excitation) {
        excitation_.SubclassDlgItem(kIdExcitation, m_hWnd);
        pcore::FillCombo(excitation_, kExcitationCurrents);
    }
    return plat::TRUE;
}

void CSensorSubPage::FillForExcitation(uint32_t code) {
    const bool half = code == static_cast<uint32_t>(kExcitationCurrents[0].code);
    pcore::FillCombo(gain_, half ? BridgeGains05mA() : BridgeGains1mA());
    pcore::FillCombo(rate_, half ? std::span<const pcore::EnumEntry>(g_OutputRates) : g_OutputRateStandard);
    pcore::SetDlgItemDictText(m_hWnd, kIdExcitationUnit, half ? "MANUCONFIG_DLG_MSG_S7" : "MANUCONFIG_DLG_MSG_S8");
}

void CSensorSubPage::ApplyHint() {
    const bool standard = rate_.GetCurSel() >= 0 && pcore::SelectedCode(rate_) == kRateStandard;
    pcore::SetDlgItemDictText(m_hWnd, kIdHint, standard ? "MANUCONFIG_DLG_MSG_S3" : "MANUCONFIG_DLG_MSG_S4");
}

void CSensorSubPage::ShowSensorValues() {
    const CirnTV70DeviceData& d = Data();
    plat::ShowWindow(m_hWnd, plat::SW_SHOW);
    if (form_.excitation) FillForExcitation(d.ExcitationCurrentCode.UInt());
    if (form_.rate && !form_.rateSelectedFirst) rate_.SelectByCode(d.SensorOption.Int());
    if (form_.excitation) excitation_.SelectByCode(d.ExcitationCurrentCode.Int());
    gain_.SelectByCode(d.SensorGainCode.Int());
    if (form_.rate) ApplyHint();
    if (form_.followsWriteProtect) {
        const bool writable = pcore::IsWriteProtected() == 0;
        pcore::EnableControls(m_hWnd, {kIdGain, kIdExcitation, kIdRate}, writable);
    }
}

int32_t CSensorSubPage::CheckSelections() {
    struct Check {
        bool present;
        const pcore::CDDLComboBox& combo;
        const char* key;
    };
    const Check checks[] = {{true, gain_, "MANUCONFIG_DLG_MSG_S2"},
                            {form_.excitation, excitation_, "MANUCONFIG_DLG_MSG_S5"},
                            {form_.rate, rate_, "MANUCONFIG_DLG_MSG_S6"}};
    for (const Check& c : checks) {
        if (!c.present || c.combo.GetCurSel() >= 0) continue;
        pcore::DictMessageBox(c.key, "error", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    return 1;
}

uint8_t CSensorSubPage::GainCode() const { return static_cast<uint8_t>(pcore::SelectedCode(gain_)); }
uint8_t CSensorSubPage::RateCode() const {
    return form_.rate ? static_cast<uint8_t>(pcore::SelectedCode(rate_)) : 0;
}
uint8_t CSensorSubPage::ExcitationCode() const {
    return form_.excitation ? static_cast<uint8_t>(pcore::SelectedCode(excitation_)) : 0;
}

bool CSensorSubPage::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code != plat::CBN_SELCHANGE) return Dialog::OnCommand(id, code, control);
    const CirnTV70DeviceData& d = Data();
    switch (id) {
    case kIdExcitation:
        if (excitation_.GetCurSel() < 0) return true;
        plat::SetFocus(GetDlgItem(kIdRateLabel));
        // The lists of the chosen current, with the device's rate and gain.
        FillForExcitation(static_cast<uint32_t>(pcore::SelectedCode(excitation_)));
        rate_.SelectByCode(d.SensorOption.Int());
        gain_.SelectByCode(d.SensorGainCode.Int());
        ApplyHint();
        return true;
    case kIdRate:
        plat::SetFocus(GetDlgItem(kIdRateLabel));
        if (rate_.GetCurSel() >= 0) ApplyHint();
        return true;
    case kIdGain:
        // The ceramic sensor's gain list has nothing to follow.
        if (form_.dialogId == CeramicForm().dialogId) return true;
        plat::SetFocus(GetDlgItem(form_.rate ? kIdRateLabel : kIdGainLabel));
        return true;
    default: return Dialog::OnCommand(id, code, control);
    }
}

// The manual page ---------------------------------------------------------------

namespace {

using pcore::DictLabel;

constexpr DictLabel kManualLabels[] = {
    {pcore::kIdPageTitle, "MANUCONFIG_DLG_TITLE", true},
    {3002, "AUTOCONFIG_DLG_STATIC_S0", true},
    {3003, "AUTOCONFIG_DLG_STATIC_S4", true},
    {3029, "MANUCONFIG_DLG_STATIC_S0", true},
    // Keyless radios of the six-type pages, as on the earlier sensor pages.
    {pcore::SensorPage::kIdCeramic, "AUTOCONFIG_DLG_STATIC_S21", false},
    {pcore::SensorPage::kIdPt1000, "AUTOCONFIG_DLG_STATIC_S22", false},
    {pcore::kIdWriteButton, "write", false},
};

// The lower group starts below the sensor-type group of six radios.
constexpr int kLowerTop = 164 + pcore::SensorPage::kSixKindsExtra;

constexpr uint32_t Modes(std::initializer_list<uint8_t> modes) {
    uint32_t bits = 0;
    for (uint8_t m : modes) bits |= 1u << m;
    return bits;
}

// Where a written value comes from.
enum class Value { Fixed, Rate, Excitation, Gain };
struct MakerWrite {
    uint8_t sub;
    Value value;
    uint8_t fixed = 0;
};

// One write routine of the table: its sub-commands in order, the read-back
// of 0x44, the work modes that keep the PV unit, the unit written after a
// change of family, and the announced steps (same family / changed).
struct KindWrite {
    SensorKind kind;
    std::array<MakerWrite, 5> writes;
    size_t count;
    bool readBackExcitation;
    uint32_t family;
    uint8_t unit;
    bool readPv;
    int32_t steps, stepsWithUnit;
};

constexpr uint8_t kSubRate = kSubOutputRate;
constexpr uint8_t kSubMode = pcore::kSubSensorWorkMode, kSubKind = pcore::kSubExcitationKind;
constexpr uint8_t kSubGain = pcore::kSubSensorGain, kSubExcitation = pcore::kSubExcitationCurrent;

constexpr KindWrite kKindWrites[] = {
    {SensorKind::ConstantCurrent,
     {{{kSubRate, Value::Rate}, {kSubMode, Value::Fixed, 0}, {kSubKind, Value::Fixed, 2},
       {kSubExcitation, Value::Excitation}, {kSubGain, Value::Gain}}},
     5, true, Modes({0, 4}), pcore::kUnitKpa, false, 6, 11},
    {SensorKind::ConstantVoltage,
     {{{kSubMode, Value::Fixed, 0}, {kSubKind, Value::Fixed, 0}, {kSubRate, Value::Rate}, {kSubGain, Value::Gain}}},
     4, false, Modes({0, 4}), pcore::kUnitKpa, false, 4, 9},
    {SensorKind::Ceramic,
     {{{kSubRate, Value::Rate}, {kSubMode, Value::Fixed, 4}, {kSubKind, Value::Fixed, 0}, {kSubGain, Value::Gain}}},
     4, false, Modes({0, 4}), pcore::kUnitKpa, false, 4, 9},
    {SensorKind::Pt100,
     {{{kSubMode, Value::Fixed, 1}, {kSubKind, Value::Fixed, 2}, {kSubRate, Value::Fixed, kRateStandard}}},
     3, false, Modes({1, 2}), pcore::kUnitDegC, true, 3, 9},
    {SensorKind::Pt1000,
     {{{kSubMode, Value::Fixed, 2}, {kSubKind, Value::Fixed, 2}, {kSubRate, Value::Fixed, kRateStandard}}},
     3, false, Modes({1, 2}), pcore::kUnitDegC, true, 3, 9},
    {SensorKind::MagnetFlap,
     {{{kSubMode, Value::Fixed, 3}, {kSubKind, Value::Fixed, 2}, {kSubRate, Value::Fixed, kRateStandard},
       {kSubGain, Value::Gain}}},
     4, true, Modes({3}), pcore::kUnitMm, false, 5, 10},
};

const KindWrite* KindWriteOf(SensorKind kind) {
    for (const KindWrite& k : kKindWrites)
        if (k.kind == kind) return &k;
    return nullptr;
}

int32_t SendMakerWrite(uint8_t sub, uint8_t value) {
    switch (sub) {
    case kSubRate: return WriteMakerSub43(value);
    case kSubMode: return pcore::WriteMakerSub42(value);
    case kSubKind: return pcore::WriteMakerSub41(value);
    case kSubExcitation: return pcore::WriteMakerSub44(value);
    default: return pcore::WriteMakerSub40(value);
    }
}

}  // namespace

CSnsrManuConfigDlg::CSnsrManuConfigDlg()
    : SensorPage(kDialogId, SensorFrontEnd()),
      current_(ConstCurrentForm()),
      voltage_(ConstVoltageForm()),
      magnet_(MagnetForm()),
      ceramic_(CeramicForm()) {}

plat::DialogTemplate CSnsrManuConfigDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    AddSensorTypeControls(b, true);
    const int y = kLowerTop;
    b.push_back(plat::GroupBox("传感器手动配置参数", 3029, 12, y, 396, 82));
    b.push_back(plat::Hidden(plat::Control("", kIdFrame, "Static", plat::SS_BLACKFRAME, 14, y + 12, kSubPageCx,
                                           kSubPageCy)));
    b.push_back(plat::PushButton("读取", pcore::kIdReadButton, 130, y + 88, 52, 14));
    b.push_back(plat::PushButton("写入", pcore::kIdWriteButton, 188, y + 88, 52, 14));
    return pcore::PageTemplate(kDialogId, 420, 300, "传感器手动配置", std::move(b));
}

void CSnsrManuConfigDlg::AddSubPageTemplates(plat::ModuleResources& r) {
    for (const CSensorSubPage::Form* f : {&ConstCurrentForm(), &ConstVoltageForm(), &CeramicForm(), &MagnetForm()})
        r.dialogs.push_back(CSensorSubPage::Template(*f));
}

plat::BOOL CSnsrManuConfigDlg::OnInitDialog() {
    SensorPage::OnInitDialog();
    InitSensorPage(kManualLabels);
    write_.SubclassDlgItem(pcore::kIdWriteButton, m_hWnd);
    const int picture = 12097 + (pcore::g_LanguageDictionary.languageIndex != pcore::kLanguageChinese ? 1 : 0);
    plat::StaticSetBitmap(GetDlgItem(kIdPicture), plat::LoadBitmap(GetModule(), picture));
    const plat::RECT frame = plat::GetWindowRectInParent(GetDlgItem(kIdFrame));
    for (CSensorSubPage* sub : {&current_, &voltage_, &ceramic_, &magnet_}) {
        sub->Create(m_hWnd);
        sub->MoveWindow(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
        plat::ShowWindow(sub->GetSafeHwnd(), sub == &current_ ? plat::SW_SHOW : plat::SW_HIDE);
    }
    return plat::TRUE;
}

CSensorSubPage& CSnsrManuConfigDlg::SubPage(SensorKind kind) {
    switch (kind) {
    case SensorKind::ConstantVoltage: return voltage_;
    case SensorKind::Ceramic: return ceramic_;
    case SensorKind::MagnetFlap: return magnet_;
    default: return current_;
    }
}

void CSnsrManuConfigDlg::OnKindShown(SensorKind kind) {
    const bool withSubPage = !pcore::IsTemperature(kind) && kind != SensorKind::None;
    CSensorSubPage* own = withSubPage ? &SubPage(kind) : nullptr;
    for (CSensorSubPage* sub : {&current_, &voltage_, &ceramic_, &magnet_})
        if (sub != own) plat::ShowWindow(sub->GetSafeHwnd(), plat::SW_HIDE);
    if (own) own->ShowSensorValues();
}

void CSnsrManuConfigDlg::ShowDeviceValues() {
    SensorPage::ShowDeviceValues();
    if (pcore::IsWriteProtected() != 0) pcore::EnableControlsByWriteProtect(m_hWnd);
    plat::ShowWindow(GetDlgItem(kIdFrame), plat::SW_HIDE);
}

int32_t CSnsrManuConfigDlg::WriteSensorConfig() {
    const auto on = [this](int id) { return plat::IsDlgButtonChecked(m_hWnd, id) == plat::BST_CHECKED; };
    if (!on(kIdPressure) && !on(kIdTemperature) && !on(kIdMagnetFlap)) {
        pcore::DictMessageBox("MANUCONFIG_DLG_MSG_S0", "error", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    bool sensor = false;
    for (int id = kIdConstCurrent; id <= kIdFlapSensor; ++id) sensor |= on(id);
    if (!sensor) {
        pcore::DictMessageBox("MANUCONFIG_DLG_MSG_S1", "error", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    // A work mode and a sensor of different families write nothing.
    const SensorKind kind = SelectedKind();
    const KindWrite* k = KindWriteOf(kind);
    if (!k) return 0;
    CSensorSubPage* sub = pcore::IsTemperature(kind) ? nullptr : &SubPage(kind);
    if (sub && sub->CheckSelections() != 1) return 0;

    const uint32_t previous = Data().SensorWorkMode.UInt();
    const bool sameFamily = previous < 32 && (k->family & (1u << previous)) != 0;
    const uint8_t excitation = sub ? sub->ExcitationCode() : 0;
    // The constant-current bridge runs at its rate only with 0.5 mA.
    const uint8_t rate = kind == SensorKind::ConstantCurrent && excitation != kExcitation05mA
                             ? kRateStandard
                             : (sub ? sub->RateCode() : kRateStandard);
    bool rateFailed = false;
    return pcore::RunReportedRoutine(sameFamily ? k->steps : k->stepsWithUnit, m_hWnd, [&]() -> int32_t {
        for (size_t i = 0; i < k->count; ++i) {
            const MakerWrite& w = k->writes[i];
            const uint8_t value = w.value == Value::Rate         ? rate
                                  : w.value == Value::Excitation ? excitation
                                  : w.value == Value::Gain       ? sub->GainCode()
                                                                 : w.fixed;
            if (pcore::Stepped(SendMakerWrite(w.sub, value)) == 1) continue;
            // The constant-current write goes on past a rate the device did
            // not take, and says so at its end.
            if (kind == SensorKind::ConstantCurrent && w.sub == kSubRate) {
                rateFailed = true;
                continue;
            }
            return 0;
        }
        if (k->readBackExcitation && pcore::Stepped(pcore::ReadMakerSub44()) != 1) return 0;
        if (!sameFamily && pcore::RereadForNewKind(k->unit, k->readPv, praxot4::kCmdDeviceVariables) != 1) return 0;
        return rateFailed ? 0 : 1;
    });
}

}  // namespace cirntv70
