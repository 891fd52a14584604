#include "plugincore/pages/settings_page.h"

#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_worker.h"

namespace pcore {

void FillCombo(CDDLComboBox& combo, std::span<const EnumEntry> entries) {
    combo.ResetContent();
    for (const EnumEntry& e : entries) {
        // A list of steps names their units in the chosen language.
        const int i = combo.AddString(WithDictUnits(e.Text()));
        combo.SetItemData(i, e.code);
    }
}

int32_t SelectedCode(const CDDLComboBox& combo) {
    const int i = combo.GetCurSel();
    return i < 0 ? 0 : static_cast<int32_t>(combo.GetItemData(i));
}

ChoiceField ChoiceOf(const CDDLComboBox& combo) { return {combo.IsHighlighted(), SelectedCode(combo)}; }

ValueField ValueOf(CDDLEdit& edit) { return {edit.IsModified(), edit.GetDoubleValue()}; }

void EnableControls(plat::HWND page, std::initializer_list<int> ids, bool on) {
    for (int id : ids) plat::EnableWindow(plat::GetDlgItem(page, id), on);
}

void ShowValue(CDDLEdit& edit, double value, int decimals) {
    edit.SetText(FormatFloat(value, decimals));
    edit.SetStoredValue(value);
}

void SettingsPage::InitPage(std::span<const DictLabel> labels, const DictLabelForm& form) {
    SetBackgroundColor(kPageBackground);
    SetDialogFont(m_hWnd);
    SetDictLabels(m_hWnd, labels, form);
}

OperationResult SettingsPage::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnterRead: return Posted(ReadSettings(kReadStale));
    case kOpReadAll: return Posted(ReadSettings(kReadAll));
    case kOpWrite: return Posted(WriteSettings());
    case kOpWritePvUnit: return Posted(UnitCombo() ? WritePvUnit(*UnitCombo()) : 0);
    default: return Posted(0);
    }
}

plat::LRESULT SettingsPage::OnOperationDone(int32_t operation, int32_t result) {
    const bool settings = operation == kOpEnterRead || operation == kOpReadAll || operation == kOpWrite ||
                          operation == kOpWritePvUnit;
    ShowOperationOutcome(m_hWnd, result == 1 && settings, result == 0 && operation == kOpEnterRead,
                         [this] { ShowDeviceValues(); });
    return 0;
}

int32_t SettingsPage::WritePvUnit(CDDLComboBox& unit) {
    plat::EnableWindow(GetDlgItem(kIdReadButton), false);
    plat::EnableWindow(GetDlgItem(kIdWriteButton), false);
    const int32_t r =
        WritePvUnitRoutine(static_cast<uint8_t>(SelectedCode(unit)), m_hWnd, [&unit] { unit.SetCurSel(-1); });
    plat::EnableWindow(GetDlgItem(kIdReadButton), true);
    plat::EnableWindow(GetDlgItem(kIdWriteButton), true);
    return r;
}

}  // namespace pcore
