// What the configuration pages share on screen: their dictionary labels,
// combo boxes filled from a code list, the device values shown in their
// controls and read back as the operator left them.
#pragma once

#include <cstdint>
#include <span>

#include "plugincore/ddl_controls.h"
#include "plugincore/hart_variables.h"
#include "plugincore/page_base.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_routines.h"

namespace pcore {

// A static text of a page and its dictionary key; colon: ":" follows the
// text.
struct DictLabel {
    int id;
    const char* key;
    bool colon;
};
void SetDictLabels(plat::HWND page, std::span<const DictLabel> labels);

// Empties the combo and fills it with the list (item data = code).
void FillCombo(CDDLComboBox& combo, std::span<const EnumEntry> entries);
// The code of the chosen entry, 0 when none is chosen.
int32_t SelectedCode(const CDDLComboBox& combo);
ChoiceField ChoiceOf(const CDDLComboBox& combo);
ValueField ValueOf(CDDLEdit& edit);
// Shows a device value with decimals (-1: automatic) and keeps it exact.
void ShowValue(CDDLEdit& edit, double value, int decimals);

// A settings page: Read and Write buttons, the busy and edit cursors.
class SettingsPage : public PageBase {
public:
    using PageBase::PageBase;
    int ReadButtonId() const override { return kIdReadButton; }
    int WriteButtonId() const override { return kIdWriteButton; }
    bool UsesSharedCursor() const override { return true; }

protected:
    // Common part of the pages' initialisation: background, font, labels.
    void InitPage(std::span<const DictLabel> labels);
};

}  // namespace pcore
