#include "praxos3vb0/clone_page.h"

#include "praxos3vb0/model.h"

namespace praxos3vb0 {

const pcore::CloneRecordLayout kCloneLayout = {
    .size = 1100,
    .saveTime = 0,
    .exactFileLength = true,
    .groupSelected = 7,
    .manufacturerId = 18,
    .deviceType = 20,
    .deviceId = 24,
    .subVersion = 28,
    .softwareRevision = 29,
    .embeddedVersion = 30,
    .sensorSerial = 32,
    .transferFunction = 36,
    .rangeUnit = 37,
    .upperRangeValue = 40,
    .lowerRangeValue = 44,
    .damping = 48,
    .finalAssemblyNumber = 52,
    .longTag = 101,
    .tag = 56,
    .descriptor = 62,
    .message = 74,
    .date = 98,
    .upperSensorLimit = 136,
    .lowerSensorLimit = 140,
    .faultCurrentMode = 145,
    .display = 146,
    .mediumDensity = 152,
    .cutoffValue = 156,
    .cutoffMode = 160,
    .trimFlags = 161,
    .trimFlags2 = 162,
    .lineTrimCount = 163,
    .lineTrimSensor = 164,
    .lineTrimReference = 248,
    .lineTrimPoints = kLinePoints,
    .tempPointCount = 332,
    .presPointCount = 333,
    .tempCollected = 336,
    .tempReference = 380,
    .presReference = 424,
    .presCollected = 468,
    .tempPoints = kTempPoints,
    .presPoints = kPressurePoints,
    .userTrimCount = 960,
    .userTrimFirst = 964,
    .userTrimSecond = 1008,
    .userTrimPoints = kUserTrimPoints,
    .lowerTrim = 1052,
    .upperTrim = 1060,
    .zeroShift = 1068,
    .customUnitText = 1072,
    .customUnitFactor = 1080,
    .lcdTemperatureDisplay = 1085,
    .construction = 1086,
    .constructionExtra = 1097,
};

const praxot4::CloneExtraFields kCloneExtraFields{.tempFactorA = 952, .tempFactorB = 956, .optionFlags = 1084};

const pcore::CloneModel kCloneModel = [] {
    pcore::CloneModel m = praxot4::FamilyCloneModel("PraxoS3VB0_CONFIG", kCloneLayout);
    m.lineTrimReadMaxPoints = kLinePoints;
    m.lineTrimWriteMaxPoints = kLinePoints;
    m.userTrimMaxPoints = kUserTrimPoints;
    m.rangeWriteSteps = 4;
    return m;
}();

int CloneDlg::WriteCount(int group) const {
    return group == pcore::kCloneSensor ? 1 : praxot4::CloneDlg::WriteCount(group);
}

int32_t CloneDlg::WriteGroup(int group) {
    // No sensor front end: the sensor group puts back the range values.
    if (group == pcore::kCloneSensor) return Send(35, RangeValuesRequest());
    return praxot4::CloneDlg::WriteGroup(group);
}

}  // namespace praxos3vb0
