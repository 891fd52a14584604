// What the configuration pages share on screen: their dictionary labels,
// combo boxes filled from a code list, the device values shown in their
// controls and read back as the operator left them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "plugincore/ddl_controls.h"
#include "plugincore/hart_variables.h"
#include "plugincore/page_base.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_routines.h"

namespace pcore {


// Empties the combo and fills it with the list (item data = code).
void FillCombo(CDDLComboBox& combo, std::span<const EnumEntry> entries);
// The code of the chosen entry, 0 when none is chosen.
int32_t SelectedCode(const CDDLComboBox& combo);
ChoiceField ChoiceOf(const CDDLComboBox& combo);
ValueField ValueOf(CDDLEdit& edit);
// Enables or disables the page's controls ids.
void EnableControls(plat::HWND page, std::initializer_list<int> ids, bool on);
// Shows a device value with decimals (-1: automatic) and keeps it exact.
void ShowValue(CDDLEdit& edit, double value, int decimals);

// A settings page: Read and Write buttons, the busy and edit cursors.
class SettingsPage : public PageBase {
public:
    using PageBase::PageBase;
    int ReadButtonId() const override { return kIdReadButton; }
    int WriteButtonId() const override { return kIdWriteButton; }
    bool UsesSharedCursor() const override { return true; }

    // Operations 7 and 2 read (modes 1 and 2), 3 writes, 4 changes the
    // range unit; after success the page shows the device values again.
    OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;

    // Every device value in its control, and the enabling (UI thread).
    virtual void ShowDeviceValues() {}

protected:
    // The page's worker routines (owner m_hWnd).
    virtual int32_t ReadSettings(int /*mode*/) { return 0; }
    virtual int32_t WriteSettings() { return 0; }
    // The range-unit combo of operation 4, null for pages without one.
    virtual CDDLComboBox* UnitCombo() { return nullptr; }

    // Common part of the pages' initialisation: background, font, labels.
    void InitPage(std::span<const DictLabel> labels, const DictLabelForm& form = {});
    // Operation 4: the unit chosen in the combo, with Read and Write off
    // meanwhile; a failed change leaves the combo without a choice.
    int32_t WritePvUnit(CDDLComboBox& unit);
};

}  // namespace pcore
