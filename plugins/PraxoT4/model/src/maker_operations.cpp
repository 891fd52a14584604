#include "praxot4/maker_operations.h"

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "praxot4/device_data.h"

namespace praxot4 {

namespace {

int32_t Report(const pcore::StepCallback& step, uint32_t code, int32_t result) {
    if (step) step(code, result, 0, 0);
    return result;
}

uint8_t Flags() { return static_cast<uint8_t>(Data().TrimFlags.UInt()); }
uint8_t SecondFlags() { return static_cast<uint8_t>(Data().TrimDirectionFlags.UInt()); }

}  // namespace

uint32_t StepProgress(uint32_t, int32_t result, uint32_t, intptr_t) {
    if (result == 1) pcore::CallHost(marbolt::HostStepProgress);
    return 0;
}

int32_t ReadMakerSub0A() {
    if (const int32_t r = pcore::ReadMakerSessionState(); r != 1) return r;
    return pcore::RunCommandStep(pcore::kCmdMakerRead, pcore::MakerRequestFrame::Read(kSubCutoff));
}

int32_t ReadMakerCmd239() {
    return pcore::RunCommandStep(kCmdReadCustomUnit, pcore::HartRequest().Bytes(marbolt::maker::kMakerGuard));
}

int32_t ReadMakerReading(uint8_t selector) {
    return pcore::RunCommandStep(kCmdReadings, pcore::HartRequest().Byte(selector));
}

int32_t ReadPressureDirection() {
    return pcore::RunCommandStep(pcore::kCmdMakerRead, pcore::MakerRequestFrame::Read(kSubPressureDirection));
}

int32_t WritePressureDirection(uint8_t code) {
    return pcore::RunCommandStep(pcore::kCmdMakerWrite, pcore::MakerRequestFrame::Write(kSubPressureDirection, code));
}

int32_t CorrectSensorTemperature(float trueTemperature, const pcore::StepCallback& step) {
    using namespace pcore;
    // The factors are written from the flag bytes and factor A read here: a
    // read that failed would write them from stale values, so it ends the
    // correction.
    if (const int32_t r = Report(step, kStepStateRead, ReadMakerSessionState()); r != 1) return r;
    if (const int32_t r = Report(step, kStepTempFactorsRead, ReadMakerSub08()); r != 1) return r;
    if (const int32_t r = Report(step, kStepSensorReading, ReadMakerReading(kSelectorSensor)); r != 1) return r;
    PraxoT4DeviceData& d = Data();
    const float a = (Flags() & kTrimFlagOwnFactorA) ? d.TempFactorA.Float() : kDefaultTempFactorA;
    const float b = trueTemperature - a * d.SensorTempReading.Float();
    if (const int32_t r = Report(step, kStepTempFactorsWrite, WriteMakerSub08(a, b)); r != 1) return r;
    const uint8_t flags = static_cast<uint8_t>(Flags() | kTrimFlagOwnFactorA);
    if (const int32_t r = Report(step, kStepOwnFactorWrite, BeginMakerSession(flags, SecondFlags())); r != 1) return r;
    if (const int32_t r = Report(step, kStepDataStore, StoreMakerData()); r != 1) return r;
    return Report(step, kStepEnd, EndMakerSession());
}

int32_t WriteLcdTempDisplay(int32_t on, const pcore::StepCallback& step) {
    using namespace pcore;
    if (const int32_t r = Report(step, kStepStateRead, ReadMakerSessionState()); r != 1) return r;
    const uint8_t second = static_cast<uint8_t>(on == 1 ? (SecondFlags() | kSecondFlagLcdTemperature)
                                                         : (SecondFlags() & ~kSecondFlagLcdTemperature));
    if (const int32_t r = Report(step, kStepFlagsWrite, BeginMakerSession(Flags(), second)); r != 1) return r;
    return Report(step, kStepEnd, EndMakerSession());
}

}  // namespace praxot4
