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

namespace tromek {

class CBasicSetDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12039;
    static constexpr int kIdBackup = 19045, kIdRestore = 19044;
    static constexpr int kIdUnit = 15010, kIdLower = 15004, kIdUpper = 15005, kIdDamping = 15006;
    static constexpr int kIdTransfer = 2014, kIdFaultCurrent = 19100, kIdDisplay = 19092;
    static constexpr int kIdCutoffState = 19093, kIdCutoffValue = 12119;

    CBasicSetDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool IsSettingCombo(int id) const override;
    plat::LRESULT OnEnterKey() override;
    void ShowDeviceValues() override;
    pcore::OperationResult RunOperation(int32_t operation) override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;
    pcore::CDDLComboBox* UnitCombo() override { return &unit_; }

private:
    int32_t WriteUnit();
    int32_t WriteCutoffState(bool on);
    void OnBackupOrRestore(int id);

    pcore::CDDLComboBox unit_, faultCurrent_, display_, cutoffState_;
    pcore::CDDLEdit lower_, upper_, damping_, transfer_, cutoff_;
    pcore::CMyButton write_;
};

}  // namespace tromek
