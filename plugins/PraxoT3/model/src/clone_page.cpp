#include "praxot3/clone_page.h"

#include "praxot3/device_data.h"

namespace praxot3 {

constexpr praxot4::FamilyCloneRecord kRecord{
    praxot4::FamilyCloneLayoutHead(),
    {.trimFlags = 161, .tables = {kLinePoints, kTempPoints, kPressurePoints, kUserTrimPoints}}};
constinit const pcore::CloneRecordLayout kCloneLayout = kRecord.layout;
constinit const praxot4::CloneExtraFields kCloneExtraFields = kRecord.extra;

const pcore::CloneModel kCloneModel = praxot4::FamilyCloneModel("PraxoT3_CONFIG", kCloneLayout);

}  // namespace praxot3
