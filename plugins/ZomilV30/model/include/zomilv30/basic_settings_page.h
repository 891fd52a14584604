// The ZomilV30 basic settings page (dialog 12039): ZomilV50's page with the
// alarm settings of this firmware, which has no alarm output page: the
// alarm current mode (maker 0x40, two modes), the fault output (162/163)
// and the lower and upper alarm limits (138/139), and a cut-off mode combo
// under the buttons that is offered but never sent (its change makes the
// cut-off value be checked and written again).
// Read (7 steps): 15, 138, 162, 164, the flags and the cut-off, 202 0x40,
// 239. Write (9 steps): protection off, 35, 139, 34, 163, 165, the cut-off
// state and value, 201 0x40, 238, protection on.
#pragma once

#include "zomilv50/basic_settings_page.h"

namespace zomilv30 {

struct BasicSettingsForm : zomilv50::FlowBasicSettingsForm {
    pcore::ChoiceField alarmCurrentMode;
    pcore::ValueField lowerLimit, upperLimit;
};

int32_t ReadBasicSettings(int mode, plat::HWND owner);
int32_t WriteBasicSettings(const BasicSettingsForm& form, plat::HWND owner);

class CBasicSetDlg : public zomilv50::CBasicSetDlg {
public:
    static constexpr int kIdAlarmCurrentMode = 15011;
    static constexpr int kIdFaultOutput = 19100;
    static constexpr int kIdLowerLimit = 2014, kIdUpperLimit = 2015;
    static constexpr int kIdCutoffMode = 12116;

    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool IsSettingCombo(int id) const override;

    BasicSettingsForm Form();
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override { return ReadBasicSettings(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteBasicSettings(Form(), m_hWnd); }

private:
    pcore::CDDLComboBox alarmCurrentMode_;
    pcore::CDDLEdit lowerLimit_, upperLimit_;
    int cutoffModeShown_ = -1;  // the cut-off mode's choice at the last display
};

}  // namespace zomilv30
