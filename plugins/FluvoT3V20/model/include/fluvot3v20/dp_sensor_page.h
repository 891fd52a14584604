// The FluvoT3V20 DP sensor configuration page (dialog 12132): the sensor
// type (constant current or constant voltage), the amplifier gain and the
// excitation current of the differential-pressure sensor, and the
// constant-voltage automatic gain configuration, which is the framework's
// procedure on this model's front end: the work mode set with block 31,
// the converter code read as device variable 15, the headroom thresholds
// and the least excitation of the PraxoT2V0B front end.
#pragma once

#include <array>
#include <cstdint>

#include "plugincore/ddl_controls.h"
#include "plugincore/enum_tables.h"
#include "plugincore/pages/sensor_config.h"
#include "plugincore/pages/settings_page.h"

namespace fluvot3v20 {

inline constexpr int32_t kOpDpAutoConfig = 36;

// The sensor types: 2 constant current, 0 constant voltage (texts from the
// dictionary at initialisation).
extern std::array<pcore::EnumEntry, 2> g_DpSensorTypes;

const pcore::SensorFrontEnd& DpSensorFrontEnd();

// What the write takes from the page.
struct DpSensorForm {
    pcore::ChoiceField type, gain;
    pcore::ValueField excitationMa;
};

// The read (progress 4): block 31, then 0x40, 0x41 and 0x44, each when
// stale or in mode 2. The write (progress 3): the type, the gain, the
// excitation current, each when changed. 1 or 0 ("send_failed" on 0).
int32_t ReadDpSensor(int mode, plat::HWND owner);
int32_t WriteDpSensor(const DpSensorForm& form, plat::HWND owner);

class CDPSensorConfigDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12132;
    static constexpr int kIdType = 12089, kIdGain = 12090, kIdExcitationChoice = 12091;
    static constexpr int kIdExcitation = 12092, kIdAutoConfig = 12093;

    CDPSensorConfigDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    // The page's Write and its auto-configuration, each read back.
    std::vector<WriteOperation> WriteOperations() const override {
        return Adding(SettingsPage::WriteOperations(), {kOpDpAutoConfig, pcore::kOpReadAll});
    }
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void ShowDeviceValues() override;

    DpSensorForm Form();

protected:
    int32_t ReadSettings(int mode) override { return ReadDpSensor(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteDpSensor(Form(), m_hWnd); }

private:
    // Constant current: gain and excitation on, the automatic
    // configuration off; any other type the reverse (the gain as it is).
    void EnableForType(int32_t typeCode);

    pcore::CDDLComboBox type_, gain_, excitationChoice_;
    pcore::CDDLEdit excitation_;
};

}  // namespace fluvot3v20
