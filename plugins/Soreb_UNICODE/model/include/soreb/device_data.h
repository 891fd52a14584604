// The float level and flow transmitter's records: the level records of the
// framework under this model's names, and the records only this transmitter
// has (the characteristic groups of 144 / 145, the alarm limits of 138 /
// 139, the float data of the maker sub-commands 0x40 to 0x42, the display
// language). The decoder is the level framework's table decoder with this
// model's tables; the commands whose layout differs (33 with four slots,
// 144 and 145 by sub-code, 200) are decoded here. Replies reach it only
// when the host accepted them and their response code is not an error,
// and only the fields that lie within the reply's byte count are stored.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "plugincore2/level_model.h"

namespace soreb {

// Measuring modes (WorkMode).
enum WorkModeCode : uint8_t {
    kModeFlow = 0,
    kModeLevel = 1,
};

// Sub-codes of the characteristic groups (commands 144 read, 145 write).
namespace group {
inline constexpr uint8_t kLiquid = 0;
inline constexpr uint8_t kGas = 1;
inline constexpr uint8_t kLevelDensity = 2;
inline constexpr uint8_t kWorkMode = 3;
inline constexpr uint8_t kCalibration = 4;
inline constexpr uint8_t kCutoff = 5;
inline constexpr uint8_t kAlarmOutput = 6;
inline constexpr uint8_t kShift = 7;
inline constexpr uint8_t kMedium = 16;
}  // namespace group

// Maker sub-commands of 201 / 202 beside the user trim's.
namespace makersub {
inline constexpr uint8_t kTrimFlags = 0x00;
inline constexpr uint8_t kPointCount = 0x03;
inline constexpr uint8_t kUserPoint = 0x05;
inline constexpr uint8_t kZeroShift = 0x09;
inline constexpr uint8_t kFloatMount = 0x40;
inline constexpr uint8_t kFloatVolume = 0x41;
inline constexpr uint8_t kFloatWeight = 0x42;
inline constexpr uint8_t kDisplayLanguage = 0xC8;
}  // namespace makersub

// The user calibration's points (maker sub-command 0x05, index 0 to 15).
inline constexpr size_t kUserTrimPoints = 16;

class SorebDeviceData : public pcore2::LevelDeviceData {
public:
    SorebDeviceData();

    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    // 144 / 145 by their groups; the rest as the framework's.
    size_t LeastReplyData(uint8_t command, std::span<const uint8_t> request,
                          const pcore::detail::ReplyData& r) const override;

    // After a work-mode write: every record stale but the identity, the
    // service PIN and the self-test keys (modeChangeExempt). Code 163 keeps
    // the self-test keys and the display language (staleExempt).
    void MarkStaleAfterModeChange();

    // The characteristic groups by sub-code: offsets from the sub-code byte
    // of a 144 reply (read) and of a 145 reply (write echo).
    std::map<uint8_t, FieldTable> groupReadFields;
    std::map<uint8_t, FieldTable> groupWriteFields;
    std::vector<pcore::HartVariable*> modeChangeExempt;

    // Identity.
    pcore::HartVariable& MakerInfo0 = MakerVersion1;
    pcore::HartVariable& MakerInfo2 = MakerVersion3;

    // Process values.
    pcore::HartVariable& PrimaryValue = PvValue;
    pcore::HartChoiceVariable& PrimaryValueUnit = PvUnit;

    // Installation information (128, 129).
    pcore::HartChoiceVariable& InstallationType = InstallationMode;
    pcore::HartChoiceVariable& PressureRating = EngineeringPressure;
    pcore::HartChoiceVariable& ProcessTemperatureRange = MediumTemperature;
    pcore::HartChoiceVariable& ProcessConnection = InterfaceType;
    pcore::HartChoiceVariable& WettedMaterial = TubeMaterial;
    pcore::HartChoiceVariable& ConstructionType = TubeType;
    pcore::HartChoiceVariable& ExplosionProtection = ExplosionProofType;

    // Alarm limits (138, 139), in percent.
    pcore::HartChoiceVariable AlarmUpperLimitUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable AlarmUpperLimit{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable AlarmLowerLimitUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable AlarmLowerLimit{Records(), pcore::KindFloat, 4};

    // Characteristic groups (144, 145). WorkMode and SmallSignalCutoff
    // (group 5) are the framework's records.
    pcore::HartChoiceVariable LiquidDensityUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable LiquidDensity{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable FloatDensityUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable FloatDensity{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable GasDensityUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable GasDensity{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable GasPressureUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable GasPressure{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable GasTemperatureUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable GasTemperature{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable LevelDensityUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable LevelLiquidDensity{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable CalibrationUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable CalibrationLowerLimit{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable AlarmOutput{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable ShiftUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable ShiftValue{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable MediumType{Records(), pcore::KindEnumerated, 1};

    // Output, display and protection.
    pcore::HartChoiceVariable& CurrentAlarmMode = FaultCurrentDirection;
    pcore::HartChoiceVariable& Display1Variable = LcdVariable1;
    pcore::HartChoiceVariable& Display2Variable = LcdVariable2;
    pcore::HartVariable& PinState = ServicePinState;
    pcore::HartVariable& PinCode = ServicePinCode;
    pcore::HartVariable& PinValidityTime = ServicePinValidity;
    pcore::HartChoiceVariable Cmd200Unit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable Cmd200Value{Records(), pcore::KindFloat, 4};
    pcore::HartVariable& Cmd200Value3 = TrimCollectValue;
    pcore::HartVariable& KeyStates = KeyState1;
    pcore::HartVariable& KeyTestByte1 = KeyState2;
    pcore::HartVariable& KeyTestByte2 = KeyState3;

    // Maker sub-commands.
    pcore::HartFloatArray<pcore::kMaxUserTrimPoints>& UserTrimFirst = UserTrimValueA;
    pcore::HartFloatArray<pcore::kMaxUserTrimPoints>& UserTrimSecond = UserTrimValueB;
    pcore::HartVariable& ZeroShift = ZeroTrimValue1;
    pcore::HartChoiceVariable FloatInstallationForm{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable FloatVolumeUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable FloatVolume{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable FloatWeightUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable FloatWeight{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable DisplayLanguage{Records(), pcore::KindEnumerated, 1};

    // Information texts and dates (172, 173).
    pcore::HartTextVariable& InspectorName = QcInspector;
    pcore::HartTextVariable& FloatNumber = FloatModel;

private:
    void DecodeGroup(const pcore::detail::ReplyData& r, size_t codeAt, bool isWrite);
};

// The plug-in's records (g_DeviceData).
SorebDeviceData& Data();

}  // namespace soreb
