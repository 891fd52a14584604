// The automatic set-up's device access and its three procedures, on the
// auto-configuration dialog's own thread: one transaction routine with its
// tries and lamps, the signal reads and the settling poll, the magnet block
// writes and the restores, the first step of every procedure, the polarity
// and threshold set-up, the signal check with its installation score and
// the rod-length detection. Every step goes into the procedure log.
#include <cmath>

#include "marbolt/maker_values.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/auto_config.h"

namespace pcore2 {

namespace {

namespace mk = marbolt::maker;
using plat::SafeFormat;

constexpr plat::UINT kAskBox = plat::MB_YESNO | plat::MB_ICONEXCLAMATION;
constexpr plat::UINT kWarnBox = plat::MB_ICONWARNING;
constexpr plat::UINT kErrBox = plat::MB_ICONERROR;
// Values of MagnetBlockByte0 that stop a measuring step. A status of 0x30 or 0x80 gets its own
// message box in the signal check and the rod-length detection; ConfigurePolarity tests for 0x30
// alone.
constexpr uint8_t kStatus30 = 0x30, kStatus80 = 0x80;

// A reading's integer part; 0 for what is no number or does not fit.
int32_t Whole(double v) {
    // The 2e9 limit lies below the int32_t maximum of 2147483647, so the cast below cannot
    // overflow. It cuts toward zero: 812.9 gives 812 and -3.7 gives -3.
    if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
    return static_cast<int32_t>(v);
}

double F(const pcore::HartVariable& v) { return v.Float(); }
int64_t I(const pcore::HartVariable& v) { return static_cast<int64_t>(v.UInt()); }

}  // namespace

// The enumerator's value is the index into form_.messages, so that table must keep the order of
// AutoConfigMessage.
int AutoConfigSession::Box(AutoConfigMessage m, plat::UINT style) {
    const FormMessage& msg = form_.messages[static_cast<size_t>(m)];
    return ui_.MessageBox(msg.text.Text(), msg.caption.Text(), style);
}

// An answer other than Yes counts as a No. It also sets declined_, which RunOperation weighs
// against changed_ to decide whether the device needs a restore.
bool AutoConfigSession::Confirmed(AutoConfigMessage m) {
    if (Box(m, kAskBox) == plat::IDYES) return true;
    declined_ = true;
    return false;
}

void AutoConfigSession::Step() { pcore::CallHost(marbolt::HostStepProgress); }

// Stages the request, sends it up to three times and decodes the answer into the shared device
// data that the procedures read afterwards. Returns 1 when the device carried the command out, 0
// when staging failed, the device refused or the reply belonged to another request, and otherwise
// the host's last result. Callers must therefore test for 1, not for non-zero.
int32_t AutoConfigSession::SendCommand(uint8_t command, const pcore::HartRequest& request) {
    // A request that could not be staged leaves before changed_ is touched, since nothing has
    // reached the device.
    if (pcore::StageRequest(request) != 1) return 0;
    // The magnet block, the fixed current and the maker writes change the
    // device (a lost reply too: the device may have carried it out).
    if (command == 147 || command == 40 || command == 201) changed_ = true;
    // The tries are counted by the loop below, so the host is set to a single attempt per call;
    // the value 3 is set again before the method returns.
    pcore::SetHostAttempts(1);
    int32_t result = 0;
    bool answered = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        pcore::HartReplyBuffer reply{};
        int32_t length = 0;
        ui_.SetLamp(true, true);
        result = pcore::CallHost(marbolt::HostSendCommand, &command, 1, reply, marbolt::kHartReplyBufferSize, &length);
        ui_.SetLamp(true, false);
        // The device answered and refused: no success, and asking again
        // gets the same answer.
        const bool refused = pcore::DeviceRefused(reply);
        // A reply to another request (a maker reply of another
        // sub-command) is no answer: nothing of it is taken.
        if (result == 1 && pcore::IsLongFrameReply(reply) &&
            !pcore::ReplyAnswersRequest(command, request.WireBytes(), reply)) {
            // Leaving here skips DecodeReplyFrame, so the values decoded earlier stay as they
            // were. The mismatch is not retried and reads as 0 to the caller.
            result = 0;
            break;
        }
        if (result == 1 || refused) {
            // A refused reply is decoded too, so what it carries reaches the device data although
            // the caller gets 0.
            pcore::DecodeReplyFrame(command, reply);
            if (refused) result = 0;
            else answered = true;
            break;
        }
        // The pause stands between tries, not after the last one: three failed tries wait twice.
        if (attempt < 2) plat::Pause(retryWaitMs);
    }
    // The receive lamp blinks for an accepted answer; a refusal, a foreign reply or silence leaves
    // it dark.
    if (answered) {
        ui_.SetLamp(false, true);
        plat::Pause(receiveBlinkMs);
        ui_.SetLamp(false, false);
    }
    pcore::SetHostAttempts(3);
    ui_.SetLamp(true, false);
    ui_.SetLamp(false, false);
    return result;
}

// Fetches the values that the procedures then take from LevelData(): position, strength, the
// status byte and variable 74. The result must be checked first, because after a failure those
// fields may still hold an earlier reading.
int32_t AutoConfigSession::SignalRead() {
    return SendCommand(33, pcore::HartRequest().Byte(4).Byte(64).Byte(11).Byte(65).Byte(74));
}

// The same read as SignalRead, but a success also tells the dialog to redraw its signal values.
int32_t AutoConfigSession::ReadSignalVariables() {
    const int32_t r = SignalRead();
    if (r == 1) ui_.SignalUpdated();
    return r;
}

int32_t AutoConfigSession::ModeRequest() { return SendCommand(145, AutoConfigModeRequest(true)); }

// Gives the device time to settle after a new setting while the display keeps updating. The result
// is that of the last request sent, which on passes 0, 5, 10 and so on is the mode request. The
// procedures ignore it and follow the poll with a read of their own where the values matter.
int32_t AutoConfigSession::PollSignalForEightSeconds() {
    const uint32_t start = plat::GetTickCount();
    const uint32_t length = plat::PauseLength(pollMs);
    int32_t result = 0;
    uint32_t now = start;
    // The test on pass 0 guarantees one read even for a length of zero. The unsigned difference
    // stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives 32 ms. Time is
    // checked between passes, so a slow last pass can overrun the length.
    for (int32_t pass = 0; pass == 0 || now - start < length; ++pass) {
        result = ReadSignalVariables();
        if (pass % 5 == 0) result = ModeRequest();
        now = plat::GetTickCount();
        plat::Sleep(1);
    }
    return result;
}

// Sends the whole block, so the caller should start from CurrentMagnetSettings and alter just the
// fields it means to change. A success advances the progress bar by one step.
int32_t AutoConfigSession::WriteMagnetBlock(const MagnetSettings& s) {
    const int32_t r = SendCommand(147, MagnetBlockRequest(s, LevelData()));
    if (r == 1) Step();
    return r;
}

int32_t AutoConfigSession::WriteFloatNumber(uint8_t floats) {
    // Command 145 also carries the plain mode request, so SendCommand cannot tell from the number
    // that this one writes. The mark is set here, before sending, because a lost reply may still
    // mean a changed device.
    changed_ = true;
    return SendCommand(145, FloatNumberRequest(floats));
}

// Command 40 holds the loop current at the given value in mA; 0 ends the fixed mode and lets the
// output follow the measurement again.
int32_t AutoConfigSession::FixCurrent(float ma) { return SendCommand(40, pcore::HartRequest().Float(ma)); }

// The ending of a successful signal check. Polarity, threshold and gain mode are left as the
// device now has them, since the check has just chosen them. The saved rod length is by then the
// one CheckSignalBody put there, so the new length is kept as well.
int32_t AutoConfigSession::RestoreUserSettings() {
    MagnetSettings s = CurrentMagnetSettings(LevelData());
    s.floatNumber = saved.floatNumber;
    s.deadZone = saved.deadZone;
    s.floatInterval = saved.floatInterval;
    s.rodLength = saved.rodLength;
    const int32_t r = WriteMagnetBlock(s);
    // The float number is sent only once the block was taken; a failure here leaves it as the
    // device has it.
    if (r != 1) return r;
    const int32_t f = WriteFloatNumber(saved.floatNumber);
    if (f == 1) Step();
    return f;
}

// The ending of a failed procedure: it puts back the full snapshot from ReadInitialState, apart
// from values the procedures replaced in saved on purpose, such as the rod length.
int32_t AutoConfigSession::RestoreAll() {
    MagnetSettings s = CurrentMagnetSettings(LevelData());
    s.floatNumber = saved.floatNumber;
    // A polarity found in this run outlives a later failure: when the polarity set-up succeeds and
    // the signal check after it fails, the block keeps the new polarity.
    if (!polarityFound_) s.polarity = saved.polarity;
    s.threshold = saved.threshold;
    s.deadZone = saved.deadZone;
    s.floatInterval = saved.floatInterval;
    s.gainMode = saved.gainMode;
    s.rodLength = saved.rodLength;
    const int32_t r = WriteMagnetBlock(s);
    if (r != 1) return r;
    return RestoreFloatNumber();
}

int32_t AutoConfigSession::RestoreFloatNumber() {
    const int32_t r = WriteFloatNumber(saved.floatNumber);
    if (r == 1) Step();
    return r;
}

int32_t AutoConfigSession::RestoreAfterRodLengthError() {
    // The limit goes into saved, not just into this write, because RunOperation calls RestoreAll
    // after the failed procedure and would otherwise write the old length over it.
    saved.rodLength = RodLengthLimit(sensorType);
    MagnetSettings s = CurrentMagnetSettings(LevelData());
    s.floatNumber = saved.floatNumber;
    s.deadZone = saved.deadZone;
    s.rodLength = saved.rodLength;
    const int32_t r = WriteMagnetBlock(s);
    if (r != 1) return r;
    return RestoreFloatNumber();
}

// Reads everything a procedure relies on and takes the snapshot that the restores write back. It
// sends no setting, so a failure at any point needs no restore, and RunOperation then leaves
// without one.
int32_t AutoConfigSession::ReadInitialState() {
    LevelDeviceData& d = LevelData();
    savedValid = false;
    int32_t r = ModeRequest();
    if (r != 1) return r;
    Step();
    // A device without a service PIN is not asked for it (its 169 switches
    // the write protection).
    if (form_.pinCheck) {
        const int32_t protection = SendCommand(169, pcore::HartRequest().Byte(0).Byte(0));
        if (protection == 1) Step();
        // The PIN state is judged before the result of the command, so a state other than 2 shows
        // the box even when the read itself failed. With the state at 2, a failed read still ends
        // the procedure just below.
        if (d.ServicePinState.UInt() != 2) {
            ui_.MessageBox(pcore::GetDictText("pin_invalid"), pcore::GetDictText("error"), kErrBox);
            return 0;
        }
        if (protection != 1) return protection;
    }
    const pcore::HartRequest versionQuery = pcore::HartRequest().Bytes(mk::kGuardedQuery);
    r = SendCommand(202, versionQuery);
    if (r == 0) {
        Step();
        return 0;
    }
    Log("Read Pole Type.");
    if (r != 1) return r;
    if ((r = SendCommand(146, {})) != 1) return r;
    Step();
    LogF("1, Read: NSPolarity=%02X(A0=N,A1=S), MagnetNumber=%d, DeadZone=%d, FloatInterval=%d, "
                   "SignalThreshold=%d, Magnification=0x%02X;",
                   I(d.NsPolarity), I(d.MagnetNumber), I(d.DeadZone), I(d.FloatInterval), I(d.SignalThreshold),
                   I(d.Magnification));
    if ((r = SendCommand(144, pcore::HartRequest().Byte(32))) != 1) return r;
    Step();
    LogF("Read Float Number: %d", I(d.MagnetNumber));
    if ((r = SendCommand(202, versionQuery)) != 1) return r;
    Step();
    ReadSensorType(&sensorType);
    LogF(sensorType == kSensorGuskL8 ? "2, Read: SENSOR_VERSION=%02X; TYPE_GuskL8;"
                                               : "2, Read: SENSOR_VERSION=%02X; TYPE_GuskL20;",
                   I(d.SensorVersion));
    // Taken after the block, the float number and the sensor type were read and before the first
    // write, so it holds the operator's own settings. savedValid turns true only from here on.
    saved = CurrentMagnetSettings(d);
    savedValid = true;
    Log("Save User Data");
    return 1;
}

// ---------------------------------------------------------------------------
// Polarity and threshold

int32_t AutoConfigSession::ConfigurePolarity() {
    // Measures float 1 under both polarities at two thresholds each, lets DecidePolarity judge the
    // readings, writes the chosen polarity and checks it against the device's echo. Returns 1 only
    // when the echo names N or S; RunOperation then keeps that polarity through any later restore.
    LevelDeviceData& d = LevelData();
    int32_t type = sensorType;
    if (ReadSensorType(&type) == 1) {
        sensorType = type;
        // Asked before the first write, so a No here leaves changed_ false and RunOperation sends
        // nothing more.
        if (!Confirmed(type == kSensorGuskL8 ? AutoConfigMessage::ConfirmPolarityL8
                                             : AutoConfigMessage::ConfirmPolarityL20))
            return 0;
        const int32_t w = WriteFloatNumber(1);
        if (w == 1) Step();
        Log("Set 1 Float;");
        if (w == 1) ReadSignalVariables();
    }
    ReadSensorType(&type);
    sensorType = type;
    const uint16_t deadZone = PolarityDeadZone(type);
    polarity = PolarityReadings{};
    polarity.sensorType = type;
    struct Setting {
        uint8_t polarity;
        uint16_t threshold;
        const char* name;
    };
    constexpr Setting kSettings[] = {
        {kPolarityN, 555, "N555"}, {kPolarityN, 800, "N800"}, {kPolarityS, 555, "S555"}, {kPolarityS, 800, "S800"}};
    // Both thresholds are tried for one polarity before the next, and DecidePolarity compares each
    // pair. N readings of 1200 and 1203 differ by 3 and count as stable; 1200 and 1210 differ by
    // 10 and do not, the limit being 5.
    for (const Setting& t : kSettings) {
        LogAt("pass", "Set NSPolarity: %02X, SignalThreshold=%d mV; DeadZone=%d mm; Mode=%02X;", t.polarity,
              t.threshold, deadZone, I(d.Magnification));
        MagnetSettings s = CurrentMagnetSettings(d);
        s.polarity = t.polarity;
        s.threshold = t.threshold;
        s.deadZone = deadZone;
        // A reading under a setting the device did not take decides
        // nothing: the set-up stops.
        int32_t r = SendCommand(147, MagnetBlockRequest(s, d));
        if (r != 1) return r;
        Step();
        // The result of the poll is not used. The separate read after it decides whether there is
        // a reading under this setting.
        PollSignalForEightSeconds();
        Log("Sleep 10s", "pass");
        if ((r = SignalRead()) != 1) return r;
        Step();
        const double x = F(d.Float1Sensor);
        const uint8_t status = static_cast<uint8_t>(d.MagnetBlockByte0.UInt());
        if (t.polarity == kPolarityN && t.threshold == 555) {
            polarity.n555 = polarity.ln5 = Whole(x);
            // Whole() turns a strength below 1, or one that is no number, into 0, so both end in
            // the no-signal stop below. Stopping at this first setting spares the three that would
            // follow.
            polarity.vn5 = Whole(F(d.Float1SignalStrength));
            if (status == kStatus30 || polarity.vn5 == 0) {
                Log("Error: SN5=E30 or signal VN5=0 error!");
                Box(AutoConfigMessage::NoSignal, kWarnBox);
                return 0;
            }
        } else if (t.polarity == kPolarityN) {
            polarity.n800 = Whole(x);
        } else if (t.threshold == 555) {
            polarity.s555 = Whole(x);
            polarity.ls5 = static_cast<float>(x);
            polarity.vs5 = static_cast<float>(F(d.Float1SignalStrength));
            if (status == kStatus30 || polarity.vs5 == 0) {
                Log("Error: SS5=E30 or signal VS5=0 error!");
                Box(AutoConfigMessage::NoSignalS, kWarnBox);
                return 0;
            }
        } else {
            polarity.s800 = Whole(x);
        }
        LogF(std::string("Read Float 1 Sensor ") + t.name + ": %.01f;", x);
    }
    if (const int32_t r = ReadSignalVariables(); r != 1) return r;
    ReadSensorType(&type);
    sensorType = polarity.sensorType = type;
    const PolarityDecision decision = DecidePolarity(polarity);
    MagnetSettings s = CurrentMagnetSettings(d);
    s.polarity = decision.polarity;
    // The measuring threshold and dead zone were temporary. The operator's values go back in the
    // same block as the chosen polarity, so the polarity procedure has only the float number left
    // to restore.
    s.threshold = saved.threshold;
    s.deadZone = saved.deadZone;
    switch (decision.outcome) {
    case PolarityOutcome::Unstable:
        Log("((abs(N555 - N800) > 5) && (abs(S555 - S800) > 5))");
        Box(AutoConfigMessage::Unstable, kWarnBox);
        return 0;
    // Only one polarity gave matching readings, so it is taken without the distance and strength
    // tests below. The operator's gain mode goes back with it.
    case PolarityOutcome::OneStable: {
        s.gainMode = saved.gainMode;
        int32_t r = SendCommand(147, MagnetBlockRequest(s, d));
        if (r == 1) {
            Step();
            r = ReadSignalVariables();
        }
        if (r != 1) {
            Box(AutoConfigMessage::PolarityWriteFailed, kWarnBox);
            return r;
        }
        LogAt("set", "Set NSPolarity: %02X, SignalThreshold=%d mV; DeadZone=%d mm; Mode=%02X;", s.polarity,
              s.threshold, s.deadZone, s.gainMode);
        break;
    }
    // Both polarities were stable. The outcomes that forbid a choice each log, show their box and
    // return 0; what is left is a decided polarity, which is written and given time to settle.
    default: {
        Log("((abs(N555 - N800) <= 5) && (abs(S555 - S800) <= 5))");
        if (decision.outcome == PolarityOutcome::TooFar) {
            const bool l8 = type == kSensorGuskL8;
            LogF(l8 ? "Error: Please move the float to a distance of 0.5 meters from the electronic "
                                "board![LS5=%.0f]"
                              : "Error: Please move the float to a distance of 2.0 meters from the electronic "
                                "board![LS5=%.0f]",
                           static_cast<double>(polarity.ls5));
            Box(l8 ? AutoConfigMessage::TooFarL8 : AutoConfigMessage::TooFarL20, kWarnBox);
            return 0;
        }
        if (decision.outcome == PolarityOutcome::Weak) {
            Log("Err_1: Signal strength is low, unable to configure! It may be due to weak magnetic properties of "
                "the floating ball or low sensitivity of the waveguide wire!");
            Box(AutoConfigMessage::Weak, kWarnBox);
            return 0;
        }
        Log("(VN5 >= 50) && (VS5 >= 50)");
        if (decision.outcome == PolarityOutcome::Indistinct) {
            Log("Err_2: Signal exception, unable to configure! It may be due to residual magnetism in the measuring "
                "rod or an unreasonable magnet structure!");
            Box(AutoConfigMessage::Undecided, kWarnBox);
            return 0;
        }
        const int32_t r = SendCommand(147, MagnetBlockRequest(s, d));
        if (r != 1) return r;
        Step();
        LogF("10, Write: tmpDeadZone=%d, Magnification=PGA_ENHANCE, NSPolarity=%02X(A0=N,A1=S), "
                       "SignalThreshold=%d;",
                       s.deadZone, s.polarity, s.threshold);
        PollSignalForEightSeconds();
        Log("Sleep 10s", "set");
        break;
    }
    }
    // The device's echo of the block says which polarity it took.
    const FormMessage& done = form_.messages[static_cast<size_t>(AutoConfigMessage::PolaritySet)];
    // An echo that is neither N nor S returns 0, and RunOperation then restores the saved polarity
    // because none counts as found.
    const uint32_t echoed = d.NsPolarity.UInt();
    if (echoed == kPolarityN || echoed == kPolarityS) {
        ui_.MessageBox(done.text.Text() + (echoed == kPolarityN ? " N." : " S."), done.caption.Text(), kWarnBox);
        return 1;
    }
    const FormMessage& unknown = form_.messages[static_cast<size_t>(AutoConfigMessage::PolarityUnknown)];
    // A model without its own text for this case gets the success text with the word for error
    // behind it.
    const std::string text = unknown.text.key || unknown.text.literal ? unknown.text.Text()
                                                                      : done.text.Text() + pcore::GetDictText("error");
    ui_.MessageBox(text, unknown.caption.Text(), kErrBox);
    return 0;
}

// ---------------------------------------------------------------------------
// Fixed loop current and the moved dead zone

void AutoConfigSession::FreeTheLoop(uint16_t deadZone) {
    // The flag is cleared before anything is sent, so a second call does nothing. The failure
    // endings can therefore free the loop with their own dead zone, and the wrappers can call this
    // again on every way out.
    if (!loopFixed_) return;
    loopFixed_ = false;
    MagnetSettings s = CurrentMagnetSettings(LevelData());
    s.deadZone = deadZone;
    // The dead zone goes back while the current is still held, so the output does not resume on a
    // reading taken with the moved dead zone. The release is sent even if this write fails.
    if (SendCommand(147, MagnetBlockRequest(s, LevelData())) == 1) Step();
    if (FixCurrent(0.0f) == 1) Step();
}

// ---------------------------------------------------------------------------
// What the signal check and the rod-length detection share

int32_t AutoConfigSession::WriteWorkingSetUp(const char* site) {
    // Puts the device into the measuring state: one float, 450 mV, the sensor's check dead zone
    // and gain mode 2. Polarity, float interval and rod length come from the current block. From
    // here on the device differs from the snapshot, so each ending must restore it.
    LevelDeviceData& d = LevelData();
    int32_t r = WriteFloatNumber(1);
    if (r != 1) return r;
    Step();
    Log("Write Float Number: 1", site);
    ReadSensorType(&sensorType);
    MagnetSettings s = CurrentMagnetSettings(d);
    s.threshold = 450;
    s.deadZone = CheckDeadZone(sensorType);
    s.gainMode = 2;
    if ((r = SendCommand(147, MagnetBlockRequest(s, d))) != 1) return r;
    Step();
    LogAt(site, "10, Write: tmpDeadZone=%d, Magnification=PGA_ENHANCE, SignalThreshold=%d;", s.deadZone, 450);
    PollSignalForEightSeconds();
    Log("Sleep 10s", site);
    return 1;
}

// On a failure the target keeps its old value, and the F1 log line then shows that old value. The
// second read refreshes the display and its result is dropped, but it can also renew the status
// byte that the callers test next.
int32_t AutoConfigSession::ReadPosition(float& into, bool first, const char* site) {
    const int32_t r = SignalRead();
    if (r == 1) {
        Step();
        into = static_cast<float>(F(LevelData().Float1Sensor));
        if (!first) LogAt(site, "Read F2: %.0f;", static_cast<double>(into));
        ReadSignalVariables();
    }
    if (first) LogAt(site, "Read F1: %.0f;", static_cast<double>(into));
    return r;
}

// Moves the dead zone 150 mm beyond the float, so that the next reading, F2, no longer comes from
// the float's own position. f1 must have been read before, and the callers fix the loop current
// first. With F1 at 1200 the dead zone becomes 1350; at 65500 the sum of 65650 exceeds 16 bits and
// the method returns 0 without sending.
int32_t AutoConfigSession::MoveDeadZonePastFloat(const char* site) {
    LevelDeviceData& d = LevelData();
    // A dead zone that does not fit its field is not sent.
    const auto farDeadZone = ToUInt16(static_cast<double>(f1) + 150);
    if (!farDeadZone) return 0;
    MagnetSettings s = CurrentMagnetSettings(d);
    s.deadZone = *farDeadZone;
    const int32_t r = SendCommand(147, MagnetBlockRequest(s, d));
    if (r != 1) return r;
    Step();
    LogF("Write Dead Zone = F1 + 150; Write: MagnetNumber=%d, DeadZone=%d, FloatInterval=%d, SignalThreshold=%d,Mode=%d;",
         I(d.MagnetNumber), static_cast<int64_t>(*farDeadZone), I(d.FloatInterval), I(d.SignalThreshold),
         I(d.Magnification));
    PollSignalForEightSeconds();
    Log("Sleep 10s", site);
    return 1;
}

// ---------------------------------------------------------------------------
// Signal check

int32_t AutoConfigSession::CheckFailureEnd(int32_t result) {
    FreeTheLoop(saved.deadZone);
    Log("Signal Check Failed!");
    Box(AutoConfigMessage::CheckFailed, kWarnBox);
    // Keeps a failure from reading as success: a 1 handed in becomes 0, and other results pass
    // through.
    return result == 1 ? 0 : result;
}

// Used up to the 300 mV reading, before the loop is ever fixed. If the last decoded status
// explains the failure, its message replaces the general one.
int32_t AutoConfigSession::CheckStatusEnd(int32_t result) {
    const uint32_t status = LevelData().MagnetBlockByte0.UInt();
    if (status == kStatus80 || status == kStatus30) {
        Box(status == kStatus80 ? AutoConfigMessage::Status80AtCheck : AutoConfigMessage::Status30AtCheck, kWarnBox);
        return 0;
    }
    return CheckFailureEnd(result);
}

// Wraps the body so that no return path can leave the loop held at 12 mA. After a normal end the
// flag is already clear and the call sends nothing.
int32_t AutoConfigSession::CheckSignal() {
    loopFixed_ = false;
    const int32_t r = CheckSignalBody();
    FreeTheLoop(saved.deadZone);
    return r;
}

int32_t AutoConfigSession::CheckSignalBody() {
    LevelDeviceData& d = LevelData();
    score = 0;
    Log("Signal Check.");
    // Asked before the working set-up goes out: a No leaves the device as
    // it was.
    if (!Confirmed(AutoConfigMessage::ConfirmMeasure)) return 0;
    int32_t r = WriteWorkingSetUp("check");
    if (r != 1) return CheckStatusEnd(r);
    if ((r = SendCommand(146, {})) != 1) return CheckStatusEnd(r);
    Step();
    LogF("Read: NSPolarity=%02X(A0=N,A1=S), MagnetNumber=%d, DeadZone=%d, FloatInterval=%d, "
                   "SignalThreshold=%d, Magnification=0x%02X;",
                   I(d.NsPolarity), I(d.MagnetNumber), I(d.DeadZone), I(d.FloatInterval), I(d.SignalThreshold),
                   I(d.Magnification));

    // The 450 mV reading.
    if ((r = SignalRead()) != 1) return CheckStatusEnd(r);
    Step();
    ui_.SignalUpdated();
    uint32_t status = d.MagnetBlockByte0.UInt();
    if (status == kStatus80 || status == kStatus30) {
        Box(status == kStatus80 ? AutoConfigMessage::Status80 : AutoConfigMessage::Status30, kWarnBox);
        return 0;
    }
    SignalResult result;
    v4 = static_cast<float>(F(d.Float1SignalStrength));
    l4 = static_cast<float>(F(d.Float1Sensor));
    grade4 = static_cast<float>(F(d.DeviceVariable74));
    // The result record is filled from this 450 mV reading; the half distance and the gain mode
    // are added at the end, before command 201 writes it to the device.
    result.polarity = static_cast<uint8_t>(d.NsPolarity.UInt());
    result.strength = v4;
    result.grade = grade4;
    result.position = l4;
    LogF("Read: S4=0x%02X, V4=%.0f, L4=%.0f;", static_cast<int64_t>(status), static_cast<double>(v4),
                   static_cast<double>(l4));
    if (v4 == 0) {
        Box(AutoConfigMessage::ZeroSignal, kWarnBox);
        return 0;
    }
    if ((r = ReadSignalVariables()) != 1) return CheckStatusEnd(r);

    // The score.
    score = UncappedScore(grade4);
    LogF("Original score = %.0f; (L4=%.1f, fL4=%.1f, V4=%.1f;)", score, static_cast<double>(l4),
                   static_cast<double>(l4) / 1000, static_cast<double>(v4));
    score = InstallationScore(grade4);
    LogF("Score = %.0f;", score);
    // A score of exactly 60 goes on. Below it the check ends with 0, so RunOperation restores the
    // operator's settings.
    if (score < 60) {
        // Nothing measured yet: the lengths show as unknown.
        ui_.ShowScore(Whole(score), -1000.0f, l4, 0.0f);
        return 0;
    }

    // The 300 mV reading.
    MagnetSettings s = CurrentMagnetSettings(d);
    s.threshold = 300;
    r = SendCommand(147, MagnetBlockRequest(s, d));
    if (r == 1) Step();
    Log("Write SignalThreshold = 300mV");
    if (r != 1) return CheckStatusEnd(r);
    PollSignalForEightSeconds();
    if ((r = SignalRead()) != 1) return CheckStatusEnd(r);
    Step();
    if ((r = ReadSignalVariables()) != 1) return CheckStatusEnd(r);
    status = d.MagnetBlockByte0.UInt();
    v3 = static_cast<float>(F(d.Float1SignalStrength));
    l3 = static_cast<float>(F(d.Float1Sensor));
    LogF("Read: S3=0x%02X, V3=%.0f, L3=%.0f;", static_cast<int64_t>(status), static_cast<double>(v3),
                   static_cast<double>(l3));

    // Status and stability.
    if (status == kStatus80 || status == kStatus30) {
        Box(status == kStatus80 ? AutoConfigMessage::Status80AtCheck : AutoConfigMessage::Status30AtCheck, kWarnBox);
        return 0;
    }
    // The working threshold goes back before the two positions are compared, so F1 and F2 are
    // measured at 450 mV, not at 300 mV.
    s = CurrentMagnetSettings(d);
    s.threshold = 450;
    if ((r = SendCommand(147, MagnetBlockRequest(s, d))) != 1) return CheckFailureEnd(r);
    Step();
    Log("Recover SignalThreshold = 450mV");
    // The float has not been moved on purpose, so a position that depends on the threshold points
    // to a disturbed signal. With L3 at 1203 and L4 at 1200 the shift is 3; InterferenceLevel
    // returns 0 for a shift that may pass.
    const double shift = std::fabs(static_cast<double>(l3) - l4);
    LogF("L3 - L4=%.0f;", shift);
    if (const int32_t level = InterferenceLevel(shift); level != 0) {
        const FormMessage& m =
            form_.messages[static_cast<size_t>(level == 2 ? AutoConfigMessage::Interference : AutoConfigMessage::Moves)];
        const std::string text = level == 2 ? SafeFormat(m.text.Text(), shift) : m.text.Text();
        if (level == 2 || form_.logsMoves) Log(text);
        ui_.MessageBox(text, m.caption.Text(), kErrBox);
        return 0;
    }
    // Ends the check on a bad status. The sensor's length limit replaces the saved rod length, so
    // the later RestoreAll writes the limit. The loop is freed before the box opens and is not
    // held while the operator reads it.
    const auto statusStop = [&](AutoConfigMessage at80) -> bool {
        const uint32_t st = d.MagnetBlockByte0.UInt();
        if (st != kStatus80 && st != kStatus30) return false;
        saved.rodLength = RodLengthLimit(sensorType);
        FreeTheLoop(saved.deadZone);
        Box(st == kStatus80 ? at80 : AutoConfigMessage::Status30, kWarnBox);
        return true;
    };

    // F1 with the working dead zone.
    r = ReadPosition(f1, true, "check");
    // The status is tested before the result, so a bad status gets its own message even if the
    // read failed.
    if (statusStop(AutoConfigMessage::Status80AtF1)) return 0;
    if (r != 1) return CheckFailureEnd(r);

    // F2 with the dead zone past the float, the loop held at 12 mA.
    if ((r = FixCurrent(12.0f)) != 1) return CheckFailureEnd(r);
    Step();
    loopFixed_ = true;
    // Remembered from the device data before the move, since the block written next replaces the
    // dead zone that data reports.
    const uint16_t workingDeadZone = static_cast<uint16_t>(d.DeadZone.UInt());
    if ((r = MoveDeadZonePastFloat("check")) != 1) {
        FreeTheLoop(workingDeadZone);
        return CheckFailureEnd(r);
    }
    r = ReadPosition(f2, false, "check");
    {
        const uint32_t st = d.MagnetBlockByte0.UInt();
        if (st == kStatus80 || st == kStatus30) {
            // Freed here with the working dead zone; the call inside statusStop, which would use
            // the saved one, then finds the flag clear and sends nothing.
            FreeTheLoop(workingDeadZone);
            if (statusStop(AutoConfigMessage::Status80)) return 0;
        }
    }
    if (r != 1) {
        FreeTheLoop(workingDeadZone);
        return CheckFailureEnd(r);
    }

    // Back to work.
    s = CurrentMagnetSettings(d);
    s.deadZone = workingDeadZone;
    if ((r = SendCommand(147, MagnetBlockRequest(s, d))) != 1) {
        FreeTheLoop(workingDeadZone);
        return CheckFailureEnd(r);
    }
    Step();
    if ((r = FixCurrent(0.0f)) != 1) {
        FreeTheLoop(workingDeadZone);
        return CheckFailureEnd(r);
    }
    Step();
    loopFixed_ = false;

    // The rod length lies midway between the two readings: F1 of 1200 and F2 of 2400 give 1200 +
    // 1200 / 2 = 1800.
    const double length = RodLengthFrom(f1, f2);
    rodLength = static_cast<float>(length);
    LogF("L=%.1f; (L=F1 + (F2 - F1) / 2)", length);
    ReadSensorType(&sensorType);
    // The thresholds by length appear in the log text only. The one that is written is chosen by
    // the score further down.
    LogF(sensorType == kSensorGuskL8 ? "L8阈值550mV@＜2m，450mV@＜5m，其它400mV。 杆长: %f，阈值: %d"
                                               : "L20阈值550mV@＜4m，450mV@＜10m，其它400mV。 杆长: %f，阈值: %d",
                   length, 450);

    // The working setting.
    uint16_t rod = static_cast<uint16_t>(d.MagnetBlockWord18.UInt());
    // Without the tick in the dialog the device's present rod length is kept. With it the measured
    // one is used, and a length that does not fit 16 bits fails the check.
    if (ui_.RodLengthChecked()) {
        const auto measured = ToUInt16(length);
        if (!measured) return CheckFailureEnd(0);
        rod = *measured;
    }
    // Both restores write saved.rodLength, so without this line the ending would put the old
    // length back over the one written below.
    saved.rodLength = rod;
    s = CurrentMagnetSettings(d);
    // A score of 70 or more gets 400 mV and gain mode 1. A score of 65 stays at 450 mV and keeps
    // the gain mode the block already has.
    s.threshold = score >= 70 ? 400 : 450;
    if (score >= 70) s.gainMode = 1;
    s.rodLength = rod;
    if ((r = SendCommand(147, MagnetBlockRequest(s, d))) != 1) return CheckFailureEnd(r);
    Step();
    LogF("配置信号阈值SignalThreshold: %d", static_cast<int64_t>(s.threshold));
    PollSignalForEightSeconds();
    Log("Sleep 10s");
    // Readings more than 2000 apart mark the length as unknown for the display; the length already
    // written to the device is not touched. F1 of 1200 and F2 of 3300 differ by 2100 and show as
    // unknown.
    if (std::fabs(static_cast<double>(f2) - f1) > 2000) rodLength = -1000.0f;
    // F2 below F1 gives a negative half, which is sent as 0, while the log shows both values.
    const double half = (static_cast<double>(f2) - f1) * 0.5;
    result.halfDistance = static_cast<float>(half > 0 ? half : 0.0);
    result.gainMode = s.gainMode;
    r = SendCommand(201, SignalResultRequest(result));
    const std::string values =
        SafeFormat(form_.LogText("201 - 80: magnet ns=%02X, signal strength=%.0f, f=%f (%f), F1 Sensor=%f, Magnification=%d;"),
                   I(d.NsPolarity), F(d.Float1SignalStrength), static_cast<double>(result.halfDistance), half,
                   static_cast<double>(f1), I(d.Magnification));
    if (r != 1) {
        Log("Write Failed: " + values);
        return CheckFailureEnd(r);
    }
    Step();
    Log("Write: " + values);
    Log("Signal Check OK!");
    return 1;
}

// ---------------------------------------------------------------------------
// Rod length

int32_t AutoConfigSession::DetectRodLength() {
    loopFixed_ = false;
    const int32_t r = DetectRodLengthBody();
    FreeTheLoop(CheckDeadZone(sensorType));
    return r;
}

int32_t AutoConfigSession::DetectRodLengthBody() {
    LevelDeviceData& d = LevelData();
    Log("Rod Length Check.", "rod");
    if (!Confirmed(AutoConfigMessage::ConfirmRodLength)) return 0;
    int32_t r = WriteWorkingSetUp("rod");
    if (r != 1) return r;
    // Unlike the check's version this one also writes a restore at once, with the sensor's length
    // limit, before the box opens. The loop has to be freed first, as the restore does not touch
    // the current.
    const auto statusStop = [&](AutoConfigMessage at80) -> bool {
        const uint32_t st = d.MagnetBlockByte0.UInt();
        if (st != kStatus80 && st != kStatus30) return false;
        FreeTheLoop(CheckDeadZone(sensorType));
        RestoreAfterRodLengthError();
        Box(st == kStatus80 ? at80 : AutoConfigMessage::Status30AtRod, kWarnBox);
        return true;
    };

    r = ReadPosition(f1, true, "rod");
    if (statusStop(AutoConfigMessage::Status80AtRodF1)) return 0;
    if (r != 1) return r;

    if ((r = FixCurrent(12.0f)) != 1) return r;
    Step();
    loopFixed_ = true;
    if ((r = MoveDeadZonePastFloat("rod")) != 1) return r;
    ReadSignalVariables();

    r = ReadPosition(f2, false, "rod");
    if (statusStop(AutoConfigMessage::Status80)) return 0;
    if (r != 1) return r;
    if ((r = FixCurrent(0.0f)) != 1) return r;
    Step();
    loopFixed_ = false;
    ReadSignalVariables();

    const double length = RodLengthFrom(f1, f2);
    rodLength = static_cast<float>(length);
    LogF("L=%.1f; (L=F1 + (F2 - F1) / 2)", length);
    MagnetSettings s = CurrentMagnetSettings(d);
    // The new length travels in one block with the operator's own threshold, dead zone and gain
    // mode, which also ends the measuring state. The polarity stays as the device has it.
    s.floatNumber = saved.floatNumber;
    s.threshold = saved.threshold;
    s.deadZone = saved.deadZone;
    s.gainMode = saved.gainMode;
    const auto rod = ToUInt16(length);
    if (rod) s.rodLength = *rod;
    // A length that does not fit the field is not written.
    r = rod ? SendCommand(147, MagnetBlockRequest(s, d)) : 0;
    if (r != 1) {
        LogF("Write: Rob Length = %.0f Failed!", length);
        // A model's text may name the length ("%d", its whole part).
        const FormMessage& m = form_.messages[static_cast<size_t>(AutoConfigMessage::RodLengthWriteFailed)];
        ui_.MessageBox(SafeFormat(m.text.Text(), static_cast<int64_t>(Whole(length))), m.caption.Text(), kWarnBox);
        return r == 1 ? 0 : r;
    }
    Step();
    LogF("Write: Rob Length = %.0f", length);
    // The working set-up had set one float, so the operator's number goes back. If this fails,
    // RestoreAll follows and writes the earlier rod length again, because saved was not updated
    // with the new one.
    if ((r = WriteFloatNumber(saved.floatNumber)) != 1) return r;
    Step();
    ReadSignalVariables();
    // The last value is the distance between the float and the rod end: a length of 1800 with F1
    // at 1200 shows 600.
    ui_.ShowRodLength(rodLength, f1, static_cast<float>(std::fabs(length - f1)));
    return 1;
}

// ---------------------------------------------------------------------------
// The dialog's worker

void AutoConfigSession::RunOperation(int32_t operation) {
    // An operation with no step count is unknown here and ends before anything is sent or logged.
    const int32_t steps = OperationSteps(operation);
    if (steps == 0) return;
    pcore::RunProgressBracket(steps, [this, operation]() -> int32_t {
        ResetAutoConfigLog();
        if (ReadInitialState() != 1) return 0;
        // The settings go back first, then the poll lets the device settle, so the last read shows
        // the signal under the final settings.
        const auto scoreEnding = [this] {
            ReadSignalVariables();
            RestoreUserSettings();
            PollSignalForEightSeconds();
            ReadSignalVariables();
            ui_.ShowScore(Whole(score), rodLength, f1, static_cast<float>(std::fabs(rodLength - f1)));
        };
        // A procedure that did not end well leaves the operator's settings
        // (with the polarity it found, if it found one); one the operator
        // declined before anything was written sends nothing more.
        polarityFound_ = false;
        changed_ = false;
        declined_ = false;
        // Stays 1 for the operations without a polarity part, so the branches below run them
        // directly; in a combined operation a failed polarity set-up skips the second part.
        int32_t r = 1;
        if (operation == kAcPolarity || operation == kAcPolarityCheck || operation == kAcPolarityRodLength) {
            r = ConfigurePolarity();
            polarityFound_ = r == 1;
        }
        if (operation == kAcPolarity) {
            if (r == 1) {
                ReadSignalVariables();
                // The float number is all that is left to restore, since the polarity set-up
                // already wrote the saved threshold and dead zone back.
                RestoreFloatNumber();
            }
        } else if (operation == kAcCheck || operation == kAcPolarityCheck) {
            if (r == 1) r = CheckSignal();
            if (r == 1) scoreEnding();
        } else if (r == 1) {
            r = DetectRodLength();
        }
        // A No to the first question of a run changes nothing and needs no restore. A No to the
        // second question, after the polarity was set, finds changed_ true: the restore runs and
        // keeps the new polarity.
        if (r != 1 && (changed_ || !declined_)) RestoreAll();
        return r;
    });
}

// One round of the live display. The 202 query is repeated on each pass until it returns something
// other than 0, after which a pass is the signal read alone. The result is that of the signal
// read, whatever the query gave.
int32_t AutoConfigSession::MonitorPass() {
    if (!sensorReadDone_ && SendCommand(202, pcore::HartRequest().Bytes(mk::kGuardedQuery)) != 0)
        sensorReadDone_ = true;
    return SignalRead();
}

}  // namespace pcore2
