// The auto-configuration procedures: each writes the sensor type, and for
// the bridge sensors measures the signal and chooses excitation and gain so
// that the converter keeps a fixed headroom.
#include <cmath>
#include <cstdlib>

#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/sensor_config.h"

namespace pcore {

uint32_t g_SensorSettleMs = 1000;

namespace {

// The converter's code: 24 bits centred on zero input.
constexpr int32_t kConverterZero = 0x800000;
constexpr int32_t kConverterFullScale = 0x7FFFFF;
constexpr int32_t kConverterLow = 0x100000;
constexpr int32_t kConverterHigh = 0xF00000;

bool IsPressureMode(uint32_t mode) { return mode == kWorkModePressure || mode == kWorkModeOtherPressure; }

void Settle() { plat::Sleep(g_SensorSettleMs); }

// Reads device variable code (4 or 5) with command 233. The variable is
// taken only when this reply carried it.
int32_t ReadDeviceVariable(uint8_t code, HartVariable& value) {
    value.status = kVariableStale;
    const int32_t r = RunPageStep(233, HartRequest().Byte(code).Byte(code).Byte(code).Byte(code));
    return r == 1 && value.IsValid() ? 1 : 0;
}

// The converter reading (device variable 5) as an integer code.
int32_t ReadConverterCode(int32_t& code) {
    if (ReadDeviceVariable(5, g_DeviceData.DevVar5Value) != 1) return 0;
    code = static_cast<int32_t>(g_DeviceData.DevVar5Value.Float());
    return 1;
}

bool CodeInRange(int32_t code) { return code >= kConverterLow && code <= kConverterHigh; }

float Distance(int32_t code) { return static_cast<float>(std::abs(code - kConverterZero)); }

void Message(const char* key, const char* caption, plat::HWND owner, plat::UINT style) {
    DictMessageBox(key, caption, owner, style);
}

void ReportOutcome(int32_t result, plat::HWND owner) {
    if (result == 1)
        Message("note_snsr_config_succeed", "note", owner, kNoteBox);
    else
        Message("note_snsr_config_failed", "error", owner, kErrorBox);
}

// The working state of the constant-current procedure, fresh for each run.
class ConstCurrentAutoConfig {
public:
    int32_t Run(plat::HWND owner, uint8_t tempSensorCode);

private:
    int32_t WriteSensorType(uint8_t tempSensorCode);
    int32_t WritePvUnitKpa();
    void InitLimits();
    int32_t ReadRawCode(double& reading, const char* failureKey);
    friend const char* pcore::CheckConstCurrentSpan(double, double, double&);
    const char* SpanRatioFailure();
    int32_t MeasureSpan();
    int32_t CheckSpanRatio();
    int32_t SelectExcitationAndGain();
    void Fail(const char* key, plat::UINT style = kErrorBox) { Message(key, "error", owner_, style); }

    double targetCurrent_ = 0;
    double highCurrent_ = 1.0;
    double lowCurrent_ = 0.5;
    double offsetReading_ = 0;
    double highReading_ = 0;
    double lowReading_ = 0;
    int32_t fullScaleCode_ = kConverterFullScale;
    uint8_t highCurrentCode_ = kExcitationCode1mA;
    uint8_t lowCurrentCode_ = kExcitationCode05mA;
    uint32_t previousMode_ = 0;
    double highLimit_ = 1900;
    double lowLimit_ = 950;
    plat::HWND owner_ = nullptr;
};

constexpr plat::UINT kWarningError = plat::MB_OK | plat::MB_ICONWARNING;

int32_t ConstCurrentAutoConfig::WriteSensorType(uint8_t tempSensorCode) {
    if (Stepped(WriteMakerSub0F(tempSensorCode)) != 1) return 0;
    if (Stepped(WriteMakerSub42(kWorkModePressure)) != 1) return 0;
    if (Stepped(WriteMakerSub41(kExcitationCurrent)) != 1) return 0;
    if (Stepped(WriteMakerSub40(0)) != 1) {
        Fail("err_constant_current_S001", kWarningError);
        return 0;
    }
    return 1;
}

int32_t ConstCurrentAutoConfig::WritePvUnitKpa() {
    if (IsPressureMode(previousMode_)) return 1;
    if (RunCommandStep(44, HartRequest().Byte(kUnitKpa)) != 1) return 0;
    for (uint8_t command : {14, 15, 128})
        if (RunCommandStep(command, HartRequest()) != 1) return 0;
    return 1;
}

void ConstCurrentAutoConfig::InitLimits() {
    highCurrent_ = 1.0;
    lowCurrent_ = 0.5;
    fullScaleCode_ = kConverterFullScale;
    highCurrentCode_ = kExcitationCode1mA;
    lowCurrentCode_ = kExcitationCode05mA;
    // 95 % of the millivolt span at each current, with gain 1.
    highLimit_ = 0.95 * 2000.0;
    lowLimit_ = 0.95 * 1000.0;
}

int32_t ConstCurrentAutoConfig::ReadRawCode(double& reading, const char* failureKey) {
    if (ReadDeviceVariable(4, g_DeviceData.DevVar4Value) != 1) {
        if (failureKey) Fail(failureKey, kWarningError);
        return 0;
    }
    reading = g_DeviceData.DevVar4Value.Float();
    return 1;
}

int32_t ConstCurrentAutoConfig::MeasureSpan() {
    if (Stepped(WriteMakerSub44(highCurrentCode_)) != 1) {
        Fail("err_constant_current_S002", kWarningError);
        return 0;
    }
    Settle();
    if (ReadRawCode(highReading_, "err_constant_current_S003") != 1) return 0;
    if (Stepped(WriteMakerSub44(lowCurrentCode_)) != 1) return 0;
    Settle();
    if (ReadRawCode(lowReading_, nullptr) != 1) return 0;
    offsetReading_ = 0;
    return 1;
}

int32_t ConstCurrentAutoConfig::CheckSpanRatio() {
    if (const char* key = SpanRatioFailure(); key) {
        Fail(key);
        return 0;
    }
    return 1;
}

const char* ConstCurrentAutoConfig::SpanRatioFailure() {
    if (std::fabs(highReading_) > highLimit_ || std::fabs(lowReading_) > lowLimit_) return "err_constant_current_S005";
    if (highReading_ - offsetReading_ == 0) return "err_constant_current_S004";
    // 1 for a signal that grows in proportion to the excitation current.
    const double growth = (highReading_ - offsetReading_) / (lowReading_ - offsetReading_);
    const double f = growth / (highCurrent_ / lowCurrent_);
    if (f >= 0.98 && f <= 1.02) {
        targetCurrent_ = highCurrent_ * 0.8;
        return nullptr;
    }
    if (f >= 0.48 && f <= 0.52) return "err_constant_current_S005";  // the signal does not follow the current
    if (f > 0.52 && f < 0.98) {
        targetCurrent_ = lowCurrent_ * 0.8 * growth;
        return nullptr;
    }
    return "err_constant_current_S006";
}

int32_t ConstCurrentAutoConfig::SelectExcitationAndGain() {
    const bool excitationWritten =
        Stepped(WriteMakerSub44(ExcitationCodeForCurrent(static_cast<float>(targetCurrent_)))) == 1;
    if (!excitationWritten) Fail("err_constant_current_S007");
    Settle();
    int32_t code = 0;
    if (ReadConverterCode(code) != 1) {
        Fail("err_constant_current_S008");
        return 0;
    }
    if (!excitationWritten) return 0;
    const uint8_t gain = GainCodeForHeadroom(static_cast<float>(fullScaleCode_ * 0.9 / Distance(code)));
    if (Stepped(WriteMakerSub40(gain)) != 1) {
        Fail("err_constant_current_S009");
        return 0;
    }
    Settle();
    if (ReadConverterCode(code) != 1) {
        Fail("err_constant_current_S010");
        return 0;
    }
    if (CodeInRange(code) || gain < 2) return 1;
    if (Stepped(WriteMakerSub40(static_cast<uint8_t>(gain - 1))) != 1) {
        Fail("err_constant_current_S011");
        return 0;
    }
    return 1;
}

int32_t ConstCurrentAutoConfig::Run(plat::HWND owner, uint8_t tempSensorCode) {
    if (DictMessageBox("CONSTANT_CURRENT_MSG_S001", "note", owner, kQuestionBox) != plat::IDYES) return 0;
    DictMessageBox("CONSTANT_CURRENT_MSG_S002", "note", owner, kNoteBox);
    previousMode_ = g_DeviceData.SensorWorkMode.UInt();
    owner_ = owner;
    const int32_t result = RunProgressBracket(16, [&]() -> int32_t {
        if (WriteSensorType(tempSensorCode) != 1 || WritePvUnitKpa() != 1) return 0;
        InitLimits();
        if (MeasureSpan() != 1 || CheckSpanRatio() != 1) return 0;
        return SelectExcitationAndGain();
    });
    if (result == 1) Message("note_snsr_config_succeed", "note", owner, kNoteBox);
    return result == 1 ? 1 : 0;
}

}  // namespace

const char* CheckConstCurrentSpan(double highReading, double lowReading, double& targetMa) {
    ConstCurrentAutoConfig state;
    state.InitLimits();
    state.highReading_ = highReading;
    state.lowReading_ = lowReading;
    const char* key = state.SpanRatioFailure();
    targetMa = state.targetCurrent_;
    return key;
}

uint8_t GainCodeForHeadroom(float r) {
    if (r < 2) return 0;
    if (r < 4) return 1;
    if (r < 8) return 2;
    if (r < 16) return 3;
    return 4;
}

uint8_t ExcitationCodeForCurrent(float mA) {
    if (!(mA >= 0.5f && mA <= 1.5f)) return kExcitationCode05mA;
    if (mA < 0.6f) return 39;
    if (mA < 0.7f) return 46;
    if (mA < 0.8f) return 54;
    if (mA < 0.9f) return 62;
    if (mA < 1.0f) return 70;
    return kExcitationCode1mA;
}

int32_t AutoConfigConstVoltage(plat::HWND owner, uint8_t tempSensorCode) {
    if (DictMessageBox("CONSTANT_VOLTAGE_MSG_S001", "note", owner, kQuestionBox) != plat::IDYES) return 0;
    DictMessageBox("CONSTANT_VOLTAGE_MSG_S002", "note", owner, kNoteBox);
    const uint32_t previous = g_DeviceData.SensorWorkMode.UInt();
    bool outOfRange = false;
    const int32_t result = RunProgressBracket(IsPressureMode(previous) ? 9 : 14, [&]() -> int32_t {
        if (Stepped(WriteMakerSub0F(tempSensorCode)) != 1 || Stepped(WriteMakerSub42(kWorkModePressure)) != 1 ||
            Stepped(WriteMakerSub41(kExcitationVoltage)) != 1 || Stepped(WriteMakerSub40(0)) != 1)
            return 0;
        Settle();
        int32_t code = 0;
        if (ReadConverterCode(code) != 1) return 0;
        if (!CodeInRange(code)) {
            // Signal too large for the smallest gain, or a sensor fault.
            DictMessageBox("CONSTANT_VOLTAGE_MSG_S003", "error", owner, kErrorBox);
            outOfRange = true;
            return 0;
        }
        const uint8_t gain = GainCodeForHeadroom(static_cast<float>(kConverterFullScale / (Distance(code) * 1.2)));
        if (Stepped(WriteMakerSub40(gain)) != 1) return 0;
        Settle();
        if (ReadConverterCode(code) != 1) return 0;
        if (!CodeInRange(code) && gain >= 2 && Stepped(WriteMakerSub40(static_cast<uint8_t>(gain - 1))) != 1)
            return 0;
        if (IsPressureMode(previous)) return 1;
        return RereadForNewKind(kUnitKpa, false);
    });
    if (outOfRange) return 0;
    ReportOutcome(result, owner);
    return 1;
}

int32_t AutoConfigConstCurrent(plat::HWND owner, uint8_t tempSensorCode) {
    ConstCurrentAutoConfig procedure;
    return procedure.Run(owner, tempSensorCode);
}

int32_t AutoConfigMagnetFlap(plat::HWND owner, uint8_t tempSensorCode) {
    if (DictMessageBox("MAGN_FLAP_MSG_S001", "note", owner, kQuestionBox) != plat::IDYES) return 0;
    const uint32_t previous = g_DeviceData.SensorWorkMode.UInt();
    const bool sameKind = previous == kWorkModeMagnetFlap;
    const int32_t result = RunProgressBracket(sameKind ? 5 : 10, [&]() -> int32_t {
        if (Stepped(WriteMakerSub0F(tempSensorCode)) != 1 || Stepped(WriteMakerSub42(kWorkModeMagnetFlap)) != 1 ||
            Stepped(WriteMakerSub40(0)) != 1)
            return 0;
        return sameKind ? 1 : RereadForNewKind(kUnitMm, false);
    });
    ReportOutcome(result, owner);
    return result == 1 ? 1 : 0;
}

int32_t AutoConfigTempSensor(plat::HWND owner, uint8_t tempSensorCode) {
    if (DictMessageBox("TEMPERATURE_MSG_S001", "note", owner, kQuestionBox) != plat::IDYES) return 0;
    const uint32_t previous = g_DeviceData.SensorWorkMode.UInt();
    const bool sameKind = previous == kWorkModePt100;
    const int32_t result = RunProgressBracket(sameKind ? 2 : 8, [&]() -> int32_t {
        // The temperature sensor's write only counts a step; the work mode
        // and the excitation decide the outcome.
        Stepped(WriteMakerSub0F(tempSensorCode));
        if (Stepped(WriteMakerSub42(kWorkModePt100)) != 1 || Stepped(WriteMakerSub41(kExcitationCurrent)) != 1)
            return 0;
        if (sameKind) return 1;
        if (RunPageStep(165, HartRequest().Byte(2).Byte(2).Byte(1).Byte(1)) != 1) return 0;
        return RereadForNewKind(kUnitDegC, false);
    });
    ReportOutcome(result, owner);
    return result == 1 ? 1 : 0;
}

int32_t RunAutoConfigProcedure(SensorKind kind, plat::HWND owner, uint8_t tempSensorCode) {
    switch (kind) {
    case SensorKind::ConstantCurrent: return AutoConfigConstCurrent(owner, tempSensorCode);
    case SensorKind::ConstantVoltage: return AutoConfigConstVoltage(owner, tempSensorCode);
    case SensorKind::Pt100: return AutoConfigTempSensor(owner, tempSensorCode);
    case SensorKind::MagnetFlap: return AutoConfigMagnetFlap(owner, tempSensorCode);
    case SensorKind::None: break;
    }
    return 0;
}

}  // namespace pcore

// ---------------------------------------------------------------------------
// The page

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore/page_worker.h"

namespace pcore {

namespace {

constexpr DictLabel kAutoLabels[] = {
    {kIdPageTitle, "AUTOCONFIG_DLG_TITLE", false}, {3029, "AUTOCONFIG_DLG_STATIC_S14", false},
    {3010, "AUTOCONFIG_DLG_STATIC_S15", false},    {3011, "AUTOCONFIG_DLG_STATIC_S16", false},
    {3013, "MANUCONFIG_DLG_STATIC_S1", false},     {CSnsrAutoConfigDlg::kIdAutoConfig, "AUTOCONFIG_BTN_S0", false},
};

}  // namespace

plat::DialogTemplate CSnsrAutoConfigDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    AddSensorTypeControls(b);
    const uint32_t kReadOnly = plat::ES_AUTOHSCROLL | plat::ES_READONLY;
    b.push_back(plat::GroupBox("传感器配置", 3029, 12, 164, 396, 66));
    b.push_back(plat::LText("激励电流:", 3010, 24, 180, 100, 10));
    b.push_back(plat::EditText(kIdExcitation, 130, 178, 110, 12, kReadOnly));
    b.push_back(plat::LText("mA", 3012, 244, 180, 30, 10));
    b.push_back(plat::LText("放大倍数:", 3011, 24, 196, 100, 10));
    b.push_back(plat::EditText(kIdGain, 130, 194, 110, 12, kReadOnly));
    b.push_back(plat::LText("温度传感器:", 3013, 24, 212, 100, 10));
    b.push_back(plat::ComboBox(kIdTempSensor, 130, 210, 110, 120,
                               plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP | plat::WS_DISABLED));
    b.push_back(plat::PushButton("读取", kIdReadButton, 130, 240, 52, 14));
    b.push_back(plat::PushButton("自动配置", kIdAutoConfig, 188, 240, 70, 14));
    return PageTemplate(kDialogId, 420, 300, "传感器自动配置", std::move(b));
}

plat::BOOL CSnsrAutoConfigDlg::OnInitDialog() {
    SensorPage::OnInitDialog();
    InitSensorPage(kAutoLabels);
    const int picture = 12097 + (g_LanguageDictionary.languageIndex == kLanguageOther ? 1 : 0);
    plat::StaticSetBitmap(GetDlgItem(kIdPicture), plat::LoadBitmap(GetModule(), picture));
    return plat::TRUE;
}

void CSnsrAutoConfigDlg::OnKindShown(SensorKind kind) {
    EnableControls(m_hWnd, {3010, kIdExcitation, 3012}, kind == SensorKind::ConstantCurrent);
    EnableControls(m_hWnd, {3011, kIdGain},
                kind == SensorKind::ConstantCurrent || kind == SensorKind::ConstantVoltage);
    // Choosing the temperature type leaves the button as it was.
    if (kind != SensorKind::Pt100) plat::EnableWindow(GetDlgItem(kIdAutoConfig), true);
}

void CSnsrAutoConfigDlg::ShowDeviceValues() {
    for (int id : {kIdPressure, kIdTemperature, kIdMagnetFlap}) plat::EnableWindow(GetDlgItem(id), true);
    SensorPage::ShowDeviceValues();
    const HartDeviceData& d = g_DeviceData;
    SetDlgItemText(kIdExcitation,
                   plat::FormatDouble("%.03f", ExcitationCodeToMilliamps(static_cast<uint8_t>(d.ExcitationCurrentCode.UInt()))));
    SetDlgItemText(kIdGain, GetGainText(d));
    plat::EnableWindow(tempSensor_.GetSafeHwnd(), true);
    if (IsWriteProtected() != 0) EnableControlsByWriteProtect(m_hWnd);
}

int32_t CSnsrAutoConfigDlg::RunAutoConfig() {
    RunAutoConfigProcedure(SelectedKind(), m_hWnd, static_cast<uint8_t>(SelectedCode(tempSensor_)));
    return 1;
}

OperationResult CSnsrAutoConfigDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnterRead: return Posted(ReadSettings(kReadStale));
    case kOpReadAll: return Posted(ReadSettings(kReadAll));
    case kOpAutoConfig: return Posted(RunAutoConfig());
    default: return Posted(0);
    }
}

plat::LRESULT CSnsrAutoConfigDlg::OnOperationDone(int32_t operation, int32_t result) {
    // Also after a cancelled or failed procedure: the page shows what the
    // device holds now.
    return SensorPage::OnOperationDone(operation == kOpAutoConfig ? kOpReadAll : operation, result);
}

bool CSnsrAutoConfigDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED && id == kIdAutoConfig) {
        StartWorkerOperation(this, kOpAutoConfig);
        return true;
    }
    return SensorPage::OnCommand(id, code, control);
}

}  // namespace pcore
