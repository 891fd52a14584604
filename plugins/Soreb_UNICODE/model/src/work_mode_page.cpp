/*
 * Shows and changes the device's work mode on a page that also carries the service PIN controls of
 * CServicePinDlg. WorkModePinForm tells that base class which controls, icons and limits to use,
 * while the mode combo is handled here. RunOperation sends each operation to a device routine, and
 * OnOperationDone refreshes the page from Data(). A mode change makes the records on hand stale,
 * so WriteWorkMode reads the device again before it reports success.
 */
#include "soreb/work_mode_page.h"

#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_page.h"
#include "soreb/characteristics_pages.h"
#include "soreb/tables.h"

namespace soreb {

namespace {

constexpr int kIdMode = 15010, kIdState = 3017, kIdWritePin = 3003, kIdSetNewPin = 3002;
// The page's Read and Write (the base page has buttons of these names).
constexpr int kIdReadMode = kIdRead, kIdWriteMode = kIdWrite;

}  // namespace

// Ids in this form have to match what Template creates and what AddPinResources registers, since
// the base class finds the controls, the password dialog and the icons through them.
pcore2::ServicePinForm WorkModePinForm() {
    pcore2::ServicePinForm f;
    f.maxValidity = 3600;
    f.secondWordIsComplement = false;
    f.passwordSection = "Soreb_UNICODE_CONFIG";
    f.passwordDialogId = kPasswordDialogId;
    f.stateLabelId = kIdState;
    f.writeButtonId = kIdWritePin;
    f.setPinButtonId = kIdSetNewPin;
    f.titleKey = "DIALOG0_TITLE";
    f.successIcon = kIconSuccess;
    f.failureIcon = kIconFailure;
    f.checkNewPinBeforePrompt = true;
    return f;
}

void AddPinResources(plat::ModuleResources& resources) {
    resources.dialogs.push_back(pcore2::CPasswordDlg::Template(kPasswordDialogId));
    // The failure icon comes before the success icon in this call, the reverse of the order in
    // WorkModePinForm.
    pcore2::AddLevelIcons(resources, kIconFailure, kIconSuccess);
}

CWorkModeDlg::CWorkModeDlg() : CServicePinDlg(WorkModePinForm(), kDialogId) {}

// These two overrides hand the base class the ids of the mode buttons, which differ from its own
// constants of the same names.
int CWorkModeDlg::ReadButtonId() const { return kIdReadMode; }
int CWorkModeDlg::WriteButtonId() const { return kIdWriteMode; }

plat::DialogTemplate CWorkModeDlg::Template() {
    constexpr int kL = 20, kC = 150, kW = 100;
    // Labels sit 2 units lower than their fields to line up with the text inside, as with 54
    // against 52. Their width of 150 - 20 - 2 = 128 ends them at 148, just short of the field
    // column. The combo's height of 60 includes its opened list.
    std::vector<plat::ControlTemplate> b = {
        plat::LText("", kIdState, kL, 28, 300, 10),
        plat::EtchedLine(15014, 12, 44, 396),
        plat::LText("", 3011, kL, 54, kC - kL - 2, 10),
        plat::EditText(15004, kC, 52, kW, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER),
        plat::LText("S", 3014, kC + kW + 4, 54, 20, 10),
        plat::LText("", 3012, kL, 70, kC - kL - 2, 10),
        plat::EditText(15005, kC, 68, kW, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER | plat::ES_PASSWORD),
        plat::PushButton("", kIdWritePin, kC, 86, kW, 14),
        plat::EtchedLine(15015, 12, 108, 396),
        plat::LText("", 3013, kL, 120, kC - kL - 2, 10),
        plat::EditText(15006, kC, 118, kW, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER | plat::ES_PASSWORD),
        plat::PushButton("", kIdSetNewPin, kC, 136, kW + 40, 14),
        plat::EtchedLine(15013, 12, 158, 396),
        plat::LText("", 3010, kL, 170, kC - kL - 2, 10),
        plat::ComboBox(kIdMode, kC, 168, kW, 60, plat::CBS_DROPDOWNLIST | plat::WS_TABSTOP),
        plat::PushButton("", kIdReadMode, kC, 188, 46, 14),
        plat::PushButton("", kIdWriteMode, kC + 54, 188, 46, 14),
    };
    return pcore::PageTemplate(kDialogId, 420, 214, "", std::move(b));
}

plat::BOOL CWorkModeDlg::OnInitDialog() {
    CServicePinDlg::OnInitDialog();
    // The title and the mode texts with their colon.
    static constexpr pcore::DictLabel kLabels[] = {
        {pcore::kIdPageTitle, "DIALOG0_TITLE", true}, {3011, "DIALOG0_S1", true}, {3012, "DIALOG0_S2", true},
        {3013, "DIALOG0_S4", true},                   {3010, "DIALOG0_S14", true}, {kIdReadMode, "read", false},
        {kIdWriteMode, "write", false},
    };
    pcore::SetDictLabels(m_hWnd, kLabels);
    // The combo has to be attached before FillCombo, which works through mode_.
    mode_.SubclassDlgItem(kIdMode, m_hWnd);
    pcore::FillCombo(mode_, Lists().workModes);
    return plat::TRUE;
}

int32_t CWorkModeDlg::ReadSettings() {
    SorebDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.WriteProtect}, true},
        {144, pcore::HartRequest().Byte(group::kWorkMode), {}},
    };
    // The announced count of 3 is one more than the entries in list. Entering the page and
    // pressing Read both come here, and both use kReadAll.
    return pcore2::RunLevelRead(m_hWnd, 3, pcore::kReadAll, list);
}

int32_t CWorkModeDlg::WriteWorkMode() {
    // Nothing chosen, or the mode shown: nothing to write.
    if (mode_.GetCurSel() < 0 || mode_.GetCurSel() == mode_.DeviceSelection()) return 1;
    const uint8_t mode = ChosenCode(mode_, Data().WorkMode);
    // Five steps: the write, commands 1, 14 and 15, and the mode read back. The mode is copied
    // into the lambda, so a later change of the combo cannot alter what is sent.
    return pcore::RunReportedRoutine(5, m_hWnd, [mode]() -> int32_t {
        if (pcore::RunPageStep(145, pcore2::Guarded().Byte(group::kWorkMode).Byte(mode)) != 1) return 0;
        // Must follow the accepted write and precede the reads. If a read then fails, the device
        // already has the new mode, and values from the old one are no longer taken as current.
        Data().MarkStaleAfterModeChange();
        for (uint8_t command : {1, 14, 15})
            if (pcore::RunPageStep(command) != 1) return 0;
        return pcore::RunPageStep(144, pcore::HartRequest().Byte(group::kWorkMode));
    });
}

pcore::OperationResult CWorkModeDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case pcore::kOpEnterRead:
    case pcore::kOpReadAll: return pcore::Posted(ReadSettings());
    case pcore::kOpWrite: return pcore::Posted(WriteWorkMode());
    case kOpWritePin: return pcore::Posted(WritePinSettings());
    case kOpSetServicePin: return pcore::Posted(WriteServicePin());
    default: return pcore::Posted(0);
    }
}

void CWorkModeDlg::ShowModeValues() {
    ShowDeviceValues();
    mode_.SelectByCode(Data().WorkMode.Int());
    // Runs after the base class has drawn its part, so the mode controls follow Writable() at
    // every refresh.
    pcore::EnableControls(m_hWnd, {kIdMode, kIdWriteMode}, Writable());
}

plat::LRESULT CWorkModeDlg::OnOperationDone(int32_t operation, int32_t result) {
    // A mode write counts as a read here because it ends by reading the device again. Only a
    // failed entry read is passed on as a failure; a failed write or later read leaves the combo
    // as the user set it.
    const bool read = operation == pcore::kOpEnterRead || operation == pcore::kOpReadAll || operation == pcore::kOpWrite;
    pcore::ShowOperationOutcome(m_hWnd, result == 1 && read, result == 0 && operation == pcore::kOpEnterRead,
                                [this] { ShowModeValues(); });
    // A PIN write is not among the reads above, so it refreshes the page itself, which also brings
    // the enabled state of the mode controls up to date.
    if (result == 1 && operation == kOpWritePin) ShowModeValues();
    return 0;
}

bool CWorkModeDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && id == kIdMode) {
        // With the focus off the combo, arrow keys and the mouse wheel no longer change the
        // choice. Nothing is sent until Write is pressed.
        plat::SetFocus(GetDlgItem(kIdReadMode));
        return true;
    }
    return CServicePinDlg::OnCommand(id, code, control);
}

}  // namespace soreb
