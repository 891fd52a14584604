// The LurqV30 basic settings page (dialog 12039): PraxoT4's page without
// the square-root mode, with the length units of this model for the range
// and the linear output characteristic alone. The read is 15, 162, 164 and
// the maker reads of the flag bytes and the small-signal cut-off (8 steps);
// the write 169, 35, 34, 47, 163, 165, the cut-off state (bit 4 of the
// second maker flag byte), its mode and value (201 sub-command 0x0A), 169
// (11 steps). The range values go out as typed: nothing on this page
// converts.
#pragma once

#include "praxot4/basic_settings_page.h"

namespace lurqv30 {

class CBasicSetDlg : public praxot4::CT4BasicSetDlg {
public:
    CBasicSetDlg();
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;

protected:
    int32_t ReadSettings(int mode) override;
};

}  // namespace lurqv30
