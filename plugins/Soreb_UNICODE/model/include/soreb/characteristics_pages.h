// The two characteristics pages that share tree item {0, 1}: the flow
// page (the medium, the gas and the liquid groups of 144 / 145, the
// totaliser reset 143) and the level page (the liquid density of group 2,
// the float's mounting, volume and weight of the maker sub-commands 0x40
// to 0x42). Both are editable only when the device is not write-protected
// and the service PIN was accepted.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "plugincore/ddl_controls.h"
#include "plugincore/pages/basic_settings.h"
#include "plugincore/pages/settings_page.h"
#include "soreb/device_data.h"

namespace soreb {

// Read and Write of the float transmitter's pages.
inline constexpr int kIdRead = 12069;
inline constexpr int kIdWrite = 12068;

// True when the pages may write: not write-protected and, where the model
// has a service PIN, PIN state 2.
bool Writable();

// The code a combo sends: the chosen entry's, or the record's as last read
// when nothing is chosen (a list without a choice never sends code 0).
uint8_t ChosenCode(const pcore::CDDLComboBox& combo, const pcore::HartVariable& lastRead);

// A float transmitter settings page: Read 12069, Write 12068.
// True when the combo shows another entry than the device's (an empty
// choice is none).
bool ChoiceChanged(const pcore::CDDLComboBox& combo);

// Operation 4 writes the unit of UnitCombo() (44, then 14 and 15, and 128
// where the page says so) with Read and Write off meanwhile; a failure
// clears the unit's choice before "send_failed".
class SorebSettingsPage : public pcore::SettingsPage {
public:
    using SettingsPage::SettingsPage;
    int ReadButtonId() const override { return kIdRead; }
    int WriteButtonId() const override { return kIdWrite; }
    pcore::OperationResult RunOperation(int32_t operation) override;

protected:
    virtual bool UnitChangeReadsInstallation() const { return false; }
    // Enter writes the page when the focus is in one of ids and Write is
    // enabled; the button shows its pushed look.
    void WriteOnEnter(pcore::CMyButton& write, std::initializer_list<int> ids);
    void WriteOnEnter(pcore::CMyButton& write, std::span<const int> ids);
    // The basic settings pages' buttons: the data backup (19045) on this
    // thread and never beside a page operation, the restore (19044) as
    // operation 30, a range unit chosen (15010) written at once. True when
    // handled.
    bool OnBasicSettingsCommand(int id, plat::UINT code, const pcore::DataBackupForm& backup);

private:
    int32_t WriteUnit(pcore::CDDLComboBox& unit);
};

class CFlowPropertiesDlg : public SorebSettingsPage {
public:
    static constexpr int kDialogId = 12057;
    static constexpr int kIdResetTotaliser = 19044;
    static constexpr int32_t kOpResetTotaliser = 30;
    CFlowPropertiesDlg() : SorebSettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void ShowDeviceValues() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    // The page's Write, and the totaliser's reset (the page shows no total).
    std::vector<WriteOperation> WriteOperations() const override {
        return Adding(SorebSettingsPage::WriteOperations(), {kOpResetTotaliser, 0});
    }
    plat::LRESULT OnEnterKey() override { return 0; }

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    int32_t ResetTotaliser();
    void EnableMediumGroup(bool gas);

    pcore::CDDLComboBox medium_;
    pcore::CDDLEdit gasDensity_, gasPressure_, gasTemperature_, liquidDensity_, floatDensity_;
};

class CLevelPropertiesDlg : public SorebSettingsPage {
public:
    static constexpr int kDialogId = 12055;
    CLevelPropertiesDlg() : SorebSettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool IsSettingCombo(int) const override { return false; }
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void ShowDeviceValues() override;
    plat::LRESULT OnEnterKey() override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    pcore::CDDLComboBox volumeUnit_, weightUnit_, mount_;
    pcore::CDDLEdit density_, volume_, weight_;
    pcore::CMyButton write_;
};

}  // namespace soreb
