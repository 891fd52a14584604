#include "lurqv30/basic_settings_page.h"

#include <algorithm>

#include "lurqv30/device_data.h"
#include "plugincore/pages/settings_page.h"

namespace lurqv30 {

namespace {

// The cut-off state's label has its own key on this model.
constexpr pcore::DictLabel kCutoffStateLabel[] = {{17090, "BASIC_DLG_STATIC_S32", true}};

// The square-root mode's row; the rows of the left column below it (fault
// current and the notes) move up into its place.
constexpr int kSqrtRow[] = {17078, praxot4::CT4BasicSetDlg::kIdSqrtMode};
constexpr int kSqrtRowY = 141, kRowHeight = 13, kRightColumn = 220, kButtonsY = 244;

}  // namespace

CBasicSetDlg::CBasicSetDlg() : CT4BasicSetDlg(pcore::DictLabelForm{{}, kCutoffStateLabel}) {}

plat::DialogTemplate CBasicSetDlg::Template() {
    plat::DialogTemplate t = CT4BasicSetDlg::Template();
    std::erase_if(t.controls, [](const plat::ControlTemplate& c) {
        return std::find(std::begin(kSqrtRow), std::end(kSqrtRow), c.id) != std::end(kSqrtRow);
    });
    for (plat::ControlTemplate& c : t.controls)
        if (c.x < kRightColumn && c.y > kSqrtRowY && c.y < kButtonsY) c.y -= kRowHeight;
    return t;
}

plat::BOOL CBasicSetDlg::OnInitDialog() {
    CT4BasicSetDlg::OnInitDialog();
    pcore::FillCombo(rangeUnit_, kLengthUnitList);
    pcore::FillCombo(transferFunction_, g_TransferFunctions);
    return plat::TRUE;
}

int32_t CBasicSetDlg::ReadSettings(int mode) {
    // The display (164) but no option flags (184) and no currents (189).
    const praxot4::T4BasicSettingsReads reads{true, false, false, 8, 11};
    return praxot4::ReadT4BasicSettings(mode, m_hWnd, reads);
}

}  // namespace lurqv30
