// The Tromek user calibration end to end: 11 rows in percent collected from
// the simulated displacer transmitter every 100 ms, the working G value read
// and checked before anything is written (a G outside 0.2 to 2.0 writes
// nothing), the table written with the maker's 201 sub-commands, and this
// model's texts.
#include "tromek_fixture.h"

namespace pagee2e {
namespace {

constexpr int kCombo = 15010, kRead = 17046, kWrite = 17047, kState = 19032, kHeld = 19033;
constexpr int kCollected[11] = {15004, 15005, 15006, 2013, 2014, 2015, 15009, 15007, 19008, 19009, 15008};
constexpr int kReference[11] = {19083, 17017, 17018, 17019, 17020, 17021, 19021, 19022, 19023, 19024, 19025};
constexpr int kCollect[11] = {2016, 3001, 19044, 19045, 19046, 19047, 19048, 19049, 19050, 19051, 19052};

class TromekUserTrim : public TromekPageTest {
protected:
    void SetUp() override {
        TromekPageTest::SetUp();
        Tromek([](sim::TromekDevice& d) {
            d.level.levelWobbleMm = 0.0;
            // G by hand: the working G is the typed one.
            d.tromek.material = 0;
            d.tromek.inputG = 1.0f;
            return 0;
        });
    }
    plat::HWND Enter() {
        const plat::HWND page = Open(1, 0);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor([&] { return !Text(page, kState).empty() && Settled(); }));
        return page;
    }
    void Fill(plat::HWND page, const std::vector<std::string>& collected, const std::vector<std::string>& reference) {
        Select(page, kCombo, static_cast<int>(collected.size()) - 2);
        for (size_t i = 0; i < collected.size(); ++i) {
            Type(page, kCollected[i], collected[i]);
            Type(page, kReference[i], reference[i]);
        }
    }
    std::vector<int> WriteAnswered(plat::HWND page, std::vector<int> answers) {
        plat::test::ClearRecords();
        for (int a : answers) plat::test::AnswerMessageBox(a);
        return ClickAndSettle(page, kWrite);
    }
};

TEST_P(TromekUserTrim, ElevenRowsCollectedAndWrittenAfterTheGValue) {
    size_t from = sim.Requests().size();
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(from), (std::vector<int>{14, 15, 202, 202})) << "no 169, no 144";
    EXPECT_EQ(Text(page, 3006), Dict("LINETRIM_DLG_TITLE"));
    EXPECT_EQ(Text(page, 19034), "%");
    EXPECT_EQ(Text(page, 17058), "100.000");
    EXPECT_EQ(Text(page, kState), Dict("未校准"));
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kCombo)), 10);

    // Eleven points spread evenly; the last collected through its own
    // button, the popup sampling device variable 4.
    Select(page, kCombo, 9);
    Click(page, 17055);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(Text(page, kReference[i]), plat::FormatDouble("%.3f", 10.0 * i)) << i;
    for (int i = 0; i < 10; ++i) Type(page, kCollected[i], std::to_string(100 + 50 * i));
    Tromek([](sim::TromekDevice& d) {
        d.level.float1Mm = 700.0;
        return 0;
    });
    from = sim.Requests().size();
    Collect(page, kCollect[10], "tromek_user_collect_popup", {}, [&](plat::HWND popup) {
        EXPECT_EQ(plat::GetWindowText(popup), Dict("用户校准"));
    }, 2016);
    EXPECT_EQ(LastData(from, 33), (sim::Bytes{4, 0, 1, 2}));
    EXPECT_NEAR(std::stod(Text(page, kCollected[10])), 700.0, 1e-3);

    from = sim.Requests().size();
    std::vector<int> expected = {33, 201, 202, 201, 201};
    for (int i = 0; i < 11; ++i) expected.push_back(201);
    for (int c : {202, 201, 201, 201}) expected.push_back(c);
    EXPECT_EQ(WriteAnswered(page, {plat::IDYES}), expected);
    EXPECT_EQ(LastBox().text, BoxText("提示: 将把新的标定数据下载到仪表中!\\n原有的标定数据将清空!请确认是否需要继续?"));
    EXPECT_EQ(LastData(from, 33), (sim::Bytes{8, 8, 8, 8}));
    const auto writes = MakerData(from, 201);
    ASSERT_EQ(writes.size(), 17u);
    EXPECT_EQ(writes[0][0], 0x13);
    EXPECT_EQ((sim::Bytes{writes[0][1], writes[0][2], writes[0][3]}), (sim::Bytes{0, 0, 0}));
    EXPECT_FLOAT_EQ(sim::GetFloat(writes[0].data() + 4), 1.0f);
    EXPECT_EQ(writes[2][0], 0x03);
    EXPECT_EQ(writes[2][1], 11);
    EXPECT_EQ(writes[13][0], 0x05);
    EXPECT_EQ(writes[13][1], 10);
    EXPECT_FLOAT_EQ(sim::GetFloat(writes[13].data() + 4), 700.0f);
    EXPECT_FLOAT_EQ(sim::GetFloat(writes[13].data() + 9), 100.0f);
    EXPECT_EQ(Text(page, kHeld), "11");
    Tromek([](sim::TromekDevice& d) {
        EXPECT_FLOAT_EQ(d.tromek.calibratedG, 1.0f);
        EXPECT_EQ(d.maker.userPointCount, 11);
        EXPECT_TRUE(d.maker.trimFlags & 0x04);
        return 0;
    });
    Screenshot(page, "tromek_user_trim_page");
}

// A working G outside 0.2 to 2.0 is reported and nothing is written: not
// the G, not a point.
TEST_P(TromekUserTrim, AGOutsideItsRangeWritesNothing) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    for (float g : {0.15f, 2.5f}) {
        Tromek([g](sim::TromekDevice& d) {
            d.tromek.inputG = g;
            return 0;
        });
        Fill(page, {"100", "200", "300"}, {"0", "50", "100"});
        const size_t from = sim.Requests().size();
        EXPECT_EQ(WriteAnswered(page, {plat::IDYES, plat::IDOK}), std::vector<int>{33}) << g;
        EXPECT_EQ(LastBox().text,
                  plat::SafeFormat(Dict("当前校准G值不合理；当前值%.3f，合理范围为：0.2 ~ 2.0。"), static_cast<double>(g)));
        EXPECT_EQ(LastBox().caption, Dict("警告"));
        EXPECT_TRUE(AllData(from, 201).empty());
    }
    Tromek([](sim::TromekDevice& d) {
        EXPECT_FLOAT_EQ(d.tromek.calibratedG, 1.025f);
        EXPECT_EQ(d.maker.trimFlags & 0x04, 0);
        return 0;
    });
    // A G read that fails or comes back undecoded writes nothing either.
    Tromek([](sim::TromekDevice& d) {
        d.tromek.inputG = 1.0f;
        return 0;
    });
    for (auto kind : {sim::FaultKind::NoReply, sim::FaultKind::NoData}) {
        sim.InjectFault(sim::Fault(kind, 3, 33));
        const size_t from = sim.Requests().size();
        WriteAnswered(page, {plat::IDYES, plat::IDOK});
        EXPECT_EQ(LastBox().text, Dict("send_failed"));
        EXPECT_TRUE(AllData(from, 201).empty());
        sim.ClearFaults();
    }
    // A flag read that comes back without its flags writes no flags.
    Fill(page, {"100", "200", "300"}, {"0", "50", "100"});
    for (auto kind : {sim::FaultKind::Refuse, sim::FaultKind::NoData}) {
        sim.InjectFault(sim::Fault(kind, 1, 202));
        const size_t from = sim.Requests().size();
        EXPECT_EQ(WriteAnswered(page, {plat::IDYES, plat::IDOK}), (std::vector<int>{33, 201, 202}));
        EXPECT_EQ(Subs(from, 201), std::vector<int>{0x13});
        EXPECT_EQ(plat::test::MessageBoxes().size(), 2u) << "the question and the failure";
    }
    // The checks before the G: no count, an empty value, values out of order.
    Select(page, kCombo, 0);
    Type(page, kCollected[0], "");
    EXPECT_TRUE(WriteAnswered(page, {plat::IDOK}).empty());
    EXPECT_EQ(LastBox().text, Dict("错误: 采集值不能为空!"));
    Fill(page, {"100", "200", "150"}, {"0", "50", "100"});
    EXPECT_TRUE(WriteAnswered(page, {plat::IDOK}).empty());
    EXPECT_EQ(LastBox().text, Dict("错误：原始采集值升降序错误！"));
}

// On a write-protected device every control of the page is off after
// entering, Read too.
class TromekProtectedUserTrim : public TromekPageTest {
protected:
    TromekProtectedUserTrim() : TromekPageTest("TromekProtected") {}
};

TEST_P(TromekProtectedUserTrim, EveryControlOff) {
    const plat::HWND page = Open(1, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kState).empty() && Settled(); }));
    for (int id : {kRead, kWrite, kCombo, 17053, 17054, 17055, kCollect[0], kCollect[10], kReference[0]})
        EXPECT_FALSE(Enabled(page, id)) << id;
}

INSTANTIATE_TEST_SUITE_P(Languages, TromekUserTrim, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, TromekProtectedUserTrim, ::testing::Values("CN"));

}  // namespace
}  // namespace pagee2e
