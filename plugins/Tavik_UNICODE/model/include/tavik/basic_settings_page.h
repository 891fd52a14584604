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
#include "soreb/basic_settings_page.h"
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

class CBasicSetDlg : public soreb::FloatBasicSettingsPage<TavikSettingsPage> {
public:
    CBasicSetDlg();
    static plat::DialogTemplate Template();
    void ShowDeviceValues() override;

protected:
    void AttachModelControls() override;
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;
    int32_t RestoreBackup() override;

private:
    pcore::CDDLComboBox display1_, decimals1_, display2_, decimals2_;
    pcore::CDDLEdit unitText_, unitFactor_;
    // Whether the device may be written, as the last read found it.
    bool writable_ = false;
};

}  // namespace tavik
