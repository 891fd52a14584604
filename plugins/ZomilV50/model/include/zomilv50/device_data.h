// The ZomilV50 device data: the framework's record set (identity, process
// values, range and output settings, texts, alarm currents, display lines,
// trim flags) plus the flowmeter's own records: the device variables 4 to 8
// (sensor value, totaliser, overflow count), the medium and float
// properties (144/145), the construction codes (128/129), the alarm limits
// (138/139), the alarm hysteresis and mode (166/167), the production record
// (172/173), the alarm current mode (maker 0x40), the user unit (238/239)
// and the 16-point flow calibration table (maker 0x03 and 0x05).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "plugincore/hart_variables.h"
#include "plugincore/maker_commands.h"

namespace zomilv50 {

using pcore::HartChoiceVariable;
using pcore::HartTextVariable;
using pcore::HartVariable;

inline constexpr int kFlowTrimPoints = 16;
// The highest command the decoder stores anything of.
inline constexpr uint8_t kLastDecodedCommand = 244;

inline constexpr uint8_t kCmdDeviceVariables = 33;
inline constexpr uint8_t kCmdMakerVariables = 233;
inline constexpr uint8_t kCmdReadConstruction = 128;
inline constexpr uint8_t kCmdWriteConstruction = 129;
inline constexpr uint8_t kCmdReadAlarmLimits = 138;
inline constexpr uint8_t kCmdWriteAlarmLimits = 139;
inline constexpr uint8_t kCmdResetTotal = 143;
inline constexpr uint8_t kCmdReadMedium = 144;
inline constexpr uint8_t kCmdWriteMedium = 145;
inline constexpr uint8_t kCmdReadAlarmSetting = 166;
inline constexpr uint8_t kCmdWriteAlarmSetting = 167;
inline constexpr uint8_t kCmdReadProduction = 172;
inline constexpr uint8_t kCmdWriteProduction = 173;
inline constexpr uint8_t kCmdWriteUserUnit = 238;
inline constexpr uint8_t kCmdReadUserUnit = 239;
inline constexpr uint8_t kCmdBackup = 240;

// Selectors of 166/167 and of 144/145.
inline constexpr uint8_t kSelectHysteresis = 0x30;
inline constexpr uint8_t kSelectAlarmMode = 0x32;
inline constexpr uint8_t kMediumLiquid = 0;
inline constexpr uint8_t kMediumGas = 1;

// Maker sub-commands of this model.
inline constexpr uint8_t kSubFlowTrimCount = 0x03;
inline constexpr uint8_t kSubFlowTrimPoint = 0x05;
inline constexpr uint8_t kSubCutoff = 0x0A;
inline constexpr uint8_t kSubAlarmCurrentMode = 0x40;

// Bits of the trim flags and of the function flags.
inline constexpr uint8_t kTrimFlowCalibration = 0x04;
inline constexpr uint8_t kTrimZero = 0x20;
inline constexpr uint8_t kFunctionCutoffOn = 0x10;

// The unit code of the user-defined unit.
inline constexpr uint8_t kUnitSpecial = 253;

class ZomilV50DeviceData : public pcore::HartDeviceData {
public:
    // alarmOutput false: the older firmware without the alarm output
    // settings: no alarm and saturation currents (155/189), no alarm
    // hysteresis or mode (166/167), no command 233 and so no overflow count.
    // Their replies store nothing, and their nine records are not in the
    // set. The alarm limits, the fault output and the alarm current mode
    // stay.
    explicit ZomilV50DeviceData(bool alarmOutput = true);

    // The framework's records under the names of this model's pages.
    HartVariable& Pv = PvValue;
    HartChoiceVariable& SensorValueUnit = DevVar4Unit;
    HartVariable& SensorValue = DevVar4Value;
    HartChoiceVariable& TotalUnit = DevVar5Unit;
    HartVariable& Total = DevVar5Value;
    HartChoiceVariable& FaultOutput = FaultCurrentDirection;
    HartVariable& FunctionFlags = TrimDirectionFlags;

    // Device variables 6 to 8 (8, the totaliser's overflow count, in 233 only).
    HartChoiceVariable DeviceVariable6Unit{Records(), pcore::KindEnumerated, 1};
    HartVariable DeviceVariable6{Records(), pcore::KindFloat, 4};
    HartChoiceVariable DeviceVariable7Unit{Records(), pcore::KindEnumerated, 1};
    HartVariable DeviceVariable7{Records(), pcore::KindFloat, 4};
    HartChoiceVariable OverflowCountUnit{Records(), pcore::KindEnumerated, 1};
    HartVariable OverflowCount{Records(), pcore::KindFloat, 4};

    // Medium and float properties (144/145).
    HartChoiceVariable MediumType{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable LiquidDensityUnit{Records(), pcore::KindEnumerated, 1};
    HartVariable LiquidDensity{Records(), pcore::KindFloat, 4};
    HartChoiceVariable FloatDensityUnit{Records(), pcore::KindEnumerated, 1};
    HartVariable FloatDensity{Records(), pcore::KindFloat, 4};
    HartChoiceVariable GasDensityUnit{Records(), pcore::KindEnumerated, 1};
    HartVariable GasDensity{Records(), pcore::KindFloat, 4};
    HartChoiceVariable GasPressureUnit{Records(), pcore::KindEnumerated, 1};
    HartVariable GasPressure{Records(), pcore::KindFloat, 4};
    HartChoiceVariable GasTemperatureUnit{Records(), pcore::KindEnumerated, 1};
    HartVariable GasTemperature{Records(), pcore::KindFloat, 4};

    // Construction (128/129), in the bytes' order.
    HartChoiceVariable InstallationType{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable PressureRating{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable MediumTemperatureRange{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable ProcessConnection{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable TubeMaterial{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable TubeType{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable ExplosionProtection{Records(), pcore::KindEnumerated, 1};

    // Alarm output: hysteresis and mode (166/167), limits (138/139), the
    // alarm current mode (maker 0x40).
    HartChoiceVariable AlarmHysteresisCode{Records(), pcore::KindEnumerated, 1};
    HartVariable AlarmHysteresis{Records(), pcore::KindFloat, 4};
    HartChoiceVariable AlarmMode{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable AlarmUpperLimitCode{Records(), pcore::KindEnumerated, 1};
    HartVariable AlarmUpperLimit{Records(), pcore::KindFloat, 4};
    HartChoiceVariable AlarmLowerLimitCode{Records(), pcore::KindEnumerated, 1};
    HartVariable AlarmLowerLimit{Records(), pcore::KindFloat, 4};
    HartChoiceVariable AlarmCurrentMode{Records(), pcore::KindEnumerated, 1};

    // User unit (238/239).
    HartVariable UserUnitFactor{Records(), pcore::KindFloat, 4};
    HartChoiceVariable UserUnitCode{Records(), pcore::KindEnumerated, 1};

    // Production record (172/173): dates as year - 2000, month - 1, day - 1.
    HartTextVariable Inspector{Records(), pcore::KindAscii, 8};
    HartVariable FactoryYear{Records(), pcore::KindUnsigned, 1};
    HartVariable FactoryMonth{Records(), pcore::KindUnsigned, 1};
    HartVariable FactoryDay{Records(), pcore::KindUnsigned, 1};
    HartVariable InstallYear{Records(), pcore::KindUnsigned, 1};
    HartVariable InstallMonth{Records(), pcore::KindUnsigned, 1};
    HartVariable InstallDay{Records(), pcore::KindUnsigned, 1};
    HartTextVariable FloatNumber{Records(), pcore::KindAscii, 8};

    // Flow calibration (maker 0x03 and 0x05).
    HartVariable FlowTrimPointCount{Records(), pcore::KindUnsigned, 1};
    pcore::HartFloatArray<kFlowTrimPoints> FlowTrimSensorValue;
    pcore::HartFloatArray<kFlowTrimPoints> FlowTrimFlowValue;

    // The density correction of the flow units (1.0 until computed).
    double DensityFactor = 1.0;

    // Every record stale except device variables 6 to 8, the four alarm
    // and saturation currents, the hysteresis and the alarm mode, which
    // the device reports on request only (without the alarm output:
    // except device variables 6 and 7).
    void MarkAllStale() override;
    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    void DecodeMakerReply(const pcore::detail::ReplyData& r, size_t base, bool isWrite) override;
    // The medium's read (144) and write (145, after the guard prefix)
    // repeat its selector.
    RequestCode RequestCodeAt(uint8_t command) const override;
    // The maker's reads (device variables 233, construction, alarm limits,
    // medium, alarm setting, production, user unit) besides the shared ones.
    bool OnlyReads(uint8_t command) const override {
        for (const uint8_t read : {kCmdMakerVariables, kCmdReadConstruction, kCmdReadAlarmLimits, kCmdReadMedium,
                                   kCmdReadAlarmSetting, kCmdReadProduction, kCmdReadUserUnit})
            if (command == read) return true;
        return pcore::HartDeviceData::OnlyReads(command);
    }

protected:
    // Command 33 knows device variables 0 to 7; 233 adds 8.
    void DecodeDeviceVariables(const pcore::detail::ReplyData& r, bool withOverflow);
    bool HasAlarmOutput() const { return hasAlarmOutput_; }

private:
    const bool hasAlarmOutput_;
    // The flow calibration arrays take part in the stale marking.
    bool registered_ = RegisterArrays();
    bool RegisterArrays();
};

// The plug-in's device data (g_DeviceData) as this model's records.
ZomilV50DeviceData& Data();
pcore::HartDeviceData& ModelDeviceData();

// Choice tables of this model.
extern std::array<pcore::EnumEntry, 29> g_FlowUnits;
extern std::array<pcore::EnumEntry, 12> g_TotalUnits;
extern std::array<pcore::EnumEntry, 2> g_OnOff;  // LIST1_0 (1), LIST1_1 (0)
extern std::array<pcore::EnumEntry, 2> g_TransferFunctions;  // LIST2_0 (0), LIST2_1 (1)
extern std::array<pcore::EnumEntry, 2> g_FaultOutputs;
extern std::array<pcore::EnumEntry, 2> g_Media;
extern std::array<pcore::EnumEntry, 3> g_DisplayVariables;
extern std::array<pcore::EnumEntry, 5> g_DisplayDecimals;
extern std::array<pcore::EnumEntry, 3> g_AlarmCurrentModes;
extern std::array<pcore::EnumEntry, 3> g_AlarmModes;
extern std::array<pcore::EnumEntry, 7> g_Installations;
extern std::array<pcore::EnumEntry, 22> g_PressureRatings;
extern std::array<pcore::EnumEntry, 5> g_MediumTemperatures;
extern std::array<pcore::EnumEntry, 2> g_ProcessConnections;
extern std::array<pcore::EnumEntry, 6> g_TubeMaterials;
extern std::array<pcore::EnumEntry, 5> g_TubeTypes;
extern std::array<pcore::EnumEntry, 2> g_ExplosionProtections;
// Polling addresses 0 to 63.
extern std::array<pcore::EnumEntry, 64> g_PollingAddresses;

// The model's part of code 168: the keyed table entries, the flow-unit
// texts over the HART unit table, the tables on their records, the maker
// settings (no authenticity handshake).
void InitialiseModel();

}  // namespace zomilv50
