#include "plugincore/pages/sensor_config.h"

#include "marbolt/plugin_abi.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

constexpr int32_t kReadSteps = 6;

constexpr uint32_t Bit(uint8_t mode) { return 1u << mode; }

// What one sensor type writes and how it leaves its previous kind.
struct KindWrite {
    uint32_t sameKindModes;  // bits of the previous modes that keep the unit
    uint8_t unit;
    int32_t steps;          // without the change of kind
    int32_t stepsWithUnit;  // with it
};

int32_t WriteKind(const SensorConfigForm& f) {
    switch (f.kind) {
    case SensorKind::ConstantCurrent:
        if (Stepped(WriteMakerSub42(kWorkModePressure)) != 1) return 0;
        if (Stepped(WriteMakerSub41(kExcitationCurrent)) != 1) return 0;
        if (Stepped(WriteMakerSub44(f.excitationCode)) != 1) return 0;
        if (Stepped(WriteMakerSub40(f.gainCode)) != 1) return 0;
        return Stepped(WriteMakerSub0F(f.tempSensorCode));
    case SensorKind::ConstantVoltage:
        if (Stepped(WriteMakerSub42(kWorkModePressure)) != 1) return 0;
        if (Stepped(WriteMakerSub41(kExcitationVoltage)) != 1) return 0;
        if (Stepped(WriteMakerSub40(f.gainCode)) != 1) return 0;
        return Stepped(WriteMakerSub0F(f.tempSensorCode));
    case SensorKind::Pt100:
        if (Stepped(WriteMakerSub42(kWorkModePt100)) != 1) return 0;
        if (Stepped(WriteMakerSub41(kExcitationCurrent)) != 1) return 0;
        return Stepped(WriteMakerSub0F(f.tempSensorCode));
    case SensorKind::MagnetFlap:
        if (Stepped(WriteMakerSub42(kWorkModeMagnetFlap)) != 1) return 0;
        if (Stepped(WriteMakerSub40(0)) != 1) return 0;
        return Stepped(WriteMakerSub0F(f.tempSensorCode));
    case SensorKind::None: break;
    }
    return 0;
}

KindWrite KindWriteOf(SensorKind kind) {
    switch (kind) {
    case SensorKind::ConstantCurrent: return {Bit(kWorkModePressure) | Bit(kWorkModeOtherPressure), kUnitKpa, 5, 10};
    case SensorKind::ConstantVoltage: return {Bit(kWorkModePressure) | Bit(kWorkModeOtherPressure), kUnitKpa, 4, 9};
    case SensorKind::Pt100: return {Bit(kWorkModePt100) | Bit(kWorkModePt1000), kUnitDegC, 3, 10};
    case SensorKind::MagnetFlap: return {Bit(kWorkModeMagnetFlap), kUnitMm, 3, 8};
    case SensorKind::None: break;
    }
    return {0, 0, 0, 0};
}

}  // namespace

SensorKind DeviceSensorKind(const HartDeviceData& d) {
    switch (d.SensorWorkMode.UInt()) {
    case kWorkModePressure:
        if (d.ExcitationKind.UInt() == kExcitationVoltage) return SensorKind::ConstantVoltage;
        if (d.ExcitationKind.UInt() == kExcitationCurrent) return SensorKind::ConstantCurrent;
        return SensorKind::None;
    case kWorkModePt100: return SensorKind::Pt100;
    case kWorkModeMagnetFlap: return SensorKind::MagnetFlap;
    default: return SensorKind::None;
    }
}

int32_t RereadForNewKind(uint8_t unitCode, bool readPv) {
    if (RunPageStep(44, HartRequest().Byte(unitCode)) != 1) return 0;
    if (readPv && RunPageStep(1) != 1) return 0;
    for (uint8_t command : {14, 15, 128})
        if (RunPageStep(command) != 1) return 0;
    return RunPageStep(233, HartRequest().Byte(4).Byte(4).Byte(4).Byte(4));
}

int32_t ReadSensorSettings(int mode, plat::HWND owner) {
    HartDeviceData& d = g_DeviceData;
    const std::vector<ReadStep> list = {
        {15, {}, {&d.WriteProtect, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                  &d.Damping}, true},
        MakerReadStep(kSubTempSensorSource, {&d.TempSensorSource}),
        MakerReadStep(kSubSensorGain, {&d.SensorGainCode}),
        MakerReadStep(kSubExcitationKind, {&d.ExcitationKind}),
        MakerReadStep(kSubSensorWorkMode, {&d.SensorWorkMode}),
        MakerReadStep(kSubExcitationCurrent, {&d.ExcitationCurrentCode}),
    };
    const int32_t result = RunProgressBracket(kReadSteps, [&] { return RunReadList(mode, list); });
    if (result != 1) ShowSendFailed(owner);
    return result == 1 ? 1 : 0;
}

int32_t WriteSensorConfig(const SensorConfigForm& f, plat::HWND owner) {
    if (f.kind == SensorKind::None) return 0;
    if (f.kind != SensorKind::Pt100 && !f.gainSelected) {
        DictMessageBox("MANUCONFIG_DLG_MSG_S2", "error", owner, kErrorBox);
        return 0;
    }
    const uint32_t previous = g_DeviceData.SensorWorkMode.UInt();
    const KindWrite k = KindWriteOf(f.kind);
    const bool sameKind = previous < 32 && (k.sameKindModes & (1u << previous)) != 0;
    // The Pt100 write announces its short run only from a Pt100 device.
    const bool shortRun = f.kind == SensorKind::Pt100 ? previous == kWorkModePt100 : sameKind;
    const int32_t result = RunProgressBracket(shortRun ? k.steps : k.stepsWithUnit, [&]() -> int32_t {
        if (WriteKind(f) != 1) return 0;
        if (sameKind) return 1;
        if (f.kind == SensorKind::Pt100 && RunPageStep(165, HartRequest().Byte(2).Byte(2).Byte(1).Byte(1)) != 1)
            return 0;
        return RereadForNewKind(k.unit, f.kind == SensorKind::Pt100);
    });
    if (result != 1) ShowSendFailed(owner);
    return result == 1 ? 1 : 0;
}

}  // namespace pcore
