// The displacer transmitter's user calibration (12032): the float
// transmitter's point table with 11 rows in percent, without its trim-range
// block, with this model's texts, and the working G value read and checked
// before anything is written: a G outside 0.2 to 2.0 writes nothing, one
// inside goes to the device (201 sub-command 0x13) ahead of the table. The
// popup samples device variable 4 every 100 ms.
#pragma once

#include <memory>

#include "plugincore/calibration/collect_popup.h"
#include "soreb/user_trim_page.h"

namespace tromek {

// The range a working G value must lie in before the table is written.
inline constexpr float kLowestG = 0.2f, kHighestG = 2.0f;

pcore::PointTrimParams UserTrimParams();
pcore::CollectPopupParams UserCollectParams();

class CUserTrimDlg : public soreb::CUserTrimDlg {
public:
    CUserTrimDlg();
    static plat::DialogTemplate Template();
    static plat::DialogTemplate CollectTemplate();

protected:
    int32_t WriteCheckedTable(int count, const std::vector<float>& collected,
                              const std::vector<float>& reference) override;
    std::unique_ptr<pcore::CCollectPopup> NewCollectPopup() const override;
};

}  // namespace tromek
