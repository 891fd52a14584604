// The Tromek review page and its information report through the real
// program path: the page's values after the entry read, and the ".inf"
// report (UTF-16LE with FF FE, line feeds only) after the full read, for
// each torque-tube material and trim state.
#include "models.h"
#include "tromek_fixture.h"

namespace pagee2e {
namespace {

class TromekReview : public TromekPageTest {
protected:
    plat::HWND ReviewPage() {
        const plat::HWND page = Open(7, 0);
        if (page) WaitFor([&] { return Text(page, 3010) == "Tromek" && Settled(); });
        return page;
    }
    // The report saved with Enter, and the commands its read sent.
    std::string Save(plat::HWND page, const std::string& name, std::vector<int>* sent = nullptr) {
        const std::string path = folder.Dir() + name;
        plat::test::ClearRecords();
        plat::test::AnswerFileDialog(path);
        plat::test::AnswerMessageBox(plat::IDOK);
        const size_t before = sim.Requests().size();
        SaveReportByEnter(page);
        if (sent) *sent = CommandsSince(before);
        return ReadBytes(path);
    }
};

TEST_P(TromekReview, PageShowsTheDeviceAndTheReportReadsEverythingOnce) {
    Tromek([](sim::TromekDevice& d) {
        d.maker.versions[0] = 0x21;
        d.maker.trimFlags = 0x3C;  // user calibration, upper, lower and fixed-point trims
        d.maker.userPointCount = 3;
        d.maker.user[0] = {10.0f, 0.0f};
        d.maker.user[1] = {50.0f, 48.5f};
        d.maker.user[2] = {90.0f, 100.0f};
        d.maker.lower1 = 1.25f;
        d.maker.lower2 = 0.0f;
        d.maker.upper1 = 99.5f;
        d.maker.upper2 = 100.0f;
        d.level.levelWobbleMm = 0.0;
        return 0;
    });
    const plat::HWND page = ReviewPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 3017), "2.1");
    EXPECT_EQ(Text(page, 3019), std::to_string(sim::models::kTromekDeviceId));
    EXPECT_EQ(Text(page, 3008).substr(Text(page, 3008).size() - 6), "0F7D01");
    EXPECT_EQ(Text(page, 17080), Dict("关闭"));
    EXPECT_EQ(Text(page, 17079), "1.000 s");
    Screenshot(page, "tromek_review_page");

    std::vector<int> sent;
    const std::string bytes = Save(page, "review.inf", &sent);
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName.substr(8), "170F7D01");
    EXPECT_EQ(sent.size(), 39u);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    PluginPageTest::ExpectGoldenReport(bytes, "tromek_review_report");
}

// Each material code and its temperature lines; the last one with no trim
// held at all.
TEST_P(TromekReview, ReportsOfEachMaterialAndOfNoTrim) {
    struct Case {
        uint8_t material, tempMode, measurement, trimFlags;
    };
    const Case cases[] = {{2, 1, 1, 0x04}, {3, 0, 2, 0x04}, {4, 1, 0, 0x04}, {0, 0, 0, 0x00}};
    Tromek([](sim::TromekDevice& d) {
        d.maker.userPointCount = 2;
        d.maker.user[0] = {5.0f, 0.0f};
        d.maker.user[1] = {95.0f, 100.0f};
        d.level.levelWobbleMm = 0.0;
        return 0;
    });
    const plat::HWND page = ReviewPage();
    ASSERT_TRUE(page);
    for (const Case& c : cases) {
        Tromek([&](sim::TromekDevice& d) {
            d.tromek.material = c.material;
            d.tromek.tubeTempMode = c.tempMode;
            d.tromek.measurementType = c.measurement;
            d.maker.trimFlags = c.trimFlags;
            return 0;
        });
        const std::string name = "tromek_review_material" + std::to_string(c.material);
        const std::string bytes = Save(page, name + ".inf");
        ASSERT_GT(bytes.size(), 2u) << name;
        PluginPageTest::ExpectGoldenReport(bytes, name);
    }
}

// A point read that fails ends the report's read there: no later read is
// sent and no report is written.
TEST_P(TromekReview, AFailedPointReadStopsTheReport) {
    const plat::HWND page = ReviewPage();
    ASSERT_TRUE(page);
    sim::Bytes prefix(marbolt::maker::kMakerGuard.begin(), marbolt::maker::kMakerGuard.end());
    prefix.insert(prefix.end(), {0x05, 0x02});
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 10, 202, prefix));
    std::vector<int> sent;
    const std::string bytes = Save(page, "failed.inf", &sent);
    EXPECT_TRUE(bytes.empty());
    const auto boxes = plat::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Dict("send_failed"));
    // Up to the third point (0 to 2) and not one request after it.
    const auto log = sim.Requests();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().command, 202);
    EXPECT_EQ(log.back().data.at(2), 0x05);
    EXPECT_EQ(log.back().data.at(3), 0x02);
}

INSTANTIATE_TEST_SUITE_P(Languages, TromekReview, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
