// What the level pages' device routines share: the 169 read, the parameter
// requests, the read bracket and the unit change.
#include "plugincore2/level_pages.h"

#include "plugincore2/level_form.h"

#include "marbolt/maker_values.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_routines.h"

namespace pcore2 {

int32_t ReadMakerCmd239() { return pcore::RunCommandStep(169, pcore::HartRequest().Byte(0).Byte(0)); }

// The guard bytes lead the request. ParameterWrite and SettingWrite append their fields behind
// them, while ParameterRead goes without.
pcore::HartRequest Guarded() { return pcore::HartRequest().Bytes(marbolt::maker::kMakerGuard); }

pcore::HartRequest ParameterRead(uint8_t code) { return pcore::HartRequest().Byte(code); }

pcore::HartRequest ParameterWrite(uint8_t code, uint8_t unit, float value) {
    return Guarded().Byte(code).Byte(unit).Float(value);
}

pcore::HartRequest SettingWrite(uint8_t code, uint8_t setting) { return Guarded().Byte(code).Byte(setting); }

// Strips trailing spaces only; a text made up of spaces becomes empty.
std::string DeviceText(const pcore::HartTextVariable& v) {
    std::string t = v.GetAnsiText();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

int32_t RunLevelRead(plat::HWND owner, int32_t steps, int mode, const std::vector<pcore::ReadStep>& list) {
    return pcore::RunReportedRoutine(steps, owner, [&]() -> int32_t {
        if (!Form().readsAccessState) return pcore::RunReadList(mode, list);
        // This read comes before the list, and its failure ends the routine with its own code
        // before any list step runs.
        const int32_t r = ReadMakerCmd239();
        if (r != 1) return r;
        pcore::CallHost(marbolt::HostStepProgress);
        return pcore::RunReadList(mode, list);
    });
}

int32_t WriteLevelPvUnit(plat::HWND page, pcore::CDDLComboBox& unit) {
    const auto enable = [page](bool on) {
        for (int id : {pcore::kIdReadButton, pcore::kIdWriteButton}) plat::EnableWindow(plat::GetDlgItem(page, id), on);
    };
    // Keeps the user from starting another read or write while this one is running.
    enable(false);
    const uint8_t code = static_cast<uint8_t>(pcore::SelectedCode(unit));
    // The nine steps are the unit write, commands 14 and 15, and six parameter reads. The values
    // are read again because they depend on the unit. A failed read also gives 0, although the
    // device may already have taken the new unit.
    const int32_t r = pcore::RunProgressBracket(9, [code]() -> int32_t {
        if (pcore::RunPageStep(44, pcore::HartRequest().Byte(code)) != 1) return 0;
        if (pcore::RunPageStep(14) != 1 || pcore::RunPageStep(15) != 1) return 0;
        for (uint8_t p : {5, 6, 7, 8, 9, 10})
            if (pcore::RunPageStep(144, ParameterRead(p)) != 1) return 0;
        return 1;
    });
    enable(true);
    // Disabling the button took the focus from it, and it can get it back only once it is enabled.
    plat::SetFocus(plat::GetDlgItem(page, pcore::kIdWriteButton));
    if (r == 1) return 1;
    // After a failure the device's unit is uncertain, so the box shows no selection.
    unit.SetCurSel(-1);
    pcore::ShowSendFailed(page);
    return 0;
}

}  // namespace pcore2
