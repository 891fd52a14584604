// The basic settings of a pressure transmitter: write protection, range,
// damping, output characteristic, fault and alarm currents, the LCD and the
// small-signal cut-off; and the device's own configuration backup.
#pragma once

#include <array>
#include <cstdint>

#include "platform/ui_types.h"
#include "plugincore/pages/settings_routines.h"

namespace pcore {

// Damping values that the device takes as service orders.
inline constexpr int kDampingRestoreBackup = 3917;
inline constexpr int kDampingHart7 = 2863;
inline constexpr int kDampingHart5 = 8141;

// The cut-off value must lie in this range (percent) when it is written.
inline constexpr float kCutoffMin = 0.0f;
inline constexpr float kCutoffMax = 20.0f;

// The operator's edits on the page, in the page's terms.
struct BasicSettingsForm {
    ChoiceField writeProtect;
    ChoiceField rangeUnit;  // only its code is used: the unit of the range values
    ValueField lowerRange;
    ValueField upperRange;
    ValueField damping;
    ChoiceField transferFunction;
    ChoiceField sqrtMode;
    ChoiceField faultDirection;
    ValueField alarmHigh;
    ValueField alarmLow;
    ValueField saturationHigh;
    ValueField saturationLow;
    std::array<ChoiceField, 4> lcd;  // first value, second value, first decimals, second decimals
    ChoiceField cutoffMode;
    ValueField cutoffValue;
};

// Worker routines (owner gets the messages). Each returns 1 or 0.
int32_t ReadBasicSettings(int mode, plat::HWND owner);
int32_t WriteBasicSettings(const BasicSettingsForm& form, plat::HWND owner);
// The damping write of a settings page: command 34; a service code (backup
// restore, HART 7, HART 5) is sent once, the device's silence is expected
// and noted, a refusal fails. Moves the progress on success.
int32_t WriteDamping(float damping, plat::HWND owner);
// 1 when the cut-off may be written (or is not being written), 0 after the
// message.
int32_t CheckCutoffValue(const BasicSettingsForm& form, plat::HWND owner);

// The device stores its configuration (backup) or returns to the stored
// one (restore), each after the operator's confirmation. 1 when done, 0
// when cancelled or failed.
int32_t RunDataBackup(plat::HWND owner);
int32_t RunDataRestore(plat::HWND owner);

// The pause after a restore before the page goes on (ms); tests shorten it.
extern uint32_t g_RestorePauseMs;

}  // namespace pcore

#include "plugincore/pages/settings_page.h"

namespace pcore {

// The basic settings page (dialog 12039).
class CBasicSetDlg : public SettingsPage {
public:
    static constexpr int kDialogId = 12039;
    static constexpr int kIdBackup = 19045;
    static constexpr int kIdRestore = 19044;
    static constexpr int kIdRangeUnit = 15010;
    static constexpr int kIdTransferFunction = 15011;
    static constexpr int kIdSqrtMode = 19099;

    CBasicSetDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool IsSettingCombo(int id) const override;

    // The operator's edits as the write takes them.
    BasicSettingsForm Form();
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;
    CDDLComboBox* UnitCombo() override { return &rangeUnit_; }

private:
    void UpdateSqrtModeEnabling();

    CDDLComboBox writeProtect_, rangeUnit_, transferFunction_, sqrtMode_, faultDirection_, cutoffMode_;
    std::array<CDDLComboBox, 4> lcd_;
    CDDLEdit lower_, upper_, damping_, alarmLow_, alarmHigh_, saturationLow_, saturationHigh_, cutoff_;
};

}  // namespace pcore
