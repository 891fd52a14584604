/*
 * Extends the PraxoT2V0B device by answering the requests this model treats differently and
 * passing the others to the base class. Its constructor runs after the base's, so On and Off here
 * replace or remove handlers already registered. Values a test has queued pass through
 * bridgeSignal_ and rawCode_, which are filled just before a HART 33 request is answered and
 * emptied right after it.
 */
#include "cirntv70_device.h"

#include <algorithm>

#include "marbolt/maker_values.h"

namespace sim {

namespace {

HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

constexpr uint8_t kSubOutputRate = 0x43;
constexpr uint8_t kWorkModeMeasuring = 5;

}  // namespace

CirnTV70Device::CirnTV70Device(const HartIdentity& identity, std::string model)
    : PraxoT2V0BDevice(identity, std::move(model)) {
    SetTableSizes(15, 5, 8, 3);
    maker.excitationCode = 36;  // 1 mA
    maker.gainCode = 2;
    RegisterCirnTV70();
}

double CirnTV70Device::ExcitationMa() const {
    // Code 18 gives 18 x 3300 / 119850, about 0.496 mA. The same formula would make 0.991 of code
    // 36, so that one is answered as exactly 1.
    return maker.excitationCode == 36 ? 1.0 : maker.excitationCode * 3300.0 / 119850.0;
}

std::optional<std::pair<uint8_t, float>> CirnTV70Device::DeviceVariable(uint8_t code) const {
    if (code == 4 && bridgeSignal_) return std::pair{unit::kMillivolt, *bridgeSignal_};
    if (code == 5 && rawCode_) return std::pair{unit::kNone, *rawCode_};
    return PraxoT2V0BDevice::DeviceVariable(code);
}

HartReply CirnTV70Device::MakerWrite(const Bytes& r) {
    // The length test covers r[2] and r[3] below. A request that is short or lacks the guard bytes
    // goes to the base class untouched.
    if (r.size() >= 5 && r[0] == marbolt::maker::kMakerGuard[0] && r[1] == marbolt::maker::kMakerGuard[1]) {
        switch (r[2]) {
        case kSubOutputRate: {
            if (r[3] != 85 && r[3] != 90) return Fail(rc::kInvalidSelection);
            outputRate = r[3];
            MarkChanged();
            Bytes echo(r);
            echo.resize(20, 0);
            return HartReply{rc::kSuccess, echo, false};
        }
        case 0x42:
            // The constant-current measurement's own work mode.
            if (r[3] == kWorkModeMeasuring) {
                // The base class sees a copy asking for mode 0, so its own checks and effects
                // apply. Mode 5 is stored, and put into the reply, only if it accepts.
                Bytes pressure(r);
                pressure[3] = 0;
                HartReply reply = PraxoT2V0BDevice::MakerWrite(pressure);
                if (reply.responseCode == rc::kSuccess) {
                    maker.workMode = kWorkModeMeasuring;
                    if (reply.data.size() > 3) reply.data[3] = kWorkModeMeasuring;
                }
                return reply;
            }
            break;
        case 0xC0: return Fail(rc::kInvalidSelection);
        default: break;
        }
    }
    return PraxoT2V0BDevice::MakerWrite(r);
}

HartReply CirnTV70Device::MakerRead(const Bytes& r) {
    if (r.size() >= 5 && r[2] == kSubOutputRate && r[0] == marbolt::maker::kMakerGuard[0] &&
        r[1] == marbolt::maker::kMakerGuard[1]) {
        Bytes d{kSubOutputRate, outputRate, 0};
        d.resize(18, 0);
        return HartReply{rc::kSuccess, d, false};
    }
    if (r.size() >= 3 && r[2] == 0xC0) return Fail(rc::kInvalidSelection);
    return PraxoT2V0BDevice::MakerRead(r);
}

void CirnTV70Device::RegisterCirnTV70() {
    for (uint8_t absent : {164, 165, 184, 185, 238, 239}) Off(absent);
    // The eleven installation options, read and written alike.
    const auto options = [this] { return Bytes(maker.installOptions.begin(), maker.installOptions.begin() + 11); };
    On(128, [options](const Bytes&) { return HartReply{rc::kSuccess, options(), false}; });
    On(129, [this, options](const Bytes& r) {
        if (r.size() < 11) return Fail(rc::kTooFewBytes);
        // The length is checked first, so a short request never leaves the options half written.
        std::copy_n(r.begin(), 11, maker.installOptions.begin());
        MarkChanged();
        return HartReply{rc::kSuccess, options(), false};
    }, true);
    // HART 33, four slots at most; the queued values stand for one request.
    On(33, [this](const Bytes& r) {
        const auto take = [&](uint8_t code, std::deque<float>& queue, std::optional<float>& slot) {
            slot.reset();
            // A queued value is used up only by a request that names its code. A code listed twice
            // still takes one value.
            if (!queue.empty() && std::find(r.begin(), r.end(), code) != r.end()) {
                slot = queue.front();
                queue.pop_front();
            }
        };
        take(4, nextBridgeSignals, bridgeSignal_);
        take(5, nextRawCodes, rawCode_);
        HartReply reply = DeviceVariableSlots(r, 24);
        bridgeSignal_.reset();
        rawCode_.reset();
        return reply;
    });
}

CirnTV60Device::CirnTV60Device(const HartIdentity& identity) : CirnTV70Device(identity, "CirnTV60") {
    Off(155);
    Off(189);
}

}  // namespace sim
