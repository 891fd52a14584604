// The loop-current page of an output channel.
#include "plugincore2/loop_current_page.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_messages.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/level_worker.h"

namespace pcore2 {

using pcore::TrimReference;

namespace {

// A typed number as typed: the current is computed in double and rounded
// to a float once.
std::optional<double> Parsed(const std::string& text) { return plat::ParseTypedNumber(text); }

}  // namespace

// Gives the reading the user's meter should show at `point` mA, as the inverse of
// MeasuredLoopCurrent. An ammeter reads the milliamps themselves. Across a resistor the reading is
// volts, ohms times milliamps over 1000, so 250 ohms gives 1.0 at 4 mA and 5.0 at 20 mA. An empty
// result means no reading can be worked out.
std::optional<double> ExpectedLoopReading(int point, TrimReference reference, const std::string& resistance) {
    switch (reference) {
    case TrimReference::Ammeter: return point;
    case TrimReference::Resistor250: return point * 250.0 / 1000.0;
    case TrimReference::OtherResistor: {
        // An empty resistance yields 0.0 instead of no value, so ShowExpectedReading writes
        // "0.000" rather than leaving the field as it was.
        if (plat::Trim(resistance).empty()) return 0.0;
        const auto r = Parsed(resistance);
        if (!r) return std::nullopt;
        return *r * point / 1000.0;
    }
    case TrimReference::None: break;
    }
    return std::nullopt;
}

// Turns what the user read on the meter into the loop current in mA, the value a trim command
// carries. Volts are divided by ohms and multiplied by 1000: 1.002 V across 250 ohms is 4.008 mA,
// and 2.010 V across 500 ohms is 4.020 mA. Text that is no number gives an empty result, which
// SendTrimValue reports as an error.
std::optional<float> MeasuredLoopCurrent(TrimReference reference, const std::string& reading,
                                         const std::string& resistance) {
    const auto x = Parsed(reading);
    if (!x) return std::nullopt;
    switch (reference) {
    case TrimReference::Ammeter: return static_cast<float>(*x);
    case TrimReference::Resistor250: return static_cast<float>(*x / 250.0 * 1000.0);
    case TrimReference::OtherResistor: {
        const auto r = Parsed(resistance);
        // Zero ohms is refused here because the next step divides by it.
        if (!r || *r == 0.0) return std::nullopt;
        return static_cast<float>(*x / *r * 1000.0);
    }
    case TrimReference::None: break;
    }
    return std::nullopt;
}

namespace {

// The numbers must stay one unbroken run from kOpSendTestCurrent to kOpExitTrim: OnStopPage
// compares against these two ends to tell whether the running step belongs to this page. A new
// operation also needs a case in RunOperation and, if it writes, an entry in WriteOperations.
enum LoopOperation : int32_t {
    kOpSendTestCurrent = 17,
    kOpExitLoopTest = 18,
    kOpEnterTrim = 19,
    kOpSendTrimValue = 20,
    kOpSetTrimPoint = 21,
    kOpExitTrim = 22,
};

constexpr uint32_t kStartTestPauseMs = 300;
// Runs parallel to kTestPoints, and both are indexed by control id minus firstTestPoint. The point
// ids must therefore be consecutive, in this order, and no more than the seven entries here. The
// texts go to the screen, the floats to the device.
constexpr const char* kTestPointTexts[] = {"3.800", "4.000", "8.000", "12.000", "16.000", "20.000", "22.800"};
constexpr float kTestPoints[] = {3.8f, 4.0f, 8.0f, 12.0f, 16.0f, 20.0f, 22.8f};

// Lists the radios of the test group, with the manual choice last. The range includes both ends.
std::vector<int> TestRadios(const LoopTrimIds& ids) {
    std::vector<int> r;
    for (int id = ids.firstTestPoint; id <= ids.lastTestPoint; ++id) r.push_back(id);
    r.push_back(ids.manual);
    return r;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> r;
    for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

// Builds the control lists for each state of the page. Each state is a pair: the ids to enable,
// then the ids to disable. Apply leaves an id found in neither list as it is, so a control that
// must change has to be named in one of them.
LoopChannelForm MakeChannel1(const LoopTrimIds& ids = {}) {
    LoopChannelForm f;
    f.ids = ids;
    const LoopTrimIds& i = f.ids;
    const std::vector<int> refs = {i.ammeter, i.resistor250, i.otherResistor};
    const std::vector<int> trim = Join({{i.sendTrim, i.exitTrim, i.point, i.reading}, refs,
                                        {i.pointLabel, i.readingLabel, i.ohm}});
    const std::vector<int> test = Join({{i.sendTest, i.exitTest}, TestRadios(i), {i.manualUnit}});
    f.entered = {{i.enterTrim, i.enterTest},
                 Join({trim, test, {i.resistance, i.readingUnit, i.manualValue}})};
    // While trimming, the button that starts a loop test is off, and the testing state turns off
    // the one that starts a trim, so the two modes exclude each other.
    f.trimming = {trim, {i.enterTrim, i.resistance, i.enterTest}};
    f.trimLeft = {{i.enterTrim, i.enterTest}, Join({trim, {i.resistance}})};
    f.testing = {test, {i.enterTrim, i.enterTest}};
    f.testLeft = {{i.enterTrim, i.enterTest}, Join({test, {i.manualValue}})};
    return f;
}

// Same page with other commands and behaviour: the point is not sent again before a trim, the
// chosen reference survives entering the trim, and the test choice is kept between tests. Entry
// leaves just the two mode buttons on out of the controls listed here.
LoopChannelForm MakeChannel2() {
    LoopChannelForm f;
    f.dialogId = 12093;
    f.titleKey = "DIALOG8_TITLE";
    f.caption = "CH2 D/A Trim";
    f.fixedCommand = 140;
    f.zeroCommand = 141;
    f.gainCommand = 142;
    f.resendPointBeforeTrim = false;
    f.settleMs = 0;
    f.ammeterAtEnter = false;
    f.resistor250ShowsReading = false;
    f.testChoiceResets = false;
    f.detailOnSendTrim = true;
    const LoopTrimIds& i = f.ids;
    const std::vector<int> refs = {i.ammeter, i.resistor250, i.otherResistor};
    const std::vector<int> radios = TestRadios(i);
    f.entered = {{i.enterTrim, i.enterTest},
                 Join({refs,
                       {i.resistance, i.ohm, i.pointLabel, i.point, i.readingLabel, i.reading, i.readingUnit,
                        i.sendTrim, i.exitTrim},
                       radios, {i.manualValue, i.manualUnit, i.sendTest, i.exitTest}})};
    // The chosen reference and the resistance follow the radios.
    f.trimming = {{i.point, i.reading, i.sendTrim, i.exitTrim},
                  Join({{i.enterTrim, i.enterTest, i.sendTest, i.exitTest}, radios})};
    // These lists come from a form built with the default ids. That fits because this form keeps
    // its default ids too; with ids of its own, the state would address the wrong controls.
    f.trimLeft = MakeChannel1().trimLeft;
    f.testing = {Join({{i.sendTest, i.exitTest}, radios}),
                 Join({refs, {i.resistance, i.ohm, i.point, i.reading, i.enterTrim, i.sendTrim, i.exitTrim,
                              i.enterTest}})};
    // Leaving a test brings back exactly the state after entry.
    f.testLeft = f.entered;
    return f;
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const LoopChannelForm& Channel1LoopForm() {
    static const LoopChannelForm form = MakeChannel1();
    return form;
}

LoopChannelForm Channel1LoopFormWith(const LoopTrimIds& ids) { return MakeChannel1(ids); }

const LoopChannelForm& Channel2LoopForm() {
    static const LoopChannelForm form = MakeChannel2();
    return form;
}

// Lays out the page with empty captions, which OnInitDialog fills from the dictionary. Apart from
// the two buttons that enter a mode, the controls a user can operate start disabled, and stay so
// until the entry read has succeeded and ShowEntered runs.
plat::DialogTemplate CLoopCurrentTrimPage::TemplateOf(const LoopChannelForm& form) {
    const LoopTrimIds& i = form.ids;
    const uint32_t off = plat::WS_DISABLED;
    std::vector<plat::ControlTemplate> b = {
        plat::LText("", i.trimTitle, 10, 26, 196, 10),
        plat::RadioButton("", i.ammeter, 16, 40, 190, 12, off | plat::WS_GROUP),
        plat::RadioButton("", i.resistor250, 16, 54, 190, 12, off),
        plat::RadioButton("", i.otherResistor, 16, 68, 124, 12, off),
        plat::EditText(i.resistance, 142, 67, 38, 13, plat::ES_AUTOHSCROLL | off),
        plat::LText("", i.ohm, 184, 69, 22, 10, off),
        plat::LText("", i.pointLabel, 16, 90, 104, 10, off),
        // Wider than the reading below it: a point ("20.000 mA") shows whole.
        plat::ComboBox(i.point, 122, 88, 72, 60, plat::CBS_DROPDOWNLIST | off),
        plat::LText("", i.readingLabel, 16, 108, 104, 10, off),
        plat::EditText(i.reading, 122, 106, 60, 13, plat::ES_AUTOHSCROLL | off),
        plat::LText("", i.readingUnit, 184, 108, 22, 10, off),
        plat::PushButton("", i.enterTrim, 10, 130, 62, 16),
        plat::PushButton("", i.sendTrim, 76, 130, 62, 16, off),
        plat::PushButton("", i.exitTrim, 142, 130, 62, 16, off),
        // Not the page title's line: the entry failure's view hides it.
        plat::Control("", plat::IDC_STATIC, "Static", plat::SS_ETCHEDVERT, 212, 26, 1, 150),
        plat::LText("", i.testTitle, 222, 26, 190, 10),
    };
    // The first radio carries WS_GROUP, which separates the test points from the reference radios
    // for keyboard movement. Rows are 13 units apart, so seven points take y 40 to 118 and the
    // manual radio follows at 131; an eighth point would land on top of it.
    for (int k = 0; k <= i.lastTestPoint - i.firstTestPoint; ++k)
        b.push_back(plat::RadioButton("", i.firstTestPoint + k, 228, 40 + 13 * k, 100, 12,
                                      off | (k == 0 ? plat::WS_GROUP : 0)));
    b.push_back(plat::RadioButton("", i.manual, 228, 131, 72, 12, off));
    b.push_back(plat::EditText(i.manualValue, 302, 130, 50, 13, plat::ES_AUTOHSCROLL | off));
    b.push_back(plat::LText("", i.manualUnit, 356, 132, 24, 10, off));
    b.push_back(plat::PushButton("", i.enterTest, 222, 152, 62, 16));
    b.push_back(plat::PushButton("", i.sendTest, 288, 152, 62, 16, off));
    b.push_back(plat::PushButton("", i.exitTest, 354, 152, 56, 16, off));
    b.push_back(plat::EtchedLine(15013, 10, 180, 400));
    return pcore::PageTemplate(form.dialogId, 420, 200, form.caption, std::move(b));
}

// Prepares the controls before any device data is there: wraps the edits and send buttons, fills
// in the translated texts, and sets the starting choices. The ammeter and the first test point
// start out chosen, with the manual field showing the same 3.8 mA.
plat::BOOL CLoopCurrentTrimPage::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    const LoopTrimIds& i = form_.ids;
    reading_.SubclassDlgItem(i.reading, m_hWnd);
    manual_.SubclassDlgItem(i.manualValue, m_hWnd);
    reading_.SetHighlighting(false);
    manual_.SetHighlighting(false);
    sendTrim_.SubclassDlgItem(i.sendTrim, m_hWnd);
    sendTest_.SubclassDlgItem(i.sendTest, m_hWnd);
    pcore::SetDialogFont(m_hWnd);
    const LoopTexts& t = form_.texts;
    // Only titles and field labels take the colon setting; units, radios and buttons pass false.
    const bool colon = t.colon;
    const pcore::DictLabel labels[] = {
        {pcore::kIdEntryFailedText, "enter_failed", false},
        {pcore::kIdReenterButton, "resend", false},
        {pcore::kIdPageTitle, form_.titleKey, colon},
        {i.trimTitle, t.trimTitle, colon},
        {i.pointLabel, t.pointLabel, colon},
        {i.readingLabel, t.readingLabel, colon},
        {i.ohm, t.ohm, false},
        {i.readingUnit, t.milliamps, false},
        {i.manualUnit, t.milliamps, false},
        {i.testTitle, t.testTitle, colon},
        {i.manual, t.manual, false},
        {i.ammeter, t.references[0], false},
        {i.resistor250, t.references[1], false},
        {i.otherResistor, t.references[2], false},
        {i.enterTrim, t.buttons[0], false},
        {i.sendTrim, t.buttons[1], false},
        {i.exitTrim, t.buttons[2], false},
        {i.enterTest, t.buttons[3], false},
        {i.sendTest, t.buttons[4], false},
        {i.exitTest, t.buttons[5], false},
    };
    pcore::SetDictLabels(m_hWnd, labels);
    const std::string ma = pcore::GetDictText(t.milliamps);
    for (int k = 0; k <= i.lastTestPoint - i.firstTestPoint; ++k)
        SetDlgItemText(i.firstTestPoint + k, std::string(kTestPointTexts[k]) + " " + ma);
    plat::CheckRadioButton(m_hWnd, i.ammeter, i.otherResistor, i.ammeter);
    for (int id : TestRadios(i)) plat::CheckDlgButton(m_hWnd, id, id == i.firstTestPoint ? 1 : 0);
    SetDlgItemText(i.manualValue, "3.8");
    const plat::HWND point = GetDlgItem(i.point);
    plat::ComboResetContent(point);
    // The item data holds the current as a whole number of mA, so SelectedPoint never has to parse
    // the visible text, whose unit is translated. 4 mA must stay the first entry, because
    // ShowTrimming and ShowTrimLeft select index 0 for it.
    plat::ComboSetItemData(point, plat::ComboAddString(point, "4.000 " + ma), 4);
    plat::ComboSetItemData(point, plat::ComboAddString(point, "20.000 " + ma), 20);
    return plat::TRUE;
}

// ---------------------------------------------------------------------------
// Device routines (worker thread)

void CLoopCurrentTrimPage::Fail(const char* key, bool detail) {
    // The detail flag is tested first, so even "send_failed" goes to the box with detail when a
    // form asks for it, as ExitLoopTest may.
    if (detail)
        DictMessageBoxWithDetail(key, "error", m_hWnd, pcore::kErrorBox);
    else if (std::string_view(key) == "send_failed")
        pcore::ShowSendFailed(m_hWnd);
    else
        pcore::DictMessageBox(key, "error", m_hWnd, pcore::kErrorBox);
}

// The one route by which this page forces the loop current; 0 mA releases it. `forced_` changes
// only after a success, so a release that failed leaves it set and OnStopPage tries again. Each
// success reports one progress step, which callers must count in the total they give to
// RunProgressBracket.
int32_t CLoopCurrentTrimPage::FixCurrent(float milliamps) {
    const int32_t r = pcore::RunCommandStep(form_.fixedCommand, pcore::HartRequest().Float(milliamps));
    if (r == 1) {
        forced_ = milliamps != 0.0f;
        pcore::CallHost(marbolt::HostStepProgress);
    }
    return r;
}

// Reads what the page needs before it can be used, stopping at the first step that does not return
// 1. The polling address read here is what EnterTrim and OnStartTest check later. The raw code is
// reduced to 1 or 0 for OnOperationDone.
int32_t CLoopCurrentTrimPage::ReadSettings() {
    LevelDeviceData& d = LevelData();
    const int32_t r = pcore::RunProgressBracket(form_.entrySteps, [&]() -> int32_t {
        int32_t sent = 1;
        if (Form().readsAccessState) {
            if ((sent = ReadMakerCmd239()) != 1) return sent;
            pcore::CallHost(marbolt::HostStepProgress);
        }
        // Pairs each command with the value whose age decides whether it is sent. Both conditions
        // are worked out before the first command goes out, and a value that is not stale costs no
        // traffic.
        for (auto [command, stale] : {std::pair{uint8_t{7}, form_.readsPollingAddress && d.PollingAddress.IsStale()},
                                      std::pair{uint8_t{15}, form_.readsWriteProtect && d.WriteProtect.IsStale()}}) {
            if (!stale) continue;
            if ((sent = pcore::RunPageStep(command)) != 1) return sent;
        }
        return 1;
    });
    if (r != 1) Fail("send_failed", false);
    return r == 1 ? 1 : 0;
}

// Starts a trim by fixing the output at 4 mA, the point ShowTrimming then selects. A nonzero
// polling address is refused before anything is sent: in HART it usually goes with multidrop
// wiring, where the loop current is parked and carries no signal to trim.
int32_t CLoopCurrentTrimPage::EnterTrim() {
    if (LevelData().PollingAddress.UInt() != 0) {
        Fail(form_.messages.addressNotZero, false);
        return 0;
    }
    if (pcore::RunProgressBracket(1, [&] { return FixCurrent(4.0f); }) != 1) {
        Fail(form_.messages.enterTrimFailed, form_.detailOnEnterTrim);
        return 0;
    }
    return 1;
}

// Moves the output to the point just picked in the list and then fills in the reading expected
// there. With 250 ohms as reference, picking 20 mA shows "5.000".
int32_t CLoopCurrentTrimPage::SetTrimPoint() {
    plat::SetFocus(GetDlgItem(form_.ids.sendTrim));
    const int point = SelectedPoint();
    // SelectedPoint gives 0 when nothing is selected, which ends the step without a command or a
    // message.
    if (point != 4 && point != 20) return 0;
    if (pcore::RunProgressBracket(1, [&] { return FixCurrent(static_cast<float>(point)); }) != 1) {
        Fail(form_.messages.fixPointFailed[point == 4 ? 0 : 1], false);
        // After a failure the output is not known to be at the chosen point, so the selection is
        // cleared. SendTrimValue then finds no point and sends nothing until the user picks one
        // again.
        plat::ComboSetCurSel(GetDlgItem(form_.ids.point), -1);
        SetDlgItemText(form_.ids.reading, "");
        return 0;
    }
    ShowExpectedReading(point);
    return 1;
}

// Checks the resistance, the reading and the point in that order, so bad input is refused before
// any command goes out. The value sent is the measured current, not the nominal one; the device
// needs it to correct its output.
int32_t CLoopCurrentTrimPage::SendTrimValue() {
    const std::string resistance = GetDlgItemText(form_.ids.resistance);
    // A null message key switches this check off for the form. The same holds for the
    // badResistance check below.
    if (const char* key = form_.messages.emptyResistance;
        key && Reference() == TrimReference::OtherResistor && plat::Trim(resistance).empty()) {
        Fail(key, false);
        return 0;
    }
    if (const char* key = form_.messages.badResistance; key && Reference() == TrimReference::OtherResistor) {
        // A resistance that is no number, 0 or below stands for no current.
        const auto r = plat::ParseTypedNumber(resistance);
        // Written as a negated comparison so that a NaN is refused too; `*r <= 0.0` would let it
        // through.
        if (!r || !(*r > 0.0)) {
            Fail(key, false);
            return 0;
        }
    }
    const auto measured =
        MeasuredLoopCurrent(Reference(), reading_.GetWindowText(), resistance);
    if (!measured) {
        Fail(form_.messages.notANumber, false);
        return 0;
    }
    const int point = SelectedPoint();
    if (point != 4 && point != 20) return 0;
    // The low point trims the zero and the high point the gain, so the command must match the
    // current the output is held at.
    const uint8_t trim = point == 4 ? form_.zeroCommand : form_.gainCommand;
    // The step count follows the form: two when the point is sent again first, since FixCurrent
    // and the trim each report one step, otherwise one.
    const int32_t r = pcore::RunProgressBracket(form_.resendPointBeforeTrim ? 2 : 1, [&]() -> int32_t {
        if (form_.resendPointBeforeTrim) {
            // Returning here is possible because the attempt count has not been lowered yet. The
            // pause lets the current settle before the device takes the trim value.
            if (const int32_t fixed = FixCurrent(static_cast<float>(point)); fixed != 1) return fixed;
            plat::Pause(form_.settleMs);
        }
        // One attempt: a repeated trim would trim twice.
        pcore::SetHostAttempts(1);
        const int32_t sent = pcore::RunCommandStep(trim, pcore::HartRequest().Float(*measured));
        // Put back before the result is looked at, so that a failed trim does not leave later
        // commands with a single attempt. Any early return added between the two calls would have
        // to restore it as well.
        pcore::SetHostAttempts(3);
        if (sent == 1) pcore::CallHost(marbolt::HostStepProgress);
        return sent;
    });
    if (r != 1) Fail(form_.messages.trimFailed[point == 4 ? 0 : 1], form_.detailOnSendTrim);
    return r == 1 ? 1 : 0;
}

// Releases the output by fixing 0 mA. On failure the result is 0, so OnOperationDone leaves the
// trim controls on and the user can try again.
int32_t CLoopCurrentTrimPage::ExitTrim() {
    if (pcore::RunProgressBracket(1, [&] { return FixCurrent(0.0f); }) != 1) {
        Fail(form_.messages.exitTrimFailed, false);
        return 0;
    }
    return 1;
}

// Separates two kinds of empty result for SendTestCurrent: `chosen` is false when no radio is
// checked, and true with no value when the manual text is not a number. Each gets its own message.
std::optional<float> CLoopCurrentTrimPage::TestCurrent(bool& chosen) const {
    const LoopTrimIds& i = form_.ids;
    chosen = true;
    for (int id = i.firstTestPoint; id <= i.lastTestPoint; ++id)
        if (plat::IsDlgButtonChecked(m_hWnd, id)) return kTestPoints[id - i.firstTestPoint];
    if (plat::IsDlgButtonChecked(m_hWnd, i.manual)) {
        const auto v = plat::ParseTypedNumber(manual_.GetWindowText());
        if (v) return static_cast<float>(*v);
        return std::nullopt;
    }
    chosen = false;
    return std::nullopt;
}

// Forces the chosen test current on the loop. The checks come first, then one fixed-current
// command, with a single attempt when the value equals the service code.
int32_t CLoopCurrentTrimPage::SendTestCurrent() {
    bool chosen = false;
    const auto x = TestCurrent(chosen);
    const LoopMessages& m = form_.messages;
    if (!chosen) {
        Fail(m.noTestChosen, false);
        return 0;
    }
    if (!x) {
        Fail(m.notANumber, false);
        return 0;
    }
    const std::string service = form_.serviceSection
                                    ? pcore::LoopTestServiceCode(form_.serviceSection, form_.serviceDefault)
                                    : std::string(form_.serviceDefault);
    // Compares the numbers as text with six decimals instead of bit by bit. A 3.8 held as a float
    // is about 3.79999995, yet prints as "3.800000" and so matches a service code of 3.8.
    const bool oneAttempt = plat::SafeFormat("%f", *x) == plat::SafeFormat("%f", plat::ParseDouble(service));
    const bool manual = plat::IsDlgButtonChecked(m_hWnd, form_.ids.manual) != 0;
    // This one compares the typed text itself, so with a code of "3.8" an entry of "3.80" does not
    // count, although the numbers are equal. Only an exact match skips the range check below.
    const bool serviceTyped = manual && manual_.GetWindowText() == service;
    // The range binds manual entries only, includes both limits, and applies only if the form has
    // one. The negated test also turns away a NaN.
    if (const auto& range = form_.manualRange; manual && !serviceTyped && range &&
                                               !(*x >= range->first && *x <= range->second)) {
        Fail(m.testOutOfRange, false);
        return 0;
    }
    if (oneAttempt) pcore::SetHostAttempts(1);
    const int32_t r = pcore::RunProgressBracket(1, [&] { return FixCurrent(*x); });
    if (oneAttempt) pcore::SetHostAttempts(3);
    if (serviceTyped && m.serviceNote)
        pcore::DictMessageBox(m.serviceNote, m.serviceNoteCaption, m_hWnd,
                              m.serviceNoteIsWarning ? pcore::kNoteBox : pcore::kErrorBox);
    else if (r != 1)
        Fail("send_failed", false);
    return r == 1 ? 1 : 0;
}

int32_t CLoopCurrentTrimPage::ExitLoopTest() {
    if (pcore::RunProgressBracket(1, [&] { return FixCurrent(0.0f); }) != 1) {
        Fail("send_failed", form_.detailOnExitTest);
        return 0;
    }
    return 1;
}

// Names the operations that send something to change the device. The entry read is left out
// because it only reads.
std::vector<pcore::WorkerClient::WriteOperation> CLoopCurrentTrimPage::WriteOperations() const {
    return {{kOpSendTestCurrent, 0}, {kOpExitLoopTest, 0}, {kOpEnterTrim, 0},
            {kOpSendTrimValue, 0},   {kOpSetTrimPoint, 0}, {kOpExitTrim, 0}};
}

// Runs on the worker thread and maps an operation number to its routine. Each routine shows its
// own error message and returns 1 or 0, which OnOperationDone uses to decide whether the page
// changes state.
pcore::OperationResult CLoopCurrentTrimPage::RunOperation(int32_t operation) {
    int32_t r = 0;
    switch (operation) {
    case pcore::kOpEnterRead: r = ReadSettings(); break;
    case kOpSendTestCurrent: r = SendTestCurrent(); break;
    case kOpExitLoopTest: r = ExitLoopTest(); break;
    case kOpEnterTrim: r = EnterTrim(); break;
    case kOpSendTrimValue: r = SendTrimValue(); break;
    case kOpSetTrimPoint: r = SetTrimPoint(); break;
    case kOpExitTrim: r = ExitTrim(); break;
    default: return UnservedOperation();
    }
    return pcore::Posted(r);
}

// ---------------------------------------------------------------------------
// Control states (UI thread)

TrimReference CLoopCurrentTrimPage::Reference() const {
    // None is returned if no reference radio is checked; both conversion functions then give no
    // value.
    const LoopTrimIds& i = form_.ids;
    if (plat::IsDlgButtonChecked(m_hWnd, i.ammeter)) return TrimReference::Ammeter;
    if (plat::IsDlgButtonChecked(m_hWnd, i.resistor250)) return TrimReference::Resistor250;
    if (plat::IsDlgButtonChecked(m_hWnd, i.otherResistor)) return TrimReference::OtherResistor;
    return TrimReference::None;
}

// Returns the point in mA, or 0 for no selection. Callers accept nothing but 4 and 20.
int CLoopCurrentTrimPage::SelectedPoint() const {
    const plat::HWND point = GetDlgItem(form_.ids.point);
    const int sel = plat::ComboGetCurSel(point);
    return sel < 0 ? 0 : static_cast<int>(plat::ComboGetItemData(point, sel));
}

void CLoopCurrentTrimPage::Enable(std::initializer_list<int> ids, bool on) const {
    for (int id : ids) plat::EnableWindow(GetDlgItem(id), on);
}

void CLoopCurrentTrimPage::Apply(const ControlStates& states) const {
    // Enabling comes before disabling, so an id that stands in both lists ends up disabled.
    for (int id : states.on) plat::EnableWindow(GetDlgItem(id), true);
    for (int id : states.off) plat::EnableWindow(GetDlgItem(id), false);
}

// Overwrites the reading field with the nominal value for the chosen reference. If the resistance
// is not a number, the field keeps its text.
void CLoopCurrentTrimPage::ShowExpectedReading(int point) {
    if (point != 4 && point != 20) return;
    if (const auto x = ExpectedLoopReading(point, Reference(), GetDlgItemText(form_.ids.resistance)))
        SetDlgItemText(form_.ids.reading, plat::FormatDouble("%.03f", *x));
}

// Sets the controls for an idle page. Radios are of class "Button" as well, so a protected device
// locks them along with the buttons, edits and list. On a writable device everything is enabled
// first and the form's lists then turn off what does not apply.
void CLoopCurrentTrimPage::ShowEntered() {
    const bool writable = IsWriteProtected() == 0;
    for (plat::HWND child : plat::GetChildren(m_hWnd)) {
        const std::string cls = plat::GetClassName(child);
        if (cls == "Button" || cls == "Edit" || cls == "ComboBox") plat::EnableWindow(child, writable);
    }
    if (writable) Apply(form_.entered);
    // Must follow Apply, whose lists may just have turned the resistance off; here it is opened
    // again if the other resistor is the chosen reference.
    if (writable && form_.referencesWhileIdle)
        Enable({form_.ids.resistance}, plat::IsDlgButtonChecked(m_hWnd, form_.ids.otherResistor) != 0);
    // The loop test works on a protected device as well.
    Enable({form_.ids.enterTest}, true);
}

// Brings the screen in line with the 4 mA that EnterTrim has just fixed. Selecting the entry from
// code raises no CBN_SELCHANGE in Win32, so it does not start another SetTrimPoint.
void CLoopCurrentTrimPage::ShowTrimming() {
    const LoopTrimIds& i = form_.ids;
    Apply(form_.trimming);
    plat::ComboSetCurSel(GetDlgItem(i.point), 0);
    SetDlgItemText(i.reading, "4.000");
    if (form_.ammeterAtEnter) {
        plat::CheckRadioButton(m_hWnd, i.ammeter, i.otherResistor, i.ammeter);
        SetDlgItemText(i.readingUnit, pcore::GetDictText(form_.texts.milliamps));
        return;
    }
    // The reference chosen before stays; the other two are locked.
    const TrimReference ref = Reference();
    Enable({i.ammeter}, ref == TrimReference::Ammeter);
    Enable({i.resistor250}, ref == TrimReference::Resistor250);
    Enable({i.otherResistor}, ref == TrimReference::OtherResistor);
    Enable({i.resistance, i.ohm}, ref == TrimReference::OtherResistor);
    // Replaces the "4.000" written above with the value for the kept reference, such as "1.000"
    // for 250 ohms.
    ShowExpectedReading(4);
}

// Returns the trim side to its starting values. The unit is set along with the radio because
// checking it from code does not run OnReferenceChosen.
void CLoopCurrentTrimPage::ShowTrimLeft() {
    const LoopTrimIds& i = form_.ids;
    Apply(form_.trimLeft);
    plat::ComboSetCurSel(GetDlgItem(i.point), 0);
    SetDlgItemText(i.reading, "4.000");
    plat::CheckRadioButton(m_hWnd, i.ammeter, i.otherResistor, i.ammeter);
    SetDlgItemText(i.readingUnit, pcore::GetDictText(form_.texts.milliamps));
}

void CLoopCurrentTrimPage::ShowTesting() {
    const LoopTrimIds& i = form_.ids;
    Apply(form_.testing);
    if (form_.testChoiceResets) {
        // CheckRadioButton clears the whole id range from the first point to the manual radio, so
        // no unrelated control may have an id in between.
        plat::CheckRadioButton(m_hWnd, i.firstTestPoint, i.manual, i.firstTestPoint);
        SetDlgItemText(i.manualValue, plat::FormatDouble("%.03f", 3.8));
    }
    // The manual field is open only while the manual radio is chosen, whichever way the choice
    // came about.
    Enable({i.manualValue}, plat::IsDlgButtonChecked(m_hWnd, i.manual) != 0);
}

void CLoopCurrentTrimPage::ShowTestLeft() {
    const LoopTrimIds& i = form_.ids;
    if (form_.testChoiceResets) {
        plat::CheckRadioButton(m_hWnd, i.firstTestPoint, i.manual, i.firstTestPoint);
        SetDlgItemText(i.manualValue, "3.800");
    }
    if (form_.referencesWhileIdle) {
        plat::CheckRadioButton(m_hWnd, i.ammeter, i.otherResistor, i.ammeter);
        SetDlgItemText(i.readingUnit, pcore::GetDictText("unit_ma"));
        SetDlgItemText(i.resistance, "");
    }
    Apply(form_.testLeft);
    // Has to come last: the lists just applied enable the trim button, and on a protected device
    // ShowEntered locks it again, leaving the loop test available.
    if (IsWriteProtected() != 0) ShowEntered();
}

// Takes the result of a worker operation and moves the page to its next state. The entry read
// decides between the page content and the failure view. For the others, a result other than 1
// changes nothing, so the controls still match the mode the device was left in.
plat::LRESULT CLoopCurrentTrimPage::OnOperationDone(int32_t operation, int32_t result) {
    if (operation == pcore::kOpEnterRead) {
        pcore::ShowPageContent(m_hWnd, result == 1 ? 1 : 0);
        if (result == 1) {
            ShowEntered();
            pcore::RedrawDialogControls(m_hWnd);
        }
        return 0;
    }
    if (result != 1) return 0;
    switch (operation) {
    case kOpEnterTrim: ShowTrimming(); break;
    case kOpExitTrim: ShowTrimLeft(); break;
    case kOpExitLoopTest: ShowTestLeft(); break;
    // Sending a test current, sending a trim value and setting a point stay within the current
    // mode, so they need no new control state.
    default: break;
    }
    return 0;
}

// Opens the test controls without sending anything, so it runs directly on the UI thread. The
// current is first forced when the user presses the send button.
void CLoopCurrentTrimPage::OnStartTest() {
    if (LevelData().PollingAddress.UInt() != 0) {
        pcore::DictMessageBox(form_.messages.addressNotZero, "error", m_hWnd, pcore::kErrorBox);
        return;
    }
    plat::BeginWaitCursor();
    plat::Pause(kStartTestPauseMs);
    ShowTesting();
    plat::EndWaitCursor();
}

// The reading is in mA for the ammeter and in volts for either resistor, so the unit changes with
// the choice. The resistance can be typed for the other resistor alone, 250 ohms being a fixed
// value.
void CLoopCurrentTrimPage::OnReferenceChosen(int id) {
    const LoopTrimIds& i = form_.ids;
    plat::CheckRadioButton(m_hWnd, i.ammeter, i.otherResistor, id);
    Enable({i.resistance}, id == i.otherResistor);
    SetDlgItemText(i.readingUnit, pcore::GetDictText(id == i.ammeter ? form_.texts.milliamps : form_.texts.volts));
    if (id == i.resistor250 && form_.resistor250ShowsReading) ShowExpectedReading(SelectedPoint());
}

void CLoopCurrentTrimPage::OnTestPointChosen(int id) {
    const LoopTrimIds& i = form_.ids;
    plat::CheckRadioButton(m_hWnd, i.firstTestPoint, i.manual, id);
    if (id == i.manual) {
        Enable({i.manualValue}, true);
        return;
    }
    Enable({i.manualValue}, false);
    // Copies the point's text to the manual field, so after choosing 12 mA a switch to manual
    // starts from "12.000".
    SetDlgItemText(i.manualValue, kTestPointTexts[id - i.firstTestPoint]);
}

// Actions that talk to the device are handed to the worker; choices that only change the screen
// run here at once. The list's selection change is tested first, because the click filter below
// would pass it on to the base class.
bool CLoopCurrentTrimPage::OnCommand(int id, plat::UINT code, plat::HWND control) {
    const LoopTrimIds& i = form_.ids;
    if (id == i.point && code == plat::CBN_SELCHANGE) {
        pcore::StartWorkerOperation(this, kOpSetTrimPoint);
        return true;
    }
    if (code != plat::BN_CLICKED) return PageBase::OnCommand(id, code, control);
    if (id == i.enterTrim) return pcore::StartWorkerOperation(this, kOpEnterTrim), true;
    if (id == i.sendTrim) return pcore::StartWorkerOperation(this, kOpSendTrimValue), true;
    if (id == i.exitTrim) return pcore::StartWorkerOperation(this, kOpExitTrim), true;
    if (id == i.enterTest) return OnStartTest(), true;
    if (id == i.sendTest) return pcore::StartWorkerOperation(this, kOpSendTestCurrent), true;
    if (id == i.exitTest) return pcore::StartWorkerOperation(this, kOpExitLoopTest), true;
    if (id == i.ammeter || id == i.resistor250 || id == i.otherResistor) return OnReferenceChosen(id), true;
    if ((id >= i.firstTestPoint && id <= i.lastTestPoint) || id == i.manual) return OnTestPointChosen(id), true;
    return PageBase::OnCommand(id, code, control);
}

// Enter in the reading or manual field acts as a click on the matching send button, going through
// OnCommand like a real one. With the focus elsewhere it does nothing.
plat::LRESULT CLoopCurrentTrimPage::OnEnterKey() {
    const plat::HWND focus = plat::GetFocus();
    if (focus == GetDlgItem(form_.ids.reading)) {
        sendTrim_.StartPushedLook();
        SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(form_.ids.sendTrim, plat::BN_CLICKED), 0);
    } else if (focus == GetDlgItem(form_.ids.manualValue)) {
        sendTest_.StartPushedLook();
        SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(form_.ids.sendTest, plat::BN_CLICKED), 0);
    }
    return 0;
}

plat::LRESULT CLoopCurrentTrimPage::OnStopPage() {
    // A step of this page still on the line finishes first; then a loop the
    // page left at a fixed current is released, so the plant never sees a
    // forced signal once the page is gone.
    const int32_t running = pcore::CurrentWorkerOperation();
    if (!pcore::IsWorkerIdle() && running >= kOpSendTestCurrent && running <= kOpExitTrim) pcore::WaitForWorkerIdle();
    // Read only after the wait above, since the step that was still running may itself have forced
    // or released the current.
    if (!forced_) return 0;
    const int32_t r =
        pcore::RunAsWrite(m_hWnd, [&] { return pcore::RunProgressBracket(1, [&] { return FixCurrent(0.0f); }); });
    // The window may have been destroyed while the release was running, so it is checked before
    // any control is touched. ShowEntered comes last so that write protection has the final word
    // on what is enabled.
    if (r == 1 && plat::IsWindow(m_hWnd)) {
        ShowTrimLeft();
        ShowTestLeft();
        ShowEntered();
    }
    return 0;
}

}  // namespace pcore2
