// The float properties page (dialog 12138): the measured medium (gas or
// liquid) with, for a gas, its density, pressure and temperature, for a
// liquid its density and the float's density (144 by selector, 145 with the
// chosen block, unit bytes as read), and the totaliser reset (143).
#pragma once

#include <cstdint>

#include "plugincore/pages/settings_page.h"

namespace zomilv50 {

struct FloatPropertiesForm {
    pcore::ChoiceField medium;
    pcore::ValueField gasDensity, gasPressure, gasTemperature;
    pcore::ValueField liquidDensity, floatDensity;
};

int32_t ReadFloatProperties(int mode, plat::HWND owner);
int32_t WriteFloatProperties(const FloatPropertiesForm& form, plat::HWND owner);
// The 18 data bytes of 145 for the medium's block.
pcore::HartRequest FloatPropertiesRequest(const FloatPropertiesForm& form);
// After the operator's yes: 143 with the guard. Refused (0, nothing sent)
// while a page operation runs on the line.
int32_t ResetTotaliser(plat::HWND owner);

class CFloatPropertiesDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12138;
    static constexpr int kIdMedium = 15010;
    static constexpr int kIdGasDensity = 15007, kIdGasPressure = 15008, kIdGasTemperature = 19011;
    static constexpr int kIdLiquidDensity = 19012, kIdFloatDensity = 19013;
    static constexpr int kIdResetTotal = 19044;

    CFloatPropertiesDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void ShowDeviceValues() override;

    FloatPropertiesForm Form();

protected:
    int32_t ReadSettings(int mode) override { return ReadFloatProperties(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteFloatProperties(Form(), m_hWnd); }

private:
    void EnableBlocks(bool gas);

    pcore::CDDLComboBox medium_;
    pcore::CDDLEdit gasDensity_, gasPressure_, gasTemperature_, liquidDensity_, floatDensity_;
};

}  // namespace zomilv50
