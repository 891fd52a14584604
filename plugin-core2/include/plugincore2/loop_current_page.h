// The level plug-ins' loop-current page of an output channel: trim of the
// 4-20 mA output against a reference meter and the loop test that drives
// the output to fixed test currents. One class serves every channel; what a
// channel (or a later model) does differently is its LoopChannelForm.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui_dialog.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/page_base.h"
#include "plugincore/pages/current_trim_dialog.h"

namespace pcore2 {

// The page's control numbers (a later model renumbers some).
struct LoopTrimIds {
    int ammeter = 25000, resistor250 = 25001, otherResistor = 25002;
    int resistance = 15004, ohm = 3012, pointLabel = 3014, point = 15010;
    int readingLabel = 15023, reading = 12080, readingUnit = 3008;
    int enterTrim = 12061, sendTrim = 12062, exitTrim = 12065;
    int firstTestPoint = 25009, lastTestPoint = 25015, manual = 25019;
    int manualValue = 12081, manualUnit = 3013;
    int enterTest = 12067, sendTest = 12068, exitTest = 12069;
    int trimTitle = 3010, testTitle = 3011;
};

// Controls switched on and off when the page reaches a state.
struct ControlStates {
    std::vector<int> on;
    std::vector<int> off;
};

// The page's dictionary keys (the level pages' by default); colon: the
// headings and labels end in ":".
struct LoopTexts {
    const char* trimTitle = "DIALOG7_STATIC_S0";
    const char* pointLabel = "DIALOG7_STATIC_S1";
    const char* readingLabel = "DIALOG7_STATIC_S2";
    const char* testTitle = "DIALOG7_STATIC_S3";
    const char* manual = "DIALOG7_STATIC_S4";
    std::array<const char*, 3> references = {"DIALOG7_RADIO_S0", "DIALOG7_RADIO_S1", "DIALOG7_RADIO_S2"};
    // Enter, send and exit of the trim, then of the test.
    std::array<const char*, 6> buttons = {"DIALOG7_BUTTON_S0", "DIALOG7_BUTTON_S1", "DIALOG7_BUTTON_S2",
                                          "DIALOG7_BUTTON_S3", "DIALOG7_BUTTON_S4", "DIALOG7_BUTTON_S5"};
    const char* ohm = "unit_ohm";
    const char* milliamps = "unit_ma";
    const char* volts = "unit_v";
    bool colon = false;
};

// The page's messages by failure (caption "error" unless said).
struct LoopMessages {
    const char* addressNotZero = "DIALOG7_MSG_S2";
    const char* enterTrimFailed = "send_failed";
    // Fixing the loop at the 4 mA and at the 20 mA point, and the trims there.
    std::array<const char*, 2> fixPointFailed = {"send_failed", "send_failed"};
    std::array<const char*, 2> trimFailed = {"send_failed", "send_failed"};
    const char* exitTrimFailed = "send_failed";
    const char* noTestChosen = "DIALOG7_MSG_S0";
    const char* notANumber = "err_input_data";
    // Another resistor's value empty, no number, 0 or below (null: the
    // notANumber message, and only 0 refused).
    const char* badResistance = nullptr;
    // Another resistor's value left empty (null: as badResistance).
    const char* emptyResistance = nullptr;
    // A typed test current outside manualRange.
    const char* testOutOfRange = "err_input_data";
    // After the service value was sent, whatever the result (null: the
    // result's own message); its caption and box style.
    const char* serviceNote = "DIALOG7_MSG_S1";
    const char* serviceNoteCaption = "error";
    bool serviceNoteIsWarning = false;
};

struct LoopChannelForm {
    int dialogId = 12057;
    const char* titleKey = "DIALOG7_TITLE";
    const char* caption = "D/A Trim";
    // Fixed current (0 leaves fixed-current mode), zero trim, gain trim.
    uint8_t fixedCommand = 40, zeroCommand = 45, gainCommand = 46;
    // Trim Send sets the point again and waits settleMs before the trim.
    bool resendPointBeforeTrim = true;
    uint32_t settleMs = 1000;
    // Entering the trim checks the ammeter; otherwise the chosen reference
    // stays and the other two are locked, the reading set to its expected
    // value.
    bool ammeterAtEnter = true;
    // The 250-ohm radio writes the expected reading of the chosen point.
    bool resistor250ShowsReading = true;
    // Starting and leaving the test put the choice back on the first
    // point; otherwise the choice and the typed value stay.
    bool testChoiceResets = true;
    // Which failures use the detail box with the last HART error.
    bool detailOnEnterTrim = true, detailOnSendTrim = false, detailOnExitTest = true;
    // The service value of "Others" and the setting that holds it (no
    // section: the value is fixed).
    const char* serviceSection = "LEVEL_CURRENT_TRIM";
    const char* serviceDefault = "0.8642";
    // The range a typed test current must lie in (the service value is
    // not checked); none: any number.
    std::optional<std::pair<double, double>> manualRange;
    // The entry read: the access state (when the model's form reads it),
    // the polling address (7) and the write protection (15) while stale, in
    // entrySteps progress steps.
    bool readsPollingAddress = true, readsWriteProtect = true;
    int32_t entrySteps = 3;
    LoopTexts texts;
    LoopMessages messages;
    // While idle the reference can be chosen (the resistance with the
    // other resistor); leaving the test puts the ammeter back and empties
    // the resistance.
    bool referencesWhileIdle = false;
    // States: after entering (not protected), trimming, trim left, testing,
    // test left (when not protected; leaving the test on a protected
    // device keeps everything but Start Test off).
    ControlStates entered, trimming, trimLeft, testing, testLeft;
    LoopTrimIds ids;
};

// The forms of the first channel (40, 45, 46; page 12057) and the second
// (140, 141, 142; page 12093).
const LoopChannelForm& Channel1LoopForm();
const LoopChannelForm& Channel2LoopForm();
// The first channel's form on a model's control numbers.
LoopChannelForm Channel1LoopFormWith(const LoopTrimIds& ids);

// The reference meter reading that stands for a loop current point (mA);
// nullopt without a reference or with a resistance that does not parse.
std::optional<double> ExpectedLoopReading(int point, pcore::TrimReference reference, const std::string& resistance);
// The loop current a reference reading stands for (mA), computed in double
// from the typed numbers and rounded once to the 32-bit float sent;
// nullopt when the reading or the resistance does not parse or the
// resistance is 0.
std::optional<float> MeasuredLoopCurrent(pcore::TrimReference reference, const std::string& reading,
                                         const std::string& resistance);

class CLoopCurrentTrimPage : public pcore::PageBase {
public:
    explicit CLoopCurrentTrimPage(const LoopChannelForm& form) : PageBase(form.dialogId), form_(form) {}
    static plat::DialogTemplate TemplateOf(const LoopChannelForm& form);

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    // Every operation but the entry drives or trims the loop; the page shows
    // nothing of the device to read back.
    std::vector<WriteOperation> WriteOperations() const override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    plat::LRESULT OnStopPage() override;
    plat::LRESULT OnEnterKey() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool UsesSharedCursor() const override { return true; }

    // Whether the page left the loop at a fixed current.
    bool LoopForced() const { return forced_; }

private:
    int32_t ReadSettings();
    int32_t EnterTrim();
    int32_t SetTrimPoint();
    int32_t SendTrimValue();
    int32_t ExitTrim();
    int32_t SendTestCurrent();
    int32_t ExitLoopTest();
    int32_t FixCurrent(float milliamps);
    void Fail(const char* key, bool detail);

    pcore::TrimReference Reference() const;
    int SelectedPoint() const;
    std::optional<float> TestCurrent(bool& chosen) const;
    void Apply(const ControlStates& states) const;
    void Enable(std::initializer_list<int> ids, bool on) const;
    void ShowEntered();
    void ShowTrimming();
    void ShowTrimLeft();
    void ShowTesting();
    void ShowTestLeft();
    void ShowExpectedReading(int point);
    void OnReferenceChosen(int id);
    void OnTestPointChosen(int id);
    void OnStartTest();

    const LoopChannelForm& form_;
    pcore::CDDLEdit reading_, manual_;
    pcore::CMyButton sendTrim_, sendTest_;
    std::atomic<bool> forced_{false};
};

// The two channels' pages.
class CCurrentTrimDlg : public CLoopCurrentTrimPage {
public:
    static constexpr int kDialogId = 12057;
    CCurrentTrimDlg() : CLoopCurrentTrimPage(Channel1LoopForm()) {}
    static plat::DialogTemplate Template() { return TemplateOf(Channel1LoopForm()); }
};

class CCurrentTrimF2Dlg : public CLoopCurrentTrimPage {
public:
    static constexpr int kDialogId = 12093;
    CCurrentTrimF2Dlg() : CLoopCurrentTrimPage(Channel2LoopForm()) {}
    static plat::DialogTemplate Template() { return TemplateOf(Channel2LoopForm()); }
};

}  // namespace pcore2
