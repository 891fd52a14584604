#include "praxos3vb0/clone_page.h"

#include "praxos3vb0/model.h"

namespace praxos3vb0 {

constinit const pcore::CloneRecordLayout kCloneLayout = [] {
    pcore::CloneRecordLayout l = praxot4::FamilyCloneLayoutHead();
    l.size = 1100;
    l.trimFlags = 161;
    l.trimFlags2 = 162;
    l.lineTrimCount = 163;
    l.lineTrimSensor = 164;
    l.lineTrimReference = 248;
    l.lineTrimPoints = kLinePoints;
    l.tempPointCount = 332;
    l.presPointCount = 333;
    l.tempCollected = 336;
    l.tempReference = 380;
    l.presReference = 424;
    l.presCollected = 468;
    l.tempPoints = kTempPoints;
    l.presPoints = kPressurePoints;
    l.userTrimCount = 960;
    l.userTrimFirst = 964;
    l.userTrimSecond = 1008;
    l.userTrimPoints = kUserTrimPoints;
    l.lowerTrim = 1052;
    l.upperTrim = 1060;
    l.zeroShift = 1068;
    l.customUnitText = 1072;
    l.customUnitFactor = 1080;
    l.lcdTemperatureDisplay = 1085;
    l.construction = 1086;
    l.constructionExtra = 1097;
    return l;
}();

const praxot4::CloneExtraFields kCloneExtraFields{.tempFactorA = 952, .tempFactorB = 956, .optionFlags = 1084};

const pcore::CloneModel kCloneModel = [] {
    pcore::CloneModel m = praxot4::FamilyCloneModel("PraxoS3VB0_CONFIG", kCloneLayout);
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
