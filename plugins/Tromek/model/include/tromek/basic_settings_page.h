// The displacer transmitter's basic settings: the range unit and values
// (15, 35, a unit change with 44, 14, 15 and 202 {0x37}), the damping with
// the service codes of the restore and the HART revisions (34), the fault
// current (162 / 163), what the display shows (164 / 165), the small-signal
// cut-off (its state in bit 4 of the function flags, 202 / 201 {0x00},
// its value 202 / 201 {0x0A}); the device's data backup (240) and its
// restore (damping 3917), both on the page's own thread and refused while
// a page operation runs.
#pragma once

#include "plugincore/ddl_controls.h"
#include "plugincore/pages/settings_page.h"
#include "plugincore2/level_basic_settings_page.h"

namespace tromek {

// The texts of the damping's service codes and of the data backup and its
// restore, which the capacitive model's page shares.
extern const pcore::DampingNoteKeys kBasicDampingNotes;
extern const pcore::DataBackupForm kBasicBackupForm;

class CBasicSetDlg : public pcore2::LevelBasicSettingsPage<pcore::SettingsPage> {
public:
    static constexpr int kIdDisplay = 19092, kIdCutoffState = 19093, kIdCutoffValue = 12119;

    CBasicSetDlg();
    static plat::DialogTemplate Template();

    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    plat::LRESULT OnEnterKey() override;
    void ShowDeviceValues() override;
    pcore::OperationResult RunOperation(int32_t operation) override;

protected:
    void AttachModelControls() override;
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    int32_t WriteUnit();
    int32_t WriteCutoffState(bool on);
    void OnBackupOrRestore(int id);

    pcore::CDDLComboBox display_, cutoffState_;
};

}  // namespace tromek
