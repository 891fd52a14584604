#include "praxos3vb0/additional_functions_page.h"

namespace praxos3vb0 {

plat::DialogTemplate AdditionalFuncDlg::Template() {
    // No sensor-temperature unit (as PraxoT4) and no pressure direction.
    return CAdditionalFuncDlg::Template(pcore::AdditionalFunctionsRows{false, false});
}

}  // namespace praxos3vb0
