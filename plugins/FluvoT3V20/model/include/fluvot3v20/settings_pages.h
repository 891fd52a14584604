// The FluvoT3V20 range and basic settings pages: the shared pages with this
// model's work mode (block 31) choosing the unit list of the range and the
// sensor limits, the sensor limits written in kPa, and the basic settings'
// own read list, display lines and small-signal cut-off.
#pragma once

#include <cstdint>

#include "plugincore/pages/basic_settings.h"
#include "plugincore/pages/range_settings.h"

namespace fluvot3v20 {

struct FluvoRangeForm : pcore::RangeSettingsForm {
    pcore::ChoiceField workMode;
};

// Worker routines of the range page (owner gets the messages): 1 or 0.
int32_t ReadFluvoRange(int mode, plat::HWND owner);
// A failed work-mode write ends the write with the failure message: the
// range and limits that follow would be written in the wrong mode's unit.
int32_t WriteFluvoRange(const FluvoRangeForm& form, plat::HWND owner);

// The range page (dialog 12029) with the work-mode combo 12088.
class CFluvoRerangeDlg : public pcore::CRerangeDlg {
public:
    static constexpr int kIdWorkMode = 12088;

    CFluvoRerangeDlg();
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    FluvoRangeForm FluvoForm();
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override { return ReadFluvoRange(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteFluvoRange(FluvoForm(), m_hWnd); }

private:
    pcore::CDDLComboBox workMode_;
};

// The basic settings' read (8 steps: 15, 162, 164, the flag bytes in mode
// 2, the cut-off) and write (11 steps).
int32_t ReadFluvoBasicSettings(int mode, plat::HWND owner);
int32_t WriteFluvoBasicSettings(const pcore::BasicSettingsFields& form, plat::HWND owner);

// The basic settings page (dialog 12039).
class CFluvoBasicSetDlg : public pcore::BasicSettingsPageBase {
public:
    CFluvoBasicSetDlg();
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool IsSettingCombo(int id) const override;
    pcore::BasicSettingsFields Form();
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override { return ReadFluvoBasicSettings(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteFluvoBasicSettings(Form(), m_hWnd); }
};

// The unit combo of the work mode (PvUnit, RangeUnit and SensorLimitsUnit
// rebound to it): the list's texts with their codes.
void FillPvUnitCombo(pcore::CDDLComboBox& combo);

}  // namespace fluvot3v20
