// The level plug-ins' framework: the first framework's dispatcher, page
// table, worker and language with the level plug-ins' settings (an
// 8192-byte exchange buffer, empty texts for keys the dictionary lacks, the
// language code upper-cased), the level device records and the small device
// helpers the level pages share.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "plugincore/hart_variables.h"
#include "plugincore/length_units.h"
#include "plugincore/plugin_interface.h"
#include "plugincore/reply_data.h"

namespace pcore2 {

// The exchange buffer of the level plug-ins.
inline constexpr size_t kLevelExchangeBufferSize = 8192;

// A level plug-in's model: its pages, tree and resources (null: the
// framework's own, see AddLevelResources) with the level settings; a later
// model changes the fields it differs in (buffer size, copy cap, extra
// titles, hooks, font points, its LevelForm) on the returned descriptor.
pcore::PluginModel LevelPluginModel(const char* moduleName, std::span<const pcore::PageEntry> pages,
                                    std::span<const uint16_t> treeItemCounts,
                                    std::span<const char* const> extraTreeTitleKeys,
                                    plat::ModuleResources (*resources)());

// The level device records. Records the level pages share with the first
// framework's pages are its records under their level names; the rest are
// the level transmitter's own. The decoder stores each command's reply
// through a table of {data offset, record} per command and per sub-code or
// parameter code, which a later model may change.
class LevelDeviceData : public pcore::HartDeviceData {
public:
    LevelDeviceData();

    void MarkAllStale() override;
    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    // The maker's reads: the installation (128), a parameter (144) and the
    // user unit (239).
    bool OnlyReads(uint8_t command) const override {
        return command == 128 || command == 144 || command == 239 || pcore::HartDeviceData::OnlyReads(command);
    }
    // What the decoder's tables below need of a reply: every field of the
    // command's table (of its parameter code or sub-code, the reply's or
    // else the request's), command 33 a slot per device variable asked.
    size_t LeastReplyData(uint8_t command, std::span<const uint8_t> request,
                          const pcore::detail::ReplyData& r) const override;
    // The user-trim point (sub-code 0x05) names its point.
    size_t MakerIndexBytes(uint8_t command, uint8_t sub) const override;
    // A parameter's read (144) and write (145, after the guard prefix)
    // repeat its code, a reading (200) its selector.
    RequestCode RequestCodeAt(uint8_t command) const override;

    // One stored field of a reply: the record at a data offset.
    struct Field {
        size_t offset;
        pcore::HartVariable* record;
    };
    using FieldTable = std::vector<Field>;
    // Plain commands: every field of the command's reply.
    std::map<uint8_t, FieldTable> commandFields;
    // Command 33's device-variable codes: {unit record, value record}.
    std::map<uint8_t, std::pair<pcore::HartVariable*, pcore::HartVariable*>> deviceVariables;
    // Commands 144 / 145 by parameter code (offsets from the code byte).
    std::map<uint8_t, FieldTable> parameterFields;
    // Commands 201 / 202 by sub-code (offsets from the first value byte:
    // data[3] of 201, data[1] of 202).
    std::map<uint8_t, FieldTable> makerFields;
    // 201 by sub-code where its reply fills other records than 202's;
    // empty: makerFields.
    std::map<uint8_t, FieldTable> makerWriteFields;
    // Records marking all stale leaves as they are.
    std::vector<pcore::HartVariable*> staleExempt;
    // The most device variables one 33 reply holds (a model whose device
    // answers four); 0: as many as asked.
    size_t answeredSlots = 0;
    // User-trim points the maker sub-command 0x05 addresses.
    size_t userTrimPoints = 11;

    // Identity (the maker's version block, 202 sub-command 0xFF).
    pcore::HartVariable& EmbeddedSoftwareVersion = MakerVersion1;
    pcore::HartVariable& SensorVersion = MakerVersion2;
    pcore::HartVariable& SubDeviceId = MakerVersion3;
    pcore::HartChoiceVariable& RequestPreambles = MinPreambles;
    pcore::HartChoiceVariable& PrivateLabelDistributorId = PrivateLabelDistributor;

    // Process values, sensor and range.
    pcore::HartVariable& PrimaryVariable = PvValue;
    pcore::HartVariable& SensorUpperLimit = UpperSensorLimit;
    pcore::HartVariable& SensorLowerLimit = LowerSensorLimit;
    pcore::HartVariable& SensorMinimumSpan = MinimumSpan;
    pcore::HartChoiceVariable& PvRangeUnit = RangeUnit;
    pcore::HartVariable& PvUpperRangeValue = UpperRangeValue;
    pcore::HartVariable& PvLowerRangeValue = LowerRangeValue;
    pcore::HartVariable& PvDamping = Damping;
    pcore::HartChoiceVariable& PrivateLabelDistributorCode = PrivateLabelCode;

    // Device variables of command 33.
    pcore::HartChoiceVariable TemperatureUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable Temperature{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable Float1SensorUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable Float1Sensor{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable DeviceVariable5Unit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable DeviceVariable5{Records(), pcore::KindFloat, 4};
    pcore::HartVariable Ch2Current{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable Float2LevelUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable Float2Level{Records(), pcore::KindFloat, 4};
    pcore::HartVariable Ch2Percent{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable Float2SensorUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable Float2Sensor{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable DeviceVariable19Unit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable DeviceVariable19{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable Float2SignalStrengthUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable Float2SignalStrength{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable Float1SignalStrengthUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable Float1SignalStrength{Records(), pcore::KindFloat, 4};
    pcore::HartVariable DeviceVariable65Byte0{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable DeviceVariable65Byte1{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable DeviceVariable65Byte2{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable DeviceVariable65Byte3{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable DeviceVariable74{Records(), pcore::KindFloat, 4};

    // Transmitter information (128, 129).
    pcore::HartChoiceVariable InstallationMode{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable ExplosionProofType{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable InterfaceType{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable TubeType{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable EngineeringPressure{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable MediumTemperature{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable TubeMaterial{Records(), pcore::KindEnumerated, 1};

    // Parameters by code (144, 145).
    pcore::HartVariable BottomOffset{Records(), pcore::KindFloat, 4};
    pcore::HartVariable MinimumLevel{Records(), pcore::KindFloat, 4};
    pcore::HartVariable Float2LowerRangeValue{Records(), pcore::KindFloat, 4};
    pcore::HartVariable Float2UpperRangeValue{Records(), pcore::KindFloat, 4};
    pcore::HartVariable Float2LowAlarmLimit{Records(), pcore::KindFloat, 4};
    pcore::HartVariable Float2HighAlarmLimit{Records(), pcore::KindFloat, 4};
    pcore::HartVariable AdditionalOffset{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable TempRangeLowerUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable TempRangeLower{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable TempRangeUpperUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable TempRangeUpper{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable TempLowAlarmUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable TempLowAlarm{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable TempHighAlarmUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable TempHighAlarm{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable SoundVelocityTrimUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable SoundVelocityTrimCoeff{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable TempOffsetUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable TempOffset{Records(), pcore::KindFloat, 4};
    pcore::HartVariable Float1LowAlarmLimit{Records(), pcore::KindFloat, 4};
    pcore::HartVariable Float1HighAlarmLimit{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable TempTrimLowSensorUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable TempTrimLowSensor{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable TempTrimLowCalibratedUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable TempTrimLowCalibrated{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable TempTrimHighSensorUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable TempTrimHighSensor{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable TempTrimHighCalibratedUnit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable TempTrimHighCalibrated{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable SoundVelocityTrimState{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable Ch2OutputSource{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable ExternalTemperatureState{Records(), pcore::KindEnumerated, 1};

    // Magnet block (146, 147).
    pcore::HartVariable MagnetBlockByte0{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable MagnetBlockByte1{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable MagnetBlockByte2{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable MagnetBlockByte3{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable MagnetNumber{Records(), pcore::KindUnsigned, 1};
    pcore::HartChoiceVariable NsPolarity{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable DeadZone{Records(), pcore::KindUnsigned, 2};
    pcore::HartVariable SignalThreshold{Records(), pcore::KindUnsigned, 2};
    pcore::HartVariable FloatInterval{Records(), pcore::KindUnsigned, 2};
    pcore::HartChoiceVariable WorkMode{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable Magnification{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable MagnetBlockByte12{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable MagnetBlockByte15{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable MagnetBlockWord16{Records(), pcore::KindUnsigned, 2};
    pcore::HartVariable MagnetBlockWord18{Records(), pcore::KindUnsigned, 2};
    pcore::HartVariable MagnetBlockWord20{Records(), pcore::KindUnsigned, 2};

    // Alarm and saturation currents, local display.
    pcore::HartVariable& HighAlarmCurrent = AlarmHighCurrent;
    pcore::HartVariable& LowAlarmCurrent = AlarmLowCurrent;
    pcore::HartVariable& HighSaturationCurrent = SaturationHighCurrent;
    pcore::HartVariable& LowSaturationCurrent = SaturationLowCurrent;
    pcore::HartChoiceVariable& Display1Content = LcdVariable1;
    pcore::HartChoiceVariable& Display2Content = LcdVariable2;
    pcore::HartChoiceVariable& Display1Decimals = LcdDecimals1;
    pcore::HartChoiceVariable& Display2Decimals = LcdDecimals2;

    // Factory information (172, 173).
    pcore::HartTextVariable QcInspector{Records(), pcore::KindAscii, 8};
    pcore::HartVariable FactoryYear{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable FactoryMonth{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable FactoryDay{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable InstallYear{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable InstallMonth{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable InstallDay{Records(), pcore::KindUnsigned, 1};
    pcore::HartTextVariable FloatModel{Records(), pcore::KindAscii, 8};

    // Trims.
    pcore::HartVariable TrimCollectValue{Records(), pcore::KindFloat, 4};
    pcore::HartVariable& TrimFlags2 = TrimDirectionFlags;
    pcore::HartFloatArray<pcore::kMaxUserTrimPoints>& UserTrimValue1 = UserTrimValueA;
    pcore::HartFloatArray<pcore::kMaxUserTrimPoints>& UserTrimValue2 = UserTrimValueB;
    pcore::HartVariable ZeroTrimValue1{Records(), pcore::KindFloat, 4};
    pcore::HartVariable ZeroTrimValue2{Records(), pcore::KindFloat, 4};

    // Output and service PIN.
    pcore::HartChoiceVariable& AoAlarmDirection = FaultCurrentDirection;
    pcore::HartVariable ServicePinState{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable ServicePinCode{Records(), pcore::KindUnsigned, 2};
    pcore::HartVariable ServicePinValidity{Records(), pcore::KindUnsigned, 2};

    // Custom unit and PV output; the float fault output of the models
    // that have one (parameter 38).
    pcore::HartChoiceVariable PvOutputMode{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable FloatFaultOutput{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable CustomUnitBase{Records(), pcore::KindEnumerated, 1};

    // Self test (244): key states, a set bit a released key.
    pcore::HartVariable& SelfTestStatus0 = KeyState1;
    pcore::HartVariable& SelfTestStatus1 = KeyState2;
    pcore::HartVariable& SelfTestStatus2 = KeyState3;

    // The names the displacer and capacitive models' pages use.
    pcore::HartVariable& SubDeviceNumber = SubDeviceId;
    pcore::HartChoiceVariable& DeviceVariable4Unit = Float1SensorUnit;
    pcore::HartVariable& DeviceVariable4Value = Float1Sensor;
    pcore::HartChoiceVariable& SensorLimitUnit = SensorLimitsUnit;
    pcore::HartChoiceVariable& AlarmSelectionCode = AlarmSelection;
    pcore::HartChoiceVariable& FaultCurrentSelection = FaultCurrentDirection;
    pcore::HartVariable& FunctionFlags = TrimDirectionFlags;
    pcore::HartVariable& SelfTestKey1 = KeyState1;
    pcore::HartVariable& SelfTestKey2 = KeyState2;
    pcore::HartVariable& SelfTestKey3 = KeyState3;

    // Device variables 6 and 7 and the small-signal cut-off in %, of the
    // models that have them (each model's tables name the reply that fills
    // them).
    pcore::HartChoiceVariable DevVar6Unit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable DevVar6Value{Records(), pcore::KindFloat, 4};
    pcore::HartChoiceVariable DevVar7Unit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable DevVar7Value{Records(), pcore::KindFloat, 4};
    pcore::HartVariable SmallSignalCutoff{Records(), pcore::KindFloat, 4};

protected:
    // The end of the table's last field, from base.
    static size_t FieldsEnd(const FieldTable& fields, size_t base);
    // The code byte of the reply at `at`, or of the request at requestAt
    // where the reply does not reach it; none where neither does.
    static std::optional<uint8_t> CodeAt(const pcore::detail::ReplyData& r, size_t at,
                                         std::span<const uint8_t> request, size_t requestAt);
    // The end of the fields of code's table from base; a code without one
    // needs its code byte at codeAt.
    static size_t CodeFieldsEnd(const std::map<uint8_t, FieldTable>& tables, std::optional<uint8_t> code,
                                size_t codeAt, size_t base);
    // Every field of the table at base + its offset (only what lies within
    // the reply's byte count).
    void StoreFields(const FieldTable& fields, const pcore::detail::ReplyData& r, size_t base) const;
    // A 33 reply of answeredSlots slots at most (a model whose device
    // answers four): each slot asked for by its code in deviceVariables; a
    // slot asked for that the byte count cuts off makes the reply short.
    void DecodeFourSlots(const pcore::detail::ReplyData& r) const;

private:
    void DecodeDeviceVariables(const pcore::detail::ReplyData& r);
    void DecodeParameter(const pcore::detail::ReplyData& r, size_t base, bool isWrite);
    void DecodeUserTrimPoint(const pcore::detail::ReplyData& r, size_t numberAt, size_t valuesAt);
};

// The level records of the plug-in (g_DeviceData when the model's device
// data is a LevelDeviceData).
LevelDeviceData& LevelData();

// 0 when the device may be written: not write-protected (command 15 is
// read while the record is stale; a failed read counts as protected, 1,
// and shows its communication box)
// and the service PIN accepted (state 2; unless the model's form writes
// without one); otherwise the device's
// write-protect code, or 1. Worker or UI thread; sends nothing else.
int32_t IsWriteProtected();

// Sensor types of ReadSensorType.
enum SensorType : int32_t {
    kSensorGuskL8 = 1,   // sensor version below 128
    kSensorGuskL20 = 2,  // 128 and above
};

// The sensor type from the sensor version; reads the maker's version block
// (202, 0xFF) first while the sensor version is stale. Returns 1, or the
// failed transaction's result (type then unchanged). Brackets nothing: its
// callers run it inside their own operations.
int32_t ReadSensorType(int32_t* type);

// HART length-unit codes of the level pages.
using pcore::LengthUnit;
using pcore::kUnitFeet;
using pcore::kUnitMetre;
using pcore::kUnitInch;
using pcore::kUnitCentimetre;
using pcore::kUnitMillimetre;

// A device length (mm) in a length unit; every other unit code keeps mm.
float ConvertMmToLengthUnit(uint8_t unit, double mm);
// A length typed in a length unit back to mm.
float ConvertLengthUnitToMm(uint8_t unit, double value);

}  // namespace pcore2
