// The service PIN page (12056): the level framework's service PIN page
// with this model's numbers (validity time 1 to 3600 s, PIN 0 to 9999, the
// new service PIN sent twice behind the password of config.ini's
// [Tavik_UNICODE_CONFIG] SERVICE_PASSWORD, an empty one refused before the
// prompt), its read (169 {0, 0}, then 15 while the write protection is
// stale) and operation 3, which sends nothing and shows the page. Its
// buttons stay enabled whatever the PIN state: the device refuses.
#pragma once

#include "plugincore2/level_pages.h"
#include "soreb/work_mode_page.h"

namespace tavik {

// The float transmitter's icons and password prompt.
using soreb::kIconFailure;
using soreb::kIconSuccess;
using soreb::kPasswordDialogId;
inline constexpr const char* kConfigSection = "Tavik_UNICODE_CONFIG";

// The float transmitter's service PIN form with this model's password
// section, buttons and title.
pcore2::ServicePinForm TavikPinForm();

class CServicePinDlg : public pcore2::CServicePinDlg {
public:
    static constexpr int kDialogId = 12056;
    static constexpr int kIdValidity = 15004, kIdPin = 15005, kIdNewPin = 15006;
    static constexpr int kIdState = 3017, kIdWritePin = 3004, kIdSetNewPin = 3009;
    CServicePinDlg();
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;

private:
    int32_t ReadSettings(int mode);
};

}  // namespace tavik
