// The Normal basic settings page (dialog 12039): polling address, tag,
// descriptor, message, date, final assembly number, the sensor's serial
// number and limits (read only), range unit and values, damping and
// transfer function, with universal and common-practice commands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plugincore/ddl_controls.h"
#include "plugincore/field_checks.h"
#include "plugincore/pages/settings_page.h"

namespace normal {


// What the engineer changed on the page, as the write takes it.
struct BasicChanges {
    bool pollingAddress = false;
    uint8_t pollingAddressCode = 0;
    bool tagDescriptorDate = false;
    std::array<uint8_t, 21> tagDescriptorDateData{};  // command 18
    bool dateChanged = false;                        // the date is checked then
    std::string year, month, day;                    // the date as typed
    bool assembly = false;
    std::optional<uint32_t> assemblyNumber;          // none: not one of three bytes
    bool message = false;
    std::array<uint8_t, 24> packedMessage{};
    pcore::ChoiceField rangeUnit;
    pcore::ValueField lowerRange, upperRange, damping;
    pcore::ChoiceField transferFunction;
    // The texts of the writes with their fields' captions.
    std::vector<pcore::WrittenText> texts;
};

// Worker routines; owner receives the messages.
// Entry (kReadStale) or Read (kReadAll): 0, 7 (universal revision 7 only),
// 12 to 16.
int32_t ReadBasicSettings(int mode, plat::HWND owner);
// A value the device cannot carry (a final assembly number beyond three
// bytes, a date outside 1900 to 2155 or of no calendar, a text its field
// cannot carry) is refused with its message before anything is sent (0);
// otherwise 6, 18, 19, 17, 35, 34, 47 as changed.
int32_t WriteBasicSettings(const BasicChanges& changes, plat::HWND owner);

class CBasicSetDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12039;
    static constexpr int kIdPollingAddress = 15011;
    static constexpr int kIdRangeUnit = 15010;
    static constexpr int kIdTransferFunction = 19099;

    CBasicSetDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool IsSettingCombo(int id) const override { return id == kIdTransferFunction || id == kIdPollingAddress; }
    void ShowDeviceValues() override;
    BasicChanges Changes();

protected:
    int32_t ReadSettings(int mode) override { return ReadBasicSettings(mode, m_hWnd); }
    int32_t WriteSettings() override;
    pcore::CDDLComboBox* UnitCombo() override { return &rangeUnit_; }

private:
    pcore::CDDLComboBox pollingAddress_, rangeUnit_, transferFunction_;
    pcore::CDDLEdit tag_, assembly_, descriptor_, year_, month_, day_, message_;
    pcore::CDDLEdit sensorSerial_, sensorUnit_, lowerSensor_, upperSensor_, lowerRange_, upperRange_, damping_;
    pcore::CMyButton write_;
};

}  // namespace normal
