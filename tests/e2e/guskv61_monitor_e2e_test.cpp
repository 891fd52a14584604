// The GuskV61 monitor, self-test and review pages end to end.
#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

class GuskV61Watch : public LevelPageTest {
protected:
    GuskV61Watch() : LevelPageTest("GuskV61") {}
    // Finds the panel in use by two signs, being visible and holding control 12063. Hidden panels
    // are passed over, and the result is null when no panel is shown.
    static plat::HWND Panel(plat::HWND page) {
        for (plat::HWND h : plat::GetChildren(page))
            if (plat::IsWindowVisible(h) && plat::GetDlgItem(h, 12063)) return h;
        return nullptr;
    }
};

TEST_P(GuskV61Watch, MonitorReadsItsConfigurationAndPicksThePanel) {
    struct Case {
        uint8_t floats, source;
        int shown, absent;  // a value only that panel's family has, one it lacks
        std::vector<sim::Bytes> cycle;
        const char* shot;
    };
    const sim::Bytes first = {0, 1, 2, 3, 4, 64};
    // The source adds the request {7, 8} for one float. For two floats the cycle is the same with
    // either source, as the second request already asks for 7 and 8. An absent value of 0 means
    // there is nothing to check.
    const std::vector<Case> cases = {
        {1, 0, 12111, 12100, {first}, "guskv61_monitor_page"},
        {1, 1, 12100, 30038, {first, {7, 8}}, "guskv61_monitor_one_float_ch2"},
        {2, 0, 30038, 0, {first, {9, 7, 8, 11, 63}}, "guskv61_monitor_two_floats"},
        {2, 1, 30038, 0, {first, {9, 7, 8, 11, 63}}, "guskv61_monitor_two_floats_temperature"},
    };
    bool firstEntry = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        // The device is changed before either page opens, so the reads below pick up this round's
        // values. The dead zone of 150 set here is the "150 mm" expected further down.
        Level([&](sim::LevelHartDevice& d) {
            d.level.magnetBlock[4] = c.floats;
            d.level.magnetBlock[9] = 150;  // dead zone
            d.level.parameters[36].first = c.source;
            return 0;
        });
        // The second float page's Read takes in the floats and the source.
        const plat::HWND ch2 = OpenLeavingALoop(0, 2);
        ASSERT_TRUE(ch2);
        ClickAndSettle(ch2, 12059);
        // Counted only after the read on the second float page, so that the first command seen
        // belongs to the monitor page.
        const size_t before = sim.Requests().size();
        const plat::HWND page = Open(4, 0);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor([&] { return Panel(page) && !plat::GetDlgItemText(Panel(page), c.shown).empty(); }));
        // Waits for two full cycles, which is four polls when the cycle has two requests, so that
        // the return to the first request is seen as well.
        ASSERT_TRUE(WaitFor([&] { return AllData(before, 33).size() >= 2 * c.cycle.size(); }, 20000));
        if (c.absent) { EXPECT_EQ(plat::GetDlgItem(Panel(page), c.absent), nullptr); }
        // The magnet block is read at the first entry only (the second
        // float page read the rest), then every cycle is command 33.
        const std::vector<int> sent = CommandsSince(before);
        EXPECT_EQ(sent.front(), firstEntry ? 146 : 33);
        firstEntry = false;
        const std::vector<sim::Bytes> polls = AllData(before, 33);
        // The remainder picks the expected request: with two in a cycle, polls 0 and 2 must equal
        // the first and polls 1 and 3 the second.
        for (size_t i = 0; i < polls.size(); ++i) EXPECT_EQ(polls[i], c.cycle[i % c.cycle.size()]) << i;
        EXPECT_EQ(Text(page, 12087), "150 mm");
        EXPECT_EQ(Text(page, 30016), "N");
        EXPECT_EQ(Text(page, 12131), Dict("DIALOG1_COMBO5_L8_S1"));
        Screenshot(page, c.shot);
    }
    // Leaves the last round's polling loop. No message box may have appeared in any of the four
    // rounds.
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_P(GuskV61Watch, AFailedConfigurationReadStopsAtOnceAndShowsTheReenterView) {
    // The fault swallows three replies to command 15, which uses up the first attempt and both
    // repeats. That is why exactly three 15s are expected below, and one box at the end of them.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 15));
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t before = sim.Requests().size();
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    // 146 and 144 are not sent after the lost 15; no panel from unread records.
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 15, 15}));
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, 3015)));
    EXPECT_EQ(Panel(page), nullptr);
    ASSERT_FALSE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
}

TEST_P(GuskV61Watch, SelfTestSendsNothingOnEntryAndShowsTheKeys) {
    size_t before = sim.Requests().size();
    const plat::HWND page = Open(5, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_TRUE(CommandsSince(before).empty());

    // The count still starts from before the entry, so 48 is the first command this page causes.
    EXPECT_EQ(ClickAndSettle(page, 2016), (std::vector<int>{48}));
    for (int id : {15004, 15005, 15006, 2013, 2014}) EXPECT_EQ(Text(page, id), Dict("normal")) << id;

    // Key states: bit set = released. S 0x04 (30011), M 0x10 (30012), Z 0x02 (30013).
    const std::string up = Dict("DIALOG12_STATIC_S11"), down = Dict("DIALOG12_STATIC_S10");
    struct Keys {
        uint8_t state;
        std::string s, m, z;
    };
    // A plain click, because the loop started here keeps sending 244 until 19044 stops it and the
    // page would not settle in between.
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 244) >= 1; }));
    // 0x16 is 0x10 + 0x04 + 0x02, so all three keys are released, and 0x10 releases M alone. 0xE9
    // sets every bit except those three and must read as all pressed, which shows that the other
    // bits are ignored.
    for (const Keys& k : {Keys{0x16, up, up, up}, Keys{0x00, down, down, down}, Keys{0x10, down, up, down},
                          Keys{0xE9, down, down, down}}) {
        SCOPED_TRACE(int{k.state});
        Level([&](sim::LevelHartDevice& d) { d.maker.keys[0] = k.state; return 0; });
        // A new state reaches the page only with a later poll, so the three texts are awaited
        // together instead of being read at once.
        ASSERT_TRUE(WaitFor([&] {
            return Text(page, 30011) == k.s && Text(page, 30012) == k.m && Text(page, 30013) == k.z;
        })) << Text(page, 30011) << Text(page, 30012) << Text(page, 30013);
        if (k.state == 0x10) Screenshot(page, "guskv61_self_test_page");
    }
    ClickWhileRunning(page, 19044);
    ASSERT_TRUE(WaitFor(Settled));
    // Both start buttons must be usable again once the loop has ended.
    EXPECT_TRUE(Enabled(page, 3001));
    EXPECT_TRUE(Enabled(page, 2016));
}

TEST_P(GuskV61Watch, EntryShowsTheIdentityAndSaveReadsFiftyTwoAndWritesTheReport) {
    // Fixed values without wobble, because the saved report is compared with a stored one. Only
    // two user points are held, yet the save below still reads all eleven.
    Level([](sim::LevelHartDevice& d) {
        d.level.levelWobbleMm = 0;
        d.maker.trimFlags = 0x04 | 0x20;
        d.maker.userPointCount = 2;
        d.maker.user[0] = {1000.0f, 1002.5f};
        d.maker.user[1] = {2000.0f, 1999.0f};
        return 0;
    });
    size_t before = sim.Requests().size();
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 3010) == "GuskV60" && Settled(); })) << Text(page, 3010);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{0, 12, 13, 14, 15, 16, 202, 202, 202}));
    EXPECT_EQ(Text(page, 3008), "60A7-60C6-030521-0F6101");
    EXPECT_EQ(Text(page, 17080), Dict("off"));
    EXPECT_EQ(Text(page, 17078), "0.000 ~ 3000.000 " + Dict("unit_mm"));
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, 3001)));
    Screenshot(page, "guskv61_review_page");

    const std::string path = folder.Dir() + "review.inf";
    plat::test::AnswerFileDialog(path);
    before = sim.Requests().size();
    SaveReportByEnter(page);
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    // The suggested name is the number shown in 3008 without its dashes and without the 0521 in
    // the third part: 60A7, 60C6, 03, 0F6101.
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName, "60A760C6030F6101");
    const std::vector<int> sent = CommandsSince(before);
    EXPECT_EQ(sent.size(), 52u);
    std::vector<sim::Bytes> points;
    // Among the 202 requests, those for the user points are picked out by their length of 5 and
    // the 0x05 in byte 2. Byte 3 is the point's index, which must run from 0 to 10 in order.
    for (const sim::Bytes& b : AllData(before, 202))
        if (b.size() == 5 && b[2] == 0x05) points.push_back(b);
    ASSERT_EQ(points.size(), 11u);
    for (uint8_t i = 0; i < 11; ++i) EXPECT_EQ(points[i][3], i);
    const std::string bytes = ReadBytes(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);  // CRLF
    ExpectGoldenReport("guskv61_review_report", bytes);

    // A file that cannot be made: the model's own box, nothing left behind.
    plat::test::ClearRecords();
    // An ordinary file stands where the path needs a folder, so creating review.inf beneath it
    // must fail.
    const std::string blocked = folder.Dir() + "blocked";
    std::ofstream(blocked) << "a file";
    plat::test::AnswerFileDialog(blocked + "/review.inf");
    plat::test::AnswerMessageBox(plat::IDOK);
    SaveReportByEnter(page);
    ASSERT_FALSE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text,
              plat::SafeFormat(Dict("review_open_failed"), blocked + "/review.inf"));
    EXPECT_EQ(plat::test::MessageBoxes().back().caption, "");
}

INSTANTIATE_TEST_SUITE_P(Languages, GuskV61Watch, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
