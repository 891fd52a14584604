// The basic settings page (dialog 12039): data backup and restore, write
// protection, range unit and values, damping, the fixed linear output, the
// fault current and the alarm and saturation currents, and the two LCD
// lines. Read with HART 15, 162, 164 and 189; written in the device's
// order: protection off (169), range (35), damping (34, the service codes
// included), fault current (163), LCD (165), currents (155), protection on.
#pragma once

#include <array>
#include <cstdint>

#include "plugincore/pages/settings_page.h"

namespace praxowd {

struct BasicSettingsForm {
    pcore::ChoiceField writeProtect, rangeUnit, faultCurrent;
    pcore::ValueField lowerRange, upperRange, damping;
    // First line's variable, first line's decimals, second line's variable,
    // second line's decimals.
    std::array<pcore::ChoiceField, 4> lcd;
    pcore::ValueField alarmLow, alarmHigh, saturationLow, saturationHigh;
};

// The requests of the write in their order; a group not changed is left out.
struct BasicWriteStep {
    uint8_t command;
    pcore::HartRequest request;
};
std::vector<BasicWriteStep> BasicSettingsWrites(const BasicSettingsForm& f);

int32_t ReadBasicSettings(int mode, plat::HWND owner);
int32_t WriteBasicSettings(const BasicSettingsForm& f, plat::HWND owner);

class CBasicSetDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12039;
    static constexpr int kIdBackup = 19045;
    static constexpr int kIdRestore = 19044;
    static constexpr int kIdWriteProtect = 2017;
    static constexpr int kIdRangeUnit = 15010;
    static constexpr int kIdLowerRange = 15004;
    static constexpr int kIdUpperRange = 15005;
    static constexpr int kIdDamping = 15006;
    static constexpr int kIdCharacteristic = 2014;
    static constexpr int kIdFaultCurrent = 19100;
    static constexpr int kIdAlarmLow = 2013;
    static constexpr int kIdAlarmHigh = 2018;
    static constexpr int kIdSaturationLow = 2019;
    static constexpr int kIdSaturationHigh = 2020;
    static constexpr std::array<int, 4> kIdLcd = {19092, 19093, 19094, 19095};

    CBasicSetDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool IsSettingCombo(int id) const override;
    plat::LRESULT OnEnterKey() override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    void ShowDeviceValues() override;

    BasicSettingsForm Form();

protected:
    int32_t ReadSettings(int mode) override { return ReadBasicSettings(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteBasicSettings(Form(), m_hWnd); }
    pcore::CDDLComboBox* UnitCombo() override { return &rangeUnit_; }

private:
    pcore::CDDLComboBox writeProtect_, rangeUnit_, faultCurrent_;
    std::array<pcore::CDDLComboBox, 4> lcd_;
    pcore::CDDLEdit lower_, upper_, damping_, characteristic_, alarmLow_, alarmHigh_, saturationLow_, saturationHigh_;
    pcore::CMyButton write_;
};

}  // namespace praxowd
