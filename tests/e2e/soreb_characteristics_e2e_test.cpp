// The two characteristics pages of tree item {0, 1} against the simulated
// float transmitter: the flow page in flow mode, the level page in level
// mode; their reads (entry: only what is stale), their writes with the
// bytes they send, the controls locked while the device is protected or
// its PIN is not accepted, and a refused write half-way.
#include <gtest/gtest.h>

#include "soreb_fixture.h"

namespace pagee2e {
namespace {

constexpr int kRead = 12069, kWrite = 12068;

using Bytes = sim::Bytes;

class SorebFlowPage : public SorebPageTest {};
class SorebLevelPage : public SorebLevelPageTest {};

TEST_P(SorebFlowPage, ReadWriteAndTheTotaliser) {
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(plat::GetDlgItem(page, 19013)) << "the flow page";
    Screenshot(page, "soreb_flow_page");
    EXPECT_NEAR(std::stod(Text(page, 19012)), 0.998, 1e-6);
    EXPECT_EQ(Text(page, 18222), "degC");

    // Read: everything, in order.
    size_t from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kRead), (std::vector<int>{169, 15, 144, 144, 144}));
    EXPECT_EQ(AllData(from, 144), (std::vector<Bytes>{{3}, {1}, {0}}));
    // Entering again: 169 alone.
    EXPECT_EQ(ActAndSettle(page, [&] { ChooseInTree(0, 1); }), std::vector<int>{169});

    // Nothing changed: no 145, but 14 and 15 again.
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{14, 15}));
    // Gas chosen without a gas value edited: the medium alone.
    Select(page, 15010, 1);
    EXPECT_TRUE(Enabled(page, 19007));
    EXPECT_FALSE(Enabled(page, 19012));
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{145, 14, 15}));
    EXPECT_EQ(LastData(from, 145), Guarded({16, 1}));
    EXPECT_EQ(Soreb([](sim::SorebDevice& d) { return d.soreb.medium; }), 1);
    // A gas value: the group with the units as read.
    Type(page, 19007, "1.5");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{145, 14, 15}));
    EXPECT_EQ(LastData(from, 145), Cat(Cat(Cat(Guarded({1, 91}), FloatBytes(1.5f)), Cat({237}, FloatBytes(0.101f))),
                                       Cat({32}, FloatBytes(20.0f))));
    // Back to liquid with a liquid value: medium, then 18 bytes, the last five zero.
    Select(page, 15010, 0);
    Type(page, 19013, "7.5");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{145, 145, 14, 15}));
    EXPECT_EQ(AllData(from, 145).back(),
              Cat(Cat(Cat(Guarded({0, 91}), FloatBytes(0.998f)), Cat({91}, FloatBytes(7.5f))), {0, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(Soreb([](sim::SorebDevice& d) { return d.soreb.floatDensity.second; }), 7.5f);

    // The totaliser: refused, then confirmed.
    plat::test::AnswerMessageBox(plat::IDNO);
    EXPECT_TRUE(ClickAndSettle(page, 19044).empty());
    plat::test::AnswerMessageBox(plat::IDYES);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 19044), std::vector<int>{143});
    EXPECT_EQ(LastData(from, 143), Guarded({}));
    EXPECT_EQ(Soreb([](sim::SorebDevice& d) { return d.soreb.totalM3; }), 0.0);
}

TEST_P(SorebFlowPage, LockedWhileProtectedOrWithoutThePin) {
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    for (int lock : {0, 1}) {
        SCOPED_TRACE(lock);
        Soreb([lock](sim::SorebDevice& d) {
            d.state.writeProtect = lock == 0 ? 1 : 0;
            d.level.pinState = lock == 1 ? sim::kPinInvalid : sim::kPinValid;
        });
        ClickAndSettle(page, kRead);
        for (int id : {kWrite, 19007, 19010, 19011, 19012, 19013, 15010}) EXPECT_FALSE(Enabled(page, id)) << id;
        for (int id : {kRead, 19044}) EXPECT_TRUE(Enabled(page, id)) << id;
    }
    // The device refuses the write half-way: no 14 and 15 after it.
    Soreb([](sim::SorebDevice& d) { d.level.pinState = sim::kPinValid; });
    ClickAndSettle(page, kRead);
    Type(page, 19012, "0.9");
    Soreb([](sim::SorebDevice& d) { d.level.pinState = sim::kPinInvalid; });
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, kWrite), std::vector<int>{145});
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Refused(16, "command_disabled"));
}

TEST_P(SorebLevelPage, ReadWriteAndEnter) {
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(plat::GetDlgItem(page, 2017)) << "the level page";
    Screenshot(page, "soreb_level_page");
    EXPECT_EQ(Text(page, 15004), Dict("liquid"));
    EXPECT_EQ(Text(page, 15005), "0.850");
    EXPECT_EQ(Text(page, 15006), "120.500");
    // The weight with automatic decimals.
    EXPECT_NE(Text(page, 2013), "350.250");
    EXPECT_NEAR(std::stod(Text(page, 2013)), 350.25, 1e-6);

    size_t from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kRead), (std::vector<int>{169, 144, 202, 202, 202}));
    EXPECT_EQ(AllData(from, 202), (std::vector<Bytes>{Guarded({0x40, 0, 0}), Guarded({0x41, 0, 0}),
                                                      Guarded({0x42, 0, 0})}));
    EXPECT_EQ(ActAndSettle(page, [&] { ChooseInTree(0, 1); }), std::vector<int>{169});

    // The volume unit alone: one 201 with the volume as read.
    Select(page, 15010, 1);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), std::vector<int>{201});
    EXPECT_EQ(LastData(from, 201), Cat(Cat(Guarded({0x41, 0, 0, 244}), FloatBytes(120.5f)),
                                       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The mounting form: bytes 4 to 19 zero.
    Select(page, 2017, 1);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), std::vector<int>{201});
    EXPECT_EQ(LastData(from, 201), Cat(Guarded({0x40, 1}), Bytes(16, 0)));
    // The density: 145 group 2 with the unit as read.
    Type(page, 15005, "0.9");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), std::vector<int>{145});
    EXPECT_EQ(LastData(from, 145), Cat(Guarded({2, 91}), FloatBytes(0.9f)));

    // Enter in the weight edit writes.
    Type(page, 2013, "400");
    from = sim.Requests().size();
    EXPECT_EQ(ActAndSettle(page, [&] { PressEnter(page, 2013); }), std::vector<int>{201});
    EXPECT_EQ(LastData(from, 201), Cat(Cat(Guarded({0x42, 0, 0, 60}), FloatBytes(400.0f)), Bytes(10, 0)));
    EXPECT_TRUE(plat::IsWindowVisible(page));

    // Without the PIN the controls are locked, and Enter writes nothing.
    Soreb([](sim::SorebDevice& d) { d.level.pinState = sim::kPinInvalid; });
    ClickAndSettle(page, kRead);
    for (int id : {kWrite, 15005, 15006, 2013, 15010, 2012, 2017}) EXPECT_FALSE(Enabled(page, id)) << id;
    from = sim.Requests().size();
    PressEnter(page, 2013);
    plat::test::Settle(300);
    EXPECT_TRUE(CommandsSince(from).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, SorebFlowPage, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, SorebLevelPage, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
