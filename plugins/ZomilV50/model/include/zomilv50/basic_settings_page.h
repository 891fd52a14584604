// The flowmeter's basic settings page (dialog 12039): write protection, the
// flow unit and range, damping (with the service codes), the two display
// lines, the small-signal cut-off (its state in bit 4 of the function
// flags, its value in maker sub-command 0x0A), the user unit factor (238 /
// 239) and the device's data backup and restore. Written in the device's
// order: protection off first, on last.
#pragma once

#include <array>

#include "plugincore/pages/basic_settings.h"
#include "plugincore/pages/settings_page.h"

namespace zomilv50 {

// The operator's edits in the page's terms: the shared fields (protection,
// range, damping, display), the cut-off state and value, the factor.
struct FlowBasicSettingsForm : pcore::BasicSettingsFields {
    pcore::ChoiceField cutoffState;
    pcore::ValueField userUnitFactor;
};

int32_t ReadFlowBasicSettings(int mode, plat::HWND owner);
int32_t WriteFlowBasicSettings(const FlowBasicSettingsForm& form, plat::HWND owner);

class CBasicSetDlg : public pcore::BasicSettingsPageBase {
public:
    static constexpr int kIdWriteProtect = 2017;
    static constexpr int kIdLowerRange = 15004, kIdUpperRange = 15005, kIdDamping = 15006;
    static constexpr std::array<int, 4> kIdDisplay = {12115, 12117, 12118, 12119};  // line 1, its decimals, line 2, ...
    static constexpr int kIdCutoffState = 12114;
    static constexpr int kIdCutoffValue = 2013;
    static constexpr int kIdUserUnitFactor = 2016;

    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool IsSettingCombo(int id) const override;
    plat::LRESULT OnEnterKey() override { return 0; }

    FlowBasicSettingsForm Form();
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override { return ReadFlowBasicSettings(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteFlowBasicSettings(Form(), m_hWnd); }

private:
    pcore::CDDLComboBox cutoffState_;
    pcore::CDDLEdit userUnitFactor_;
};

}  // namespace zomilv50
