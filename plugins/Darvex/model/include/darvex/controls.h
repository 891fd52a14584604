// The framework's device-parameter controls as this plug-in uses them: an
// edit keeps the device value behind its text whatever is shown, a combo
// fills itself from a choice table and tells the chosen code, a button
// flashes its pushed look.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "darvex/tables.h"
#include "plugincore/ddl_controls.h"

namespace darvex {

class CDDLEdit : public pcore::CDDLEdit {
public:
    // A text from the device: the stored text; the stored value stays.
    void SetText(const std::string& text);
    // The value becomes the stored value, its text (FormatFloat with the
    // decimals) the stored text.
    void SetFloatText(double value, int32_t decimals);
    // Modified: atof of the text; else the stored value (NaN included).
    float GetFloatValue();
    // What a write sends: the stored value while the text is unchanged, the
    // typed number otherwise; nothing when the typed text is no finite
    // number.
    std::optional<float> TypedFloat();
};

class CDDLComboBox : public pcore::CDDLComboBox {
public:
    // Nothing for a null table or a count of 0; else the list holds the
    // table's names (as the screen shows them) with their codes.
    void FillFromTable(const EnumEntry* table, int32_t count);
    void FillFromTable(std::span<const EnumEntry> table) {
        FillFromTable(table.data(), static_cast<int32_t>(table.size()));
    }
    // The code of the selected entry; 0 without a selection.
    int32_t GetSelectedCode() const;
    // Whether the selection differs from the one last set from the device.
    bool IsChanged() const { return GetCurSel() != DeviceSelection(); }

private:
    const EnumEntry* table_ = nullptr;
    int32_t count_ = 0;
};

class CMyButton : public pcore::CMyButton {
public:
    // The pushed look for about 300 ms (three ticks of 100 ms).
    void Flash() { StartPushedLook(); }
};

}  // namespace darvex
