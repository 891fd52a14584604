// The level plug-ins' settings pages on the first framework's page base:
// service PIN, range, CH2, basic settings, information, monitor, self test
// and review. Every page reads the write protection and the service PIN
// state first (command 169), then what its records need; what a later
// model changes is a parameter of the page's form.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/sync.h"
#include "platform/ui_dialog.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/page_reads.h"
#include "plugincore/pages/basic_settings.h"
#include "plugincore/pages/self_test_dialog.h"
#include "plugincore/pages/settings_page.h"
#include "plugincore/trend_graph.h"
#include "plugincore2/level_messages.h"

namespace pcore2 {

// Command 169 with its two-byte read form {0, 0}: the write protection and
// the service PIN state. No progress step of its own. Returns the host's
// result (1 success).
int32_t ReadMakerCmd239();

// Requests of the parameters by code: a read (144), a float write (145:
// guard prefix, code, unit, value) and a setting write (guard prefix, code,
// setting).
pcore::HartRequest ParameterRead(uint8_t code);
pcore::HartRequest ParameterWrite(uint8_t code, uint8_t unit, float value);
pcore::HartRequest SettingWrite(uint8_t code, uint8_t setting);
// A maker request that is the guard prefix followed by bytes.
pcore::HartRequest Guarded();

// A device text field (legacy code page) without the spaces that pad it.
std::string DeviceText(const pcore::HartTextVariable& v);

// A level page's read in its bracket: 169 first (a failure ends it), then
// the list; "send_failed" when it fails. Returns 1 or 0.
int32_t RunLevelRead(plat::HWND owner, int32_t steps, int mode, const std::vector<pcore::ReadStep>& list);

// The unit change of the range and basic settings pages: 44 with the unit,
// then 14, 15 and the six length parameters 5 to 10, so everything in the
// range unit comes back in it. A failure clears the combo's choice before
// "send_failed". Read and Write are off meanwhile.
int32_t WriteLevelPvUnit(plat::HWND page, pcore::CDDLComboBox& unit);

// ---------------------------------------------------------------------------
// Range (12029)

class CRerangeDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12029;
    CRerangeDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    plat::LRESULT OnEnterKey() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void ShowDeviceValues() override;

    // The read of the range page, also the service PIN page's.
    static int32_t ReadRange(plat::HWND owner, int mode);

protected:
    int32_t ReadSettings(int mode) override { return ReadRange(m_hWnd, mode); }
    int32_t WriteSettings() override;
    pcore::OperationResult RunOperation(int32_t operation) override;

private:
    pcore::CDDLEdit serial_, limitUnit_, lowerLimit_, upperLimit_, lowerRange_, upperRange_;
    pcore::CDDLComboBox unit_;
    pcore::CMyButton write_;
};

// ---------------------------------------------------------------------------
// Basic settings (12039)

// The display choices of the present float configuration (4 to 7 entries).
std::vector<pcore::EnumEntry> BuildDisplayContentList();

class CBasicSetDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12039;
    static constexpr int kIdBackup = 19045;
    static constexpr int kIdRestore = 19044;
    CBasicSetDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool IsSettingCombo(int id) const override;
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;
    pcore::OperationResult RunOperation(int32_t operation) override;

private:
    int32_t WriteSequence();
    void OnFactoryButton(int id);

    pcore::CDDLComboBox unit_, display1_, decimals1_, display2_, decimals2_, aoAlarm_, outputMode_;
    pcore::CDDLEdit lower_, upper_, damping_, f1Low_, f1High_, alarmLow_, alarmHigh_, satLow_, satHigh_, unitText_,
        unitFactor_;
    std::vector<pcore::EnumEntry> displayList_;
};

// ---------------------------------------------------------------------------
// Information (12040)

class CInforDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12040;
    CInforDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    plat::LRESULT OnEnterKey() override;
    bool IsSettingCombo(int id) const override { return id == 15010; }
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    int32_t CheckValues();
    int32_t WriteSequence();

    std::array<pcore::CDDLComboBox, 8> combos_;
    std::array<pcore::CDDLEdit, 15> edits_;
    pcore::CMyButton write_;
};

}  // namespace pcore2
