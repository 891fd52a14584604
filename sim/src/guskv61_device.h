// The GuskV61 magnetostrictive level transmitter: the maker's level
// transmitter with its own device type and without a service PIN. Writes
// are refused only while the device is write-protected; command 169 with
// one data byte (0 or 1) switches the protection and answers it.
#pragma once

#include <memory>

#include "level_device.h"

namespace sim {

struct GuskV61Options {
    uint8_t floatCount = 1;       // floats on the rod, 1 or 2
    uint8_t ch2Source = 0;        // the second output: 0 float 2, 1 temperature
    uint8_t sensorVersion = 0x7F; // below 128 the short sensor, else the long one
    // A second transmitter of the model, the target of a clone: its own
    // device id, tag, range and settings.
    bool spare = false;
};

class GuskV61Device : public LevelHartDevice {
public:
    explicit GuskV61Device(const GuskV61Options& options = {});

protected:
    // The limit trims' stores (201 sub-commands 0xFC lower, 0xFD upper)
    // beside the level transmitter's.
    HartReply MakerWrite(const Bytes& request) override;

private:
    static constexpr uint8_t kStoreLowerTrim = 0xFC, kStoreUpperTrim = 0xFD;
    void SetUpSpare();
};

std::unique_ptr<GuskV61Device> NewGuskV61(const GuskV61Options& options = {});

}  // namespace sim
