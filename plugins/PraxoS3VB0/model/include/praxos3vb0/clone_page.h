// The PraxoS3VB0 clone page: PraxoT4's page with this model's 1100-byte
// record (21 linearisation points, the 11 x 11 compensation grid, 11
// user-trim points, no sensor front end) and its file of exactly 1104 bytes.
// The sensor group writes the range values alone, and the additional
// functions have no pressure direction to write.
#pragma once

#include "praxot4/clone_page.h"

namespace praxos3vb0 {

extern const pcore::CloneRecordLayout kCloneLayout;
extern const praxot4::CloneExtraFields kCloneExtraFields;
extern const pcore::CloneModel kCloneModel;

class CloneDlg : public praxot4::CloneDlg {
public:
    CloneDlg() : praxot4::CloneDlg(kCloneModel, kCloneExtraFields) {}

protected:
    int32_t WriteGroup(int group) override;
    int WriteCount(int group) const override;
};

}  // namespace praxos3vb0
