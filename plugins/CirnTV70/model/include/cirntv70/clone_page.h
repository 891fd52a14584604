// The CirnTV70 clone page: the family's page over nine option groups (no
// additional functions) with this model's 560-byte record, the save time
// inside it, and its file of exactly 564 bytes (the record and its sum).
// One offset table (kCloneLayout) serves the record builder, the file and
// the write steps; a model with another record passes its own table and
// fields. Its own steps: the sensor front end with the output rate (read
// 0x42, 0x41, 0x44, 0x40, 0x43; written after the sensor limits in kPa),
// the basic settings (162, 189 and the cut-off; written with 44, 35, 34,
// 47, 163, 155, the cut-off switch and value). The four alarm and
// saturation currents are one switch a model without them turns off.
#pragma once

#include "praxot4/clone_page.h"

namespace cirntv70 {

// Fields of this model's record that the framework's layout does not name.
struct CloneFields {
    praxot4::CloneExtraFields family;  // the temperature factors, kept only
    int outputRate = -1;               // uint8, sub-command 0x43
};

extern const pcore::CloneRecordLayout kCloneLayout;
extern const CloneFields kCloneFields;
extern const pcore::CloneModel kCloneModel;
// This model's clone settings over another record and config.ini section.
pcore::CloneModel CloneModelFor(const char* configSection, const pcore::CloneRecordLayout& layout);

// What a model built on this one varies: its record, its config.ini
// section and whether it has the alarm and saturation currents.
struct CloneForm {
    const pcore::CloneModel* model = &kCloneModel;
    const CloneFields* fields = &kCloneFields;
    bool currents = true;
};

class CloneDlg : public praxot4::CloneDlg {
public:
    explicit CloneDlg(const CloneForm& form = {});
    static plat::DialogTemplate Template();

protected:
    int32_t ReadGroup(int group) override;
    int32_t WriteGroup(int group) override;
    int ReadCount(int group) const override;
    int WriteCount(int group) const override;
    void FillRecord() override;

    int32_t ReadSensorStep();
    int32_t ReadBasicStep();
    int32_t WriteSensorStep();
    int32_t WriteBasicStep();

    const CloneFields& fields_;
    const bool currents_;
};

}  // namespace cirntv70
