// The QuiloPVA5 review page end to end: the report of a trimmed device on
// the polynomial against golden files, with the coefficient line after the
// transfer function; the fixed model text and the user-trim row of this
// model.
#include <algorithm>
#include <regex>

#include "../plugincore/review_trims.h"
#include "page_e2e_fixture.h"
#include "quilopva5_device.h"

namespace pagee2e {
namespace {

class QuiloPVA5Review : public PluginPageTest {
protected:
    QuiloPVA5Review() : PluginPageTest("QuiloPVA5") {}
    template <class F>
    auto Quilo(F&& f) {
        return DeviceAs<sim::QuiloPVA5Device>(std::forward<F>(f));
    }
    // The report's text (UTF-8) from its UTF-16 bytes.
    static std::string Utf8Of(const std::string& bytes) {
        std::u16string units;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
        return plat::Utf16ToUtf8(units);
    }
    std::string SaveReport(plat::HWND page, const std::string& name) {
        const std::string path = folder.Dir() + name;
        plat::test::AnswerFileDialog(path);
        Click(page, 3001);
        EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(path + ".inf") && Settled(); }));
        return ReadBytes(path + ".inf");
    }
};

TEST_P(QuiloPVA5Review, ReportCarriesTheCoefficientsAfterTheTransferFunction) {
    sim.SetTimeRunning(false);
    Quilo([](sim::QuiloPVA5Device& d) {
        pagetest::ApplyReviewTrims(d.maker);
        d.state.message = "QUILOPVA5 REVIEW";
        d.state.transferFunction = 210;
        d.coefficients = {1.0f, 0.2f, -2.0f, 0.0f};
        return 0;
    });
    const plat::HWND page = Open(6, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    // The model text is fixed, whatever the link file names.
    EXPECT_EQ(Text(page, 3010), "PraxoT2NVA5");
    EXPECT_EQ(Text(page, 17083), plat::SafeFormat(Dict("format_user_calibrate"), 2));
    const std::string report = SaveReport(page, "quilo_report");
    ExpectGoldenReport(report, "quilopva5_review_report");
    const std::string text = Utf8Of(report);
    const std::string line = Dict("REVIEW_DLG_MSG_S58") + ": a0=1.000000;a1=0.200000;a2=-2.000000;a3=0.000000;\n";
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    // Right after the transfer-function line, before the square-root line.
    const std::string transfer = Dict("REVIEW_DLG_MSG_S40") + ": " + Dict("LIST2_3") + "\n";
    EXPECT_EQ(text.rfind(transfer, at), at - transfer.size());
    EXPECT_EQ(text.find(Dict("REVIEW_DLG_MSG_S59") + ": ", at), at + line.size());
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    Screenshot(page, "quilopva5_review_page");
}

// A 239 answer without the coefficient pattern leaves the coefficients as
// they were: never read, they print as zero.
TEST_P(QuiloPVA5Review, ACustomUnitAnswerLeavesTheCoefficientsAtZero) {
    sim.SetTimeRunning(false);
    Quilo([](sim::QuiloPVA5Device& d) {
        d.coefficientBlock = false;
        return 0;
    });
    const plat::HWND page = Open(6, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Text(page, 17083), Dict("not_trimed"));
    const std::string text = Utf8Of(SaveReport(page, "quilo_untrimmed"));
    EXPECT_NE(text.find(Dict("REVIEW_DLG_MSG_S58") + ": a0=0.000000;a1=0.000000;a2=0.000000;a3=0.000000;\n"),
              std::string::npos);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, QuiloPVA5Review, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
