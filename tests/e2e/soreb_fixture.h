// The Soreb_UNICODE pages end to end: the program connected over a
// pseudo-terminal to the simulated float transmitter in flow mode
// (Soreb_UNICODE) or level mode (Soreb_UNICODE_Level), the plug-in loaded by
// the dynamic loader, the simulator's time held still.
#pragma once

#include "soreb_device.h"
#include "yvrel_fixture.h"

namespace pagee2e {

// The parameter's language; the device of the test's mode.
class SorebPageTest : public YvrelPageTest {
protected:
    explicit SorebPageTest(bool level = false) : YvrelPageTest("Soreb_UNICODE", level ? "Soreb_UNICODE_Level" : "") {}
    template <class F>
    auto Soreb(F&& f) {
        return DeviceAs<sim::SorebDevice>(f);
    }
};

class SorebLevelPageTest : public SorebPageTest {
protected:
    SorebLevelPageTest() : SorebPageTest(true) {}
};

}  // namespace pagee2e
