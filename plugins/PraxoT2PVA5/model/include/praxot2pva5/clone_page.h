// The PraxoT2PVA5 clone page: the framework's page with this model's
// 1276-byte record in the newer clone file (a UTF-16 title and save time
// ahead of the record, 1366 bytes exactly), the group choice under
// "PraxoP_CONFIG", the sensor group without the temperature source, a
// basic-settings read that ends with 239 for the polynomial-coefficient
// block, a range write without the sensor limits and an information write
// of the tag, descriptor, date, final assembly number and message only.
// The temperature factors A and B go into the record and are never
// written back.
#pragma once

#include "plugincore/clone/clone_page.h"

namespace praxot2pva5 {

// Fields of this model's record the framework's layout has no name for.
struct CloneExtraFields {
    int tempFactorA = 1084;  // float
    int tempFactorB = 1088;  // float
};

extern const pcore::CloneRecordLayout kCloneLayout;
extern const CloneExtraFields kCloneExtraFields;
extern const pcore::CloneModel kCloneModel;

class CloneDlg : public pcore::CCloneDlg {
public:
    // model: a later model's form of this page, with its own record.
    explicit CloneDlg(const pcore::CloneModel& model = kCloneModel, const CloneExtraFields& extra = kCloneExtraFields)
        : CCloneDlg(model), extra_(extra) {}

protected:
    int32_t ReadGroup(int group) override;
    int ReadCount(int group) const override;
    void FillRecord() override;

    const CloneExtraFields& extra_;
};

}  // namespace praxot2pva5
