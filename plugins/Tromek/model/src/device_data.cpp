/*
 * Says where each value stands in this transmitter's HART replies and stores it in the matching
 * device variable. The constructor adapts the inherited tables, which pair byte offsets with
 * variables for each command and each maker sub-command. DecodeCommand handles the replies that
 * differ for this model and passes the others to LevelDeviceData. The pages then read the results
 * through Data().
 */
#include "tromek/device_data.h"

#include <algorithm>

#include "plugincore/hart_decoder.h"
#include "plugincore/reply_data.h"

namespace tromek {

using pcore::HartVariable;
using pcore::detail::ReplyData;

TromekDeviceData::TromekDeviceData() {
    answeredSlots = 4;
    userTrimPoints = kUserTrimPoints;
    // What this transmitter has not: the magnet block, the alarm currents,
    // the custom unit, the long tag, the loop current mode.
    for (uint8_t c : {7, 11, 146, 147, 155, 189, 238, 239}) commandFields.erase(c);
    commandFields[128] = {{0, &InstallationForm}, {1, &NominalPressure},       {2, &MediumTemperature},
                          {3, &ConnectionType},   {4, &MeasuringTubeMaterial}, {5, &MeasuringTubeType},
                          {6, &ExplosionProtection}, {7, &MaterialByte7},      {8, &MaterialByte8},
                          {9, &MaterialByte9},    {10, &MaterialByte10}};
    // The write command echoes the same layout as the read. This is a copy, so a later change to
    // the 128 table would not reach 129.
    commandFields[129] = commandFields[128];
    commandFields[164] = {{0, &LcdDisplayMode}};
    commandFields[165] = commandFields[164];
    // The displacer block; a 145 echo carries the guard prefix first.
    commandFields[144] = {{0, &DisplacerHeightUnit},  {1, &DisplacerHeight},      {5, &LightDensityUnit},
                          {6, &WorkingLightDensity},  {10, &HeavyDensityUnit},    {10, &DensityUnit},
                          {11, &WorkingHeavyDensity}, {11, &WorkingDensity},      {15, &MeasurementType}};
    // Moves each offset by the two prefix bytes: the height at 1 in a 144 reply is at 3 in the 145
    // echo. The table for 144 must be complete before this loop. Offsets 10 and 11 fill two
    // variables each, so the heavy density also serves as the single working density.
    for (const Field& f : commandFields[144]) commandFields[145].push_back({f.offset + 2, f.record});
    commandFields[200] = {{1, &FixedPointUnit}, {2, &FixedPointSample}};

    deviceVariables = {
        {0, {nullptr, &LoopCurrent}},
        {1, {nullptr, &PercentOfRange}},
        {2, {&PvUnit, &PvValue}},
        {3, {&DeviceVariable3Unit, &DeviceVariable3Value}},
        {4, {&DeviceVariable4Unit, &DeviceVariable4Value}},
        {5, {&DeviceVariable5Unit, &DeviceVariable5Value}},
        {6, {&DevVar6Unit, &DevVar6Value}},
        {7, {&DevVar7Unit, &DevVar7Value}},
        {8, {&DeviceVariable8Unit, &DeviceVariable8Value}},
        {15, {&DeviceVariable15Unit, &DeviceVariable15Value}},
    };

    // Offsets from the first value byte (201: data byte 3, 202: data byte
    // 1): the argument at 0, the second flag byte at 1, the floats at 3, 8
    // and 13. Sub-command 0x05 is addressed by its point number.
    using namespace makersub;
    // As in the displacer block, one float can fill two variables: offset 8 of kDesignDensities
    // gives both the heavy and the single design density. The input G value is read from the third
    // float place, 13, where the write requests put it.
    makerFields = {
        {kTrimFlags, {{0, &TrimFlags}, {1, &FunctionFlags}}},
        {kPointCount, {{0, &UserTrimPointCount}}},
        {kLowerTrim, {{3, &LowerTrimValue1}, {8, &LowerTrimValue2}}},
        {kUpperTrim, {{3, &UpperTrimValue1}, {8, &UpperTrimValue2}}},
        {kFixedPointTrim, {{3, &FixedPointTrimValue1}, {8, &FixedPointTrimValue2}}},
        {kCutoffValue, {{3, &SmallSignalCutoff}}},
        {kLowTempCoefficient, {{3, &LowTempCoefficient}}},
        {kHighTempCoefficient, {{3, &HighTempCoefficient}}},
        {kCalibratedG, {{3, &CalibratedGValue}}},
        {kMaterial, {{0, &TorqueTubeMaterial}, {13, &InputGValue}}},
        {kWeights, {{3, &ZeroWeight}, {8, &FullScaleWeight}}},
        {kSub16, {{3, &MakerSub16Value1}, {8, &MakerSub16Value2}}},
        {kDesignDensities, {{3, &DesignLightDensity}, {8, &DesignHeavyDensity}, {8, &DesignDensity}}},
        {kTubeTemperature, {{3, &TorqueTubeTemperature}}},
        {kTubeTempMode, {{0, &TorqueTubeTempMode}}},
        {kSub1A, {{3, &DisplacerSub1AValue}}},
    };

    // Code 163 keeps the trim state and tables, the torque-tube records
    // but the design densities, the fixed-point sample and the keys.
    staleExempt = {&TrimFlags,          &FunctionFlags,         &UserTrimPointCount,  &LowerTrimValue1,
                   &LowerTrimValue2,    &UpperTrimValue1,       &UpperTrimValue2,     &FixedPointTrimValue1,
                   &FixedPointTrimValue2, &LowTempCoefficient,  &HighTempCoefficient, &CalibratedGValue,
                   &TorqueTubeMaterial, &InputGValue,           &ZeroWeight,          &FullScaleWeight,
                   &MakerSub16Value1,   &MakerSub16Value2,      &TorqueTubeTemperature, &TorqueTubeTempMode,
                   &DisplacerSub1AValue, &FixedPointUnit,       &FixedPointSample,    &SelfTestKey1,
                   &SelfTestKey2,       &SelfTestKey3};
    // Both columns of each trim point are exempt, two entries a point, in line with the point
    // count exempted above.
    for (size_t i = 0; i < kUserTrimPoints; ++i) {
        staleExempt.push_back(&UserTrimValue1[i]);
        staleExempt.push_back(&UserTrimValue2[i]);
    }
}

// A command handled here does not reach the base class, except through the default case.
void TromekDeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    switch (command) {
    case 33: DecodeFourSlots(r); return;
    case 144:
    case 145: StoreFields(commandFields[command], r, 0); return;
    case 169: StoreFields({{0, &WriteProtect}}, r, 0); return;
    case 200:
        // The reply counts only when its first byte is present and equals 3; then the unit is at 1
        // and the sample at 2. With another first byte both variables keep their earlier values.
        if (r.Has(0, 1) && r.At(0) == 3) StoreFields(commandFields[200], r, 0);
        return;
    default: LevelDeviceData::DecodeCommand(command, r); return;
    }
}

// Gives a reference and not a copy, so code that holds it across a command sees the newly decoded
// values. The clone's flag updates depend on this.
TromekDeviceData& Data() { return pcore::DeviceDataAs<TromekDeviceData>(); }

}  // namespace tromek
