// The capacitive transmitter's basic settings: the range unit and values
// (15, 35, a unit change with 44, 14, 15 and 128), the damping with its
// service codes (34), the fault current (162 / 163), the two display lines
// and their decimals (164 / 165), the small-signal cut-off (144 / 145
// parameter 5) and the display's own unit of five characters with its
// factor (239 / 238); the device's data backup (240, on the page's thread
// and never beside a page operation) and its restore (damping 3917, then
// everything read again and every record marked stale).
#pragma once

#include <cstdint>
#include <string>

#include "plugincore/ddl_controls.h"
#include "tavik/settings_page.h"

namespace tavik {

// The checks of a write before anything is sent: the message key of the
// first refused value, null when the write may go. cutoff / unit: the
// edits changed and what they hold.
const char* RefusedBasicSetting(bool cutoffChanged, float cutoff, bool unitChanged, const std::string& ansiUnit);

class TavikDeviceData;
// The display's own unit as its five characters (a code outside the
// device's set shows as a space).
std::string UserUnitChars(const TavikDeviceData& d);

class CBasicSetDlg : public TavikSettingsPage {
public:
    static constexpr int kDialogId = 12039;
    static constexpr int kIdBackup = 19045;
    static constexpr int kIdRestore = 19044;
    static constexpr int32_t kOpRestore = 30;
    CBasicSetDlg() : TavikSettingsPage(kDialogId) {}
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
    int32_t RestoreBackup();

    pcore::CDDLComboBox unit_, display1_, decimals1_, display2_, decimals2_, faultCurrent_;
    pcore::CDDLEdit lower_, upper_, damping_, transfer_, cutoff_, unitText_, unitFactor_;
    pcore::CMyButton write_;
    // Whether the device may be written, as the last read found it.
    bool writable_ = false;
};

}  // namespace tavik
