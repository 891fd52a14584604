// The level plug-ins' user calibration: 2 to 11 points, each the level the
// device measures (collected through the popup) against the level it shall
// read, both typed and shown in the range unit and kept in mm by the
// device; the table is written with the maker's 201 sub-commands, read
// back, cancelled, spread over the range and kept in ".utf" files. The
// page is the first framework's point page with the level form of its
// parameters (rows, masks, sub-commands, unit bytes, store code, texts);
// a later level model passes its own.
#pragma once

#include <memory>

#include "platform/ui_dialog.h"
#include "plugincore/calibration/collect_popup.h"
#include "plugincore/calibration/point_trim_page.h"

namespace pcore2 {

// The level user calibration's parameters (11 rows, 0xFB stores).
pcore::PointTrimParams LevelUserTrimParams();
// The popup's: the first float's level (device variable 4) in the range
// unit, every sample period; the operator may type over it.
pcore::CollectPopupParams LevelUserCollectParams();

// Its template takes the place of the first framework's popup of the same
// number (PutTemplate).
class CUTColPresSnsrDlg : public pcore::CCollectPopup {
public:
    static constexpr int kDialogId = 12038;
    CUTColPresSnsrDlg() : CCollectPopup(LevelUserCollectParams()) {}
    static plat::DialogTemplate Template();
};

class CUserTrimDlg : public pcore::CUserTrimDlg {
public:
    explicit CUserTrimDlg(pcore::PointTrimParams params = LevelUserTrimParams());
    static plat::DialogTemplate Template();

protected:
    int32_t ReadSettings() override;
    std::unique_ptr<pcore::CCollectPopup> NewCollectPopup() const override;
};

}  // namespace pcore2
