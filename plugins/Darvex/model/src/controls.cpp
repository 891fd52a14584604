// The plug-in's forms of the parameter controls.
#include "darvex/controls.h"

#include <cmath>
#include <cstdlib>

#include "darvex/dictionary.h"
#include "platform/text.h"
#include "plugincore/page_routines.h"

namespace darvex {

// These controls keep more than they show: the edit stores the exact number beside its rounded
// text, and each combo item carries its table code as item data. Until the user modifies the edit,
// its value is read from the stored number, not from the text.
void CDDLEdit::SetText(const std::string& text) {
    const double kept = StoredValue();
    pcore::CDDLEdit::SetText(text);
    SetStoredValue(kept);
}

void CDDLEdit::SetFloatText(double value, int32_t decimals) {
    // Stored first, because SetText saves and restores whatever is stored; the full value so
    // outlives the rounding of the text.
    SetStoredValue(value);
    SetText(pcore::FormatFloat(value, decimals));
}

float CDDLEdit::GetFloatValue() {
    if (IsModified()) return pcore::CDDLEdit::GetFloatValue();
    return static_cast<float>(StoredValue());
}

std::optional<float> CDDLEdit::TypedFloat() {
    if (!IsModified()) return static_cast<float>(StoredValue());
    const std::optional<double> v = TypedNumber();
    if (!v) return std::nullopt;
    return static_cast<float>(*v);
}

void CDDLComboBox::FillFromTable(const EnumEntry* table, int32_t count) {
    if (!table || count <= 0) return;
    ResetContent();
    for (int32_t i = 0; i < count; ++i) {
        const int at = AddString(FixedText(table[i].Text()));
        SetItemData(at, table[i].code);
    }
    table_ = table;
    count_ = count;
}

int32_t CDDLComboBox::GetSelectedCode() const {
    const int sel = GetCurSel();
    return sel < 0 ? 0 : static_cast<int32_t>(GetItemData(sel));
}

}  // namespace darvex
