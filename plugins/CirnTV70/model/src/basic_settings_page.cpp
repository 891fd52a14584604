#include "cirntv70/basic_settings_page.h"

#include <algorithm>

#include "cirntv70/device_data.h"
#include "plugincore/pages/settings_page.h"

namespace cirntv70 {

namespace {

constexpr praxot4::T4BasicSettingsReads kReads{false, false, true, 6, 8};

// The display group and the square-root mode of the earlier page, and how
// far the right column's groups below the display move up in its place.
constexpr int kAbsent[] = {3012, 17080, 19092, 17081, 19093, 17082, 19094, 17083, 19095, 17078, 19099};
constexpr int kRightColumn = 220;
constexpr int kBackupRows[] = {18220, 19045, 18225, 3008, 19044, 18224};
constexpr int kDisplayTop = 22, kCutoffTop = 89;

}  // namespace

plat::DialogTemplate CBasicSetDlg::Template() {
    plat::DialogTemplate t = praxot2v0b::CT2BasicSetDlg::Template();
    std::erase_if(t.controls, [](const plat::ControlTemplate& c) {
        return std::find(std::begin(kAbsent), std::end(kAbsent), c.id) != std::end(kAbsent);
    });
    for (plat::ControlTemplate& c : t.controls) {
        if (c.x >= kRightColumn && c.y >= kCutoffTop) c.y -= kCutoffTop - kDisplayTop;
        // The fault current takes the square-root mode's row, the backup
        // and the restore follow it up.
        if (c.x >= kRightColumn) continue;
        if (c.id == 17079 || c.id == 19100) c.y -= 13;
        if (std::find(std::begin(kBackupRows), std::end(kBackupRows), c.id) != std::end(kBackupRows)) c.y -= 13;
    }
    return t;
}

plat::BOOL CBasicSetDlg::OnInitDialog() {
    praxot2v0b::CT2BasicSetDlg::OnInitDialog();
    pcore::FillCombo(rangeUnit_, kRangeUnitList);
    return plat::TRUE;
}

int32_t CBasicSetDlg::ReadSettings(int mode) { return praxot4::ReadT4BasicSettings(mode, m_hWnd, kReads); }

int32_t CBasicSetDlg::WriteSettings() {
    praxot4::T4BasicSettingsForm f = Form();
    f.currents = Currents();
    return praxot4::WriteT4BasicSettings(f, m_hWnd, kReads.writeSteps);
}

}  // namespace cirntv70
