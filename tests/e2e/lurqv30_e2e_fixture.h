// The LurqV30 plug-in end to end: the host connects over a pseudo-terminal
// to the simulated LurqV30, finds its section in the link file and loads
// LurqV30.so with the dynamic loader. Tests of every LurqV30 page derive
// from LurqV30PageTest.
#pragma once

#include <string>
#include <utility>

#include "lurqv30_device.h"
#include "models.h"
#include "praxot4_family_fixture.h"

namespace pagee2e {

class LurqV30PageTest : public T4FamilyPageTest {
protected:
    // device: the simulator model on the line (LurqV30 or one of its variants).
    explicit LurqV30PageTest(std::string device = "LurqV30") : T4FamilyPageTest("LurqV30", std::move(device)) {}
    // Runs f on the simulated device under its lock and returns its result.
    template <class F>
    auto Lurq(F&& f) {
        return DeviceAs<sim::LurqV30Device>(std::forward<F>(f));
    }
};

}  // namespace pagee2e
