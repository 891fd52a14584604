// The displacer parameters page: the torque tube's temperature
// coefficients (maker sub-commands 0x11, 0x12), the design data (the
// displacer block of 144 / 145 for the height, the weights 0x15, the design
// densities 0x17), the working data (measurement type and working densities
// of 144 / 145) and the G value (its mode and material 0x14, the
// temperature source 0x19 and value 0x18, the G typed by hand, the
// calibrated G 0x13 shown only). The density fields follow the measurement
// type; a write sends only the groups whose controls changed, in a fixed
// order, and the first failure ends it.
#pragma once

#include "plugincore/ddl_controls.h"
#include "plugincore/pages/settings_page.h"

namespace tromek {

class CBuoyancyParametersDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12056;
    static constexpr int kIdRead = 12059;
    static constexpr int kIdWrite = 12060;
    static constexpr int kIdMeasurementType = 15014;
    static constexpr int kIdGValueMode = 15012;
    static constexpr int kIdMaterial = 15019;
    static constexpr int kIdTubeTempMode = 15042;
    static constexpr int kIdLowTempCoefficient = 15005, kIdHighTempCoefficient = 15007;
    static constexpr int kIdHeight = 15008, kIdFullScaleWeight = 15009, kIdZeroWeight = 15035;
    static constexpr int kIdWorkingHeavy = 15020, kIdWorkingDensity = 15021, kIdWorkingLight = 15022;
    static constexpr int kIdDesignHeavy = 15023, kIdDesignDensity = 15029, kIdDesignLight = 15030;
    static constexpr int kIdCalibratedG = 15006, kIdTubeTemperature = 15017, kIdInputG = 15018;
    static constexpr int kIdNote = 3030;

    CBuoyancyParametersDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    int ReadButtonId() const override { return kIdRead; }
    int WriteButtonId() const override { return kIdWrite; }
    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    void ShowDeviceValues() override;
    pcore::OperationResult RunOperation(int32_t operation) override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    void ShowDensityFields(int32_t type);
    void UpdateGValueControls();

    pcore::CDDLComboBox type_, gMode_, material_, tempMode_;
    pcore::CDDLEdit lowTemp_, highTemp_, height_, fullWeight_, zeroWeight_, workHeavy_, workDensity_, workLight_,
        designHeavy_, designDensity_, designLight_, calibratedG_, tubeTemperature_, inputG_;
};

}  // namespace tromek
