// The CirnTV70 basic settings page (dialog 12039): PraxoT2V0B's page with
// its alarm and saturation currents, without the display settings and the
// square-root mode: the read is 15, 162, 189 and the maker reads of the
// flags and the cut-off (6 steps), the write 169, 35, 34, 47, 163, 155, the
// cut-off state and value, 169 (8 steps).
#pragma once

#include "praxot2v0b/basic_settings_page.h"

namespace cirntv70 {

// What a model built on this page has of it: the current block, and the
// progress steps of the read and the write.
struct BasicPageForm {
    bool currents = true;
    int32_t readSteps = 6;
    int32_t writeSteps = 8;
};

class CBasicSetDlg : public praxot2v0b::CT2BasicSetDlg {
public:
    explicit CBasicSetDlg(BasicPageForm form = {}) : CT2BasicSetDlg(form.currents), form_(form) {}
    static plat::DialogTemplate Template() { return TemplateOf(true); }
    static plat::DialogTemplate TemplateOf(bool currents);

    // The range unit list holds this model's 25 units.
    plat::BOOL OnInitDialog() override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    BasicPageForm form_;
};

}  // namespace cirntv70
