// The sensor front end of the transmitter: work mode, sensor type,
// excitation current, amplifier gain and temperature sensor, set by hand
// (manual configuration) or found by the device's own measurements
// (auto-configuration procedures).
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui_types.h"
#include "plugincore/hart_variables.h"
#include "plugincore/pages/settings_routines.h"

namespace pcore {

// The sensor types the pages offer, each with its work mode.
enum class SensorKind {
    None,
    ConstantCurrent,  // pressure, constant-current bridge
    ConstantVoltage,  // pressure, constant-voltage bridge
    Pt100,            // temperature, 4-wire Pt100
    MagnetFlap,       // magnetic flap, 50 to 14 k ohm
    Ceramic,          // pressure, ceramic capacitive sensor (work mode 4)
    Pt1000,           // temperature, 4-wire Pt1000 (work mode 2)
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
// A model without the ceramic and Pt1000 types (sixKinds false) shows none
// for work modes 2 and 4.
SensorKind DeviceSensorKind(const HartDeviceData& d = g_DeviceData, bool sixKinds = false);

bool IsTemperature(SensorKind kind);

struct SensorConfigForm {
    SensorKind kind = SensorKind::None;
    uint8_t excitationCode = 0;  // 0 when none is selected
    bool gainSelected = false;
    uint8_t gainCode = 0;
    uint8_t tempSensorCode = 0;  // 0 when none is selected
    // The excitation code a magnetic-flap write sends (models whose flap
    // write sets the excitation).
    uint8_t flapExcitationCode = 0;
};

// A message of the procedures: a dictionary key, or a text of its own (the
// dictionary has no entry for it, so it is shown as it stands), with its
// caption and box style.
struct SensorMessage {
    const char* text;
    const char* caption;
    plat::UINT style;
};

// The amplifier gain codes by converter headroom q: first while q is below
// bounds[0], one more for each bound q reaches.
struct GainSteps {
    uint8_t first;
    std::span<const float> bounds;

    uint8_t CodeFor(float q) const;
    uint8_t Highest() const { return static_cast<uint8_t>(first + bounds.size()); }
};

// What the span test of the constant-current procedure makes of a ratio
// inside one of its windows.
enum class SpanAction {
    TargetHigh,          // the signal follows the current: a share of the high current
    TargetProportional,  // a share of the low current, scaled by the growth
    Refuse,              // stop with the window's message
    NextStage,           // measure again one current lower (the model's next stage)
};
struct SpanWindow {
    double low, high;
    bool lowIncluded, highIncluded;
    SpanAction action;
    SensorMessage refusal;  // Refuse only

    bool Holds(double ratio) const;
};

// A further stage of the constant-current span test: the low current of
// the last comparison becomes the high one, the new low current is this
// stage's; its windows and messages.
struct SpanStage {
    double lowCurrentMa;
    uint8_t lowCurrentCode;
    std::span<const SpanWindow> windows;
    SensorMessage noSpan, spanUnfit;
};

// The messages of the auto-configuration procedures.
struct AutoConfigTexts {
    SensorMessage voltageQuestion, voltageApplyPressure, voltageSignalTooLarge;
    SensorMessage currentQuestion, currentApplyPressure;
    SensorMessage firstGainFailed, highExcitationFailed, highReadingFailed;
    SensorMessage readingOverLimit, noSpan, spanUnfit;
    SensorMessage excitationFailed, codeReadFailed, checkCodeReadFailed, gainFailed, reducedGainFailed;
    SensorMessage flapQuestion, temperatureQuestion;
    SensorMessage pt1000Question;  // models with the Pt1000 type
    // The closing box of the two bridge procedures, and of the magnetic
    // flap and temperature procedures.
    SensorMessage bridgeSucceeded, bridgeFailed, kindSucceeded, kindFailed;
    // The closing box of a constant-current run that ended on an
    // unanswered request (no text: bridgeFailed).
    SensorMessage currentUnanswered = {};
};

// The numbers of the auto-configuration procedures.
struct AutoConfigModel {
    // Headroom of a converter code at distance d from mid-scale: constant
    // voltage converterSpan / (d x voltageMargin), constant current
    // converterSpan x currentShare / d.
    double converterSpan;
    double voltageMargin;
    double currentShare;
    GainSteps gains;
    uint8_t voltageFirstGain, currentFirstGain;
    // The two currents the constant-current procedure measures with (mA,
    // code), the limits of its readings there, and the share of the chosen
    // current it sets.
    double highCurrentMa, lowCurrentMa;
    uint8_t highCurrentCode, lowCurrentCode;
    double highReadingLimit, lowReadingLimit;
    double targetShare;
    std::span<const SpanWindow> windows;
    uint8_t (*excitationCodeFor)(float milliamps);
    AutoConfigTexts texts;
    // The stages after the first (a window with NextStage leads there).
    std::span<const SpanStage> nextStages = {};
    // Constant voltage: an excitation code at or below this is raised to it
    // after the gain is set (0: the excitation is left alone).
    uint8_t voltageLeastExcitation = 0;
    // Magnetic flap: the excitation code for the chain's total resistance
    // (ohm); null for models whose flap procedure writes no excitation.
    uint8_t (*flapExcitationFor)(float ohm) = nullptr;
};

// What a model varies of the sensor pages and their routines.
struct SensorFrontEnd {
    // The temperature-sensor setting (maker sub-command 0x0F) and its list.
    bool tempSensorSetting;
    // The command that reads the device variables (the sensor signal and
    // the converter code).
    uint8_t variableCommand;
    std::span<const EnumEntry> excitations;
    std::span<const EnumEntry> gains;  // the list for other than constant current
    AutoConfigModel autoConfig;
    // The ceramic capacitive pressure sensor and the Pt1000 besides the
    // four shared types.
    bool sixKinds = false;
    // The manual magnetic-flap write also sets the sensor type (current)
    // and the excitation current.
    bool flapExcitation = false;
    // The wiring picture a sensor type shows: the second of its pair in
    // every language but Chinese (otherwise in English only).
    bool otherPictureOutsideChinese = false;
    // A model that sets the pressure work mode its own way (null: maker
    // sub-command 0x42); its bridge procedures then never change the kind
    // of measurement and read nothing again afterwards.
    int32_t (*writePressureMode)() = nullptr;
    // The device variable of the converter code and its record (null: 5
    // and DevVar5Value).
    uint8_t converterVariable = 5;
    HartVariable* (*converterRecord)() = nullptr;
    // Constant voltage: a failed raise of the excitation fails the run.
    bool excitationRaiseCounts = false;
};

// The framework's own form: the temperature sensor, command 233 and the
// dictionary's messages.
const SensorFrontEnd& SharedSensorFrontEnd();
// Parts of it that model forms take over.
std::span<const EnumEntry> SharedExcitationList();
std::span<const EnumEntry> SharedGainList();
const AutoConfigModel& SharedAutoConfigModel();

// Worker routines of the manual page (also the auto page's read); owner
// gets the messages. Each returns 1 or 0.
int32_t ReadSensorSettings(int mode, plat::HWND owner, const SensorFrontEnd& fe = SharedSensorFrontEnd());
int32_t WriteSensorConfig(const SensorConfigForm& form, plat::HWND owner,
                          const SensorFrontEnd& fe = SharedSensorFrontEnd());

// The auto-configuration procedures (worker thread). Each asks for
// confirmation first and reports its outcome itself.
// 1 when it ran to its end (success or failure reported), 0 when cancelled
// or the first reading was out of range.
int32_t AutoConfigConstVoltage(plat::HWND owner, uint8_t tempSensorCode,
                               const SensorFrontEnd& fe = SharedSensorFrontEnd());
// 1 on success, 0 otherwise.
int32_t AutoConfigConstCurrent(plat::HWND owner, uint8_t tempSensorCode,
                               const SensorFrontEnd& fe = SharedSensorFrontEnd());
// The result of the last device step, 0 when cancelled.
// resistanceOhm: the chain's total resistance, used by models whose flap
// procedure sets the excitation (flapExcitationFor).
int32_t AutoConfigMagnetFlap(plat::HWND owner, uint8_t tempSensorCode, const SensorFrontEnd& fe = SharedSensorFrontEnd(),
                             float resistanceOhm = 0);
// kind: Pt100 or Pt1000.
int32_t AutoConfigTempSensor(plat::HWND owner, uint8_t tempSensorCode, const SensorFrontEnd& fe = SharedSensorFrontEnd(),
                             SensorKind kind = SensorKind::Pt100);
// Runs the procedure of kind; None and Ceramic run nothing.
int32_t RunAutoConfigProcedure(SensorKind kind, plat::HWND owner, uint8_t tempSensorCode,
                               const SensorFrontEnd& fe = SharedSensorFrontEnd(), float resistanceOhm = 0);

// After a change of measuring kind: the primary-variable unit that suits
// the new kind (command 44; with readPv followed by command 1), then the
// range data again (14, 15, 128 and device variable 4 of variableCommand),
// each a progress step. Returns 1 or 0 at the first failure.
int32_t RereadForNewKind(uint8_t unitCode, bool readPv, uint8_t variableCommand);

// The span test of the constant-current procedure: from the sensor signals
// at the high and the low current, less the zero reading, the excitation
// current (mA) that keeps the bridge inside the converter's range. Null
// with targetMa set, or the message that stops the procedure.
const SensorMessage* CheckConstCurrentSpan(const AutoConfigModel& m, double highReading, double lowReading,
                                           double zeroReading, double& targetMa);
// One stage of it: the two currents compared, the stage's windows and
// messages. nextStage is set when a window leads to the next stage.
struct SpanCheck {
    double highCurrentMa, lowCurrentMa;
    std::span<const SpanWindow> windows;
    const SensorMessage* noSpan;
    const SensorMessage* spanUnfit;
};
const SensorMessage* CheckSpanStage(const AutoConfigModel& m, const SpanCheck& check, double highReading,
                                    double lowReading, double zeroReading, double& targetMa, bool& nextStage);

// The gain code for a converter headroom of numerator / divisor; a code at
// mid-scale (divisor 0) has all the headroom there is: the highest gain.
uint8_t GainCodeForHeadroom(const GainSteps& gains, double numerator, double divisor);
// The shared gain steps (codes 0 to 4 by bounds 2, 4, 8, 16).
uint8_t GainCodeForHeadroom(float r);
// The excitation code for a target excitation current in mA (codes 39 to 77).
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
// sixKinds adds the ceramic sensor's pair.
void AddWiringPictures(plat::ModuleResources& resources, bool sixKinds = false);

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
    static constexpr int kIdCeramic = 25011;
    static constexpr int kIdPt100 = 25012;
    static constexpr int kIdPt1000 = 25013;
    static constexpr int kIdFlapSensor = 25014;
    static constexpr int kIdPicture = 3008;
    static constexpr int kIdCaption = 13070;
    static constexpr int kIdTempSensor = 12087;
    // How much taller the sensor-type group of six types is.
    static constexpr int kSixKindsExtra = 28;

    // The sensor type the radios choose (None for other combinations).
    SensorKind SelectedKind() const;
    // Shows the device's sensor configuration (UI thread).
    void ShowDeviceValues() override;

    const SensorFrontEnd& FrontEnd() const { return frontEnd_; }

protected:
    SensorPage(int dialogId, const SensorFrontEnd& fe) : SettingsPage(dialogId), frontEnd_(fe) {}

    // The part of the initialisation both pages share.
    void InitSensorPage(std::span<const DictLabel> labels);
    // The display of one sensor type: radios, picture and caption, then the
    // page's own controls.
    void ShowKind(SensorKind kind);
    virtual void OnKindShown(SensorKind kind) = 0;
    // What a radio click shows: the work modes their first sensor type.
    static SensorKind KindOfRadio(int id);
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    int32_t ReadSettings(int mode) override { return ReadSensorSettings(mode, m_hWnd, frontEnd_); }
    // The template body both pages share (radios, picture, caption).
    // sixKinds adds the ceramic and Pt1000 radios (the sensor group grows
    // by kSixKindsExtra dialog units).
    static void AddSensorTypeControls(std::vector<plat::ControlTemplate>& body, bool sixKinds = false);
    // The temperature-sensor list, when the model has the setting.
    bool HasTempSensor() const { return frontEnd_.tempSensorSetting; }
    uint8_t TempSensorCode() const;

    const SensorFrontEnd& frontEnd_;
    CDDLComboBox tempSensor_;
};

// The sensor manual configuration page (dialog 12079).
class CSnsrManuConfigDlg : public SensorPage {
public:
    static constexpr int kDialogId = 12079;
    static constexpr int kIdExcitation = 15011;
    static constexpr int kIdGain = 2017;

    explicit CSnsrManuConfigDlg(const SensorFrontEnd& fe = SharedSensorFrontEnd()) : SensorPage(kDialogId, fe) {}
    // tempSensorList: the temperature-sensor label and list (a model
    // without the setting has neither).
    static plat::DialogTemplate Template(bool tempSensorList);
    static plat::DialogTemplate Template() { return Template(true); }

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
    int32_t WriteSettings() override { return WriteSensorConfig(Form(), m_hWnd, frontEnd_); }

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
    static constexpr int kIdResistance = 2015;  // models with the six types

    explicit CSnsrAutoConfigDlg(const SensorFrontEnd& fe = SharedSensorFrontEnd()) : SensorPage(kDialogId, fe) {}
    static plat::DialogTemplate Template(bool tempSensorList);
    static plat::DialogTemplate Template() { return Template(true); }

    plat::BOOL OnInitDialog() override;
    OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    // The Auto configure button starts operation 5, not a write.
    int WriteButtonId() const override { return 0; }
    // Operation 5 writes the chosen sensor's settings and is read back.
    std::vector<WriteOperation> WriteOperations() const override {
        return Adding(SensorPage::WriteOperations(), {kOpAutoConfig, kOpReadAll});
    }
    void ShowDeviceValues() override;

    // Operation 5: the procedure of the chosen sensor type. Always 1: the
    // procedures report their own outcome.
    virtual int32_t RunAutoConfig();

protected:
    void OnKindShown(SensorKind kind) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
};

}  // namespace pcore
