// The wireless module page (dialog 12130): the ZigBee module's network
// parameters, read with HART 166 and written with 167 by sub-code (0x33 to
// 0x3B), only what the operator changed; the MAC address is shown only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui_dialog.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/field_checks.h"
#include "plugincore/pages/settings_page.h"

namespace ombekva5 {

// A number as four upper-case hexadecimal digits (more when it needs them).
void SetHexValue(pcore::CDDLEdit& edit, uint32_t value);
// The text read as hexadecimal up to its first other character (an
// optional 0x ahead); no digit gives 0. HexValue keeps every bit (at most
// 64); GetHexValue returns the low 32.
uint64_t HexValue(const std::string& text);
uint32_t GetHexValue(const pcore::CDDLEdit& edit);

// What the operator typed, and what changed.
struct ZigBeeForm {
    bool panIdChanged = false;  // the length list or the identifier edit
    uint8_t panIdLength = 0;
    uint64_t panId = 0;
    bool channelChanged = false;
    uint8_t channel = 0;
    bool keySwitchChanged = false;
    uint8_t keySwitch = 0;
    bool joinKeyChanged = false;
    uint64_t joinKey = 0;
    bool groupChanged = false;
    int64_t group = 0;
    bool numberChanged = false;
    int64_t number = 0;
    bool vendorChanged = false;
    uint64_t vendor = 0;
    bool nodeNameChanged = false;
    std::array<char, 19> nodeName{};  // legacy code page, space padded
    std::vector<pcore::WrittenText> texts;  // the node name's when it goes
};

// Worker routines (owner gets the messages); each returns 1 or 0. The
// write refuses a group or instrument number outside 1 to 255 and a key or
// manufacturer number above 0xFFFF before anything is sent.
int32_t ReadZigBeeSettings(int mode, plat::HWND owner);
int32_t WriteZigBeeSettings(const ZigBeeForm& form, plat::HWND owner);

class CZigBeeDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12130;
    static constexpr int kIdPanIdLength = 15017;
    static constexpr int kIdPanId = 15008;
    static constexpr int kIdChannel = 15010;
    static constexpr int kIdKeySwitch = 15011;
    static constexpr int kIdJoinKey = 15016;
    static constexpr int kIdGroup = 15009;
    static constexpr int kIdNumber = 15012;
    static constexpr int kIdVendor = 15013;
    static constexpr int kIdNodeName = 15014;
    static constexpr int kIdMac = 15015;

    CZigBeeDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    // 7, 2 and 3 as every settings page; any other operation posts 0.
    pcore::OperationResult RunOperation(int32_t operation) override;

    ZigBeeForm Form();
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override { return ReadZigBeeSettings(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteZigBeeSettings(Form(), m_hWnd); }

private:
    pcore::CDDLComboBox panIdLength_, channel_, keySwitch_;
    pcore::CDDLEdit panId_, joinKey_, group_, number_, vendor_, nodeName_, mac_;
};

pcore::PageBase* NewZigBeePage(int);

}  // namespace ombekva5
