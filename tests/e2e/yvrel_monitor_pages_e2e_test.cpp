// The Yvrel_UNICODE monitor, self-test and review pages end to end.
#include <regex>
#include <sys/stat.h>

#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

class YvrelMonitorPages : public YvrelPageTest {
protected:
    // The visible sub-panel of the monitor page.
    static plat::HWND Panel(plat::HWND page) {
        for (plat::HWND h : plat::GetChildren(page))
            if (plat::IsWindowVisible(h) && plat::GetDlgItem(h, 12063)) return h;
        return nullptr;
    }
    // The requests of command 33 since from, each as its codes.
    std::vector<sim::Bytes> Polls(size_t from) { return AllData(from, 33); }
};

// Every sample the monitor page takes in, with its panel's texts once it
// has handled it.
class PanelSamples {
public:
    struct Sample {
        int32_t result;
        std::map<int, std::string> texts;
    };
    PanelSamples(plat::HWND page, std::vector<int> ids) {
        plat::test::ObservePostedMessages([this, page, ids](plat::HWND h, plat::UINT msg, plat::WPARAM wp, plat::LPARAM) {
            if (h != page || msg != marbolt::WM_PAGE_SAMPLE) return;
            Sample s{static_cast<int32_t>(wp), {}};
            plat::HWND panel = nullptr;
            for (plat::HWND c : plat::GetChildren(page))
                if (plat::IsWindowVisible(c) && plat::GetDlgItem(c, 12063)) panel = c;
            for (int id : ids) s.texts[id] = panel ? plat::GetDlgItemText(panel, id) : "?";
            seen.push_back(std::move(s));
        });
    }
    ~PanelSamples() { plat::test::ObservePostedMessages({}); }
    std::vector<Sample> seen;
};

TEST_P(YvrelMonitorPages, MonitorPicksItsPanelByTheFloatsAndTheSecondChannel) {
    struct Case {
        uint8_t floats, source;
        int shown;  // a value only that panel's family has
        std::vector<sim::Bytes> cycle;
        const char* shot;
    };
    const sim::Bytes first = {0, 1, 2, 3, 4, 64};
    const std::vector<Case> cases = {
        {1, 0, 12111, {first}, "yvrel_monitor_one_float"},
        {1, 1, 12100, {first, {7, 8}}, "yvrel_monitor_one_float_ch2"},
        {2, 0, 30038, {first, {9, 7, 8, 11, 63}}, "yvrel_monitor_page"},
        {2, 1, 30038, {first, {9, 7, 8, 11, 63}}, "yvrel_monitor_two_floats_temperature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        Level([&](sim::LevelHartDevice& d) {
            d.level.magnetBlock[4] = c.floats;
            d.level.parameters[36].first = c.source;
            return 0;
        });
        // The CH2 page's Read takes in the number of floats and the source.
        const plat::HWND ch2 = OpenLeavingALoop(0, 3);
        ASSERT_TRUE(ch2);
        ClickAndSettle(ch2, 12059);
        const size_t before = sim.Requests().size();
        const plat::HWND page = Open(4, 0);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor([&] { return Panel(page) && !plat::GetDlgItemText(Panel(page), c.shown).empty(); }));
        ASSERT_TRUE(WaitFor([&] { return Polls(before).size() >= 2 * c.cycle.size(); }, 20000));
        const std::vector<sim::Bytes> polls = Polls(before);
        for (size_t i = 0; i < polls.size(); ++i) EXPECT_EQ(polls[i], c.cycle[i % c.cycle.size()]) << i;
        EXPECT_EQ(Text(page, 12087), "50 mm");
        EXPECT_EQ(Text(page, 30016), "N");
        EXPECT_EQ(Text(page, 12131), Dict("DIALOG1_COMBO5_L8_S1"));
        const plat::HWND panel = Panel(page);
        EXPECT_EQ(plat::GetDlgItemText(panel, 12066), "mA");
        EXPECT_EQ(plat::GetDlgItemText(panel, 12095), "88");  // 87.6 with "%.0f"
        Screenshot(page, c.shot);
    }
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_P(YvrelMonitorPages, ASilentDeviceBlanksTheValuesAndAStopEndsTheLoopAtOnce) {
    QuickSilence(true);
    const plat::HWND page = OpenLeavingALoop(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Panel(page) && !plat::GetDlgItemText(Panel(page), 12063).empty(); }));
    {
        PanelSamples samples(page, {12063, 12107, 12064});
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1, 33));
        ASSERT_TRUE(WaitFor([&] {
            bool failed = false;
            for (const auto& s : samples.seen) {
                if (s.result != 1) failed = true;
                else if (failed) return true;
            }
            return false;
        }));
        for (const auto& s : samples.seen) {
            if (s.result == 1) continue;
            EXPECT_TRUE(s.texts.at(12063).empty());
            EXPECT_TRUE(s.texts.at(12107).empty());
            EXPECT_EQ(s.texts.at(12064), Dict("unit_mm"));  // the unit stays
            break;
        }
    }
    // A failed cycle waits out the period like a good one: a lost port
    // does not make the loop spin.
    const size_t before = sim.Requests().size();
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000, 33));
    ExpectFailedPassesPaced(before, 33, kMonitorPeriodMs);
    sim.ClearFaults();
    // Leaving the page stops the loop within its wait.
    const uint32_t start = plat::GetTickCount();
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    EXPECT_LT(plat::GetTickCount() - start, 2500u);
    EXPECT_EQ(e2e::ThreadsNamed("page-worker"), 0);
}

TEST_P(YvrelMonitorPages, SelfTestReadsTheStatusAndFollowsTheKeys) {
    size_t before = sim.Requests().size();
    const plat::HWND page = Open(5, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{169}));
    EXPECT_EQ(Text(page, 30011), Dict("DIALOG12_STATIC_S11"));

    // Any answer to 48 is normal, a refusal too; no answer is unknown.
    EXPECT_EQ(ClickAndSettle(page, 2016), (std::vector<int>{48}));
    for (int id : {15004, 15005, 15006, 2013, 2014}) EXPECT_EQ(Text(page, id), Dict("normal")) << id;
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 48));
    plat::test::AnswerMessageBox(plat::IDOK);
    ClickAndSettle(page, 2016);
    EXPECT_EQ(Text(page, 15004), Dict("unknown"));
    ASSERT_FALSE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));

    // The key test: 0x16 all released, then S and Z held.
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 244) >= 2; }));
    EXPECT_FALSE(Enabled(page, 3001));
    EXPECT_FALSE(Enabled(page, 2016));
    Level([](sim::LevelHartDevice& d) { d.maker.keys[0] = 0x10; return 0; });
    ASSERT_TRUE(WaitFor([&] { return Text(page, 30011) == Dict("DIALOG12_STATIC_S10"); }));
    EXPECT_EQ(Text(page, 30012), Dict("DIALOG12_STATIC_S11"));
    EXPECT_EQ(Text(page, 30013), Dict("DIALOG12_STATIC_S10"));
    Screenshot(page, "yvrel_self_test_page");
    ClickWhileRunning(page, 19044);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_TRUE(Enabled(page, 3001));
    EXPECT_TRUE(Enabled(page, 2016));
    before = sim.Requests().size();
    plat::PumpMessages(600);
    EXPECT_EQ(Count(CommandsSince(before), 244), 0u);
    // Leaving the page during the key test stops it too.
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 244) >= 1; }));
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Settled));
    before = sim.Requests().size();
    plat::PumpMessages(600);
    EXPECT_EQ(Count(CommandsSince(before), 244), 0u);
}

class YvrelReview : public YvrelPageTest {
protected:
    void ExpectGolden(const std::string& bytes) { ExpectGoldenReport("yvrel_review_report", bytes); }
    void Save(plat::HWND page) { SaveReportByEnter(page); }
};

TEST_P(YvrelReview, EntryShowsTheIdentityAndSaveWritesTheReport) {
    Level([](sim::LevelHartDevice& d) {
        d.level.levelWobbleMm = 0;
        d.maker.trimFlags = 0x04 | 0x10;
        d.maker.userPointCount = 12;
        d.maker.user[0] = {1000.0f, 1002.5f};
        d.maker.lower1 = 20.0f;
        d.maker.lower2 = 21.0f;
        return 0;
    });
    size_t before = sim.Requests().size();
    plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 17081) == "1.2" && Settled(); })) << Text(page, 17081);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{169, 0, 12, 13, 14, 15, 16, 202, 202, 202}));
    EXPECT_EQ(Text(page, 3008), "60A7-60C1-070512-0F1C01");
    EXPECT_EQ(Text(page, 3010), "Yvrel");
    EXPECT_EQ(Text(page, 17080), Dict("off"));
    EXPECT_EQ(Text(page, 17078), "0.000 ~ 3000.000 " + Dict("unit_mm"));
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(page, 3001)));
    Screenshot(page, "yvrel_review_page");
    // A second entry sends 169 alone.
    ASSERT_TRUE(Open(3, 1));
    before = sim.Requests().size();
    page = Open(6, 0);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{169}));

    // Cancel: nothing read, nothing written.
    plat::test::CancelFileDialog();
    before = sim.Requests().size();
    Save(page);
    EXPECT_TRUE(CommandsSince(before).empty());
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName, "60A760C1070F1C01");

    // The full read, then the report in the legacy code page with CRLF.
    const std::string path = folder.Dir() + "review.inf";
    plat::test::AnswerFileDialog(path);
    before = sim.Requests().size();
    Save(page);
    EXPECT_EQ(CommandsSince(before).size(), 42u);
    const std::string bytes = ReadBytes(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_NE(bytes.find("HART Transmitter\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);  // every line end is CRLF
    ExpectGolden(bytes);

    // A failing 172 (the last read) writes nothing: the file stays.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 172));
    plat::test::AnswerFileDialog(path);
    plat::test::AnswerMessageBox(plat::IDYES);  // replace the file
    plat::test::AnswerMessageBox(plat::IDOK);
    Level([](sim::LevelHartDevice& d) { d.state.dampingSeconds = 7.0; return 0; });
    Save(page);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));

    // A folder the report cannot go into (a read-only one; for a user who
    // may write everywhere, a file in the way of the folder): the message,
    // nothing left behind.
    const std::string locked = folder.Dir() + "locked";
    if (::geteuid() == 0) {
        std::ofstream(locked) << "a file";
    } else {
        fs::create_directories(locked);
        ::chmod(locked.c_str(), 0555);
    }
    const auto entries = [this] {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.Dir())) ++n;
        return n;
    };
    const size_t files = entries();
    plat::test::ClearRecords();
    plat::test::AnswerFileDialog(locked + "/review.inf");
    plat::test::AnswerMessageBox(plat::IDOK);
    Save(page);
    ::chmod(locked.c_str(), 0755);
    ASSERT_FALSE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, "Error: Failed to open " + locked + "/review.inf.");
    EXPECT_EQ(plat::test::MessageBoxes().back().caption, "Error");
    EXPECT_EQ(entries(), files);
}

INSTANTIATE_TEST_SUITE_P(Languages, YvrelMonitorPages, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, YvrelReview, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
