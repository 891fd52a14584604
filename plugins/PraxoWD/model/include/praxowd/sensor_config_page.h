// The sensor configuration page (dialog 12056): sensor type, the wiring
// and lead resistance of a resistance sensor, the cold junction of a
// thermocouple and the sensor's measuring limits. Read with HART 14, 15 and
// 144, written with 145; a new sensor type switches every trim off (maker
// 201 sub-commands 0x00 and 0xFF), sets the range unit that fits it (44)
// and reads the limits and range again (14, 15).
#pragma once

#include <cstdint>

#include "plugincore/pages/settings_page.h"

namespace praxowd {

// What the page's write takes from its controls.
struct SensorConfigForm {
    pcore::ChoiceField type, wiring, coldJunction;
    pcore::ValueField lead, upper, lower;
};

// The 17 request bytes of HART 145: the maker guard, type, wiring, cold
// junction, lead resistance, upper and lower limit.
pcore::HartRequest SensorWriteRequest(const SensorConfigForm& f);

// Worker routines; each returns 1 or 0 ("send_failed" owned by owner).
int32_t ReadSensorConfig(int mode, plat::HWND owner);
int32_t WriteSensorConfig(const SensorConfigForm& f, plat::HWND owner);

class CSensorConfigDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12056;
    static constexpr int kIdType = 15010;
    static constexpr int kIdWiring = 15011;
    static constexpr int kIdLead = 15004;
    static constexpr int kIdColdJunction = 2017;
    static constexpr int kIdLower = 15006;
    static constexpr int kIdUpper = 2013;
    static constexpr int kIdLowerUnit = 12061;
    static constexpr int kIdUpperUnit = 12062;

    CSensorConfigDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    plat::LRESULT OnEnterKey() override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    void ShowDeviceValues() override;

    SensorConfigForm Form();

protected:
    int32_t ReadSettings(int mode) override { return ReadSensorConfig(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteSensorConfig(Form(), m_hWnd); }

private:
    void EnableSensorControls();
    void EnableRtdControls();
    void EnableByClass(uint32_t sensorType);
    void OnSensorTypeChosen();

    pcore::CDDLComboBox type_, wiring_, coldJunction_;
    pcore::CDDLEdit lead_, lower_, upper_;
    pcore::CMyButton write_;
};

}  // namespace praxowd
