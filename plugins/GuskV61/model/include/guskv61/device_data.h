// The GuskV61 records: the level records under this model's names, the
// float fault output (parameter 38), the maker pairs of 201 / 202 (the
// lower and upper pairs swap places between the read and the write
// reply), the 25 records that marking all stale leaves alone, and the
// model's own choice lists.
#pragma once

#include <array>

#include "plugincore2/level_model.h"

namespace guskv61 {

class GuskDeviceData : public pcore2::LevelDeviceData {
public:
    GuskDeviceData();

    // Identity: the maker's version block (202, 0xFF).
    pcore::HartVariable& MakerInfo0 = EmbeddedSoftwareVersion;
    pcore::HartVariable& FloatConfig = SensorVersion;
    pcore::HartVariable& MakerInfo2 = SubDeviceId;

    // Process values and device variables of 33.
    pcore::HartVariable& PrimaryValue = PrimaryVariable;
    pcore::HartChoiceVariable& PrimaryValueUnit = PvUnit;
    pcore::HartVariable& SensorValue = Float1Sensor;
    pcore::HartChoiceVariable& SensorValueUnit = Float1SensorUnit;
    pcore::HartVariable& SignalStrength = Float1SignalStrength;
    pcore::HartChoiceVariable& SignalStrengthUnit = Float1SignalStrengthUnit;
    pcore::HartVariable& Float2SensorValue = Float2Sensor;
    pcore::HartChoiceVariable& Float2SensorValueUnit = Float2SensorUnit;

    // Installation information (128, 129).
    pcore::HartChoiceVariable& InstallationType = InstallationMode;
    pcore::HartChoiceVariable& PressureRating = EngineeringPressure;
    pcore::HartChoiceVariable& ProcessTemperatureRange = MediumTemperature;
    pcore::HartChoiceVariable& ProcessConnection = InterfaceType;
    pcore::HartChoiceVariable& WettedMaterial = TubeMaterial;
    pcore::HartChoiceVariable& ConstructionType = TubeType;
    pcore::HartChoiceVariable& ExplosionProtection = ExplosionProofType;

    // Maker parameters (144, 145).
    pcore::HartVariable& MakerParam1 = BottomOffset;
    pcore::HartVariable& MakerParam2 = MinimumLevel;
    pcore::HartVariable& Float1AlarmLow = Float1LowAlarmLimit;
    pcore::HartVariable& Float1AlarmHigh = Float1HighAlarmLimit;
    pcore::HartVariable& MakerParam7 = Float2LowerRangeValue;
    pcore::HartVariable& MakerParam8 = Float2UpperRangeValue;
    pcore::HartVariable& MakerParam9 = Float2LowAlarmLimit;
    pcore::HartVariable& MakerParam10 = Float2HighAlarmLimit;
    pcore::HartVariable& MakerParam11 = AdditionalOffset;
    pcore::HartChoiceVariable& MakerParam12Unit = TempRangeLowerUnit;
    pcore::HartVariable& MakerParam12 = TempRangeLower;
    pcore::HartChoiceVariable& MakerParam13Unit = TempRangeUpperUnit;
    pcore::HartVariable& MakerParam13 = TempRangeUpper;
    pcore::HartChoiceVariable& MakerParam14Unit = TempLowAlarmUnit;
    pcore::HartVariable& MakerParam14 = TempLowAlarm;
    pcore::HartChoiceVariable& MakerParam15Unit = TempHighAlarmUnit;
    pcore::HartVariable& MakerParam15 = TempHighAlarm;
    pcore::HartChoiceVariable& MakerParam16Unit = SoundVelocityTrimUnit;
    pcore::HartVariable& MakerParam16 = SoundVelocityTrimCoeff;
    pcore::HartChoiceVariable& MakerParam31Unit = TempOffsetUnit;
    pcore::HartVariable& MakerParam31 = TempOffset;
    pcore::HartVariable& FloatCount = MagnetNumber;
    pcore::HartChoiceVariable& MakerParam35 = SoundVelocityTrimState;
    pcore::HartChoiceVariable& Channel2Source = Ch2OutputSource;
    pcore::HartChoiceVariable& MakerParam37 = ExternalTemperatureState;
    pcore::HartChoiceVariable& MakerParam65AUnit = TempTrimLowSensorUnit;
    pcore::HartVariable& MakerParam65A = TempTrimLowSensor;
    pcore::HartChoiceVariable& MakerParam65BUnit = TempTrimLowCalibratedUnit;
    pcore::HartVariable& MakerParam65B = TempTrimLowCalibrated;
    pcore::HartChoiceVariable& MakerParam66AUnit = TempTrimHighSensorUnit;
    pcore::HartVariable& MakerParam66A = TempTrimHighSensor;
    pcore::HartChoiceVariable& MakerParam66BUnit = TempTrimHighCalibratedUnit;
    pcore::HartVariable& MakerParam66B = TempTrimHighCalibrated;

    // Sensor set-up (146, 147).
    pcore::HartVariable& SensorSetup0 = MagnetBlockByte0;
    pcore::HartVariable& SensorSetup2 = MagnetBlockByte2;
    pcore::HartVariable& SensorSetup3 = MagnetBlockByte3;
    pcore::HartChoiceVariable& MagnetPolarity = NsPolarity;
    pcore::HartVariable& SensorSetup12 = MagnetBlockByte12;
    pcore::HartChoiceVariable& ResponseSpeed = WorkMode;
    pcore::HartChoiceVariable& SignalMode = Magnification;
    pcore::HartVariable& SensorSetup15 = MagnetBlockByte15;
    pcore::HartVariable& SensorSetup16 = MagnetBlockWord16;
    pcore::HartVariable& RodLength = MagnetBlockWord18;
    pcore::HartVariable& SensorSetup20 = MagnetBlockWord20;

    // Output, display and factory texts.
    pcore::HartChoiceVariable& CurrentAlarmMode = AoAlarmDirection;
    pcore::HartChoiceVariable& Display1Variable = Display1Content;
    pcore::HartChoiceVariable& Display2Variable = Display2Content;
    pcore::HartTextVariable& InspectorName = QcInspector;
    pcore::HartTextVariable& FloatNumber = FloatModel;
    pcore::HartVariable& Cmd200Value = TrimCollectValue;
    pcore::HartChoiceVariable& CustomUnitFlag = CustomUnitBase;

    // Trim state (201, 202).
    pcore::HartVariable& MakerPairA0 = LowerTrimValue1;
    pcore::HartVariable& MakerPairA1 = LowerTrimValue2;
    pcore::HartVariable& MakerPairB0 = UpperTrimValue1;
    pcore::HartVariable& MakerPairB1 = UpperTrimValue2;
    pcore::HartVariable& MakerPairC0 = ZeroTrimValue1;
    pcore::HartVariable& MakerPairC1 = ZeroTrimValue2;

    // User calibration points (202 / 201 sub-command 5).
    pcore::HartFloatArray<pcore::kMaxUserTrimPoints>& UserTrimFirst = UserTrimValue1;
    pcore::HartFloatArray<pcore::kMaxUserTrimPoints>& UserTrimSecond = UserTrimValue2;

    // Self test (244).
    pcore::HartVariable& KeyStates = KeyState1;
    pcore::HartVariable& KeyTestByte1 = KeyState2;
    pcore::HartVariable& KeyTestByte2 = KeyState3;
};

// The plug-in's records (the model's device data).
GuskDeviceData& Data();

// The choice lists this model has beside the level framework's.
struct GuskLists {
    std::array<pcore::EnumEntry, 4> currentAlarmModes{};
    // The response speed's own texts ("Fast", "Slow" in every language, as
    // the review report writes them); the magnet page's list shows the
    // dictionary's.
    std::array<pcore::EnumEntry, 2> responseSpeeds{};
};
GuskLists& Lists();

// Code 168's part of the model: the level lists, then this model's, all
// attached to their records.
void BindChoiceLists();

}  // namespace guskv61
