// The PraxoS3VB0 transmitter: PraxoT4's device with other table sizes (21
// linearisation points, 11 user-trim points, a compensation grid of 11 x 11)
// and a sensor signal (device variable 4) that is a fixed quadratic of the
// pressure, so that a linearisation extended from three points maps it back.
// It has no sensor front end: the reads of sub-commands 0x40 to 0x44 answer
// with the work-mode code 1 whatever is asked, which the plug-in must ignore.
#pragma once

#include "praxot4_device.h"

namespace sim {

class PraxoS3VB0Device : public PraxoT4Device {
public:
    explicit PraxoS3VB0Device(const HartIdentity& identity);

    // The sensor signal in mV at a pressure in kPa.
    static double SignalMvAt(double kpa) { return 2.0 + 0.4 * kpa + 0.0008 * kpa * kpa; }
    float SensorSignalMv() const override { return static_cast<float>(SignalMvAt(SensorKpa())); }

protected:
    HartReply MakerRead(const Bytes& request) override;
};

}  // namespace sim
