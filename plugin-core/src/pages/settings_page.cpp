#include "plugincore/pages/settings_page.h"

#include "plugincore/language.h"

namespace pcore {

void SetDictLabels(plat::HWND page, std::span<const DictLabel> labels) {
    for (const DictLabel& l : labels) SetDlgItemDictText(page, l.id, l.key, l.colon ? ":" : "");
}

void FillCombo(CDDLComboBox& combo, std::span<const EnumEntry> entries) {
    combo.ResetContent();
    for (const EnumEntry& e : entries) {
        const int i = combo.AddString(e.Text());
        combo.SetItemData(i, e.code);
    }
}

int32_t SelectedCode(const CDDLComboBox& combo) {
    const int i = combo.GetCurSel();
    return i < 0 ? 0 : static_cast<int32_t>(combo.GetItemData(i));
}

ChoiceField ChoiceOf(const CDDLComboBox& combo) { return {combo.IsHighlighted(), SelectedCode(combo)}; }

ValueField ValueOf(CDDLEdit& edit) { return {edit.IsModified(), edit.GetFloatValue()}; }

void ShowValue(CDDLEdit& edit, double value, int decimals) {
    edit.SetText(FormatFloat(value, decimals));
    edit.SetStoredValue(value);
}

void SettingsPage::InitPage(std::span<const DictLabel> labels) {
    SetBackgroundColor(kPageBackground);
    SetDialogFont(m_hWnd);
    SetDictLabels(m_hWnd, labels);
}

}  // namespace pcore
