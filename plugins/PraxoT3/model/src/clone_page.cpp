#include "praxot3/clone_page.h"

#include "praxot3/device_data.h"

namespace praxot3 {

namespace {

constexpr pcore::CloneRecordLayout kLayout =
    praxot4::FamilyCloneLayout(praxot4::FamilyCloneLayoutHead(), {.trimFlags = 161,
                                                                  .lineTrimPoints = kLinePoints,
                                                                  .tempPoints = kTempPoints,
                                                                  .presPoints = kPressurePoints,
                                                                  .userTrimPoints = kUserTrimPoints});

}  // namespace

constinit const pcore::CloneRecordLayout kCloneLayout = kLayout;
constinit const praxot4::CloneExtraFields kCloneExtraFields = praxot4::FamilyCloneExtraFields(kLayout);

const pcore::CloneModel kCloneModel = praxot4::FamilyCloneModel("PraxoT3_CONFIG", kCloneLayout);

}  // namespace praxot3
