// The sensor front end of the transmitter: work mode, sensor type,
// excitation current, amplifier gain and temperature sensor, set by hand
// (manual configuration) or found by the device's own measurements
// (auto-configuration procedures).
#pragma once

#include <cstdint>

#include "platform/ui_types.h"
#include "plugincore/pages/settings_routines.h"

namespace pcore {

// The sensor types the pages offer, each with its work mode.
enum class SensorKind {
    None,
    ConstantCurrent,  // pressure, constant-current bridge
    ConstantVoltage,  // pressure, constant-voltage bridge
    Pt100,            // temperature, 4-wire Pt100
    MagnetFlap,       // magnetic flap, 50 to 14 k ohm
};

// Work modes (SensorWorkMode).
inline constexpr uint8_t kWorkModePressure = 0;
inline constexpr uint8_t kWorkModePt100 = 1;
inline constexpr uint8_t kWorkModePt1000 = 2;
inline constexpr uint8_t kWorkModeMagnetFlap = 3;
inline constexpr uint8_t kWorkModeOtherPressure = 4;
// Excitation kinds (ExcitationKind).
inline constexpr uint8_t kExcitationVoltage = 0;
inline constexpr uint8_t kExcitationCurrent = 2;
// Excitation codes of the two currents the procedures measure with.
inline constexpr uint8_t kExcitationCode1mA = 77;
inline constexpr uint8_t kExcitationCode05mA = 39;
// The primary-variable unit of a magnetic-flap gauge.
inline constexpr uint8_t kUnitMm = 49;

// The sensor type the device's work mode and excitation stand for (None
// for combinations the pages do not offer).
SensorKind DeviceSensorKind(const HartDeviceData& d = g_DeviceData);

struct SensorConfigForm {
    SensorKind kind = SensorKind::None;
    uint8_t excitationCode = 0;  // 0 when none is selected
    bool gainSelected = false;
    uint8_t gainCode = 0;
    uint8_t tempSensorCode = 0;  // 0 when none is selected
};

// Worker routines of the manual page (also the auto page's read); owner
// gets the messages. Each returns 1 or 0.
int32_t ReadSensorSettings(int mode, plat::HWND owner);
int32_t WriteSensorConfig(const SensorConfigForm& form, plat::HWND owner);

// The auto-configuration procedures (worker thread). Each asks for
// confirmation first and reports its outcome itself.
// 1 when it ran to its end (success or failure reported), 0 when cancelled
// or the first reading was out of range.
int32_t AutoConfigConstVoltage(plat::HWND owner, uint8_t tempSensorCode);
// 1 on success, 0 otherwise.
int32_t AutoConfigConstCurrent(plat::HWND owner, uint8_t tempSensorCode);
// The result of the last device step, 0 when cancelled.
int32_t AutoConfigMagnetFlap(plat::HWND owner, uint8_t tempSensorCode);
int32_t AutoConfigTempSensor(plat::HWND owner, uint8_t tempSensorCode);
// Runs the procedure of kind; None runs nothing.
int32_t RunAutoConfigProcedure(SensorKind kind, plat::HWND owner, uint8_t tempSensorCode);

// After a change of measuring kind: the primary-variable unit that suits
// the new kind (command 44; with readPv followed by command 1), then the
// range data again (14, 15, 128 and device variable 4 of 233), each a
// progress step. Returns 1 or 0 at the first failure.
int32_t RereadForNewKind(uint8_t unitCode, bool readPv);

// The span test of the constant-current procedure: from the sensor signals
// at 1.0 mA (high) and 0.5 mA (low), the excitation current (mA) that keeps
// the bridge inside the converter's range. Null with targetMa set, or the
// key of the message that stops the procedure.
const char* CheckConstCurrentSpan(double highReading, double lowReading, double& targetMa);

// The gain code that leaves the converter the headroom ratio r.
uint8_t GainCodeForHeadroom(float r);
// The excitation code for a target excitation current in mA.
uint8_t ExcitationCodeForCurrent(float milliamps);

// How long the sensor signal settles after a change of excitation or gain
// before a measurement (ms); tests shorten it.
extern uint32_t g_SensorSettleMs;

}  // namespace pcore

#include <array>

#include "plugincore/pages/settings_page.h"

namespace pcore {

// The wiring pictures of the sensor types (a Chinese and an English one
// each), files in the folder "wiring" beside the plug-in library.
void AddWiringPictures(plat::ModuleResources& resources);

// What the manual and the auto-configuration pages share: the work-mode and
// sensor-type radios, the wiring picture with its caption and the
// temperature-sensor list.
class SensorPage : public SettingsPage {
public:
    static constexpr int kIdPressure = 25000;
    static constexpr int kIdTemperature = 25001;
    static constexpr int kIdMagnetFlap = 25002;
    static constexpr int kIdConstCurrent = 25009;
    static constexpr int kIdConstVoltage = 25010;
    static constexpr int kIdPt100 = 25012;
    static constexpr int kIdFlapSensor = 25014;
    static constexpr int kIdPicture = 3008;
    static constexpr int kIdCaption = 13070;
    static constexpr int kIdTempSensor = 12087;

    // The sensor type the radios choose (None for other combinations).
    SensorKind SelectedKind() const;
    // Shows the device's sensor configuration (UI thread).
    void ShowDeviceValues() override;

protected:
    using SettingsPage::SettingsPage;

    // The part of the initialisation both pages share.
    void InitSensorPage(std::span<const DictLabel> labels);
    // The display of one sensor type: radios, picture and caption, then the
    // page's own controls.
    void ShowKind(SensorKind kind);
    virtual void OnKindShown(SensorKind kind) = 0;
    // What a radio click shows: the work modes their first sensor type.
    static SensorKind KindOfRadio(int id);
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    int32_t ReadSettings(int mode) override { return ReadSensorSettings(mode, m_hWnd); }
    // The template body both pages share (radios, picture, caption) and
    // the list of the temperature sensor.
    static void AddSensorTypeControls(std::vector<plat::ControlTemplate>& body);

    CDDLComboBox tempSensor_;
};

// The sensor manual configuration page (dialog 12079).
class CSnsrManuConfigDlg : public SensorPage {
public:
    static constexpr int kDialogId = 12079;
    static constexpr int kIdExcitation = 15011;
    static constexpr int kIdGain = 2017;

    CSnsrManuConfigDlg() : SensorPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    plat::LRESULT OnStopPage() override { return 0; }
    plat::LRESULT OnEnterKey() override;
    void ShowDeviceValues() override;

    SensorConfigForm Form() const;
    // The gain list for the chosen sensor type and excitation current.
    void RebuildGainList();

protected:
    void OnKindShown(SensorKind kind) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    int32_t WriteSettings() override { return WriteSensorConfig(Form(), m_hWnd); }

private:
    CDDLComboBox excitation_, gain_;
    CMyButton write_;
};

// The sensor auto-configuration page (dialog 12056).
class CSnsrAutoConfigDlg : public SensorPage {
public:
    static constexpr int kDialogId = 12056;
    static constexpr int kIdAutoConfig = 12060;
    static constexpr int kIdExcitation = 2013;
    static constexpr int kIdGain = 2014;

    CSnsrAutoConfigDlg() : SensorPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    // The Auto configure button starts operation 5, not a write.
    int WriteButtonId() const override { return 0; }
    void ShowDeviceValues() override;

    // Operation 5: the procedure of the chosen sensor type. Always 1: the
    // procedures report their own outcome.
    int32_t RunAutoConfig();

protected:
    void OnKindShown(SensorKind kind) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
};

}  // namespace pcore
