// The CirnTV60 plug-in end to end: the host connects over a pseudo-terminal
// to the simulated CirnTV60 (CirnTV70's make and type, another version
// byte), the link file maps it to CirnTV60.so, loaded with the dynamic
// loader. CirnTV70's tree and pages; the basic page without the alarm and
// saturation currents. The simulated device answers 155 and 189 as not
// implemented, and no page may send either.
#include <algorithm>
#include <functional>

#include "cirntv70_device.h"
#include "cirntv_review_trims.h"
#include "models.h"
#include "cirntv_pages_fixture.h"

namespace pagee2e {
namespace {

class CirnTV60Pages : public CirnPagesTest<sim::CirnTV60Device> {
protected:
    CirnTV60Pages() : CirnPagesTest("CirnTV60") {}
    void ExpectNoCurrentCommand() {
        const std::vector<int> all = CommandsSince(0);
        EXPECT_EQ(Count(all, 155), 0u);
        EXPECT_EQ(Count(all, 189), 0u);
    }
};

TEST_P(CirnTV60Pages, TheTreeIsCirnTV70sInEveryLanguage) {
    EXPECT_EQ(host::Global().modelName, "CirnTV60");
    const auto dict = [this](const std::string& key) { return Dict(key); };
    e2e::ExpectTree(host::Global().menu, dict, {3, 3, 2, 2, 1, 1, 2}, {0, 1, 2, 3, 4, 6, 7});
}

// Every page enters without a message; none asks for the currents.
TEST_P(CirnTV60Pages, EveryPageEntersWithoutACurrentCommand) {
    EnterQuietly({{0, 0, "range"},
                  {0, 1, "sensor_auto"},
                  {0, 2, "sensor_manual"},
                  {1, 0, "line_trim"},
                  {1, 1, "temp_trim"},
                  {1, 2, "user_trim"},
                  {2, 0, "sensor_trim"},
                  {2, 1, "current_trim"},
                  {3, 0, "basic_settings"},
                  {3, 1, "information"},
                  {5, 0, "self_test"},
                  {6, 0, "review"},
                  {6, 1, "clone"}},
                 "cirntv60_");
    ExpectNoCurrentCommand();
}

// The basic settings: read 15, 162 and the maker reads in 5 steps, no
// current block; each control written alone and all together in 8 steps;
// the cut-off value's range; the restore code by its integer part.
TEST_P(CirnTV60Pages, BasicSettingsAreReadAndWrittenWithoutTheCurrents) {
    plat::HWND page = nullptr;
    const std::vector<int> read = EnterBasicSettingsCutoffOff(page);
    ASSERT_TRUE(page);
    ASSERT_GE(read.size(), 4u);
    EXPECT_EQ(std::vector<int>(read.end() - 4, read.end()), (std::vector<int>{15, 162, 202, 202}));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 5u);
    EXPECT_EQ(Text(page, 15005), "100.000");
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 25);
    for (int absent : {15007, 19008, 19009, 15008, 17084, 18259, 3021, 19092})
        EXPECT_EQ(plat::GetDlgItem(page, absent), nullptr) << absent;
    // The resource texts beside the edits name their units in the language.
    EXPECT_EQ(Text(page, 18226), Dict("=  4 mA"));
    EXPECT_EQ(Text(page, 18227), Dict("=  20 mA"));
    EXPECT_EQ(Text(page, 18222), Dict("s"));
    EXPECT_EQ(Text(page, 17090), Dict("state") + ":");
    Screenshot(page, "cirntv60_basic_settings_page");

    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<int> sent;
    };
    const Case cases[] = {
        {"cutoff_on", [&] { Select(page, 12117, 0); }, {202, 201, 201}},
        {"cutoff_value", [&] { Type(page, 2013, "20"); }, {201}},
        {"damping", [&] { Type(page, 15006, "3.5"); }, {34}},
        {"transfer_function", [&] { Select(page, 15011, 1); }, {47}},
        {"fault_current", [&] { Select(page, 19100, 1); }, {163}},
        {"range", [&] { Type(page, 15005, "150"); }, {35}},
        {"all_together",
         [&] {
             Type(page, 15005, "120");
             Type(page, 15006, "2.5");
             Select(page, 15011, 0);
             Select(page, 19100, 0);
             Type(page, 2013, "2.5");
         },
         {35, 34, 47, 163, 201}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const size_t before = sim.Requests().size();
        ASSERT_NO_FATAL_FAILURE(ExpectWrite(page, before, c.sent));
    }
    Cirn([](sim::CirnTV60Device& d) {
        EXPECT_EQ(d.maker.trimDirections & 0x10, 0x10);
        EXPECT_FLOAT_EQ(d.t4.cutoffPercent, 2.5f);
        EXPECT_NEAR(d.state.dampingSeconds, 2.5, 1e-6);
        EXPECT_DOUBLE_EQ(d.state.upperRange, 120.0);
        EXPECT_EQ(d.state.transferFunction, 0);
        return 0;
    });
    // Read back: the page shows what the device holds.
    size_t before = sim.Requests().size();
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 4 && Settled(); }));
    EXPECT_EQ(Text(page, 15005), "120.000");
    EXPECT_EQ(Text(page, 2013), "2.500");
    EXPECT_EQ(Text(page, 12117), Dict("LIST1_0"));  // on

    // A cut-off value outside 0 to 20 is refused before anything is sent.
    for (const char* refused : {"20.01", "-0.5"}) {
        SCOPED_TRACE(refused);
        ExpectCutoffRefused(page, refused);
        if (HasFatalFailure()) return;
    }
    Type(page, 2013, "2.500");

    // 3917.6 is the restore code: the note, and the write goes on.
    ExpectRestoreCodeNoted(page, "3917.6", 15011, 1, 47);
    if (HasFatalFailure()) return;
    ExpectNoCurrentCommand();
}

TEST_P(CirnTV60Pages, BasicSettingsOfAWriteProtectedDevice) {
    plat::HWND page = nullptr;
    ASSERT_NO_FATAL_FAILURE(ExpectProtectionSwitchedOff(page, {15005, 15006, 15011, 19100, 12117, 2013},
                                                        {2017, 12059, 12060},
                                                        "cirntv60_basic_settings_write_protected"));
    // And on again: protection last, after the damping.
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(page, 15006)); }));
    Type(page, 15006, "1.5");
    Select(page, 2017, 0);  // on
    const size_t before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 2 && Settled(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{34, 169}));
    EXPECT_EQ(Cirn([](sim::CirnTV60Device& d) { return int(d.state.writeProtect); }), 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, CirnTV60Pages, ::testing::Values("CN", "EN", "RU"));

// The review report: CirnTV70's reads and sections without the currents.
class CirnTV60Review : public PluginPageTest {
protected:
    CirnTV60Review() : PluginPageTest("CirnTV60") {}
    template <class F>
    auto Cirn(F&& f) {
        return DeviceAs<sim::CirnTV60Device>(std::forward<F>(f));
    }
    // Saves the report to path; the commands it sent.
    std::vector<int> Save(plat::HWND page, const std::string& path) {
        const size_t before = sim.Requests().size();
        ui.Clear();
        plat::test::AnswerFileDialog(path);
        Click(page, 3001);
        EXPECT_TRUE(WaitFor([&] { return plat::test::FileDialogs().size() >= 1 && Settled(); }, 20000));
        return CommandsSince(before);
    }
};

TEST_P(CirnTV60Review, ReadOfAnUntrimmedDeviceCounts21StepsAndSendsNo189) {
    sim.SetTimeRunning(false);
    Cirn([](sim::CirnTV60Device& d) {
        d.maker.trimFlags = 0;
        d.t4.cutoffMode = 6;
        d.t4.cutoffPercent = 1.25f;
        d.maker.trimDirections = 0x10;
        return 0;
    });
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const std::vector<int> sent = Save(page, folder.Dir() + "plain");
    ASSERT_TRUE(std::filesystem::exists(folder.Dir() + "plain.inf"));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 189), 0);
    EXPECT_EQ(sent.back(), 128);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 21u);
}

// Every trim, a 3 x 3 compensation, a Pt1000 element at the high rate, the
// cut-off on: the report against the golden files.
TEST_P(CirnTV60Review, ReportOfATrimmedDeviceMatchesTheGoldenFile) {
    sim.SetTimeRunning(false);
    Cirn([](sim::CirnTV60Device& d) {
        ApplyCirnReviewTrims(d);
        d.state.message = "CIRNTV60 REVIEW";
        return 0;
    });
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const std::string path = folder.Dir() + "cirn_report";
    const std::vector<int> sent = Save(page, path);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 189), 0);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 21u + 5 + 9 + 4 + 3);
    const std::string report = ReadBytes(path + ".inf");
    ExpectGoldenReport(report, "cirntv60_review_report");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    Screenshot(page, "cirntv60_review_page");
}

INSTANTIATE_TEST_SUITE_P(Languages, CirnTV60Review, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
