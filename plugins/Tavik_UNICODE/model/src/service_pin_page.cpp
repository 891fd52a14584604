#include "tavik/service_pin_page.h"

#include "platform/ui_window.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_page.h"
#include "tavik/device_data.h"

namespace tavik {

pcore2::ServicePinForm TavikPinForm() {
    pcore2::ServicePinForm f = soreb::WorkModePinForm();
    f.passwordSection = kConfigSection;
    f.stateLabelId = CServicePinDlg::kIdState;
    f.writeButtonId = CServicePinDlg::kIdWritePin;
    f.setPinButtonId = CServicePinDlg::kIdSetNewPin;
    f.titleKey = "DIALOG0_S0";
    return f;
}

CServicePinDlg::CServicePinDlg() : pcore2::CServicePinDlg(TavikPinForm(), kDialogId) {}

plat::DialogTemplate CServicePinDlg::Template() { return TemplateOf(TavikPinForm(), kDialogId); }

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
