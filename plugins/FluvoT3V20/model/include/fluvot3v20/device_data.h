// The FluvoT3V20 device data: PraxoT4's record set (the framework's records,
// the maker 200 readings 1, 3 and 4 and the temperature factors) with this
// multivariable transmitter's own: the HART 33 device variables 3 to 10, 15,
// 32 and 33, the maker 200 readings 5 and 6, the flow-correction table
// (maker sub-commands 0x50 and 0x51) and the numbered parameter blocks of
// maker commands 203 (write) and 204 (read): the flow computer (groups 0 to
// 7 and 31 to 37), the static-pressure and temperature-sensor trims (40 to
// 50).
//
// Records this model shares with the framework under the framework's names:
// the trim-flag bytes of sub-command 0x00 (TrimFlags, TrimDirectionFlags),
// the small-signal cut-off of 0x0A (CutoffValue), the sensor gain, the DP
// sensor type and the excitation code of 0x40, 0x41 and 0x44
// (SensorGainCode, ExcitationKind, ExcitationCurrentCode), the fault
// current direction of 162/163 (FaultCurrentDirection), the two display
// lines of 164/165 (LcdVariable1, LcdVariable2), the self-test bytes of 244
// (KeyState1 to 3) and the two bytes after the construction codes of 128
// (InfoByte11, InfoByte12).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "plugincore/hart_variables.h"
#include "praxot4/device_data.h"

namespace fluvot3v20 {

using pcore::EnumEntry;
using pcore::HartChoiceVariable;
using pcore::HartVariable;

inline constexpr uint8_t kCmdDeviceVariables = 33;
inline constexpr uint8_t kCmdReadings = 200;
inline constexpr uint8_t kCmdBlockWrite = 203;
inline constexpr uint8_t kCmdBlockRead = 204;
inline constexpr uint8_t kCmdTotaliserReset = 143;
inline constexpr uint8_t kCmdBackup = 240;
inline constexpr uint8_t kCmdSensorLimits = 132;

// Maker sub-commands of the flow correction.
inline constexpr uint8_t kSubFlowTrimCount = 0x50;
inline constexpr uint8_t kSubFlowTrimPoint = 0x51;

// Parameter blocks (the group byte of 203 and 204).
namespace block {
inline constexpr uint8_t kScale = 0;
inline constexpr uint8_t kWorking = 1;
inline constexpr uint8_t kDesign = 2;
inline constexpr uint8_t kCritical = 3;
inline constexpr uint8_t kFactors = 4;
inline constexpr uint8_t kBeta = 5;
inline constexpr uint8_t kDensityTable = 6;
inline constexpr uint8_t kDischargeTable = 7;
inline constexpr uint8_t kWorkMode = 31;
inline constexpr uint8_t kDensityTableCount = 32;
inline constexpr uint8_t kDischargeTableCount = 33;
inline constexpr uint8_t kSwitches = 34;
inline constexpr uint8_t kSteamLimits = 35;
inline constexpr uint8_t kLowCut = 36;
inline constexpr uint8_t kHighCut = 37;
inline constexpr uint8_t kTrimState = 40;
inline constexpr uint8_t kGpLineCount = 41;
inline constexpr uint8_t kGpCompCounts = 42;
inline constexpr uint8_t kGpZeroTrim = 43;
inline constexpr uint8_t kGpLinePoint = 44;
inline constexpr uint8_t kGpCompTemperature = 45;
inline constexpr uint8_t kGpCompReference = 46;
inline constexpr uint8_t kGpCompCells = 47;
inline constexpr uint8_t kTempTrim = 48;
inline constexpr uint8_t kTempShiftFromPresent = 49;
inline constexpr uint8_t kTempShift = 50;
inline constexpr uint8_t kCommit = 55;
inline constexpr uint8_t kCommitGpLine = 56;
inline constexpr uint8_t kCommitGpComp = 57;
// The highest group the decoder stores anything of.
inline constexpr uint8_t kLastDecoded = 50;
}  // namespace block

// Bits of the trim state of block 40.
struct BlockTrimFlags {
    static constexpr uint8_t kGpLinearisation = 0x01;
    static constexpr uint8_t kGpTempCompensation = 0x02;
    static constexpr uint8_t kGpZeroTrim = 0x04;
    static constexpr uint8_t kTempShift = 0x08;
};

// The work mode of block 31.
enum WorkMode : uint32_t { kModeFlow = 0, kModeDp = 1, kModePressure = 2, kModeTemperature = 3 };

// Table sizes of this model.
inline constexpr int kLinePoints = 15;
inline constexpr int kUserTrimPoints = 5;
inline constexpr int kTempPoints = 7;
inline constexpr int kPressurePoints = 5;
inline constexpr int kFlowTrimPoints = 11;
inline constexpr int kTablePoints = 5;  // rows of blocks 6, 7, 44, 45 and 47

// The HART 33 device-variable codes beyond loop current, percent and PV.
inline constexpr std::array<uint8_t, 11> kDeviceVariableCodes = {3, 4, 5, 6, 7, 8, 9, 10, 15, 32, 33};

template <size_t N>
using Floats = std::array<HartVariable, N>;

class FluvoT3V20DeviceData : public praxot4::PraxoT4DeviceData {
public:
    FluvoT3V20DeviceData();

    // HART 33 device variables by their position in kDeviceVariableCodes.
    std::array<HartChoiceVariable, kDeviceVariableCodes.size()> DeviceVariableUnit;
    Floats<kDeviceVariableCodes.size()> DeviceVariableValue;
    // The unit and value records of a device-variable code (null for a code
    // this model does not report).
    HartChoiceVariable* VariableUnit(uint8_t code);
    HartVariable* VariableValue(uint8_t code);
    const HartChoiceVariable* VariableUnit(uint8_t code) const;
    const HartVariable* VariableValue(uint8_t code) const;

    // Maker 200 readings 5 and 6 (1, 3 and 4 are PraxoT4's).
    HartChoiceVariable MakerReading5Unit{Records(), pcore::KindEnumerated, 1};
    HartVariable MakerReading5{Records(), pcore::KindFloat, 4};
    HartChoiceVariable MakerReading6Unit{Records(), pcore::KindEnumerated, 1};
    HartVariable MakerReading6{Records(), pcore::KindFloat, 4};

    // Flow correction (0x50, 0x51).
    HartVariable FlowTrimPointCount{Records(), pcore::KindUnsigned, 1};
    Floats<kFlowTrimPoints> FlowTrimRaw, FlowTrimCalibrated;

    // Flow computer blocks 0 to 7.
    HartVariable ScaleDp{Records(), pcore::KindFloat, 4};  // kPa
    HartVariable ScaleFlow{Records(), pcore::KindFloat, 4};
    HartVariable WorkingPressure{Records(), pcore::KindFloat, 4};     // kPa
    HartVariable WorkingTemperature{Records(), pcore::KindFloat, 4};  // degC
    HartVariable DesignDensity{Records(), pcore::KindFloat, 4};       // kg/m3
    HartVariable DesignGaugePressure{Records(), pcore::KindFloat, 4};  // kPa
    HartVariable DesignTemperature{Records(), pcore::KindFloat, 4};   // degC
    HartVariable Block3Value1{Records(), pcore::KindFloat, 4};
    HartVariable CriticalPressure{Records(), pcore::KindFloat, 4};     // kPa
    HartVariable CriticalTemperature{Records(), pcore::KindFloat, 4};  // Kelvin
    HartVariable CompressibilityFactor{Records(), pcore::KindFloat, 4};
    HartVariable ExpansionFactor{Records(), pcore::KindFloat, 4};
    HartVariable DischargeCoefficient{Records(), pcore::KindFloat, 4};
    HartVariable BetaRatio{Records(), pcore::KindFloat, 4};
    HartVariable IsentropicExponent{Records(), pcore::KindFloat, 4};
    Floats<kTablePoints> DensityTableTemperature, DensityTableFactor;
    Floats<kTablePoints> DischargeTableDp, DischargeTableCoefficient;

    // Blocks 31 to 37.
    HartChoiceVariable WorkMode{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable DensityTablePointCount{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable DischargeTablePointCount{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable FlowUnit{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable MediumType{Records(), pcore::KindEnumerated, 1};
    HartVariable TemperatureSourceBits{Records(), pcore::KindUnsigned, 1};  // low four bits of the packed byte
    HartVariable PressureSourceBits{Records(), pcore::KindUnsigned, 1};     // high four bits, in place
    HartChoiceVariable DensityCompensationOn{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable CompressibilityCompensationOn{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable ExpansionCompensationOn{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable DischargeCompensationOn{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable SteamLimitOn{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable LowCutSubstitutionOn{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable HighCutSubstitutionOn{Records(), pcore::KindEnumerated, 1};
    HartVariable SteamPressureLowLimit{Records(), pcore::KindFloat, 4};     // kPa
    HartVariable SteamTemperatureLowLimit{Records(), pcore::KindFloat, 4};  // degC
    HartVariable LowCutLimit{Records(), pcore::KindFloat, 4};               // percent
    HartVariable LowCutReplacement{Records(), pcore::KindFloat, 4};
    HartVariable HighCutLimit{Records(), pcore::KindFloat, 4};
    HartVariable HighCutReplacement{Records(), pcore::KindFloat, 4};

    // Static-pressure and temperature-sensor trims, blocks 40 to 50.
    HartChoiceVariable BlockTrimState{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable GpLinePointCount{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable GpCompTempCount{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable GpCompPresCount{Records(), pcore::KindEnumerated, 1};
    HartVariable GpZeroTrimValue{Records(), pcore::KindFloat, 4};  // kPa
    Floats<kTablePoints> GpLineCollected, GpLineCalibrated;         // kPa
    Floats<kTablePoints> GpCompTemperature, GpCompReferenceTemperature;
    Floats<2> GpCompReference;
    Floats<2 * kTablePoints> GpCompCell;  // [2 r + p]
    Floats<2> TempTrimCollected, TempTrimCalibrated;  // ohm; row 0 low, 1 high point
    HartVariable TempShiftValue{Records(), pcore::KindFloat, 4};  // degC

    // Every record stale, those PraxoT4 keeps included.
    void MarkAllStale() override;
    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    void DecodeMakerReply(const pcore::detail::ReplyData& r, size_t base, bool isWrite) override;
    // The block write (203) and read (204) carry the maker frame too: the
    // block's group in place of the sub-command, a table block's row after it.
    RequestCode RequestCodeAt(uint8_t command) const override;
    size_t MakerIndexBytes(uint8_t command, uint8_t sub) const override;
    // The block read (204) besides the PraxoT4 reads.
    bool OnlyReads(uint8_t command) const override {
        return command == kCmdBlockRead || praxot4::PraxoT4DeviceData::OnlyReads(command);
    }

private:
    // A 203 (base 2) or 204 (base 0) reply.
    void DecodeBlock(const pcore::detail::ReplyData& r, size_t base);
};

// The plug-in's device data (g_DeviceData) as this model's records.
FluvoT3V20DeviceData& Data();
pcore::HartDeviceData& ModelDeviceData();

// This model's lists. The unit lists' texts replace those of the HART unit
// table for the same codes (ApplyUnitTextOverrides); the others show in the
// chosen language (their texts come from the dictionary at code 168).
extern std::array<EnumEntry, 16> g_FlowUnits;
extern std::array<EnumEntry, 13> g_PressureUnits;
extern std::array<EnumEntry, 1> g_KpaUnit;
extern std::array<EnumEntry, 1> g_DegCUnit;
extern std::array<EnumEntry, 4> g_WorkModes;
extern std::array<EnumEntry, 5> g_MediumTypes;
extern std::array<EnumEntry, 3> g_DisplaySources;
extern std::array<EnumEntry, 4> g_DisplayTotals;
extern std::array<EnumEntry, 8> g_SensorGains;
extern std::array<EnumEntry, 2> g_PointCounts;

// For each entry of the list, the first entry of the HART unit table with
// the same code takes the list's text (an empty text, or a code the table
// lacks, changes nothing).
void ApplyUnitTextOverrides(std::span<const EnumEntry> list);
// The unit list of a work mode: flow units, the pressure units (DP and any
// unknown mode), kPa (pressure) or degC (temperature).
std::span<const EnumEntry> UnitListFor(uint32_t workMode);
// Attaches the work mode's unit list to PvUnit, RangeUnit and
// SensorLimitsUnit; a work mode outside 0 to 3 leaves them as they are.
// Returns 1.
int32_t BindPvUnitTables(FluvoT3V20DeviceData& d = Data());

// The maker limits: 15 linearisation and 5 user-trim points, a 7 x 5 grid.
pcore::MakerModelConfig MakerConfig();

// The model's part of code 168 (PluginModel::initialise).
void InitialiseModel();

}  // namespace fluvot3v20
