#include "guskv61_device.h"

#include "models.h"

namespace sim {

GuskV61Device::GuskV61Device(const GuskV61Options& o)
    : LevelHartDevice("GuskV61", LevelOptions{models::kGuskV61DeviceType, models::kGuskV61DeviceId, 0x21,
                                              o.sensorVersion, models::kGuskV61SubDeviceId}) {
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
}

std::unique_ptr<GuskV61Device> NewGuskV61(const GuskV61Options& options) {
    return std::make_unique<GuskV61Device>(options);
}

}  // namespace sim
