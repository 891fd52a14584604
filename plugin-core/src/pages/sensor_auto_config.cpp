// The auto-configuration procedures: each writes the sensor type, and for
// the bridge sensors measures the signal and chooses excitation and gain so
// that the converter keeps a fixed headroom.
#include <cmath>
#include <cstdlib>

#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/sensor_config.h"

namespace pcore {

// Configures the device for a chosen sensor kind and provides the page that starts this.
// RunAutoConfigProcedure picks the procedure; each one asks for consent, notes the work mode the
// device had, and then sends its writes inside a progress bracket. The bridge procedures go on to
// measure: they wait for the signal to settle after a change, read the converter and derive the
// gain from its distance to zero. SensorFrontEnd and its AutoConfigModel supply the limits, texts
// and optional functions that differ between models. When the kind has changed, the affected
// settings are written or read anew.
uint32_t g_SensorSettleMs = 1000;

namespace {

// The converter's code: 24 bits centred on zero input.
constexpr int32_t kConverterZero = 0x800000;
// The largest distance from zero on the upper side. It is the span that the shared model divides
// by the measured distance to find the gain.
constexpr int32_t kConverterFullScale = 0x7FFFFF;
// Lower end of the accepted codes. Both ends lie 0x700000 from the zero code, which is seven
// eighths of the half range.
constexpr int32_t kConverterLow = 0x100000;
constexpr int32_t kConverterHigh = 0xF00000;

constexpr plat::UINT kWarningError = plat::MB_OK | plat::MB_ICONWARNING;

// Four bounds separate five gain codes, 0 to 4.
constexpr float kSharedGainBounds[] = {2, 4, 8, 16};

constexpr SpanWindow kSharedWindows[] = {
    {0.98, 1.02, true, true, SpanAction::TargetHigh, {}},
    // The signal does not follow the current.
    {0.48, 0.52, true, true, SpanAction::Refuse, {"err_constant_current_S005", "error", kErrorBox}},
    {0.52, 0.98, false, false, SpanAction::TargetProportional, {}},
};

bool IsPressureMode(uint32_t mode) { return mode == kWorkModePressure || mode == kWorkModeOtherPressure; }

// Has to stand between a change of excitation or gain and the next reading, otherwise the reading
// may still belong to the old setting. The time is looked up on each call, so a change to the
// global takes effect at once.
void Settle() { plat::Pause(g_SensorSettleMs); }

int Show(const SensorMessage& m, plat::HWND owner) { return DictMessageBox(m.text, m.caption, owner, m.style); }

// Reads device variable code (4 or 5) with the model's command. The
// variable is taken only when this reply carried it.
int32_t ReadDeviceVariable(uint8_t command, uint8_t code, HartVariable& value) {
    // Marked stale before the request, so a value left from an earlier reply cannot pass for a new
    // one.
    value.status = kVariableStale;
    const int32_t r = RunPageStep(command, HartRequest().Byte(code).Byte(code).Byte(code).Byte(code));
    return r == 1 && value.IsValid() ? 1 : 0;
}

// A converter reading as an integer code, truncated toward zero; one that
// is no number or beyond the code range gives a code outside it.
int32_t ConverterCodeOf(float reading) {
    // Written as a negated range so that a reading that is not a number also gives -1. A reading
    // of -0.4 is still accepted and truncates to 0.
    if (!(reading > -1.0f && reading < 16777216.0f)) return -1;
    return static_cast<int32_t>(reading);
}

// The converter reading (device variable 5, or the model's) as an integer code.
int32_t ReadConverterCode(const SensorFrontEnd& fe, int32_t& code) {
    // A model may keep the reading in a record of its own; otherwise device variable 5 is used.
    HartVariable& record = fe.converterRecord ? *fe.converterRecord() : g_DeviceData.DevVar5Value;
    if (ReadDeviceVariable(fe.variableCommand, fe.converterVariable, record) != 1) return 0;
    // The code can be -1 although the read succeeded. The result only tells that a reading
    // arrived; whether it is usable is for CodeInRange to decide.
    code = ConverterCodeOf(record.Float());
    return 1;
}

bool CodeInRange(int32_t code) { return code >= kConverterLow && code <= kConverterHigh; }

// How far the code lies from zero input, whatever the sign: 0xA00000 and 0x600000 both give
// 2097152.
double Distance(int32_t code) { return std::fabs(static_cast<double>(code) - kConverterZero); }

// A front end without the temperature sensor setting gets no write and counts as successful.
int32_t WriteTempSensor(const SensorFrontEnd& fe, uint8_t code) {
    return fe.tempSensorSetting ? Stepped(WriteMakerSub0F(code)) : 1;
}

// The working state of the constant-current procedure, fresh and zeroed for
// each run.
class ConstCurrentAutoConfig {
public:
    // fe_, m_ and t_ are references into the front end, so it has to outlive this object.
    ConstCurrentAutoConfig(const SensorFrontEnd& fe, plat::HWND owner)
        : fe_(fe), m_(fe.autoConfig), t_(fe.autoConfig.texts), owner_(owner) {}
    int32_t Run(uint8_t tempSensorCode);

private:
    int32_t WriteSensorType(uint8_t tempSensorCode);
    int32_t WritePvUnitKpa();
    void InitLimits();
    int32_t ReadSensorSignal(double& reading);
    // Takes the first pair of readings; CheckSpanRatio takes further ones if a stage asks for
    // them.
    int32_t MeasureSpan();
    int32_t MeasureLow();
    int32_t CheckSpanRatio();
    int32_t ApplyExcitationAndGain();
    // A failure the operator is told of at once: the run ends without a
    // closing message.
    int32_t Fail(const SensorMessage& m) {
        Show(m, owner_);
        reported_ = true;
        return 0;
    }

    const SensorFrontEnd& fe_;
    const AutoConfigModel& m_;
    const AutoConfigTexts& t_;
    plat::HWND owner_ = nullptr;
    // In milliamps. Set once CheckSpanRatio accepts the readings, and used by
    // ApplyExcitationAndGain.
    double targetCurrent_ = 0;
    // The upper and lower current of the stage being judged. Together with their readings and
    // codes they move down when CheckSpanRatio goes to the next stage.
    double highCurrent_ = 0;
    double lowCurrent_ = 0;
    double zeroReading_ = 0;
    double highReading_ = 0;
    double lowReading_ = 0;
    // The latest converter code, first with the starting gain and then with the chosen one.
    int32_t lastRawCode_ = 0;
    uint8_t highCurrentCode_ = 0;
    uint8_t lowCurrentCode_ = 0;
    // The mode before this run writes its own; WritePvUnitKpa needs it to tell whether the kind of
    // sensor changes.
    uint32_t previousMode_ = 0;
    // Set by Fail so that Run does not add a second box to a failure already shown.
    bool reported_ = false;
};

// Writes the work mode, the excitation kind and the starting gain that the measurements rely on.
// Only a failed gain write has its own message here; the other failures return 0 and leave the
// closing box to Run.
int32_t ConstCurrentAutoConfig::WriteSensorType(uint8_t tempSensorCode) {
    if (WriteTempSensor(fe_, tempSensorCode) != 1) return 0;
    if (Stepped(WriteMakerSub42(kWorkModePressure)) != 1) return 0;
    if (Stepped(WriteMakerSub41(kExcitationCurrent)) != 1) return 0;
    if (Stepped(WriteMakerSub40(m_.currentFirstGain)) != 1) return Fail(t_.firstGainFailed);
    return 1;
}

// A device that already measured pressure keeps its unit. Otherwise the unit is set to kPa, and
// the commands after it fetch the values that depend on the unit.
int32_t ConstCurrentAutoConfig::WritePvUnitKpa() {
    if (IsPressureMode(previousMode_)) return 1;
    if (RunCommandStep(44, HartRequest().Byte(kUnitKpa)) != 1) return 0;
    for (uint8_t command : {14, 15, 128})
        if (RunCommandStep(command, HartRequest()) != 1) return 0;
    return 1;
}

// Works on copies, because CheckSpanRatio changes them while the model stays constant.
void ConstCurrentAutoConfig::InitLimits() {
    highCurrent_ = m_.highCurrentMa;
    lowCurrent_ = m_.lowCurrentMa;
    highCurrentCode_ = m_.highCurrentCode;
    lowCurrentCode_ = m_.lowCurrentCode;
}

int32_t ConstCurrentAutoConfig::ReadSensorSignal(double& reading) {
    if (ReadDeviceVariable(fe_.variableCommand, 4, g_DeviceData.DevVar4Value) != 1) return 0;
    reading = g_DeviceData.DevVar4Value.Float();
    return 1;
}

// Measures at the high current first, then at the low one.
int32_t ConstCurrentAutoConfig::MeasureSpan() {
    if (Stepped(WriteMakerSub44(highCurrentCode_)) != 1) return Fail(t_.highExcitationFailed);
    Settle();
    if (ReadSensorSignal(highReading_) != 1) return Fail(t_.highReadingFailed);
    // No reading is taken without excitation, so the zero point is taken as 0 and the later
    // subtractions leave the readings unchanged.
    zeroReading_ = 0;
    return MeasureLow();
}

// Used for the first low reading and for that of every further stage. A failure has no message of
// its own here.
int32_t ConstCurrentAutoConfig::MeasureLow() {
    if (Stepped(WriteMakerSub44(lowCurrentCode_)) != 1) return 0;
    Settle();
    return ReadSensorSignal(lowReading_);
}

// Judges the two readings and, where a window asks for it, repeats the judgement one current
// lower. It ends when a stage accepts the ratio, when one refuses it, or when a read fails. On
// success targetCurrent_ is set.
int32_t ConstCurrentAutoConfig::CheckSpanRatio() {
    SpanCheck check{highCurrent_, lowCurrent_, m_.windows, &t_.noSpan, &t_.spanUnfit};
    for (const SpanStage* next = m_.nextStages.data();; ++next) {
        bool nextStage = false;
        if (const SensorMessage* refusal = CheckSpanStage(m_, check, highReading_, lowReading_, zeroReading_,
                                                          targetCurrent_, nextStage))
            return Fail(*refusal);
        if (!nextStage) return 1;
        // Another stage is wanted but none is left, so the ratio counts as unfit. With an empty
        // list this happens at the first request.
        if (next == m_.nextStages.data() + m_.nextStages.size()) return Fail(*check.spanUnfit);
        // One current lower: the low reading becomes the high one.
        highCurrent_ = lowCurrent_;
        highReading_ = lowReading_;
        highCurrentCode_ = lowCurrentCode_;
        // The old low values have to be moved up before this line overwrites them. With currents
        // 1.0 and 0.5 and a next stage of 0.25, the new pair is 0.5 and 0.25, and only the low
        // reading has to be taken again.
        lowCurrent_ = next->lowCurrentMa;
        lowCurrentCode_ = next->lowCurrentCode;
        if (MeasureLow() != 1) return 0;
        // The new stage brings its own windows and refusal texts.
        check = {highCurrent_, lowCurrent_, next->windows, &next->noSpan, &next->spanUnfit};
    }
}

// Sets the target current, measures with the starting gain, and from that chooses the gain that
// fills the converter up to the model's share.
int32_t ConstCurrentAutoConfig::ApplyExcitationAndGain() {
    const uint8_t excitation = m_.excitationCodeFor(static_cast<float>(targetCurrent_));
    // A current the device did not take would make every later reading
    // meaningless: the run stops here.
    if (Stepped(WriteMakerSub44(excitation)) != 1) return Fail(t_.excitationFailed);
    Settle();
    if (ReadConverterCode(fe_, lastRawCode_) != 1) return Fail(t_.codeReadFailed);
    // With the shared model and code 0xA00000 the numerator is 8388607 * 0.9, about 7549746, and
    // the distance 2097152. The quotient of about 3.6 selects gain code 1.
    const uint8_t gain = GainCodeForHeadroom(m_.gains, m_.converterSpan * m_.currentShare, Distance(lastRawCode_));
    if (Stepped(WriteMakerSub40(gain)) != 1) return Fail(t_.gainFailed);
    Settle();
    if (ReadConverterCode(fe_, lastRawCode_) != 1) return Fail(t_.checkCodeReadFailed);
    // The second reading checks the chosen gain. Outside the range it is lowered by one code;
    // codes 0 and 1 are kept as they are.
    if (CodeInRange(lastRawCode_) || gain < 2) return 1;
    if (Stepped(WriteMakerSub40(static_cast<uint8_t>(gain - 1))) != 1) return Fail(t_.reducedGainFailed);
    return 1;
}

// Declining the question returns 0 before anything is written. After that the steps depend on each
// other: sensor type and unit first, then the two readings, the ratio, and finally excitation and
// gain.
int32_t ConstCurrentAutoConfig::Run(uint8_t tempSensorCode) {
    if (Show(t_.currentQuestion, owner_) != plat::IDYES) return 0;
    Show(t_.currentApplyPressure, owner_);
    // Has to be read before WriteSensorType, which changes the work mode.
    previousMode_ = g_DeviceData.SensorWorkMode.UInt();
    const int32_t result = RunProgressBracket(16, [&]() -> int32_t {
        Stepped(1);  // the run has started
        if (WriteSensorType(tempSensorCode) != 1 || WritePvUnitKpa() != 1) return 0;
        InitLimits();
        if (MeasureSpan() != 1 || CheckSpanRatio() != 1) return 0;
        return ApplyExcitationAndGain();
    });
    // Three endings: the success box, nothing more when Fail has already shown one, or a box for a
    // request that went unanswered. The last uses the model's special text if it has one.
    if (result == 1)
        Show(t_.bridgeSucceeded, owner_);
    else if (!reported_)
        Show(t_.currentUnanswered.text ? t_.currentUnanswered : t_.bridgeFailed, owner_);  // a request went unanswered
    return result == 1 ? 1 : 0;
}

// The closing box of the magnetic-flap and temperature procedures.
void ReportOutcome(int32_t result, const AutoConfigTexts& t, plat::HWND owner) {
    Show(result == 1 ? t.kindSucceeded : t.kindFailed, owner);
}

}  // namespace

// Counts up from the first code until q lies below a bound. With first = 0 and the bounds 2, 4, 8
// and 16, a q of 3 gives code 1, exactly 4 gives 2, and 16 or more gives 4.
uint8_t GainSteps::CodeFor(float q) const {
    uint8_t code = first;
    for (float bound : bounds) {
        if (q < bound) return code;
        ++code;
    }
    return code;  // also for a q that is not a number
}

// Each end can belong to the window or not, which lets neighbouring windows share a number without
// both claiming it. A ratio that is not a number is in no window.
bool SpanWindow::Holds(double r) const {
    return (lowIncluded ? r >= low : r > low) && (highIncluded ? r <= high : r < high);
}

// Builds the model once, on first use, and returns the same constant object every time.
const AutoConfigModel& SharedAutoConfigModel() {
    static const AutoConfigModel m = [] {
        AutoConfigModel a{};
        a.converterSpan = kConverterFullScale;
        // Makes the measured distance 20 % larger, so the voltage procedure aims at about 83 % of
        // the span. The current procedure reaches its headroom through the share of 0.9 instead.
        a.voltageMargin = 1.2;
        a.currentShare = 0.9;
        a.gains = {0, kSharedGainBounds};
        a.voltageFirstGain = 0;
        a.currentFirstGain = 0;
        a.highCurrentMa = 1.0;
        a.lowCurrentMa = 0.5;
        a.highCurrentCode = kExcitationCode1mA;
        a.lowCurrentCode = kExcitationCode05mA;
        // 95 % of the millivolt span at each current, with gain 1.
        a.highReadingLimit = 0.95 * 2000.0;
        a.lowReadingLimit = 0.95 * 1000.0;
        // The final excitation is 80 % of the current that the ratio check arrives at.
        a.targetShare = 0.8;
        a.windows = kSharedWindows;
        a.excitationCodeFor = ExcitationCodeForCurrent;
        AutoConfigTexts& t = a.texts;
        t.voltageQuestion = {"CONSTANT_VOLTAGE_MSG_S001", "note", kQuestionBox};
        t.voltageApplyPressure = {"CONSTANT_VOLTAGE_MSG_S002", "note", kNoteBox};
        t.voltageSignalTooLarge = {"CONSTANT_VOLTAGE_MSG_S003", "error", kErrorBox};
        t.currentQuestion = {"CONSTANT_CURRENT_MSG_S001", "note", kQuestionBox};
        t.currentApplyPressure = {"CONSTANT_CURRENT_MSG_S002", "note", kNoteBox};
        t.firstGainFailed = {"err_constant_current_S001", "error", kWarningError};
        t.highExcitationFailed = {"err_constant_current_S002", "error", kWarningError};
        t.highReadingFailed = {"err_constant_current_S003", "error", kWarningError};
        t.readingOverLimit = {"err_constant_current_S005", "error", kErrorBox};
        t.noSpan = {"err_constant_current_S004", "error", kErrorBox};
        t.spanUnfit = {"err_constant_current_S006", "error", kErrorBox};
        t.excitationFailed = {"err_constant_current_S007", "error", kErrorBox};
        t.codeReadFailed = {"err_constant_current_S008", "error", kErrorBox};
        t.gainFailed = {"err_constant_current_S009", "error", kErrorBox};
        t.checkCodeReadFailed = {"err_constant_current_S010", "error", kErrorBox};
        t.reducedGainFailed = {"err_constant_current_S011", "error", kErrorBox};
        t.flapQuestion = {"MAGN_FLAP_MSG_S001", "note", kQuestionBox};
        t.temperatureQuestion = {"TEMPERATURE_MSG_S001", "note", kQuestionBox};
        t.bridgeSucceeded = t.kindSucceeded = {"note_snsr_config_succeed", "note", kNoteBox};
        t.bridgeFailed = t.kindFailed = {"note_snsr_config_failed", "error", kErrorBox};
        return a;
    }();
    return m;
}

// Judges a single pair of readings without further stages. A null result means accepted, with
// targetMa set. A window that asks for another stage is answered with the unfit text, since none
// can follow here.
const SensorMessage* CheckConstCurrentSpan(const AutoConfigModel& m, double high, double low, double zero,
                                           double& targetMa) {
    bool nextStage = false;
    const SpanCheck first{m.highCurrentMa, m.lowCurrentMa, m.windows, &m.texts.noSpan, &m.texts.spanUnfit};
    const SensorMessage* refusal = CheckSpanStage(m, first, high, low, zero, targetMa, nextStage);
    return refusal || !nextStage ? refusal : &m.texts.spanUnfit;
}

// Judges one pair of readings and has three outcomes: a refusal, a request for the next stage
// through nextStage, or acceptance with targetMa set. targetMa is written only on acceptance. The
// returned message belongs to the model, the check or its windows, so it must not be used after
// they are gone.
const SensorMessage* CheckSpanStage(const AutoConfigModel& m, const SpanCheck& c, double high, double low,
                                    double zero, double& targetMa, bool& nextStage) {
    nextStage = false;
    // The sign does not matter, so a bridge connected the other way round is judged alike. A
    // reading exactly at its limit still passes.
    if (std::fabs(high) > m.highReadingLimit || std::fabs(low) > m.lowReadingLimit) return &m.texts.readingOverLimit;
    // Either span zero leaves no ratio to judge.
    if (high - zero == 0 || low - zero == 0) return c.noSpan;
    // 1 for a signal that grows in proportion to the excitation current.
    const double growth = (high - zero) / (low - zero);
    // With currents 1.0 and 0.5, readings of 1000 and 500 grow by 2 and give a ratio of 1.
    // Readings of 840 and 600 grow by 1.4 and give 0.7.
    const double ratio = growth / (c.highCurrentMa / c.lowCurrentMa);
    // The first window that holds the ratio decides, so the order of the list matters where
    // windows touch.
    for (const SpanWindow& w : c.windows) {
        if (!w.Holds(ratio)) continue;
        switch (w.action) {
        case SpanAction::TargetHigh: targetMa = c.highCurrentMa * m.targetShare; return nullptr;
        // Lowers the target by as much as the signal falls short of proportional growth. For the
        // readings 840 and 600 this is 0.5 * 0.8 * 1.4 = 0.56 mA.
        case SpanAction::TargetProportional: targetMa = c.lowCurrentMa * m.targetShare * growth; return nullptr;
        case SpanAction::Refuse: return &w.refusal;
        case SpanAction::NextStage: nextStage = true; return nullptr;
        }
    }
    // Reached when no window holds the ratio, which includes a ratio that is not a number.
    return c.spanUnfit;
}

// A divisor of 0 means the reading was exactly at zero. There is then no signal to limit the gain,
// and the highest code is used instead of dividing.
uint8_t GainCodeForHeadroom(const GainSteps& gains, double numerator, double divisor) {
    if (divisor == 0) return gains.Highest();
    return gains.CodeFor(static_cast<float>(numerator / divisor));
}

uint8_t GainCodeForHeadroom(float r) { return SharedAutoConfigModel().gains.CodeFor(r); }

// Picks the code by steps of 0.1 mA: 0.56 gives 39 and 0.8 gives 62. From 1.0 to 1.5 the 1 mA code
// is used. Values outside 0.5 to 1.5, and one that is not a number, fall back to the 0.5 mA code.
uint8_t ExcitationCodeForCurrent(float mA) {
    if (!(mA >= 0.5f && mA <= 1.5f)) return kExcitationCode05mA;
    if (mA < 0.6f) return 39;
    if (mA < 0.7f) return 46;
    if (mA < 0.8f) return 54;
    if (mA < 0.9f) return 62;
    if (mA < 1.0f) return 70;
    return kExcitationCode1mA;
}

// Writes the sensor type with the first gain, measures once, chooses the gain from that reading
// and checks it with a second one. Unlike the constant-current procedure it has no ratio to judge.
int32_t AutoConfigConstVoltage(plat::HWND owner, uint8_t tempSensorCode, const SensorFrontEnd& fe) {
    const AutoConfigModel& m = fe.autoConfig;
    const AutoConfigTexts& t = m.texts;
    if (Show(t.voltageQuestion, owner) != plat::IDYES) return 0;
    Show(t.voltageApplyPressure, owner);
    // Decided before any write changes the mode. A front end with its own writePressureMode counts
    // as the same kind, so RereadForNewKind is skipped for it.
    const bool sameKind = fe.writePressureMode || IsPressureMode(g_DeviceData.SensorWorkMode.UInt());
    // Set when the box about the signal has been shown, so that no general failure box follows.
    bool outOfRange = false;
    const int32_t result = RunProgressBracket(sameKind ? 9 : 14, [&]() -> int32_t {
        const auto pressureMode = [&] {
            return fe.writePressureMode ? fe.writePressureMode() : WriteMakerSub42(kWorkModePressure);
        };
        if (WriteTempSensor(fe, tempSensorCode) != 1 || Stepped(pressureMode()) != 1 ||
            Stepped(WriteMakerSub41(kExcitationVoltage)) != 1 || Stepped(WriteMakerSub40(m.voltageFirstGain)) != 1)
            return 0;
        Settle();
        int32_t code = 0;
        if (ReadConverterCode(fe, code) != 1) return 0;
        // The first gain has to give a usable code, because the final gain is calculated from it.
        if (!CodeInRange(code)) {
            // Signal too large for the smallest gain, or a sensor fault.
            Show(t.voltageSignalTooLarge, owner);
            outOfRange = true;
            return 0;
        }
        // With the shared model and code 0xA00000 the distance 2097152 becomes about 2516582.
        // Dividing 8388607 by it gives 3.33, which selects gain code 1.
        const uint8_t gain = GainCodeForHeadroom(m.gains, m.converterSpan, Distance(code) * m.voltageMargin);
        if (Stepped(WriteMakerSub40(gain)) != 1) return 0;
        Settle();
        if (ReadConverterCode(fe, code) != 1) return 0;
        // The lower gain is written only if the check reading is out of range and the code is at
        // least 2; a code of 3 then becomes 2.
        if (!CodeInRange(code) && gain >= 2 && Stepped(WriteMakerSub40(static_cast<uint8_t>(gain - 1))) != 1)
            return 0;
        // A value of 0 means the model sets no least excitation, and neither the read nor the
        // write takes place.
        if (m.voltageLeastExcitation != 0) {
            if (Stepped(ReadMakerSub44()) != 1) return 0;
            // Too small an excitation is raised; whether the device took it
            // stops the run only where the model says so.
            if (g_DeviceData.ExcitationCurrentCode.UInt() <= m.voltageLeastExcitation &&
                Stepped(WriteMakerSub44(m.voltageLeastExcitation)) != 1 && fe.excitationRaiseCounts)
                return 0;
        }
        if (sameKind) return 1;
        return RereadForNewKind(kUnitKpa, false, fe.variableCommand);
    });
    if (outOfRange) return 0;
    Show(result == 1 ? t.bridgeSucceeded : t.bridgeFailed, owner);
    return 1;
}

// A new object for each run, so no reading or flag from an earlier run is carried over.
int32_t AutoConfigConstCurrent(plat::HWND owner, uint8_t tempSensorCode, const SensorFrontEnd& fe) {
    ConstCurrentAutoConfig procedure(fe, owner);
    return procedure.Run(tempSensorCode);
}

// Writes fixed settings without measuring. Where the model has a function for the flap excitation,
// the code follows from the resistance of the chain; without one the two excitation writes are
// left out. The gain code is 0 in either case.
int32_t AutoConfigMagnetFlap(plat::HWND owner, uint8_t tempSensorCode, const SensorFrontEnd& fe, float resistanceOhm) {
    const AutoConfigTexts& t = fe.autoConfig.texts;
    const auto excitationFor = fe.autoConfig.flapExcitationFor;
    if (Show(t.flapQuestion, owner) != plat::IDYES) return 0;
    // Taken before the writes, because the new work mode replaces it. A device that was already in
    // this mode needs no new unit and has fewer progress steps.
    const uint32_t previous = g_DeviceData.SensorWorkMode.UInt();
    const bool sameKind = previous == kWorkModeMagnetFlap;
    const int32_t result = RunProgressBracket(sameKind ? 5 : 10, [&]() -> int32_t {
        if (WriteTempSensor(fe, tempSensorCode) != 1 || Stepped(WriteMakerSub42(kWorkModeMagnetFlap)) != 1)
            return 0;
        if (excitationFor && Stepped(WriteMakerSub41(kExcitationCurrent)) != 1) return 0;
        if (Stepped(WriteMakerSub40(0)) != 1) return 0;
        if (excitationFor && Stepped(WriteMakerSub44(excitationFor(resistanceOhm))) != 1) return 0;
        return sameKind ? 1 : RereadForNewKind(kUnitMm, false, fe.variableCommand);
    });
    ReportOutcome(result, t, owner);
    return result == 1 ? 1 : 0;
}

// Handles both temperature sensors. They differ in the question asked and in the work mode
// written; the excitation is by current for either.
int32_t AutoConfigTempSensor(plat::HWND owner, uint8_t tempSensorCode, const SensorFrontEnd& fe, SensorKind kind) {
    const AutoConfigTexts& t = fe.autoConfig.texts;
    const bool pt1000 = kind == SensorKind::Pt1000;
    if (Show(pt1000 ? t.pt1000Question : t.temperatureQuestion, owner) != plat::IDYES) return 0;
    const uint32_t previous = g_DeviceData.SensorWorkMode.UInt();
    // A model with the Pt1000 keeps the unit between its two sensors.
    const bool sameKind = previous == kWorkModePt100 || (fe.sixKinds && previous == kWorkModePt1000);
    const int32_t result = RunProgressBracket(sameKind ? 2 : 8, [&]() -> int32_t {
        // The temperature sensor's write only counts a step; the work mode
        // and the excitation decide the outcome.
        if (fe.tempSensorSetting) Stepped(WriteMakerSub0F(tempSensorCode));
        if (Stepped(WriteMakerSub42(pt1000 ? kWorkModePt1000 : kWorkModePt100)) != 1 ||
            Stepped(WriteMakerSub41(kExcitationCurrent)) != 1)
            return 0;
        if (sameKind) return 1;
        // Sent only when the kind changes, and before the settings are read again. A failure ends
        // the run, so RereadForNewKind is not reached.
        if (RunPageStep(165, HartRequest().Byte(2).Byte(2).Byte(1).Byte(1)) != 1) return 0;
        return RereadForNewKind(kUnitDegC, false, fe.variableCommand);
    });
    ReportOutcome(result, t, owner);
    return result == 1 ? 1 : 0;
}

// Returns 0 for a kind without a procedure, without showing anything. The resistance matters only
// to the magnetic flap.
int32_t RunAutoConfigProcedure(SensorKind kind, plat::HWND owner, uint8_t tempSensorCode, const SensorFrontEnd& fe,
                               float resistanceOhm) {
    switch (kind) {
    case SensorKind::ConstantCurrent: return AutoConfigConstCurrent(owner, tempSensorCode, fe);
    case SensorKind::ConstantVoltage: return AutoConfigConstVoltage(owner, tempSensorCode, fe);
    case SensorKind::Pt100:
    case SensorKind::Pt1000: return AutoConfigTempSensor(owner, tempSensorCode, fe, kind);
    case SensorKind::MagnetFlap: return AutoConfigMagnetFlap(owner, tempSensorCode, fe, resistanceOhm);
    case SensorKind::Ceramic:  // the device has no procedure for it
    case SensorKind::None: break;
    }
    return 0;
}

}  // namespace pcore

// ---------------------------------------------------------------------------
// The page

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore/page_worker.h"

namespace pcore {

namespace {

constexpr DictLabel kAutoLabels[] = {
    {kIdPageTitle, "AUTOCONFIG_DLG_TITLE", false}, {3029, "AUTOCONFIG_DLG_STATIC_S14", false},
    {3010, "AUTOCONFIG_DLG_STATIC_S15", false},    {3011, "AUTOCONFIG_DLG_STATIC_S16", false},
    {3013, "MANUCONFIG_DLG_STATIC_S1", false},     {CSnsrAutoConfigDlg::kIdAutoConfig, "AUTOCONFIG_BTN_S0", false},
};

}  // namespace

// Lays out the page below the shared sensor type controls.
plat::DialogTemplate CSnsrAutoConfigDlg::Template(bool tempSensorList) {
    std::vector<plat::ControlTemplate> b;
    AddSensorTypeControls(b);
    const uint32_t kReadOnly = plat::ES_AUTOHSCROLL | plat::ES_READONLY;
    // Without the temperature-sensor row the group and the buttons move up.
    const int lower = tempSensorList ? 0 : 16;
    b.push_back(plat::GroupBox("传感器配置", 3029, 12, 164, 396, 66 - lower));
    b.push_back(plat::LText("激励电流:", 3010, 24, 180, 100, 10));
    b.push_back(plat::EditText(kIdExcitation, 130, 178, 110, 12, kReadOnly));
    b.push_back(plat::LText("mA", 3012, 244, 180, 30, 10));
    b.push_back(plat::LText("放大倍数:", 3011, 24, 196, 100, 10));
    b.push_back(plat::EditText(kIdGain, 130, 194, 110, 12, kReadOnly));
    if (tempSensorList) {
        b.push_back(plat::LText("温度传感器:", 3013, 24, 212, 100, 10));
        // Starts disabled; ShowDeviceValues enables it once there are values to show.
        b.push_back(plat::ComboBox(kIdTempSensor, 130, 210, 110, 120,
                                   plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP | plat::WS_DISABLED));
    }
    b.push_back(plat::PushButton("读取", kIdReadButton, 130, 240 - lower, 52, 14));
    b.push_back(plat::PushButton("自动配置", kIdAutoConfig, 188, 240 - lower, 76, 14));
    return PageTemplate(kDialogId, 420, 300, "传感器自动配置", std::move(b));
}

plat::BOOL CSnsrAutoConfigDlg::OnInitDialog() {
    SensorPage::OnInitDialog();
    InitSensorPage(kAutoLabels);
    // The two language versions of the picture have neighbouring resource numbers, 12097 and
    // 12098.
    const int picture = 12097 + (g_LanguageDictionary.languageIndex == kLanguageOther ? 1 : 0);
    plat::StaticSetBitmap(GetDlgItem(kIdPicture), plat::LoadBitmap(GetModule(), picture));
    return plat::TRUE;
}

// Enables the fields that mean something for the chosen kind: the excitation for constant current,
// the gain for the two bridge kinds and ceramic.
void CSnsrAutoConfigDlg::OnKindShown(SensorKind kind) {
    EnableControls(m_hWnd, {3010, kIdExcitation, 3012}, kind == SensorKind::ConstantCurrent);
    EnableControls(m_hWnd, {3011, kIdGain},
                kind == SensorKind::ConstantCurrent || kind == SensorKind::ConstantVoltage ||
                    kind == SensorKind::Ceramic);
    // The total resistance of a magnetic-flap chain (pages that ask for it).
    if (frontEnd_.sixKinds) EnableControls(m_hWnd, {3013, kIdResistance, 3014}, kind == SensorKind::MagnetFlap);
    // Choosing a type without a procedure of its own, or the temperature,
    // leaves the button as it was.
    if (!IsTemperature(kind) && kind != SensorKind::Ceramic) plat::EnableWindow(GetDlgItem(kIdAutoConfig), true);
}

// The order matters: controls are enabled first, and write protection is applied last so that it
// has the final say over them.
void CSnsrAutoConfigDlg::ShowDeviceValues() {
    for (int id : {kIdPressure, kIdTemperature, kIdMagnetFlap}) plat::EnableWindow(GetDlgItem(id), true);
    SensorPage::ShowDeviceValues();
    const HartDeviceData& d = g_DeviceData;
    SetDlgItemText(kIdExcitation,
                   plat::FormatDouble("%.03f", ExcitationCodeToMilliamps(static_cast<uint8_t>(d.ExcitationCurrentCode.UInt()))));
    SetDlgItemText(kIdGain, WithDictUnits(GetGainText(d)));
    if (HasTempSensor()) plat::EnableWindow(tempSensor_.GetSafeHwnd(), true);
    if (IsWriteProtected() != 0) EnableControlsByWriteProtect(m_hWnd);
}

// The procedure's outcome is not passed on. OnOperationDone treats the end of this operation like
// that of a full read, whatever the procedure returned.
int32_t CSnsrAutoConfigDlg::RunAutoConfig() {
    RunAutoConfigProcedure(SelectedKind(), m_hWnd, TempSensorCode(), frontEnd_);
    return 1;
}

OperationResult CSnsrAutoConfigDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnterRead: return Posted(ReadSettings(kReadStale));
    case kOpReadAll: return Posted(ReadSettings(kReadAll));
    case kOpAutoConfig: return Posted(RunAutoConfig());
    default: return Posted(0);
    }
}

plat::LRESULT CSnsrAutoConfigDlg::OnOperationDone(int32_t operation, int32_t result) {
    // Also after a cancelled or failed procedure: the page shows what the
    // device holds now.
    return SensorPage::OnOperationDone(operation == kOpAutoConfig ? kOpReadAll : operation, result);
}

bool CSnsrAutoConfigDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED && id == kIdAutoConfig) {
        StartWorkerOperation(this, kOpAutoConfig);
        return true;
    }
    return SensorPage::OnCommand(id, code, control);
}

}  // namespace pcore
