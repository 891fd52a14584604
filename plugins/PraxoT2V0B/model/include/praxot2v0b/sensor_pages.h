// The PraxoT2V0B sensor front end: six sensor types (the ceramic
// capacitive pressure sensor and the 4-wire Pt1000 besides the framework's
// four), eleven excitation currents of 0.1 to 2.0 mA, gain lists by sensor
// type, the procedures' full scale 16777214 with gain codes 1 to 7, the
// constant-current span test in three stages and the magnetic flap's
// excitation from the chain's total resistance.
#pragma once

#include "plugincore/ddl_controls.h"
#include "plugincore/pages/sensor_config.h"

namespace praxot2v0b {

const pcore::SensorFrontEnd& SensorFrontEnd();

// The excitation code of a current in mA, limited to 0.1..2.0 mA first.
uint8_t ExcitationCodeFor(float milliamps);
// The manual magnetic-flap write: a current outside 0.1..2.0 mA (also no
// number) is taken as 2.0 mA.
uint8_t ManualFlapExcitationCode(float milliamps);
// The auto-configured magnetic flap: 1200 / R mA, at most code 36 and at
// least code 3.
uint8_t FlapExcitationForResistance(float ohm);

// The AutoConfigModel of this front end (a model that carries the
// procedures with texts of its own starts from it).
pcore::AutoConfigModel AutoConfigModel();
// The gain list a sensor type offers.
std::span<const pcore::EnumEntry> GainsOf(pcore::SensorKind kind);

// The manual page: the excitation list and the excitation-current field,
// the gain list of the shown type. A model that carries the page with the
// temperature-sensor setting passes its front end (the list 12087 and its
// label 3014 in the template) and, when its writes take the excitation
// code of every bridge from the field, that conversion.
class CT2SnsrManuConfigDlg : public pcore::CSnsrManuConfigDlg {
public:
    static constexpr int kIdExcitationMa = 2013;
    static constexpr int kIdTempSensorLabel = 3014;
    // The width of the parameter group's lists and field (dialog units).
    static constexpr int kFieldWidth = 110;

    explicit CT2SnsrManuConfigDlg(const pcore::SensorFrontEnd& fe = SensorFrontEnd(),
                                  uint8_t (*fieldExcitationCode)(double milliamps) = nullptr)
        : CSnsrManuConfigDlg(fe), fieldExcitationCode_(fieldExcitationCode) {}
    static plat::DialogTemplate Template(bool tempSensorList, int fieldWidth = kFieldWidth);
    static plat::DialogTemplate Template() { return Template(false); }

    plat::BOOL OnInitDialog() override;
    void ShowDeviceValues() override;

protected:
    void OnKindShown(pcore::SensorKind kind) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    int32_t WriteSettings() override;

private:
    // The device's excitation current in the field, its excitation and
    // gain in the lists.
    void ShowExcitationCurrent();

    pcore::CDDLEdit excitationMa_;
    uint8_t (*const fieldExcitationCode_)(double milliamps);
};

// The auto-configuration page: the total resistance of a magnetic-flap
// chain. A model that carries it may show the temperature sensor the
// records hold in the list 12087 with its label 3017 (showTempSensor): the
// page neither reads nor writes it, its procedures leave it alone.
class CT2SnsrAutoConfigDlg : public pcore::CSnsrAutoConfigDlg {
public:
    static constexpr int kIdTempSensorLabel = 3017;
    // The width of the configuration group's fields and list (dialog units).
    static constexpr int kFieldWidth = 110;

    explicit CT2SnsrAutoConfigDlg(const pcore::SensorFrontEnd& fe = SensorFrontEnd(), bool showTempSensor = false)
        : CSnsrAutoConfigDlg(fe), showTempSensor_(showTempSensor) {}
    static plat::DialogTemplate Template(bool tempSensorList, int fieldWidth = kFieldWidth);
    static plat::DialogTemplate Template() { return Template(false); }

    plat::BOOL OnInitDialog() override;
    void ShowDeviceValues() override;
    // The flap's resistance is checked before its procedure runs: 0 when
    // it is missing or outside 150..15000 ohm.
    int32_t RunAutoConfig() override;

protected:
    void OnKindShown(pcore::SensorKind kind) override;
    // The total resistance typed for the magnetic flap (worker thread):
    // false after the message when it is missing or outside 150..15000 ohm.
    bool EnteredResistance(double& ohm);

private:
    const bool showTempSensor_;
    pcore::CDDLComboBox shownTempSensor_;
};

}  // namespace praxot2v0b
