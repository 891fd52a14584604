// What the LurqV30 clone page needs of the simulated device: HART 238 in this
// model's form, and the clone source and the second device of the bench.
#include <algorithm>
#include <utility>

#include "lurqv30_device.h"
#include "marbolt/maker_values.h"
#include "models.h"

namespace sim {

namespace {

namespace mk = marbolt::maker;

constexpr size_t kCustomUnitWriteLength = 16;
constexpr uint8_t kUnitCentimetre = 48, kUnitMetre = 45;

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

}  // namespace

// 238: the guard, five symbol codes, the factor, the further byte and, in
// byte 12, the integer part of the float 239 reports after it (bytes 13 to
// 15 zero); the echo carries the float as the device now holds it.
void LurqV30Device::RegisterCustomUnitWrite() {
    On(238, [this](const Bytes& r) {
        if (r.size() < 2 || r[0] != mk::kMakerGuard[0] || r[1] != mk::kMakerGuard[1]) return Fail(rc::kAccessRestricted);
        if (r.size() < kCustomUnitWriteLength) return Fail(rc::kTooFewBytes);
        std::copy_n(r.begin() + 2, t2.lcdUnitCodes.size(), t2.lcdUnitCodes.begin());
        t2.lcdUnitFactor = GetFloat(r.data() + 7);
        t2.lcdUnitByte = r[11];
        t2.sensitivity = static_cast<float>(r[12]);
        MarkChanged();
        Bytes echo(r.begin(), r.begin() + 12);
        PutFloat(echo, t2.sensitivity);
        return Ok(echo);
    }, true);
}

std::unique_ptr<LurqV30Device> NewTrimmedLurqV30() {
    auto d = NewLurqV30(models::kLurqV30DeviceId);
    HartDeviceState& s = d->state;
    s.tag = "LT-CLONE";
    s.descriptor = "CLONE SOURCE";
    s.message = "CALIBRATED ON THE BENCH";
    s.longTag = "LT-CLONE SOURCE UNIT";
    s.date = {31, 12, 126};
    s.finalAssembly = 0x00B30C;
    s.sensorSerial = 0x00ABCD;
    s.rangeUnit = kUnitCentimetre;
    s.upperRange = 5000.0;  // mm: 500 cm
    s.lowerRange = 0.0;
    s.dampingSeconds = 1.5;
    MakerState& m = d->maker;
    m.trimFlags = 0x7F;  // linearisation .. zero trim, compensation table written
    m.trimDirections = 0x90;  // cut-off on, sensor temperature on the display
    m.linePointCount = 5;
    for (int i = 0; i < 5; ++i) m.line[i] = {0.5f + 4.0f * i + 0.01f * i * i, 1250.0f * i};
    m.tempPointCount = 3;
    m.pressurePointCount = 3;
    for (int t = 0; t < 3; ++t) m.temperature[t] = {-20.0f + 30.0f * t + 0.1f, -20.0f + 30.0f * t};
    for (int p = 0; p < 3; ++p) m.pressureReference[p] = 2500.0f * p;
    for (int t = 0; t < 3; ++t)
        for (int p = 0; p < 3; ++p) m.cells[t][p] = m.pressureReference[p] + 0.5f * t + 0.25f * p;
    m.userPointCount = 3;
    for (int i = 0; i < 3; ++i) m.user[i] = {2.0f + 2500.0f * i, 2500.0f * i};
    m.lower1 = 1.5f;
    m.lower2 = 0.0f;
    m.upper1 = 4998.0f;
    m.upper2 = 5000.0f;
    m.zeroShift = 2.5f;
    m.installOptions = {5, 3, 4, 1, 3, 1, 1, 3, 2, 2, 3, 7, 9};
    m.faultDirection = 1;
    m.lcd = {2, 0, 3, 2};
    d->t4.cutoffMode = 6;
    d->t4.cutoffPercent = 1.5f;
    d->t2.lcdUnitCodes = {12, 28, 27, 7, 26};  // "M2/H "
    d->t2.lcdUnitFactor = 0.0245f;
    d->t2.lcdUnitByte = 3;
    d->t2.sensitivity = 7.0f;
    return d;
}

std::unique_ptr<LurqV30Device> NewSpareLurqV30() {
    auto d = NewLurqV30(models::kLurqV30SpareDeviceId);
    d->state.tag = "SPARE";
    d->state.longTag = "SPARE V30";
    d->state.rangeUnit = kUnitMetre;
    d->state.upperRange = 4000.0;  // mm: 4 m
    d->state.sensorSerial = 0x000777;
    d->t2.lcdUnitCodes = {12, 12, 26, 26, 26};  // "MM   "
    d->t2.sensitivity = 2.0f;
    return d;
}

}  // namespace sim
