// The Tavik_UNICODE pages end to end: the program connected over a
// pseudo-terminal to the simulated capacitive transmitter (Tavik_UNICODE,
// or TavikProtected, write-protected), the plug-in loaded by the dynamic
// loader, the simulator's time held still.
#pragma once

#include "tavik_device.h"
#include "yvrel_fixture.h"

namespace pagee2e {

class TavikPageTest : public YvrelPageTest {
protected:
    explicit TavikPageTest(std::string device = "") : YvrelPageTest("Tavik_UNICODE", std::move(device)) {}
    template <class F>
    auto Tavik(F&& f) {
        return DeviceAs<sim::TavikDevice>(f);
    }
};

}  // namespace pagee2e
