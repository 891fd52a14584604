// The flowmeter's basic settings page (dialog 12039): write protection, the
// flow unit and range, damping (with the service codes), the two display
// lines, the small-signal cut-off (its state in bit 4 of the function
// flags, its value in maker sub-command 0x0A), the user unit factor (238 /
// 239) and the device's data backup and restore. Written in the device's
// order: protection off first, on last.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "plugincore/page_reads.h"
#include "plugincore/pages/basic_settings.h"
#include "plugincore/pages/settings_page.h"

namespace zomilv50 {

// The operator's edits in the page's terms: the shared fields (protection,
// range, damping, display), the cut-off state and value, the factor.
struct FlowBasicSettingsForm : pcore::BasicSettingsFields {
    pcore::ChoiceField cutoffState;
    pcore::ValueField userUnitFactor;
};

// What a later firmware's page adds to the read and the write: the steps
// it announces, and its own requests at their places in the device's
// order. The read's extra commands follow the stale-or-Read rule.
struct FlowBasicSettingsExtras {
    int32_t readSteps = 4;
    int32_t writeSteps = 7;
    std::vector<pcore::ReadStep> readsAfterOutput;  // after 15, before 164
    std::vector<pcore::ReadStep> readsAfterCutoff;  // after the cut-off, before 239
    std::function<int32_t()> writeAfterRange;       // after 35, before the damping
    std::function<int32_t()> writeAfterCutoff;      // after the cut-off value, before 238
};

int32_t ReadFlowBasicSettings(int mode, plat::HWND owner, const FlowBasicSettingsExtras& extras = {});
// The cut-off value is written when its edit or the form's cut-off mode
// changed (a page without a mode combo never changes the mode).
int32_t WriteFlowBasicSettings(const FlowBasicSettingsForm& form, plat::HWND owner,
                               const FlowBasicSettingsExtras& extras = {});

class CBasicSetDlg : public pcore::BasicSettingsPageBase {
public:
    static constexpr int kIdWriteProtect = 2017;
    static constexpr int kIdLowerRange = 15004, kIdUpperRange = 15005, kIdDamping = 15006;
    static constexpr std::array<int, 4> kIdDisplay = {12115, 12117, 12118, 12119};  // line 1, its decimals, line 2, ...
    static constexpr int kIdCutoffState = 12114;
    static constexpr int kIdCutoffValue = 2013;
    static constexpr int kIdUserUnitFactor = 2016;

    // outputRows: the height (dialog units) a later firmware's page keeps
    // free after the damping row for its own rows; what follows in the left
    // column moves down by it.
    static plat::DialogTemplate Template(int outputRows);
    static plat::DialogTemplate Template() { return Template(0); }

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool IsSettingCombo(int id) const override;
    plat::LRESULT OnEnterKey() override { return 0; }

    FlowBasicSettingsForm Form();
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override { return ReadFlowBasicSettings(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteFlowBasicSettings(Form(), m_hWnd); }

    pcore::CDDLComboBox cutoffState_;
    pcore::CDDLEdit userUnitFactor_;
};

}  // namespace zomilv50
