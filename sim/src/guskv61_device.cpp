#include "guskv61_device.h"

#include "marbolt/maker_values.h"
#include "models.h"

namespace sim {

GuskV61Device::GuskV61Device(const GuskV61Options& o)
    : LevelHartDevice("GuskV61", LevelOptions{models::kGuskV61DeviceType,
                                              o.spare ? models::kGuskV61SpareDeviceId : models::kGuskV61DeviceId,
                                              0x21, o.sensorVersion, models::kGuskV61SubDeviceId}) {
    level.pinRequired = false;
    level.magnetBlock[4] = o.floatCount;
    level.parameters[levelcode::kCh2OutputSource].first = o.ch2Source;
    state.tag = "LT-61";
    state.message = "GUSK LEVEL SIMULATOR";
    // Write protection: data byte 0 switches it (0 off, 1 on).
    On(169, [this](const Bytes& r) {
        if (r.empty()) return HartReply{rc::kTooFewBytes, {}, false};
        if (r[0] > 1) return HartReply{rc::kInvalidSelection, {}, false};
        state.writeProtect = r[0];
        MarkChanged();
        return HartReply{rc::kSuccess, Bytes{state.writeProtect}, false};
    });
    if (o.spare) SetUpSpare();
}

void GuskV61Device::SetUpSpare() {
    state.tag = "LT-62";
    state.message = "GUSK SPARE TRANSMITTER";
    state.upperRange = 2000.0;
    state.dampingSeconds = 1.5;
    state.sensorSerial = 0x02A0B7;
    level.parameters[1] = {49, 25.0f};                 // bottom offset
    level.parameters[levelcode::kPvOutputMode].first = 1;
    level.magnetBlock[13] = 2;                          // response speed
    maker.trimFlags = 0;
    level.qcInspector = {'Q', 'C', '-', '1', '1', ' ', ' ', ' '};
    level.floatModel = {'F', 'L', '-', '7', '0', ' ', ' ', ' '};
    level.customUnitText = {'S', 'P', 'R', ' ', ' '};
}

HartReply GuskV61Device::MakerWrite(const Bytes& r) {
    if (r.size() >= 3 && r[0] == marbolt::maker::kMakerGuard[0] && r[1] == marbolt::maker::kMakerGuard[1] &&
        (r[2] == kStoreLowerTrim || r[2] == kStoreUpperTrim)) {
        ++maker.storeCount;
        maker.lastStoreSub = r[2];
        MarkChanged();
        Bytes reply(r.begin(), r.begin() + 3);
        reply.resize(20, 0);
        return HartReply{rc::kSuccess, reply, false};
    }
    return LevelHartDevice::MakerWrite(r);
}

std::unique_ptr<GuskV61Device> NewGuskV61(const GuskV61Options& options) {
    return std::make_unique<GuskV61Device>(options);
}

}  // namespace sim
