#include "praxot3/clone_page.h"

#include "praxot3/device_data.h"

namespace praxot3 {

constinit const pcore::CloneRecordLayout kCloneLayout = [] {
    pcore::CloneRecordLayout l = praxot4::FamilyCloneLayoutHead();
    l.size = 1280;
    l.trimFlags = 161;
    l.trimFlags2 = 162;
    l.lineTrimCount = 163;
    l.lineTrimSensor = 164;
    l.lineTrimReference = 224;
    l.lineTrimPoints = kLinePoints;
    l.tempPointCount = 284;
    l.presPointCount = 285;
    l.tempCollected = 288;
    l.tempReference = 332;
    l.presReference = 376;
    l.presCollected = 436;
    l.tempPoints = kTempPoints;
    l.presPoints = kPressurePoints;
    l.userTrimCount = 1104;
    l.userTrimFirst = 1108;
    l.userTrimSecond = 1168;
    l.userTrimPoints = kUserTrimPoints;
    l.sensorGain = 1228;
    l.sensorType = 1229;
    l.sensorWorkMode = 1230;
    l.sensorExcitation = 1231;
    l.lowerTrim = 1232;
    l.upperTrim = 1240;
    l.zeroShift = 1248;
    l.customUnitText = 1252;
    l.customUnitFactor = 1260;
    l.lcdTemperatureDisplay = 1265;
    l.construction = 1266;
    l.constructionExtra = 1277;
    return l;
}();

const praxot4::CloneExtraFields kCloneExtraFields{.tempFactorA = 1096, .tempFactorB = 1100, .optionFlags = 1264};

const pcore::CloneModel kCloneModel = praxot4::FamilyCloneModel("PraxoT3_CONFIG", kCloneLayout);

}  // namespace praxot3
