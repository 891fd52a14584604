// The PraxoT3 clone page: PraxoT4's page with this model's 1280-byte record
// (PraxoT4's fields without the pressure direction, so every field from the
// trim flags on stands a few bytes earlier; the sensor limits in kPa) and
// its ".cf7" file of exactly 1284 bytes: the record, the save time in its
// first seven bytes, and the 4-byte little-endian sum of its bytes.
#pragma once

#include "praxot4/clone_page.h"

namespace praxot3 {

extern const pcore::CloneRecordLayout kCloneLayout;
extern const praxot4::CloneExtraFields kCloneExtraFields;
extern const pcore::CloneModel kCloneModel;

class CloneDlg : public praxot4::CloneDlg {
public:
    CloneDlg() : praxot4::CloneDlg(kCloneModel, kCloneExtraFields) {}
};

}  // namespace praxot3
