#include "cirntv70/basic_settings_page.h"

#include <algorithm>

#include "cirntv70/device_data.h"
#include "plugincore/pages/settings_page.h"

namespace cirntv70 {

namespace {


// The display group and the square-root mode of the earlier page, and how
// far the right column's groups below the display move up in its place.
constexpr int kAbsent[] = {3012, 17080, 19092, 17081, 19093, 17082, 19094, 17083, 19095, 17078, 19099};
constexpr int kRightColumn = 220;
constexpr int kBackupRows[] = {18220, 19045, 18225, 3008, 19044, 18224};
constexpr int kDisplayTop = 22, kCutoffTop = 89;
// The current block: labels, edits, units and the limit notes.
constexpr int kCurrentBlock[] = {17084, 15007, 18235, 17087, 19008, 18236, 17088, 19009, 18237, 17089,
                                 15008, 18239, 18238, 18221, 18255, 18256, 18257, 18258, 18259};

}  // namespace

plat::DialogTemplate CBasicSetDlg::TemplateOf(bool currents) {
    plat::DialogTemplate t = praxot2v0b::CT2BasicSetDlg::Template();
    std::erase_if(t.controls, [currents](const plat::ControlTemplate& c) {
        const auto in = [&](const auto& ids) { return std::find(std::begin(ids), std::end(ids), c.id) != std::end(ids); };
        return in(kAbsent) || (!currents && in(kCurrentBlock));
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

int32_t CBasicSetDlg::ReadSettings(int mode) {
    const praxot4::T4BasicSettingsReads reads{false, false, form_.currents, form_.readSteps, form_.writeSteps};
    return praxot4::ReadT4BasicSettings(mode, m_hWnd, reads);
}

int32_t CBasicSetDlg::WriteSettings() {
    praxot4::T4BasicSettingsForm f = Form();
    if (form_.currents) f.currents = Currents();
    return praxot4::WriteT4BasicSettings(f, m_hWnd, form_.writeSteps);
}

}  // namespace cirntv70
