// The PraxoT2V0B clone page: PraxoT4's page with this model's 612-byte
// record (15 linearisation points, the 7 x 5 compensation grid, 5 user-trim
// points, the LCD-coded custom unit with its factor, further byte and
// sensitivity of 238/239 in place of the density) and its file of exactly
// 616 bytes. The additional functions go back in one command 238, exactly
// as they were read; there is no pressure direction to write.
#pragma once

#include <span>

#include "praxot2v0b/device_data.h"
#include "praxot4/clone_page.h"

namespace praxot2v0b {

// Fields of this model's record that neither the framework's layout nor
// PraxoT4's extra fields name: the bytes of 239 as the device holds them.
struct LcdUnitFields {
    int codes = 576;        // uint8[5], LCD character codes
    int factor = 584;       // float
    int furtherByte = 588;  // uint8
    int sensitivity = 592;  // float
};

// The record of this line: bytes 0 to 149 are the family's; from 152 on
// the cut-off, the tail from the trim flags at 157 with the tables of a
// model's sizes and, after the zero shift, the 20 bytes of 238/239 in place
// of the density and the custom unit.
constexpr praxot4::FamilyCloneRecord LineCloneRecord(const praxot4::FamilyCloneTables& tables,
                                                     bool sensorFrontEnd = true) {
    pcore::CloneRecordLayout head = praxot4::FamilyCloneLayoutHead();
    head.mediumDensity = -1;
    head.cutoffValue = 152;
    head.cutoffMode = 156;
    return {head,
            {.trimFlags = 157, .tables = tables, .sensorFrontEnd = sensorFrontEnd, .customUnit = false,
             .unitBytes = 20}};
}

extern const pcore::CloneRecordLayout kCloneLayout;
extern const praxot4::CloneExtraFields kCloneExtraFields;
extern const LcdUnitFields kCloneLcdUnitFields;
extern const pcore::CloneModel kCloneModel;

class CloneDlg : public praxot4::CloneDlg {
public:
    // model: a later model's form of this page (its config.ini section),
    // with this record; or a later model's record with its own places of
    // the further fields and of the 238/239 bytes.
    explicit CloneDlg(const pcore::CloneModel& model = kCloneModel,
                      const praxot4::CloneExtraFields& extra = kCloneExtraFields,
                      const LcdUnitFields& unit = kCloneLcdUnitFields)
        : praxot4::CloneDlg(model, extra), unit_(unit) {}

protected:
    int32_t ReadGroup(int group) override;
    int32_t WriteGroup(int group) override;
    int WriteCount(int group) const override;
    void FillRecord() override;

    int32_t ReadAdditionalSettings();
    int32_t WriteAdditionalStep();
    int32_t WriteTempTrimStep();
    // The additional step's 238 request from the record's unit block, and
    // whether its LCD temperature byte switches the display on (a later
    // model's forms).
    virtual pcore::HartRequest UnitWriteRequest(std::span<const uint8_t, kLcdUnitLength> codes, float factor,
                                                uint8_t furtherByte, float sensitivity) const {
        return LcdUnitWriteRequest(codes, factor, furtherByte, sensitivity);
    }
    virtual bool LcdTemperatureOn(uint8_t stored) const { return stored != 0; }

    const LcdUnitFields& unit_;
};

}  // namespace praxot2v0b
