/*
 * Builds the temperature-compensation page and its dialog template from the same TempTrimLayout,
 * so that both work on one grid size; change the size there.
 */
#include "praxos3vb0/temp_trim_page.h"

#include "plugincore/pages/temp_trim_dialog.h"
#include "praxos3vb0/model.h"
#include "praxot4/temp_trim_page.h"

namespace praxos3vb0 {

pcore::TempTrimLayout TempTrimLayout() {
    pcore::TempTrimLayout l;
    l.rows = kTempPoints;
    l.columns = kPressurePoints;
    return l;
}

pcore::PageBase* NewTempTrim(int) { return praxot4::NewTempTrimPage(TempTrimLayout()); }

plat::DialogTemplate TempTrimTemplate() { return pcore::CTempTrimDlg::Template(TempTrimLayout()); }

}  // namespace praxos3vb0
