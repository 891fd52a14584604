// The QuiloPVA5 clone page: PraxoT2PVA5's page with this model's 1292-byte
// record (the four polynomial coefficients at 1252, the settings after
// them moved on by sixteen bytes) in the newer clone file (1382 bytes,
// its own title and default name); the basic write step sends the
// coefficients with HART 238 right after the square-root mode.
#pragma once

#include "praxot2pva5/clone_page.h"

namespace quilopva5 {

// The coefficients a0 to a3 in the record (float32 each).
inline constexpr int kCloneCoefficients = 1252;

const pcore::CloneRecordLayout& CloneLayout();
const pcore::CloneModel& CloneModel();

class CloneDlg : public praxot2pva5::CloneDlg {
public:
    CloneDlg() : praxot2pva5::CloneDlg(CloneModel()) {}

protected:
    int WriteCount(int group) const override;
    int32_t WriteAfterSquareRootMode() override;
    void FillRecord() override;
};

pcore::PageBase* NewClonePage(int);

}  // namespace quilopva5
