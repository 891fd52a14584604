// The displacer transmitter's records: the level records of the framework
// under this model's names, and the records only the displacer has (its
// geometry and working densities of 144 / 145, the torque tube and design
// data of the maker sub-commands 0x11 to 0x1A, the small-signal cut-off,
// the fixed-point sample of 200). The decoder is the level framework's
// table decoder with this model's tables; command 33 (four slots), 144 /
// 145 (one block, 145 two bytes later) and 200 are decoded here. Replies
// reach it only when the host accepted them and their response code is
// not an error, and only the fields within the reply's byte count are
// stored.
#pragma once

#include <cstdint>
#include <vector>

#include "plugincore2/level_model.h"

namespace tromek {

// Measurement types (MeasurementType).
enum MeasurementTypeCode : uint8_t {
    kMeasureLevel = 0,
    kMeasureInterface = 1,
    kMeasureDensity = 2,
};

// Maker sub-commands of 201 / 202.
namespace makersub {
inline constexpr uint8_t kTrimFlags = 0x00;
inline constexpr uint8_t kPointCount = 0x03;
inline constexpr uint8_t kUserPoint = 0x05;
inline constexpr uint8_t kLowerTrim = 0x06;
inline constexpr uint8_t kUpperTrim = 0x07;
inline constexpr uint8_t kFixedPointTrim = 0x09;
inline constexpr uint8_t kCutoffValue = 0x0A;
inline constexpr uint8_t kLowTempCoefficient = 0x11;
inline constexpr uint8_t kHighTempCoefficient = 0x12;
inline constexpr uint8_t kCalibratedG = 0x13;
inline constexpr uint8_t kMaterial = 0x14;
inline constexpr uint8_t kWeights = 0x15;
inline constexpr uint8_t kSub16 = 0x16;
inline constexpr uint8_t kDesignDensities = 0x17;
inline constexpr uint8_t kTubeTemperature = 0x18;
inline constexpr uint8_t kTubeTempMode = 0x19;
inline constexpr uint8_t kSub1A = 0x1A;
inline constexpr uint8_t kEndSequence = 0xFF;
}  // namespace makersub

// The small-signal cut-off state bit of FunctionFlags.
inline constexpr uint8_t kCutoffStateBit = 0x10;

// The user calibration's points (maker sub-command 0x05, index 0 to 10).
inline constexpr size_t kUserTrimPoints = 11;

class TromekDeviceData : public pcore2::LevelDeviceData {
public:
    TromekDeviceData();

    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    // The displacer's block of 144 and 145 carries no parameter code.
    RequestCode RequestCodeAt(uint8_t command) const override {
        return command == 144 || command == 145 ? RequestCode{} : LevelDeviceData::RequestCodeAt(command);
    }

    // The device variables of 33 beside the framework's 4, 6 and 7.
    pcore::HartChoiceVariable& DeviceVariable3Unit = TemperatureUnit;
    pcore::HartVariable& DeviceVariable3Value = Temperature;
    pcore::HartVariable& DeviceVariable5Value = DeviceVariable5;
    pcore::HartChoiceVariable DeviceVariable8Unit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable DeviceVariable8Value{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable DeviceVariable15Unit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable DeviceVariable15Value{Records(), pcore::KindFloat, 4};

    // Settings.
    pcore::HartChoiceVariable& LcdDisplayMode = LcdVariable1;

    // Construction materials (128, 129).
    pcore::HartChoiceVariable& InstallationForm = InstallationMode;
    pcore::HartChoiceVariable& NominalPressure = EngineeringPressure;
    pcore::HartChoiceVariable& ConnectionType = InterfaceType;
    pcore::HartChoiceVariable& MeasuringTubeMaterial = TubeMaterial;
    pcore::HartChoiceVariable& MeasuringTubeType = TubeType;
    pcore::HartChoiceVariable& ExplosionProtection = ExplosionProofType;
    pcore::HartChoiceVariable MaterialByte7{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable MaterialByte8{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable MaterialByte9{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable MaterialByte10{Records(), pcore::KindEnumerated, 1};

    // Maintenance record (172, 173): dates as year - 2000, month - 1,
    // day - 1.
    pcore::HartTextVariable& Inspector = QcInspector;
    pcore::HartVariable& FactoryDateYear = FactoryYear;
    pcore::HartVariable& FactoryDateMonth = FactoryMonth;
    pcore::HartVariable& FactoryDateDay = FactoryDay;
    pcore::HartVariable& InstallDateYear = InstallYear;
    pcore::HartVariable& InstallDateMonth = InstallMonth;
    pcore::HartVariable& InstallDateDay = InstallDay;
    pcore::HartTextVariable& DisplacerNumber = FloatModel;

    // Displacer geometry and working densities (144, 145). DensityUnit is
    // the framework's record of the same byte as HeavyDensityUnit.
    pcore::HartChoiceVariable DisplacerHeightUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable DisplacerHeight{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable LightDensityUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable WorkingLightDensity{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable HeavyDensityUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable WorkingHeavyDensity{Records(), pcore::KindFloat, 4};
    pcore::HartVariable WorkingDensity{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable MeasurementType{Records(), pcore::KindEnumerated, 1};

    // Maker sub-commands.
    pcore::HartVariable& FixedPointTrimValue1 = ZeroTrimValue1;
    pcore::HartVariable& FixedPointTrimValue2 = ZeroTrimValue2;
    pcore::HartVariable LowTempCoefficient{Records(), pcore::KindFloat, 4};
    pcore::HartVariable HighTempCoefficient{Records(), pcore::KindFloat, 4};
    pcore::HartVariable CalibratedGValue{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable TorqueTubeMaterial{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable InputGValue{Records(), pcore::KindFloat, 4};
    pcore::HartVariable ZeroWeight{Records(), pcore::KindFloat, 4};
    pcore::HartVariable FullScaleWeight{Records(), pcore::KindFloat, 4};
    pcore::HartVariable MakerSub16Value1{Records(), pcore::KindFloat, 4};
    pcore::HartVariable MakerSub16Value2{Records(), pcore::KindFloat, 4};
    pcore::HartVariable DesignLightDensity{Records(), pcore::KindFloat, 4};
    pcore::HartVariable DesignHeavyDensity{Records(), pcore::KindFloat, 4};
    pcore::HartVariable DesignDensity{Records(), pcore::KindFloat, 4};
    pcore::HartVariable TorqueTubeTemperature{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable TorqueTubeTempMode{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable DisplacerSub1AValue{Records(), pcore::KindFloat, 4};

    // The fixed-point sample (200 selector 3).
    pcore::HartChoiceVariable FixedPointUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable& FixedPointSample = TrimCollectValue;
};

// The plug-in's records (g_DeviceData).
TromekDeviceData& Data();

}  // namespace tromek
