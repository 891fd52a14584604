// The range page of every plug-in whose limit write goes out as command
// 132, through the program against its simulated transmitter, with the
// limits shown in another unit than the one 132 carries: a limit the
// engineer leaves alone goes back as the device took it, so that writing
// the other limit again and again leaves it where it is; a write that
// changes no limit sends no 132.
#include "page_e2e_fixture.h"

namespace pagee2e {
namespace {

class RangeLimitsKept : public PluginPageTest {
protected:
    RangeLimitsKept() : PluginPageTest(Case()) {}

    // The data of the first 132 since the request count.
    sim::Bytes LimitWriteSince(size_t before) {
        const auto log = sim.Requests();
        for (size_t i = before; i < log.size(); ++i)
            if (log[i].command == 132) return log[i].data;
        return {};
    }
    // Whether the command went out since the request count.
    bool SentSince(size_t before, int command) {
        const std::vector<int> c = CommandsSince(before);
        return std::find(c.begin(), c.end(), command) != c.end();
    }
    double LowerHeld() {
        return Device([](sim::MakerHartDevice& d) { return d.state.lowerSensorLimitKpa; });
    }
};

TEST_P(RangeLimitsKept, AnUntouchedLimitStaysWhereTheDeviceHasIt) {
    sim.SetTimeRunning(false);
    // psi (inches for the level model), whose factor in the model's table
    // and in the simulator differ in the last digits (psi).
    const uint8_t unit = Case() == "LurqV30" ? 47 : 6;
    Device([&](sim::MakerHartDevice& d) {
        d.state.rangeUnit = d.state.sensorLimitsUnit = unit;
        d.state.lowerSensorLimitKpa = -50.0;
        return 0;
    });
    const plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2013) != "" && Settled(); }));
    ASSERT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, 2013)));

    sim::Bytes lowerTaken;
    double lowerHeld = 0;
    for (const char* upper : {"30", "31", "32"}) {
        SCOPED_TRACE(upper);
        const size_t before = sim.Requests().size();
        Type(page, 2013, upper);
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return Settled() && SentSince(before, 14); }));
        plat::test::Settle();
        const sim::Bytes q = LimitWriteSince(before);
        ASSERT_EQ(q.size(), 13u);
        const sim::Bytes lower(q.begin() + 9, q.end());
        // The first write can only send the shown lower limit converted
        // back; from then on it goes as the device took it.
        if (lowerTaken.empty()) {
            lowerTaken = lower;
            lowerHeld = LowerHeld();
            continue;
        }
        EXPECT_EQ(lower, lowerTaken);
        EXPECT_EQ(LowerHeld(), lowerHeld);
    }

    // The serial number alone: no limit write.
    const size_t before = sim.Requests().size();
    Type(page, 15004, "4660");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Settled() && SentSince(before, 49); }));
    const std::vector<int> sent = CommandsSince(before);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 132), 0);
    EXPECT_EQ(LowerHeld(), lowerHeld);
}

INSTANTIATE_TEST_SUITE_P(Models, RangeLimitsKept,
                         ::testing::Values("EN/PraxoP", "EN/PraxoT4", "EN/PraxoT3", "EN/PraxoS3VB0", "EN/PraxoT2V0B",
                                           "EN/PraxoT2VA5", "EN/PraxoT2PVA5", "EN/CirnTV70", "EN/CirnTV60",
                                           "EN/LurqV30", "EN/FluvoT3V20"));

}  // namespace
}  // namespace pagee2e
