/*
 * Describes this model's 1276-byte clone record to the shared clone page and adapts that page
 * where the device needs more. The layout gives the place of each field in the record, and the
 * clone model joins it to the table sizes and read options. The dialog overrides work as a set:
 * the basic group sends one request beyond the framework's, the step count answers for that group,
 * and the temperature factors go into the record after the framework has filled it.
 */
#include "praxot2pva5/clone_page.h"

#include "marbolt/maker_values.h"
#include "praxot2pva5/device_data.h"

namespace praxot2pva5 {

namespace {

// Has to cover the framework's basic requests plus the extra 239 of ReadGroup, so change it
// together with that method.
constexpr int kBasicReads = 7;

}  // namespace

// Entries stand in the struct's declaration order, as designated initialisers must, not in order
// of offset. At four bytes a value, 152 to 212 leaves room for 15 linearisation points and 276 to
// 320 for 11 temperature points. Raising a point constant without moving the later offsets would
// make one table run into the next.
const pcore::CloneRecordLayout kCloneLayout = {
    .size = 1276,
    .saveTime = -1,
    .exactFileLength = true,
    .groupSelected = 0,
    .manufacturerId = 10,
    .deviceType = 12,
    .deviceId = 16,
    .subVersion = 20,
    .softwareRevision = 21,
    .embeddedVersion = 22,
    .sensorSerial = 24,
    .transferFunction = 28,
    .rangeUnit = 29,
    .upperRangeValue = 32,
    .lowerRangeValue = 36,
    .damping = 40,
    .finalAssemblyNumber = 44,
    .tag = 48,
    .descriptor = 54,
    .message = 66,
    .date = 90,
    .upperSensorLimit = 96,
    .lowerSensorLimit = 100,
    .currents = 108,
    .faultCurrentMode = 124,
    .display = 125,
    .mediumDensity = 132,
    .cutoffByte = 136,
    .cutoffValue = 140,
    .cutoffMode = 144,
    .pressureDirection = 145,
    .temperatureCorrection = 1256,
    .trimFlags = 146,
    .trimFlags2 = 147,
    .temperatureUnit = 1254,
    .lineTrimCount = 148,
    .lineTrimSensor = 152,
    .lineTrimReference = 212,
    .lineTrimPoints = kLinePoints,
    .tempPointCount = 272,
    .presPointCount = 273,
    .tempCollected = 276,
    .tempReference = 320,
    .presReference = 364,
    .presCollected = 424,
    .tempPoints = kTempPoints,
    .presPoints = kPressurePoints,
    .userTrimCount = 1092,
    .userTrimFirst = 1096,
    .userTrimSecond = 1156,
    .userTrimPoints = kUserTrimPoints,
    .sensorGain = 1216,
    .sensorType = 1217,
    .sensorWorkMode = 1218,
    .sensorExcitation = 1219,
    .lowerTrim = 1220,
    .upperTrim = 1228,
    .zeroShift = 1236,
    .customUnitText = 1240,
    .customUnitFactor = 1248,
    .squareRootMode = 1252,
    .lcdTemperatureDisplay = 1253,
    .construction = 1260,
    .constructionExtra = 1271,
    .fileTitle = "QORVAT PraxoT2PVA5 Clone File.",
};

const CloneExtraFields kCloneExtraFields{};

const pcore::CloneModel kCloneModel = [] {
    pcore::CloneModel m{"PraxoP_CONFIG", "PraxoT2PVA5_%d", &kCloneLayout};
    m.lineTrimReadMaxPoints = kLinePoints;
    m.lineTrimWriteMaxPoints = kLinePoints;
    m.userTrimMaxPoints = kUserTrimPoints;
    m.rangeWriteSteps = 3;
    m.sensorTempSource = false;
    m.rangeWritesLimits = false;
    m.informationOrder = {18, 19, 17, 0, 0};
    // The record keeps no long tag: the information group reads none.
    m.readsLongTag = false;
    return m;
}();

// The extra request goes out after a framework result of 1; any other result ends the group with
// 0, and otherwise the result of the 239 decides.
int32_t CloneDlg::ReadGroup(int group) {
    if (group != pcore::kCloneBasic) return CCloneDlg::ReadGroup(group);
    // The framework's basic read, then 239 for the polynomial-coefficient
    // block (this model's decoder keeps only the custom-unit block).
    if (CCloneDlg::ReadGroup(group) != 1) return 0;
    namespace mk = marbolt::maker;
    return Send(239, pcore::HartRequest().Byte(mk::kGuard238[0]).Byte(mk::kCoefficientBlockSelector));
}

int CloneDlg::ReadCount(int group) const {
    return group == pcore::kCloneBasic ? kBasicReads : CCloneDlg::ReadCount(group);
}

// The factors come from the device data as last decoded, so the reads that fetch them have to run
// before the record is filled.
void CloneDlg::FillRecord() {
    CCloneDlg::FillRecord();
    const PraxoT2PVA5DeviceData& d = Data();
    record_.SetF32(extra_.tempFactorA, d.TempFactorA.Float());
    record_.SetF32(extra_.tempFactorB, d.TempFactorB.Float());
}

}  // namespace praxot2pva5
