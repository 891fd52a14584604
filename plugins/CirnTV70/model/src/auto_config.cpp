#include "cirntv70/auto_config.h"

#include <cmath>

#include "cirntv70/device_data.h"
#include "cirntv70/sensor_pages.h"
#include "platform/sync.h"
#include "platform/ui_window.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "praxot4/device_data.h"

namespace cirntv70 {

namespace {

using pcore::kErrorBox;
using pcore::kNoteBox;
using pcore::kQuestionBox;
using pcore::Stepped;

constexpr double kMidScale = 0x800000;
constexpr double kVoltageSpan = 16777214.0;
constexpr double kCurrentSpan = 8388607.0;
constexpr double kMargin = 1.2;
constexpr float kVoltageBounds[] = {4, 8, 16, 32, 64, 128};
constexpr float kCurrentBounds[] = {2, 4, 8, 16, 32, 64, 128};
constexpr pcore::GainSteps kVoltageGains{1, kVoltageBounds};
constexpr pcore::GainSteps kCurrentGains{0, kCurrentBounds};

// The measuring work mode of the constant-current procedure's first reading.
constexpr uint8_t kWorkModeMeasuring = 5;
constexpr uint8_t kUnitMm = 49;

bool IsPressureMode(uint32_t m) { return m == pcore::kWorkModePressure || m == pcore::kWorkModeOtherPressure; }
bool IsTemperatureMode(uint32_t m) { return m == pcore::kWorkModePt100 || m == pcore::kWorkModePt1000; }

void Settle() { plat::Pause(pcore::g_SensorSettleMs); }

// HART 33 with the device variable in all four slots: 1 when the reply
// carried it.
int32_t ReadVariable(uint8_t code, pcore::HartVariable& value) {
    value.status = pcore::kVariableStale;
    const int32_t r = pcore::RunPageStep(praxot4::kCmdDeviceVariables,
                                         pcore::HartRequest().Byte(code).Byte(code).Byte(code).Byte(code));
    if (r != 1) return r;
    return value.IsValid() ? 1 : 0;
}

// The raw code as the device sends it (a float), judged before it becomes
// an integer: a value outside the window (or no number) is refused.
int32_t ReadRawCode(double& raw) {
    const int32_t r = ReadVariable(5, Data().DevVar5Value);
    if (r == 1) raw = Data().DevVar5Value.Float();
    return r;
}
bool InWindow(double raw) { return raw >= kRawCodeLow && raw <= kRawCodeHigh; }
double Distance(uint32_t code) { return std::fabs(static_cast<double>(code) - kMidScale); }

// After a change of sensor family: the family's PV unit, then the range
// data again.
int32_t ChangeOfFamily(bool keeps, uint8_t unit) {
    return keeps ? 1 : pcore::RereadForNewKind(unit, false, praxot4::kCmdDeviceVariables);
}

}  // namespace

uint8_t VoltageGainFor(uint32_t rawCode) {
    return pcore::GainCodeForHeadroom(kVoltageGains, kVoltageSpan, Distance(rawCode) * kMargin);
}

uint8_t CurrentGainFor(uint32_t rawCode) {
    // The ratio is an integer here; against the whole-number bounds that
    // changes nothing.
    return pcore::GainCodeForHeadroom(kCurrentGains, kCurrentSpan, Distance(rawCode) * kMargin);
}

uint8_t FlapGainFor(uint32_t ohm) { return ohm > 4000 ? 0 : ohm > 2000 ? 1 : 2; }

void OnceMessages::Once(const char* key, const char* caption, plat::UINT style) {
    if (shown_) return;
    shown_ = true;
    pcore::DictMessageBox(key, caption, owner_, style);
}

// Constant voltage ----------------------------------------------------------------

int32_t CConstVoltAutoConfigV1::Run() {
    const plat::HWND owner = messages_.Owner();
    if (pcore::DictMessageBox("AUTOCONFIG_MSG_S7", "note", owner, kQuestionBox) != plat::IDYES) return 0;
    pcore::DictMessageBox("AUTOCONFIG_MSG_S8", "note", owner, kNoteBox);
    const uint32_t saved = Data().SensorWorkMode.UInt();
    bool outside = false;
    const int32_t result = pcore::RunProgressBracket(IsPressureMode(saved) ? 6 : 11, [&]() -> int32_t {
        if (int32_t r = Stepped(pcore::WriteMakerSub42(pcore::kWorkModePressure)); r != 1) return r;
        if (int32_t r = Stepped(pcore::WriteMakerSub41(pcore::kExcitationVoltage)); r != 1) return r;
        if (int32_t r = Stepped(pcore::WriteMakerSub40(kVoltageGains.first)); r != 1) return r;
        Settle();
        double raw = 0;
        if (int32_t r = ReadRawCode(raw); r != 1) return r;
        if (!InWindow(raw)) {
            outside = true;
            return 0;
        }
        const uint8_t gain = VoltageGainFor(static_cast<uint32_t>(raw));
        if (int32_t r = Stepped(pcore::WriteMakerSub40(gain)); r != 1) return r;
        Settle();
        if (int32_t r = ReadRawCode(raw); r != 1) return r;
        // One step lower when the higher gain overdrives; gain 1 stays.
        if (!InWindow(raw) && gain >= 2)
            if (int32_t r = Stepped(pcore::WriteMakerSub40(static_cast<uint8_t>(gain - 1))); r != 1) return r;
        return ChangeOfFamily(IsPressureMode(saved), pcore::kUnitKpa);
    });
    if (outside) {
        messages_.Once("AUTOCONFIG_MSG_S9", "error", kErrorBox);
        return 0;
    }
    if (result == 1)
        messages_.Once("AUTOCONFIG_MSG_S2", "note", kNoteBox);
    else
        messages_.Once("AUTOCONFIG_MSG_S3", "error", kNoteBox);
    return result;
}

// Constant current ---------------------------------------------------------------

int32_t CConstCurrentAutoConfigV1::WriteMeasuringMode() {
    if (int32_t r = Stepped(pcore::WriteMakerSub44(kExcitation05mA)); r != 1) return r;
    if (int32_t r = Stepped(pcore::WriteMakerSub42(kWorkModeMeasuring)); r != 1) return r;
    if (int32_t r = Stepped(pcore::WriteMakerSub41(pcore::kExcitationCurrent)); r != 1) return r;
    return Stepped(pcore::WriteMakerSub40(0));
}

int32_t CConstCurrentAutoConfigV1::WritePvUnitKpa() {
    if (IsPressureMode(savedMode_)) return 1;
    if (int32_t r = pcore::RunPageStep(44, pcore::HartRequest().Byte(pcore::kUnitKpa)); r != 1) return r;
    for (uint8_t command : {14, 15, 128})
        if (int32_t r = pcore::RunPageStep(command); r != 1) return r;
    return 1;
}

int32_t CConstCurrentAutoConfigV1::ReadSensorCodes() {
    Settle();
    double raw = 0;
    if (int32_t r = ReadRawCode(raw); r != 1) return r;
    if (int32_t r = ReadVariable(4, Data().DevVar4Value); r != 1) return r;
    if (!InWindow(raw)) {
        rawCodeOutside_ = true;
        return 0;
    }
    rawCode_ = static_cast<uint32_t>(raw);
    return 1;
}

int32_t CConstCurrentAutoConfigV1::SelectGain() {
    gain_ = CurrentGainFor(rawCode_);
    rawCode_ = static_cast<uint32_t>(Distance(rawCode_));
    if (int32_t r = Stepped(pcore::WriteMakerSub40(gain_)); r != 1) return r;
    Settle();
    double raw = 0;
    if (int32_t r = ReadRawCode(raw); r != 1) return r;
    if (!InWindow(raw) && gain_ >= 2) {
        --gain_;
        return Stepped(pcore::WriteMakerSub40(gain_));
    }
    return 1;
}

int32_t CConstCurrentAutoConfigV1::CheckBridgeSignal() {
    const double x = firstSignal_;
    if (x > kTooLargeSignal) {
        messages_.Once("AUTOCONFIG_MSG_S29", "error", kErrorBox);
        signalRefused_ = true;
        return 0;
    }
    if (x > kLargeSignal) {
        messages_.Once("AUTOCONFIG_MSG_S30", "note", kNoteBox);
        return 1;
    }
    if (x > kSmallSignal) return 1;
    // A small signal: the standard rate and the larger excitation.
    if (int32_t r = Stepped(ReadMakerSub43()); r != 1) return r;
    if (Data().SensorOption.UInt() == kRateStandard) return Stepped(pcore::WriteMakerSub44(kExcitation1mA));
    if (int32_t r = Stepped(WriteMakerSub43(kRateStandard)); r != 1) return r;
    const int32_t r = Stepped(pcore::WriteMakerSub44(kExcitation1mA));
    if (r == 1) messages_.Once("AUTOCONFIG_MSG_S31", "note", kNoteBox);
    return r;
}

int32_t CConstCurrentAutoConfigV1::Run() {
    const plat::HWND owner = messages_.Owner();
    if (pcore::DictMessageBox("AUTOCONFIG_MSG_S24", "note", owner, kQuestionBox) != plat::IDYES) return 0;
    pcore::DictMessageBox("AUTOCONFIG_MSG_S8", "note", owner, kNoteBox);
    savedMode_ = Data().SensorWorkMode.UInt();
    const int32_t result = pcore::RunProgressBracket(8, [&]() -> int32_t {
        if (int32_t r = WriteMeasuringMode(); r != 1) return r;
        if (int32_t r = WritePvUnitKpa(); r != 1) return r;
        Settle();
        if (int32_t r = ReadVariable(4, Data().DevVar4Value); r != 1) return r;
        firstSignal_ = Data().DevVar4Value.Float();
        // Back to the bridge; these writes do not stop the run.
        if (Stepped(pcore::WriteMakerSub42(pcore::kWorkModePressure)) == 1 &&
            Stepped(pcore::WriteMakerSub41(pcore::kExcitationCurrent)) == 1)
            Stepped(pcore::WriteMakerSub40(0));
        if (int32_t r = ReadSensorCodes(); r != 1) {
            if (rawCodeOutside_) messages_.Once("AUTOCONFIG_MSG_S9", "error", kNoteBox);
            return r;
        }
        if (int32_t r = SelectGain(); r != 1) return r;
        return CheckBridgeSignal();
    });
    // A raw code out of its window and a refused bridge signal were told
    // already; any other failure, a request the device did not answer in
    // the signal check included, ends with the failure message.
    if (rawCodeOutside_ || signalRefused_) return 0;
    if (result == 1)
        messages_.Once("AUTOCONFIG_MSG_S2", "note", kNoteBox);
    else
        messages_.Once("AUTOCONFIG_MSG_S3", "error", kNoteBox);
    return result;
}

// Magnetic flap ----------------------------------------------------------------------

int32_t CMagnetTurnAutoConfigV1::Run(uint32_t ohm) {
    const plat::HWND owner = messages_.Owner();
    if (pcore::DictMessageBox("AUTOCONFIG_MSG_S6", "note", owner, kQuestionBox) != plat::IDYES) return 0;
    const uint32_t saved = Data().SensorWorkMode.UInt();
    const bool keeps = saved == pcore::kWorkModeMagnetFlap;
    const int32_t result = pcore::RunProgressBracket(keeps ? 3 : 8, [&]() -> int32_t {
        // The device is switched before the resistance is judged.
        if (int32_t r = Stepped(WriteMakerSub43(kRateStandard)); r != 1) return r;
        if (int32_t r = Stepped(pcore::WriteMakerSub42(pcore::kWorkModeMagnetFlap)); r != 1) return r;
        if (int32_t r = Stepped(pcore::WriteMakerSub41(pcore::kExcitationCurrent)); r != 1) return r;
        if (int32_t r = Stepped(pcore::WriteMakerSub40(0)); r != 1) return r;
        if (ohm < kFlapLeastOhm) {
            messages_.Once("AUTOCONFIG_MSG_S4", "error", kErrorBox);
            return 0;
        }
        if (ohm > kFlapMostOhm) {
            messages_.Once("AUTOCONFIG_MSG_S5", "error", kErrorBox);
            return 0;
        }
        if (int32_t r = Stepped(pcore::WriteMakerSub40(FlapGainFor(ohm))); r != 1) return r;
        return ChangeOfFamily(keeps, kUnitMm);
    });
    if (result == 1)
        pcore::DictMessageBox("AUTOCONFIG_MSG_S2", "note", owner, kNoteBox);
    else
        pcore::DictMessageBox("AUTOCONFIG_MSG_S3", "error", owner, kErrorBox);
    return result;
}

// Pt100 / Pt1000 ----------------------------------------------------------------------

int32_t AutoConfigTempSensor(plat::HWND owner, uint8_t type) {
    if (pcore::DictMessageBox(type == 1 ? "AUTOCONFIG_MSG_S27" : "AUTOCONFIG_MSG_S28", "note", owner, kQuestionBox) !=
        plat::IDYES)
        return 0;
    const uint32_t saved = Data().SensorWorkMode.UInt();
    const bool keeps = IsTemperatureMode(saved);
    const int32_t result = pcore::RunProgressBracket(keeps ? 2 : 7, [&]() -> int32_t {
        if (int32_t r = Stepped(WriteMakerSub43(kRateStandard)); r != 1) return r;
        if (int32_t r = Stepped(pcore::WriteMakerSub42(type)); r != 1) return r;
        return ChangeOfFamily(keeps, pcore::kUnitDegC);
    });
    if (result == 1)
        pcore::DictMessageBox("AUTOCONFIG_MSG_S2", "note", owner, kNoteBox);
    else
        pcore::DictMessageBox("AUTOCONFIG_MSG_S3", "error", owner, kErrorBox);
    return result;
}

// The page -------------------------------------------------------------------------------

int32_t CSnsrAutoConfigDlg::ReadSettings(int mode) { return ReadFrontEnd(mode, m_hWnd); }

int32_t CSnsrAutoConfigDlg::RunAutoConfig() {
    const auto on = [this](int id) { return plat::IsDlgButtonChecked(m_hWnd, id) == plat::BST_CHECKED; };
    if (on(kIdPressure)) {
        if (on(kIdConstCurrent)) CConstCurrentAutoConfigV1(m_hWnd).Run();
        if (on(kIdConstVoltage)) CConstVoltAutoConfigV1(m_hWnd).Run();
    } else if (on(kIdTemperature)) {
        if (on(kIdPt100))
            AutoConfigTempSensor(m_hWnd, pcore::kWorkModePt100);
        else if (on(kIdPt1000))
            AutoConfigTempSensor(m_hWnd, pcore::kWorkModePt1000);
    } else if (on(kIdMagnetFlap) && on(kIdFlapSensor)) {
        double ohm = 0;
        if (!EnteredResistance(ohm)) return 0;
        CMagnetTurnAutoConfigV1(m_hWnd).Run(static_cast<uint32_t>(ohm));
    }
    return 1;
}

}  // namespace cirntv70
