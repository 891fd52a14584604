// The alarm output page (dialog 12140): the fault output direction, the
// alarm mode, the lower and upper flow alarm limits with their hysteresis,
// the alarm current mode and the four alarm and saturation currents.
#pragma once

#include <cstdint>

#include "plugincore/host_link.h"
#include "plugincore/pages/basic_settings.h"
#include "plugincore/pages/settings_page.h"

namespace zomilv50 {

struct AlarmOutputForm {
    pcore::ChoiceField faultOutput, alarmMode, alarmCurrentMode;
    pcore::ValueField lowerLimit, upperLimit, hysteresis;
    pcore::AlarmCurrentsForm currents;
};

// The read asks for the write protection when stale (the display enables
// by it) and for the alarm mode (166 with 0x32): the device reports the
// mode nowhere else, and the combo would show code 0 for any device.
int32_t ReadAlarmOutput(int mode, plat::HWND owner);
// The 139 request: the guard, then the upper and the lower limit (%) each
// behind its code as the last 138 reported it.
pcore::HartRequest AlarmLimitsRequest(float upper, float lower);
int32_t WriteAlarmOutput(const AlarmOutputForm& form, plat::HWND owner);

class CAlarmOutputDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12140;
    static constexpr int kIdFaultOutput = 19100, kIdAlarmMode = 15012, kIdAlarmCurrentMode = 15011;
    static constexpr int kIdLowerLimit = 2014, kIdUpperLimit = 2015, kIdHysteresis = 2016;
    static constexpr int kIdAlarmLow = 2017, kIdAlarmHigh = 2018, kIdSaturationLow = 2019, kIdSaturationHigh = 2020;

    CAlarmOutputDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool IsSettingCombo(int id) const override {
        return id == kIdFaultOutput || id == kIdAlarmMode || id == kIdAlarmCurrentMode;
    }
    void ShowDeviceValues() override;

    AlarmOutputForm Form();

protected:
    int32_t ReadSettings(int mode) override { return ReadAlarmOutput(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteAlarmOutput(Form(), m_hWnd); }

private:
    pcore::CDDLComboBox faultOutput_, alarmMode_, alarmCurrentMode_;
    pcore::CDDLEdit lowerLimit_, upperLimit_, hysteresis_, alarmLow_, alarmHigh_, saturationLow_, saturationHigh_;
};

}  // namespace zomilv50
