// The work mode and service PIN page: the level framework's service PIN
// page (validity time 1 to 3600 s, PIN 0 to 9999, the new service PIN sent
// twice after the password, an empty one refused before the prompt) with
// this model's numbers, and the measuring mode (144 / 145 sub-code 3). A
// mode write marks every record stale but the identity, the PIN and the
// self-test keys, and reads 1, 14, 15 and the mode again.
#pragma once

#include "plugincore/ddl_controls.h"
#include "plugincore2/level_pages.h"

namespace soreb {

// The model's service PIN form: its password section in config.ini, its
// prompt 12060, its icons 12059 (success) and 12061 (failure).
pcore2::ServicePinForm WorkModePinForm();
inline constexpr int kIconSuccess = 12059;
inline constexpr int kIconFailure = 12061;
inline constexpr int kPasswordDialogId = 12060;
// The resources of that form, which the capacitive model shares: the
// password prompt and the two icons (the level pages' pictures).
void AddPinResources(plat::ModuleResources& resources);

class CWorkModeDlg : public pcore2::CServicePinDlg {
public:
    static constexpr int kDialogId = 12056;
    CWorkModeDlg();
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    int ReadButtonId() const override;
    int WriteButtonId() const override;
    void ShowModeValues();

private:
    int32_t ReadSettings();
    int32_t WriteWorkMode();

    pcore::CDDLComboBox mode_;
};

}  // namespace soreb
