// The LurqV30 clone page: PraxoT2V0B's page over all ten option groups with
// this model's 544-byte record (the save time inside it) and its file of
// exactly 548 bytes, the record and the 32-bit little-endian sum of its
// bytes. The record holds 15 linearisation points, the 7 x 3 compensation
// grid, 5 user-trim points, no sensor front end and no option byte; every
// length in it is in mm as the device keeps it, the sensor limits taken to
// mm from the unit HART 14 reports them in (an mm device's bytes stay as
// read), so that the range group's 132 sends them in the device's unit.
// The additional group reads the custom unit (239) with the flag bytes and
// 0xC0, so that no record carries custom-unit values that were never read.
// Its own write steps: the sensor group puts back the range values alone
// (35); the basic settings go without the option byte (185); the
// additional functions send the custom unit as read in one 238 and switch
// the LCD's temperature display on for a 1 only (a file may hold any
// byte there).
#pragma once

#include "praxot2v0b/clone_page.h"

namespace lurqv30 {

extern const pcore::CloneRecordLayout kCloneLayout;
extern const praxot4::CloneExtraFields kCloneExtraFields;
extern const praxot2v0b::LcdUnitFields kCloneUnitFields;
extern const pcore::CloneModel kCloneModel;

class CloneDlg : public praxot2v0b::CloneDlg {
public:
    CloneDlg() : praxot2v0b::CloneDlg(kCloneModel, kCloneExtraFields, kCloneUnitFields) {}

protected:
    int32_t WriteGroup(int group) override;
    int WriteCount(int group) const override;
    pcore::HartRequest UnitWriteRequest(std::span<const uint8_t, praxot2v0b::kLcdUnitLength> codes, float factor,
                                        uint8_t furtherByte, float value) const override;
    bool LcdTemperatureOn(uint8_t stored) const override { return stored == 1; }
};

pcore::PageBase* NewClonePage(int);

}  // namespace lurqv30
