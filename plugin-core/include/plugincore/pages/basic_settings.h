// The basic settings of a pressure transmitter: write protection, range,
// damping, output characteristic, fault and alarm currents, the LCD and the
// small-signal cut-off; and the device's own configuration backup.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "marbolt/maker_values.h"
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

// The edits every basic settings page of the family has, in the page's terms.
struct BasicSettingsFields {
    ChoiceField writeProtect;
    ChoiceField rangeUnit;  // only its code is used: the unit of the range values
    ValueField lowerRange;
    ValueField upperRange;
    ValueField damping;
    ChoiceField transferFunction;
    ChoiceField sqrtMode;
    ChoiceField faultDirection;
    std::array<ChoiceField, 4> lcd;  // first value, second value, first decimals, second decimals
    ChoiceField cutoffMode;
    ValueField cutoffValue;
};

// The alarm and saturation currents (read with 189, written together with
// 155), mA, in the order of the device's bytes.
struct AlarmCurrentsForm {
    ValueField alarmHigh, alarmLow, saturationHigh, saturationLow;
    bool Changed() const { return alarmHigh.changed || alarmLow.changed || saturationHigh.changed || saturationLow.changed; }
};

// The operator's edits on the page, in the page's terms.
struct BasicSettingsForm : BasicSettingsFields, AlarmCurrentsForm {};

// The steps of a basic settings write that differ between models. Each
// writes its edits when they changed and returns 1, or 0 when a step failed.
struct BasicSettingsWriteSteps {
    std::function<int32_t()> afterRange;  // a model's settings written right after the range
    std::function<int32_t()> sqrtMode;
    // A model's own block right after the square-root mode; none: nothing.
    std::function<int32_t()> afterSqrtMode;
    const AlarmCurrentsForm* currents = nullptr;  // none: the model has no currents
    std::function<int32_t()> cutoff;
};

// The write of a basic settings page in the device's order: protection off,
// range, the model's step after it, damping, output characteristic, square-root mode, fault current,
// alarm currents, display, cut-off, protection on. 1, or 0 at the first
// failed step.
int32_t WriteBasicSettingsSequence(const BasicSettingsFields& form, plat::HWND owner,
                                   const BasicSettingsWriteSteps& steps);

// What a model reads and writes beyond the shared basic settings: its
// reads after the shared ones, its write right after the square-root mode,
// and the progress totals the two announce.
struct BasicSettingsExtra {
    int32_t readSteps = 8;
    std::vector<ReadStep> reads;
    int32_t writeSteps = 11;
    std::function<int32_t()> afterSqrtMode;
};

// Worker routines (owner gets the messages). Each returns 1 or 0.
int32_t ReadBasicSettings(int mode, plat::HWND owner, const BasicSettingsExtra& extra = {});
int32_t WriteBasicSettings(const BasicSettingsForm& form, plat::HWND owner, const BasicSettingsExtra& extra = {});
// The notes after a damping service code (backup restore, HART 7, HART 5).
struct DampingNoteKeys {
    const char* restore = "BASIC_DLG_MSG_S3";
    const char* hart7 = "BASIC_DLG_MSG_S4";
    const char* hart5 = "BASIC_DLG_MSG_S5";
};
// The damping write of a settings page: command 34; a service code (backup
// restore, HART 7, HART 5) is sent once, the device's silence is expected
// and noted, a refusal fails. Moves the progress on success.
int32_t WriteDamping(float damping, plat::HWND owner, const DampingNoteKeys& notes = {});
// 1 when the cut-off may be written (or is not being written), 0 after the
// message.
int32_t CheckCutoffValue(const BasicSettingsFields& form, plat::HWND owner);

// The device stores its configuration (backup) or returns to the stored
// one (restore), each after the operator's confirmation. 1 when done, 0
// when cancelled or failed.
// A model's texts and guard of the two: the questions, the note after a
// restore and the guard pair that opens command 240.
struct DataBackupForm {
    const char* backupQuestionKey = "BASIC_DLG_MSG_S8";
    const char* restoreQuestionKey = "BASIC_DLG_MSG_S6";
    const char* restoredNoteKey = "BASIC_DLG_MSG_S7";
    std::array<uint8_t, 2> backupGuard = marbolt::maker::kGuard240;
};
int32_t RunDataBackup(plat::HWND owner, const DataBackupForm& form = {});
int32_t RunDataRestore(plat::HWND owner, const DataBackupForm& form = {});

// The pause after a restore before the page goes on (ms); tests shorten it.
extern uint32_t g_RestorePauseMs;

}  // namespace pcore

#include "plugincore/pages/settings_page.h"

namespace pcore {

// What the basic settings pages of the family share: the controls, their
// filling, showing and enabling, and the commands of the range unit, the
// output characteristic and the backup and restore buttons.
class BasicSettingsPageBase : public SettingsPage {
public:
    static constexpr int kDialogId = 12039;
    static constexpr int kIdBackup = 19045;
    static constexpr int kIdRestore = 19044;
    static constexpr int kIdRangeUnit = 15010;
    static constexpr int kIdTransferFunction = 15011;
    static constexpr int kIdSqrtMode = 19099;

    BasicSettingsPageBase() : SettingsPage(kDialogId) {}

    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool IsSettingCombo(int id) const override;

protected:
    CDDLComboBox* UnitCombo() override { return &rangeUnit_; }

    // Subclasses the shared controls and fills their lists; cutoffModes is
    // the model's list of cut-off modes.
    void AttachSharedControls(HartDeviceData& d, std::span<const EnumEntry> cutoffModes);
    void FillSharedFields(BasicSettingsFields& f);
    // The device's values in the shared controls but the square-root mode.
    void ShowSharedValues(const HartDeviceData& d);
    // The controls as the write protection allows; true when unprotected.
    bool EnableSharedControls(const HartDeviceData& d);

    CDDLComboBox writeProtect_, rangeUnit_, transferFunction_, sqrtMode_, faultDirection_, cutoffMode_;
    std::array<CDDLComboBox, 4> lcd_;
    CDDLEdit lower_, upper_, damping_, cutoff_;
    // The texts and guard of the backup and restore buttons.
    DataBackupForm backupForm_;
};

// The basic settings page (dialog 12039). A model whose dialog numbers the
// saturation-high current edit otherwise passes its number to the page and
// to the template.
class CBasicSetDlg : public BasicSettingsPageBase {
public:
    static constexpr int kIdSaturationHigh = 2022;

    explicit CBasicSetDlg(int saturationHighId = kIdSaturationHigh) : saturationHighId_(saturationHighId) {}
    static plat::DialogTemplate Template(int saturationHighId);
    static plat::DialogTemplate Template() { return Template(kIdSaturationHigh); }

    plat::BOOL OnInitDialog() override;

    // The operator's edits as the write takes them.
    BasicSettingsForm Form();
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    const int saturationHighId_;
    CDDLEdit alarmLow_, alarmHigh_, saturationLow_, saturationHigh_;
};

}  // namespace pcore
