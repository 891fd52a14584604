/*
 * Carries the sensor pages' device procedures and their dialogs. The automatic bridge procedures
 * set the mode and excitation, measure at a low gain, derive the final gain from the raw code and
 * check it with a second measurement; the flap's gain comes from a resistance, and the manual page
 * writes what the operator selected. The work mode held before the first write decides whether the
 * unit and readings must be read again. Questions and results are shown to the owner window
 * outside the progress bracket.
 */
#include "ombekva5/sensor_pages.h"

#include <cmath>
#include <cstdlib>

#include "ombekva5/device_data.h"
#include "platform/sync.h"
#include "platform/ui_window.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "praxot2pva5/sensor_pages.h"

namespace ombekva5 {

using pcore::EnumEntry;
using pcore::SensorKind;

namespace {

// A code n stands for amplification 2 to the power n, so code 3 is 8. The voltage and current
// lists share codes and amplifications and differ only in the ranges shown from code 3 upwards.
constexpr EnumEntry kGainsVoltage[] = {{0, u"1 (±3000mV)"}, {1, u"2 (±1500mV)"}, {2, u"4 (±750mV)"},
                                       {3, u"8 (±375mV)"},  {4, u"16 (±180mV)"}, {5, u"32 (±90mV)"},
                                       {6, u"64 (±45mV)"},  {7, u"128 (±23mV)"}};
constexpr EnumEntry kGainsCurrent[] = {{0, u"1 (±3000mV)"}, {1, u"2 (±1500mV)"}, {2, u"4 (±750mV)"},
                                       {3, u"8 (±290mV)"},  {4, u"16 (±145mV)"}, {5, u"32 (±72mV)"},
                                       {6, u"64 (±36mV)"},  {7, u"128 (±18mV)"}};

constexpr uint32_t kMidScale = 0x800000;
constexpr uint32_t kLeastRaw = 0x100000;
constexpr uint32_t kMostRaw = 0xF00000;
constexpr double kFullScale = 8388607.0;  // 0x7FFFFF
constexpr float kGainBounds[] = {4, 8, 16, 32, 64, 128};
// Six bounds above a lowest code of 1 give the codes 1 to 7; code 0 is not chosen by the bridge
// procedures.
constexpr pcore::GainSteps kGains{1, kGainBounds};
constexpr uint8_t kMeasureGain = 1;  // amplification 2
constexpr uint8_t kRawVariable = 5;

constexpr const char* kNote = "提示";
constexpr const char* kError = "错误";
constexpr const char* kSignalTooLarge = "错误代号0293: 传感器信号过大，或传感器有故障，请检查!";
constexpr const char* kApplyPressure = "提示: 请给变送器施加最大压力!";
constexpr const char* kSucceeded = "提示: 配置成功!";
constexpr plat::UINT kQuestion = plat::MB_YESNO | plat::MB_ICONEXCLAMATION;
constexpr plat::UINT kNoteBox = plat::MB_OK | plat::MB_ICONEXCLAMATION;

bool PressureMode(uint32_t m) { return m == pcore::kWorkModePressure || m == pcore::kWorkModeOtherPressure; }

// Device variable 5 in all four slots; the raw code it carries.
int32_t Measure(uint32_t& code) {
    // The same variable fills each slot, and the value is then taken from the shared device data.
    // The code is set even when the step fails, so callers must test the result before using it.
    const int32_t r = pcore::RunPageStep(
        233, pcore::HartRequest().Byte(kRawVariable).Byte(kRawVariable).Byte(kRawVariable).Byte(kRawVariable));
    const float v = pcore::g_DeviceData.DevVar5Value.Float();
    // A negative value, a NaN or one of 2^24 and more becomes 0, which ValidRawCode rejects. The
    // test also keeps the cast within range, since converting an unrepresentable float to an
    // integer is undefined.
    code = v >= 0.0f && v < 16777216.0f ? static_cast<uint32_t>(v) : 0;
    return r;
}

// What a bridge procedure's device sequence ended with.
enum class Outcome { Done, Unanswered, SignalTooLarge };

// The two bridge procedures after the confirmations: the work mode and
// excitation kind, gain 2, a measurement, the chosen gain, a check that
// steps the gain back once when the signal leaves the converter's range.
Outcome RunBridge(uint8_t excitationKind, uint8_t (*gainFor)(uint32_t), bool readExcitation, uint32_t previous) {
    using pcore::Stepped;
    if (Stepped(pcore::WriteMakerSub42(pcore::kWorkModePressure)) != 1) return Outcome::Unanswered;
    if (Stepped(pcore::WriteMakerSub41(excitationKind)) != 1) return Outcome::Unanswered;
    // The gain functions assume a measurement at this amplification, so it must be set before the
    // first one; changing it means changing their numerator too.
    if (Stepped(pcore::WriteMakerSub40(kMeasureGain)) != 1) return Outcome::Unanswered;
    // The pause lets the signal settle at the new gain; the second measurement needs the same.
    plat::Pause(pcore::g_SensorSettleMs);
    uint32_t code = 0;
    if (Measure(code) != 1) return Outcome::Unanswered;
    if (!ValidRawCode(code)) return Outcome::SignalTooLarge;
    const uint8_t gain = gainFor(code);
    if (Stepped(pcore::WriteMakerSub40(gain)) != 1) return Outcome::Unanswered;
    plat::Pause(pcore::g_SensorSettleMs);
    if (Measure(code) != 1) return Outcome::Unanswered;
    // An out-of-range code at the chosen gain lowers it by one step, for example from code 4
    // (amplification 16) to 3 (amplification 8). Code 1 is the lowest the gain functions give and
    // is not lowered.
    if (!ValidRawCode(code) && gain >= 2 && Stepped(pcore::WriteMakerSub40(static_cast<uint8_t>(gain - 1))) != 1)
        return Outcome::Unanswered;
    if (readExcitation && pcore::RunPageStep(pcore::kCmdMakerRead,
                                             pcore::MakerRequestFrame::Read(pcore::kSubExcitationCurrent)) != 1)
        return Outcome::Unanswered;
    // Moving between the two pressure modes keeps the unit kind, so the reread in kPa is needed
    // only when the device came from another kind of sensor.
    if (!PressureMode(previous) && pcore::RereadForNewKind(pcore::kUnitKpa, false, 233) != 1)
        return Outcome::Unanswered;
    return Outcome::Done;
}

int32_t Bridge(plat::HWND owner, const char* question, uint8_t kind, uint8_t (*gainFor)(uint32_t),
               int32_t (*steps)(uint32_t), bool readExcitation, const char* succeeded) {
    if (pcore::DictMessageBox(question, kNote, owner, kQuestion) != plat::IDYES) return 0;
    pcore::DictMessageBox(kApplyPressure, kNote, owner, kNoteBox);
    // Taken before the first write, because both the step count and the closing reread depend on
    // the mode the device had before.
    const uint32_t previous = pcore::g_DeviceData.SensorWorkMode.UInt();
    Outcome outcome = Outcome::Done;
    // The lambda returns 1 in every case and hands the real result out through outcome, so the
    // switch below can tell a lost reply from a signal that is too large.
    pcore::RunProgressBracket(steps(previous), [&] {
        outcome = RunBridge(kind, gainFor, readExcitation, previous);
        return int32_t{1};
    });
    switch (outcome) {
    case Outcome::SignalTooLarge:
        pcore::DictMessageBox(kSignalTooLarge, kError, owner, pcore::kErrorBox);
        return 0;
    case Outcome::Unanswered: pcore::ShowSendFailed(owner); return 0;
    case Outcome::Done: break;
    }
    pcore::DictMessageBox(succeeded, kNote, owner, kNoteBox);
    return 1;
}

}  // namespace

std::span<const EnumEntry> GainListOf(SensorKind kind) {
    switch (kind) {
    case SensorKind::ConstantCurrent: return kGainsCurrent;
    // The flap offers codes 0 to 2 only, the same ones FlapGainCode can return.
    case SensorKind::MagnetFlap: return std::span<const EnumEntry>(kGainsVoltage).first(3);
    default: return kGainsVoltage;
    }
}

// Both limits are included and lie 0x700000 either side of mid-scale, so the distance of a valid
// code is at most 7340032.
bool ValidRawCode(uint32_t code) { return code >= kLeastRaw && code <= kMostRaw; }

// Subtracting the smaller from the larger keeps the unsigned result from wrapping on either side
// of mid-scale.
uint32_t RawDistance(uint32_t code) { return code <= kMidScale ? kMidScale - code : code - kMidScale; }

uint8_t VoltageGainCode(uint32_t code) {
    // The numerator is twice the positive full scale because the code was measured at
    // amplification 2, and 1.2 leaves a margin of a fifth. For code 0x900000 the distance is
    // 1048576 and the ratio about 13.3, between the bounds 8 and 16, which is code 3
    // (amplification 8).
    return pcore::GainCodeForHeadroom(kGains, 16777214.0, 1.2 * RawDistance(code));
}

uint8_t CurrentGainCode(uint32_t code) {
    // Here the margin is 1.5. A distance of 1048576 gives about 10.7, cut to 10, which again lies
    // between the bounds 8 and 16. Zero has to be caught first, as it would be the divisor.
    const double d = RawDistance(code);
    // The ratio is taken as a whole number; at mid-scale it has no bound.
    if (d == 0) return kGains.Highest();
    return pcore::GainCodeForHeadroom(kGains, std::trunc(2.0 * kFullScale / (1.5 * d)), 1.0);
}

uint8_t FlapGainCode(float ohm) {
    // At a given current a larger resistance gives a larger voltage and so needs less gain. The
    // comparisons are strict: 4000 ohm still gets code 1 and 2000 ohm gets code 2.
    if (ohm > 4000.0f) return 0;
    if (ohm > 2000.0f) return 1;
    return 2;
}

int32_t AutoConfigConstVoltage(plat::HWND owner) {
    // The bracket counts 9 steps when the device is already in a pressure mode and 14 otherwise;
    // the 5 more are for the reread, as in the flap procedure and WriteBridgeConfig. The true
    // argument asks for the excitation current to be read back.
    return Bridge(
        owner, "提示: 确定要进行恒压传感器自动配置吗?", pcore::kExcitationVoltage, VoltageGainCode,
        [](uint32_t m) { return PressureMode(m) ? 9 : 14; }, true, kSucceeded);
}

int32_t AutoConfigConstCurrent(plat::HWND owner) {
    return Bridge(
        owner, "提示: 确定要进行扩散硅(恒流)自动配置吗?", pcore::kExcitationCurrent, CurrentGainCode,
        [](uint32_t) { return 8; }, false, "提示: 自动配置成功, 要求传感器阻抗范围:2.5k~6k ohm!");
}

int32_t AutoConfigMagnetFlap(plat::HWND owner, float ohm) {
    // Refused before the question and before any request; exactly 11000 ohm is still accepted.
    if (ohm > kFlapMaxOhm) {
        pcore::DictMessageBox("提示: 总电阻值过大, 最大值11k ohm.", "error", owner, pcore::kErrorBox);
        return 0;
    }
    if (pcore::DictMessageBox("提示: 确定要进行磁翻板自动配置吗?", "error", owner, kQuestion) != plat::IDYES) return 0;
    const uint32_t previous = pcore::g_DeviceData.SensorWorkMode.UInt();
    const int32_t r = pcore::RunProgressBracket(previous == pcore::kWorkModeMagnetFlap ? 5 : 10, [&]() -> int32_t {
        using pcore::Stepped;
        if (Stepped(pcore::WriteMakerSub42(pcore::kWorkModeMagnetFlap)) != 1) return 0;
        if (Stepped(pcore::WriteMakerSub41(pcore::kExcitationCurrent)) != 1) return 0;
        if (pcore::WriteMakerSub40(FlapGainCode(ohm)) != 1) return 0;
        // A device already set to the flap keeps its unit, so the reread in millimetres is skipped
        // and 5 steps are enough.
        if (previous == pcore::kWorkModeMagnetFlap) return 1;
        return pcore::RereadForNewKind(pcore::kUnitMm, false, 233);
    });
    if (r != 1) {
        pcore::ShowSendFailed(owner);
        return 0;
    }
    pcore::DictMessageBox(kSucceeded, kNote, owner, kNoteBox);
    return 1;
}

int32_t WriteBridgeConfig(const BridgeWrite& w, plat::HWND owner) {
    // Checked before anything is sent, so a missing gain selection leaves the device as it was.
    if (!w.gainSelected) {
        pcore::DictMessageBox("MANUCONFIG_DLG_MSG_S2", "error", owner, pcore::kErrorBox);
        return 0;
    }
    const bool flap = w.kind == SensorKind::MagnetFlap;
    const uint32_t previous = pcore::g_DeviceData.SensorWorkMode.UInt();
    const bool newKind = flap ? previous != pcore::kWorkModeMagnetFlap : !PressureMode(previous);
    // A bridge takes four writes (mode, excitation kind, gain, temperature sensor) and the flap a
    // fifth for its excitation current. A flap written to a device in a pressure mode therefore
    // counts 5 + 5 = 10. Keep this in step with the writes below.
    const int32_t steps = (flap ? 5 : 4) + (newKind ? 5 : 0);
    return pcore::RunReportedRoutine(steps, owner, [&]() -> int32_t {
        using pcore::Stepped;
        if (Stepped(pcore::WriteMakerSub42(flap ? pcore::kWorkModeMagnetFlap : pcore::kWorkModePressure)) != 1)
            return 0;
        const bool voltage = w.kind == SensorKind::ConstantVoltage;
        // The flap is driven by current like the constant-current bridge; only the
        // constant-voltage bridge selects voltage.
        if (Stepped(pcore::WriteMakerSub41(voltage ? pcore::kExcitationVoltage : pcore::kExcitationCurrent)) != 1)
            return 0;
        if (flap && Stepped(pcore::WriteMakerSub44(w.excitationCode)) != 1) return 0;
        if (Stepped(pcore::WriteMakerSub40(w.gainCode)) != 1) return 0;
        if (Stepped(pcore::WriteMakerSub0F(w.tempSensorCode)) != 1) return 0;
        if (!newKind) return 1;
        return pcore::RereadForNewKind(flap ? pcore::kUnitMm : pcore::kUnitKpa, false, 233);
    });
}

namespace {

pcore::SensorFrontEnd OwnFrontEnd(const pcore::SensorFrontEnd& base) {
    // Works on a copy, so the PraxoT2PVA5 front end stays unchanged for its own pages.
    pcore::SensorFrontEnd fe = base;
    fe.gains = kGainsVoltage;
    // Both pages show the English pictures in every language but Chinese.
    fe.otherPictureOutsideChinese = true;
    return fe;
}

// The controls a template of the six-type pages has that this model's lacks.
void HideControls(plat::DialogTemplate& t, std::initializer_list<int> ids) {
    // Controls are hidden and not removed, so they stay in the template under their identifiers.
    // An identifier that the template lacks has no effect.
    for (plat::ControlTemplate& c : t.controls)
        for (int id : ids)
            if (c.id == id) c.hidden = true;
}

constexpr int kExcitationListLabel = 3010;

}  // namespace

const pcore::SensorFrontEnd& ManualFrontEnd() {
    // Static, so the reference given to the page's base class stays good for as long as the pages
    // live.
    static const pcore::SensorFrontEnd fe = OwnFrontEnd(praxot2pva5::ManualFrontEnd());
    return fe;
}

const pcore::SensorFrontEnd& AutoFrontEnd() {
    static const pcore::SensorFrontEnd fe = OwnFrontEnd(praxot2pva5::AutoFrontEnd());
    return fe;
}

CSnsrManuConfigDlg::CSnsrManuConfigDlg() : CT2SnsrManuConfigDlg(ManualFrontEnd(), praxot2pva5::MilliampsToExcitationCode) {}

plat::DialogTemplate CSnsrManuConfigDlg::Template() {
    plat::DialogTemplate t = praxot2pva5::ManualSensorTemplate();
    // No ceramic sensor and no excitation list: the current is shown only.
    HideControls(t, {kIdCeramic, kExcitationListLabel, kIdExcitation});
    return t;
}

void CSnsrManuConfigDlg::OnKindShown(SensorKind kind) {
    CT2SnsrManuConfigDlg::OnKindShown(kind);
    // Done after the base call, so the base class cannot undo the disabled edit or the gain list
    // filled below. Temperature sensors keep the list the base gave them.
    plat::EnableWindow(GetDlgItem(kIdExcitationMa), false);
    if (!pcore::IsTemperature(kind)) pcore::FillCombo(gain_, GainListOf(kind));
}

int32_t CSnsrManuConfigDlg::WriteSettings() {
    const pcore::SensorConfigForm f = Form();
    if (f.kind != SensorKind::ConstantCurrent && f.kind != SensorKind::ConstantVoltage &&
        f.kind != SensorKind::MagnetFlap)
        return CT2SnsrManuConfigDlg::WriteSettings();  // the temperature sensors as PraxoT2PVA5 writes them
    BridgeWrite w{f.kind, f.gainSelected, f.gainCode, TempSensorCode(), 0};
    // The edit is disabled, so this is the shown current and not a typed one. Text without a
    // leading number reads as 0. The code is worked out for each of the three kinds, but
    // WriteBridgeConfig sends it for the flap only.
    w.excitationCode =
        praxot2pva5::MilliampsToExcitationCode(std::strtod(GetDlgItemText(kIdExcitationMa).c_str(), nullptr));
    return WriteBridgeConfig(w, m_hWnd);
}

plat::DialogTemplate CSnsrAutoConfigDlg::Template() {
    plat::DialogTemplate t = praxot2pva5::AutoSensorTemplate();
    HideControls(t, {kIdCeramic});
    return t;
}

int32_t CSnsrAutoConfigDlg::RunAutoConfig() {
    const SensorKind kind = SelectedKind();
    switch (kind) {
    case SensorKind::ConstantCurrent: AutoConfigConstCurrent(m_hWnd); break;
    case SensorKind::ConstantVoltage: AutoConfigConstVoltage(m_hWnd); break;
    case SensorKind::Pt100:
    case SensorKind::Pt1000: pcore::AutoConfigTempSensor(m_hWnd, 0, frontEnd_, kind); break;
    case SensorKind::MagnetFlap: {
        double ohm = 0;
        // Without a usable resistance nothing is started, and this is the one path that returns 0.
        if (!EnteredResistance(ohm)) return 0;
        AutoConfigMagnetFlap(m_hWnd, static_cast<float>(ohm));
        break;
    }
    default: break;
    }
    // The procedures tell the operator their own outcome, so their results are not passed on: 1
    // means the run is over, not that it succeeded.
    return 1;
}

pcore::PageBase* NewManualSensorPage(int) { return new CSnsrManuConfigDlg; }
pcore::PageBase* NewAutoSensorPage(int) { return new CSnsrAutoConfigDlg; }

}  // namespace ombekva5
