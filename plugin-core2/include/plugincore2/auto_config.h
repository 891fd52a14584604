// The magnetostrictive sensor's automatic set-up: the magnet block and the
// signal check's result request, the decision rules of the three
// procedures (polarity and threshold, signal check with its installation
// score, rod length), the procedure log "log.txt", and the procedures
// themselves on the auto-configuration dialog's own thread. The procedures
// reach the device through the host callback and the operator through an
// AutoConfigUi, so tests drive them with a simulated device and scripted
// answers; a later model changes the words through an AutoConfigForm.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/text.h"
#include "platform/ui_types.h"
#include "plugincore/host_link.h"
#include "plugincore2/level_model.h"

namespace pcore2 {

// ---------------------------------------------------------------------------
// Blocks

// The settings HART 147 writes; every other byte of the block carries the
// device's current record.
struct MagnetSettings {
    uint8_t floatNumber = 1;
    uint8_t polarity = 0xA0;
    uint16_t threshold = 0;
    uint16_t deadZone = 0;
    uint16_t floatInterval = 0;
    uint8_t workMode = 0;
    uint8_t gainMode = 0;
    uint16_t rodLength = 0;
};

inline constexpr uint8_t kPolarityN = 0xA0;
inline constexpr uint8_t kPolarityS = 0xA1;
inline constexpr size_t kMagnetBlockSize = 22;
inline constexpr size_t kSignalResultSize = 20;

// The settings as the records hold them.
MagnetSettings CurrentMagnetSettings(const LevelDeviceData& d);
// The 22 bytes of HART 147: guard prefix, the settings (16-bit values high
// byte first) and the pass-through bytes 2, 3, 12, 15, 16-17 and 20-21 from
// the records.
std::array<uint8_t, kMagnetBlockSize> BuildMagnetBlock(const MagnetSettings& s, const LevelDeviceData& d);
pcore::HartRequest MagnetBlockRequest(const MagnetSettings& s, const LevelDeviceData& d);

// The signal check's result (maker command 201, sub-command 0x50).
struct SignalResult {
    uint8_t polarity = 0;
    float strength = 0;      // V4
    float grade = 0;         // device variable 74 at the 450 mV reading
    float halfDistance = 0;  // (F2 - F1) / 2, below 0 sent as 0
    float position = 0;      // L4
    uint8_t gainMode = 0;
};
std::array<uint8_t, kSignalResultSize> BuildSignalResultBlock(const SignalResult& r);
pcore::HartRequest SignalResultRequest(const SignalResult& r);

// The automatic-configuration mode request (145, parameter 0x40): enter or
// leave.
pcore::HartRequest AutoConfigModeRequest(bool enter);
// The float-number write (145, parameter 32).
pcore::HartRequest FloatNumberRequest(uint8_t floats);

// A number as an unsigned 16-bit field: its integer part when that lies in
// 0..65535, nothing when outside or not finite (never wrapped).
std::optional<uint16_t> ToUInt16(double value);
// The low byte of a float's integer part (0 when not finite or too large).
uint8_t LowByteOf(double value);

// ---------------------------------------------------------------------------
// Decision rules

// The polarity set-up's readings at the four test settings.
struct PolarityReadings {
    int32_t n555 = 0, n800 = 0, s555 = 0, s800 = 0;
    int32_t ln5 = 0, vn5 = 0;
    float ls5 = 0, vs5 = 0;
    int32_t sensorType = kSensorGuskL8;
};
enum class PolarityOutcome {
    Unstable,      // both polarities move with the threshold ("MSG_S6")
    OneStable,     // the polarity that does not move
    TooFar,        // both stable, the S position outside its range ("MSG_S3" / "MSG_S4")
    Weak,          // both stable, a signal below 50 ("MSG_S5")
    Indistinct,    // both stable, N and S 5 mm or less, or 80 mm or more apart ("MSG_S6")
    BothStable,    // the polarity with the larger position
};
struct PolarityDecision {
    PolarityOutcome outcome = PolarityOutcome::Unstable;
    uint8_t polarity = 0;  // for OneStable and BothStable
};
PolarityDecision DecidePolarity(const PolarityReadings& r);

// The installation score from device variable 74: 10 × v + 40, at most 100.
double UncappedScore(float grade);
double InstallationScore(float grade);
// The grade key of a score and its colour (red below 60, else green).
const char* ScoreGradeKey(int32_t score);
plat::COLORREF ScoreColour(int32_t score);
// The position shift between the 450 and the 300 mV readings: 0 passes,
// 1 moves ("MSG_S16"), 2 interference ("MSG_S15").
int32_t InterferenceLevel(double shift);
// Rod length from the two position reads.
inline double RodLengthFrom(double f1, double f2) { return f1 + (f2 - f1) * 0.5; }
// The set-up dead zone of the polarity set-up and of the check.
inline uint16_t PolarityDeadZone(int32_t sensorType) { return sensorType == kSensorGuskL8 ? 150 : 300; }
inline uint16_t CheckDeadZone(int32_t sensorType) { return sensorType == kSensorGuskL8 ? 200 : 400; }
inline uint16_t RodLengthLimit(int32_t sensorType) { return sensorType == kSensorGuskL8 ? 8200 : 20800; }

// The lengths of the result popups: "unknown" below -1, else "%.0f" and the
// mm text.
std::string RodLengthText(float rodLength, float value);
// The polarity of the popups and the top-signal check: "S" for 0xA1.
const char* PolarityLetter(uint32_t polarity);

// The top-signal check's state text of the signal status byte: "E30",
// "E80" or the "Normal" text.
std::string TopSignalStateText(uint32_t status);
// The history chart's left axis for a new sensor value: new limits when the
// value leaves the axis or a re-centre was asked (half-window 25 mm for the
// high resolution 0, 250 mm for the low one 1), never below 0 unless the
// value is, never empty or inverted; nothing for a value that is no number.
std::optional<std::pair<double, double>> HistoryAxisFor(double value, double minimum, double maximum,
                                                        int32_t resolution, bool recentre);
// The signal chart's bottom axis maximum for a sensor value: the first
// m × 10^i (i 0..9, m 1..9) above 1.2 × value when that passes the
// present maximum; nothing otherwise (or for a value that is no number).
std::optional<double> SignalAxisMaximumFor(double value, double maximum);

// ---------------------------------------------------------------------------
// Procedure log: "log.txt" in the program folder, UTF-16LE without a
// byte-order mark, CR LF after each line, emptied when a procedure starts.

std::string AutoConfigLogPath();
void ResetAutoConfigLog();
void AppendAutoConfigLog(const std::string& line);

// ---------------------------------------------------------------------------
// The words of a model

// A text of the procedures: a dictionary key, or a literal.
struct FormText {
    const char* key = nullptr;
    const char* literal = nullptr;
    std::string Text() const;
};
struct FormMessage {
    FormText text;
    FormText caption;
};
enum class AutoConfigMessage {
    ConfirmPolarityL8, ConfirmPolarityL20, NoSignal, TooFarL8, TooFarL20, Weak, Undecided, PolaritySet,
    PolarityWriteFailed, ConfirmMeasure, Status80, Status30, CheckFailed, RodLengthWriteFailed, Interference,
    Moves,
    // Where a model words a site apart (the default form gives them the
    // texts of the sites above): the S555 reading without signal, the
    // check's first reading without signal, the rod-length question, the
    // read-back polarity that is neither N nor S, the status at the check's
    // state checks, at its F1 reading and at the rod length's readings, and
    // both polarities unstable (Undecided: the N and S positions too close
    // or too far apart).
    NoSignalS, ZeroSignal, ConfirmRodLength, PolarityUnknown, Status80AtCheck, Status30AtCheck, Status80AtF1,
    Status80AtRodF1, Status30AtRod, Unstable, Count
};
struct AutoConfigForm {
    std::array<FormMessage, static_cast<size_t>(AutoConfigMessage::Count)> messages;
    // Whether the check's "position moves" stop (Moves) is logged with its
    // text, as the interference stop always is.
    bool logsMoves = false;
    // The rod-length result popup's dialog.
    int rodLengthDialog = 12151;
    // Whether the first step of a procedure stops on a service PIN that is
    // not accepted.
    bool pinCheck = true;
    // The dialogs' texts: from the dictionary (the keys of this code), or
    // the templates' own.
    bool dictionaryTexts = true;
    // The dialog's fonts: the language's (null face), or this face at the
    // heights of the boxes and buttons and of the monitor's texts.
    const char* dialogFontFace = nullptr;
    std::array<int, 2> dialogFontHeights = {18, 28};
    // The score popup's fonts: face and the heights of its large, medium
    // and small texts.
    const char* scoreFontFace = "Times New Roman";
    std::array<int, 3> scoreFontHeights = {36, 24, 18};
    // This model's log lines and formats by the default ones; a line not
    // listed is written as it stands. Where a model words the same line
    // apart by the step that writes it, the key "site|line" comes first
    // (sites "pass" and "set" of the polarity set-up's passes and of its
    // one-stable setting, "check" and "rod" of the two measuring steps).
    std::map<std::string, std::string> logLines;
    std::string LogText(const std::string& line, const char* site = nullptr) const;
};
const AutoConfigForm& DefaultAutoConfigForm();

// ---------------------------------------------------------------------------
// The procedures

// What the procedures need of the dialog (worker thread; every call waits
// for the UI thread).
class AutoConfigUi {
public:
    virtual ~AutoConfigUi() = default;
    virtual void SetLamp(bool send, bool active) = 0;
    // A successful signal read: the dialog shows the records.
    virtual void SignalUpdated() = 0;
    virtual int MessageBox(const std::string& text, const std::string& caption, plat::UINT style) = 0;
    virtual void ShowScore(int32_t score, float rodLength, float position, float distance) = 0;
    virtual void ShowRodLength(float rodLength, float position, float distance) = 0;
    virtual bool RodLengthChecked() = 0;
};

// Operations of the Start button.
enum AutoConfigOperation : int32_t {
    kAcNone = 0, kAcPolarity = 1, kAcCheck = 2, kAcPolarityCheck = 3, kAcRodLength = 4, kAcPolarityRodLength = 5
};
// The operation of the three boxes (polarity, assembly check, rod length).
int32_t OperationOfBoxes(bool polarity, bool check, bool rodLength);
// Progress steps of an operation.
int32_t OperationSteps(int32_t operation);

class AutoConfigSession {
public:
    AutoConfigSession(AutoConfigUi& ui, const AutoConfigForm& form = DefaultAutoConfigForm()) : ui_(ui), form_(form) {}

    // Waits of the routines (the settling poll's length held by tests).
    uint32_t retryWaitMs = 250;
    uint32_t receiveBlinkMs = 100;
    uint32_t pollMs = 8000;

    // One transaction with three tries and the lamps; a refused reply
    // fails. Returns the host's result, 0 for a refusal.
    int32_t SendCommand(uint8_t command, const pcore::HartRequest& request);
    int32_t SignalRead();
    int32_t ReadSignalVariables();
    int32_t ModeRequest();
    int32_t PollSignalForEightSeconds();
    int32_t WriteMagnetBlock(const MagnetSettings& s);
    int32_t WriteFloatNumber(uint8_t floats);
    int32_t FixCurrent(float ma);
    int32_t RestoreUserSettings();
    int32_t RestoreFloatNumber();
    int32_t RestoreAfterRodLengthError();
    // After a procedure that failed: every saved setting back (the
    // polarity only when none was found), then the float number.
    int32_t RestoreAll();
    int32_t ReadInitialState();
    int32_t ConfigurePolarity();
    int32_t CheckSignal();
    int32_t DetectRodLength();
    // Operations 1 to 5 in the host's busy state and progress run.
    void RunOperation(int32_t operation);
    // One monitoring pass; passes counts them for the mode request.
    int32_t MonitorPass();

    // What the procedures measured.
    int32_t sensorType = kSensorGuskL8;
    PolarityReadings polarity;
    double score = 0;
    float l4 = 0, v4 = 0, grade4 = 0, l3 = 0, v3 = 0;
    float f1 = 0, f2 = 0, rodLength = 0;
    MagnetSettings saved;
    bool savedValid = false;

private:
    int Box(AutoConfigMessage m, plat::UINT style);
    // A Yes/No question; a No is remembered (declined_).
    bool Confirmed(AutoConfigMessage m);
    void Log(const std::string& line, const char* site = nullptr) { AppendAutoConfigLog(form_.LogText(line, site)); }
    template <typename... A>
    void LogF(const std::string& format, A&&... args) {
        AppendAutoConfigLog(plat::SafeFormat(form_.LogText(format), std::forward<A>(args)...));
    }
    template <typename... A>
    void LogAt(const char* site, const std::string& format, A&&... args) {
        AppendAutoConfigLog(plat::SafeFormat(form_.LogText(format, site), std::forward<A>(args)...));
    }
    void Step();
    // Leaves the fixed current and puts the dead zone of the set-up back
    // after a failure between the two position reads.
    void FreeTheLoop(uint16_t deadZone);
    int32_t CheckStatusEnd(int32_t result);
    int32_t CheckFailureEnd(int32_t result);
    int32_t CheckSignalBody();
    // site: "check" or "rod", the step whose log lines they write.
    int32_t WriteWorkingSetUp(const char* site);
    int32_t ReadPosition(float& into, bool first, const char* site);
    int32_t MoveDeadZonePastFloat(const char* site);
    int32_t DetectRodLengthBody();

    AutoConfigUi& ui_;
    const AutoConfigForm& form_;
    bool sensorReadDone_ = false;
    bool loopFixed_ = false;
    bool polarityFound_ = false;
    // Whether this operation has sent a change to the device, and whether
    // the operator answered No to one of its questions.
    bool changed_ = false;
    bool declined_ = false;
};

}  // namespace pcore2
