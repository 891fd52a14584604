#include "tavik/service_pin_page.h"

#include "platform/ui_window.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_page.h"
#include "tavik/device_data.h"

namespace tavik {

pcore2::ServicePinForm TavikPinForm() {
    pcore2::ServicePinForm f;
    f.maxValidity = 3600;
    f.secondWordIsComplement = false;
    f.passwordSection = kConfigSection;
    f.passwordDialogId = kPasswordDialogId;
    f.stateLabelId = CServicePinDlg::kIdState;
    f.writeButtonId = CServicePinDlg::kIdWritePin;
    f.setPinButtonId = CServicePinDlg::kIdSetNewPin;
    f.titleKey = "DIALOG0_S0";
    f.successIcon = kIconSuccess;
    f.failureIcon = kIconFailure;
    f.checkNewPinBeforePrompt = true;
    return f;
}

CServicePinDlg::CServicePinDlg() : pcore2::CServicePinDlg(TavikPinForm(), kDialogId) {}

plat::DialogTemplate CServicePinDlg::Template() {
    constexpr int kL = 20, kC = 150, kW = 100;
    std::vector<plat::ControlTemplate> b = {
        plat::LText("", kIdState, kL, 28, 300, 10),
        plat::EtchedLine(15014, 12, 44, 396),
        plat::LText("", 3011, kL, 54, kC - kL - 2, 10),
        plat::EditText(kIdValidity, kC, 52, kW, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER),
        plat::LText("S", 3014, kC + kW + 4, 54, 20, 10),
        plat::LText("", 3012, kL, 70, kC - kL - 2, 10),
        plat::EditText(kIdPin, kC, 68, kW, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER | plat::ES_PASSWORD),
        plat::PushButton("", kIdWritePin, kC, 86, kW, 14),
        plat::EtchedLine(15015, 12, 108, 396),
        plat::LText("", 3013, kL, 120, kC - kL - 2, 10),
        plat::EditText(kIdNewPin, kC, 118, kW, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER | plat::ES_PASSWORD),
        plat::PushButton("", kIdSetNewPin, kC, 136, kW + 40, 14),
    };
    return pcore::PageTemplate(kDialogId, 420, 170, "", std::move(b));
}

plat::BOOL CServicePinDlg::OnInitDialog() {
    pcore2::CServicePinDlg::OnInitDialog();
    // The labels with their colon.
    static constexpr pcore::DictLabel kLabels[] = {
        {pcore::kIdPageTitle, "DIALOG0_S0", true},       {3011, "DIALOG0_S1", true},
        {3012, "DIALOG0_S2", true},                      {3013, "DIALOG0_S4", true},
        {pcore::kIdEntryFailedText, "enter_failed", true}, {pcore::kIdReenterButton, "resend", true},
    };
    pcore::SetDictLabels(m_hWnd, kLabels);
    return plat::TRUE;
}

int32_t CServicePinDlg::ReadSettings(int mode) {
    // 169 {0, 0} is the level read's first step.
    const std::vector<pcore::ReadStep> list = {{15, {}, {&Data().WriteProtect}, true}};
    return pcore2::RunLevelRead(m_hWnd, 2, mode, list);
}

pcore::OperationResult CServicePinDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case pcore::kOpEnterRead:
    case pcore::kOpReadAll: return pcore::Posted(ReadSettings(pcore::kReadAll));
    case pcore::kOpWrite: return pcore::Posted(1);
    case kOpWritePin: return pcore::Posted(WritePinSettings());
    case kOpSetServicePin: return pcore::Posted(WriteServicePin());
    default: return pcore::Posted(0);
    }
}

plat::LRESULT CServicePinDlg::OnOperationDone(int32_t operation, int32_t result) {
    const bool shown =
        operation == pcore::kOpEnterRead || operation == pcore::kOpReadAll || operation == pcore::kOpWrite;
    pcore::ShowOperationOutcome(m_hWnd, result == 1 && shown, result == 0 && operation == pcore::kOpEnterRead,
                                [this] { ShowDeviceValues(); });
    if (result == 1 && operation == kOpWritePin) ShowDeviceValues();
    return 0;
}

}  // namespace tavik
