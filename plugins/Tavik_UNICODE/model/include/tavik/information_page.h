// The capacitive transmitter's device and seal information: polling
// address (7 / 6), tag, descriptor and date (13 / 18), message (12 / 17),
// final assembly number (16 / 19) and the eleven construction codes of the
// transmitter and its remote seals (128 / 129). The read repairs a date
// that cannot be at once (18 with the PC's date). Everything but the
// polling address is editable only while the device may be written (not
// write-protected, service PIN accepted). A final assembly number that
// does not fit its three bytes, a year the device cannot hold (1900 to
// 2155), a day no calendar has and a text its field cannot carry are
// refused before anything is sent.
#pragma once

#include <array>
#include <cstdint>

#include "plugincore/ddl_controls.h"
#include "plugincore/pages/infor_dialog.h"
#include "tavik/device_data.h"
#include "tavik/settings_page.h"

namespace tavik {

// The checks before a write: the message of the first refused value (the
// date's year, month and day, then the final assembly number); a null key
// when the write may go.
struct Refusal {
    const char* key = nullptr;
    const char* caption = nullptr;
};
Refusal RefusedInformation(const pcore::InforChanges& changes);

class CHInforDlg : public TavikSettingsPage {
public:
    static constexpr int kDialogId = 12040;
    CHInforDlg() : TavikSettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool IsSettingCombo(int id) const override;
    plat::LRESULT OnEnterKey() override;
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    pcore::InforChanges CollectChanges();

    pcore::CDDLComboBox polling_;
    std::array<pcore::CDDLComboBox, kSealInfoCodes> seals_;
    pcore::CDDLEdit tag_, finalAssembly_, year_, descriptor_, message_, month_, day_;
    pcore::CMyButton write_;
    bool writable_ = false;
};

}  // namespace tavik
