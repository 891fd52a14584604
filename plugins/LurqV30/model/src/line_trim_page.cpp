/*
 * Sets up the shared line trim page for this model's number of points. LineTrimParams feeds both
 * the dialog and its template, so the rows drawn and the rows handled come from the same settings.
 */
#include "lurqv30/line_trim_page.h"

#include <vector>

#include "lurqv30/device_data.h"

namespace lurqv30 {

// Starts from the shared parameters; a field not set here keeps its shared value.
pcore::PointTrimParams LineTrimParams() {
    pcore::PointTrimParams p = pcore::LineTrimParams();
    p.rows = kLinePoints;
    p.pointTail = 0.0f;
    p.entrySteps = kLineEntrySteps;
    p.densityBeforeWrite = false;
    p.modelSpecialUnit = kUnitSpecial;
    p.storeWaitsForTable = true;
    // Each collect button its own key, in row order.
    static const std::vector<const char*> keys = {
        "LINE_DLG_BTN_S3",  "LINE_DLG_BTN_S4",  "LINE_DLG_BTN_S5",  "LINE_DLG_BTN_S6",  "LINE_DLG_BTN_S7",
        "LINE_DLG_BTN_S8",  "LINE_DLG_BTN_S9",  "LINE_DLG_BTN_S10", "LINE_DLG_BTN_S11", "LINE_DLG_BTN_S12",
        "LINE_DLG_BTN_S13", "LINE_DLG_BTN_S14", "LINE_DLG_BTN_S15", "LINE_DLG_BTN_S16", "LINE_DLG_BTN_S17"};
    pcore::SetCollectButtonKeys(p, keys);
    return p;
}

pcore::PageBase* NewLineTrimPage(int) { return new pcore::CLineTrimDlg(LineTrimParams()); }

plat::DialogTemplate LineTrimTemplate() { return pcore::CLineTrimDlg::Template(LineTrimParams()); }

}  // namespace lurqv30
