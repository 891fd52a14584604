// The PraxoS3VB0 additional functions page (dialog 12119): PraxoT4's form
// without the pressure direction. The LCD's sensor-temperature display, the
// temperature correction, the custom unit with its factor and the medium
// density are read and written as PraxoT4 does; no sub-command 0xC0 is read
// or written, and Read and Write stand right under the density.
#pragma once

#include "praxot4/additional_functions_page.h"

namespace praxos3vb0 {

class AdditionalFuncDlg : public praxot4::CT4AdditionalFuncDlg {
public:
    AdditionalFuncDlg() : CT4AdditionalFuncDlg(false) {}
    static plat::DialogTemplate Template();
};

}  // namespace praxos3vb0
