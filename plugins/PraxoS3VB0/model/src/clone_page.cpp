#include "praxos3vb0/clone_page.h"

#include "praxos3vb0/model.h"

namespace praxos3vb0 {

// No sensor front end after the user trim.
constexpr praxot4::FamilyCloneRecord kRecord{
    praxot4::FamilyCloneLayoutHead(),
    {.trimFlags = 161,
     .tables = {kLinePoints, kTempPoints, kPressurePoints, kUserTrimPoints},
     .sensorFrontEnd = false}};
constinit const pcore::CloneRecordLayout kCloneLayout = kRecord.layout;
constinit const praxot4::CloneExtraFields kCloneExtraFields = kRecord.extra;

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
