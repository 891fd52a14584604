// The review report: its column and unit-line rules, and a whole report read
// from the simulated transmitter and compared byte for byte with a golden
// file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "page_sim_fixture.h"
#include "review_trims.h"
#include "platform/ui_test.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/review_dialog.h"
#include "plugincore/review_report.h"

using namespace pcore;

namespace {

// Checks the review report from its parts up to the whole file: column widths, text encoding, and
// reports read from a simulated transmitter. The report tests first read the settings, which
// supplies the trim flags, then read everything, and only then build the text or write the file.
// The trim flags decide how many steps are announced and whether a table is reported as not done.
// One test compares the file with a golden copy, so its date and device state are fixed.
TEST(ReviewReportColumns, ShortTextsFillToNineThenTwoSpaces) {
    struct Case {
        double value;
        std::string columns;
    };
    const Case cases[] = {
        {0.5, "0.500000  "},         // 8 characters stay 8 wide
        {12345.0, "12345.00  "},     // 8
        {-0.25, "-0.250000  "},      // 9
        {1234567.0, "1234567.0  "},  // 9
        {-123456.0, "-123456.0  "},  // 9
    };
    for (const Case& c : cases) EXPECT_EQ(FormatValueList({c.value}), c.columns) << c.value;
    // A text shorter than 8 characters is filled to 9.
    const std::string nan = FormatFloatAuto6(std::nan(""));
    // The expected padding is 9 minus the length in an unsigned type, so a longer text would wrap
    // to a huge count. It also confirms that the sample really is shorter than 8.
    ASSERT_LT(nan.size(), 8u);
    EXPECT_EQ(FormatValueList({std::nan("")}), nan + std::string(9 - nan.size(), ' ') + "  ");
    EXPECT_EQ(FormatValueList({1.0, 2.0}), "1.000000  2.000000  ");
}

TEST(ReviewReportEncoding, ByteOrderMarkThenLittleEndianUnitsAndBareLineFeeds) {
    const std::string bytes = EncodeReviewReport("A\n\xE5\x8F\x98");  // "A", LF, U+53D8
    // The length of 8 is given because the text contains zero bytes: two for the mark and two for
    // each of the three units. The literal is split after FE, as the A would otherwise be read as
    // another hex digit of the escape.
    EXPECT_EQ(bytes, std::string("\xFF\xFE" "A\0\n\0\xD8\x53", 8));
}

class ReviewReport : public pagetest::SimPageTest {
protected:
    void SetUp() override {
        SimPageTest::SetUp();
        // The dictionary has to be chosen first, because the table set-up below looks up its texts
        // through GetDictText.
        UseDictionary("EN");
        InitDeviceTables([](const std::string& key) {
            const std::string t = GetDictText(key);
            // A lookup that returns its own key found no text, and the tables are given an empty
            // string in its place.
            return t == key ? std::string() : t;
        });
        // Simulated time stands still so that device values do not move between runs, which a byte
        // comparison could not tolerate.
        sim.SetTimeRunning(false);
    }

    // A device with every trim applied and small tables.
    void TrimEverything() {
        Device([](sim::MakerHartDevice& d) {
            pagetest::ApplyReviewTrims(d.maker);
            d.state.message = "REVIEW TEST MESSAGE";
            return 0;
        });
    }
};

TEST_F(ReviewReport, ReadFromTheDeviceMatchesTheGoldenFile) {
    TrimEverything();
    // Entering the page reads the trim flags the progress total is built on.
    ASSERT_EQ(ReviewReadSettings(kReadStale, nullptr), 1);
    ASSERT_EQ(ReviewReadAllSettings(), 1);
    // 22 + linearisation 3 + 2, compensation 2 + 3 * 2 + 3, user trim 2 + 2,
    // three single trims.
    EXPECT_EQ(ui.total, 45);
    const std::string path = folder.Dir() + "report.inf";
    // A fixed date and time keeps the saved line the same on every run.
    ASSERT_EQ(ReviewWriteReportFile(path, nullptr, {2026, 12, 21, 17, 5}), 1);
    const std::string written = pagetest::ReadFile(path);
    const std::string goldenPath = std::string(MARBOLT_TEST_DATA_DIR) + "/review_report.inf";
    // With the variable set, this run's report replaces the golden file, so the comparison below
    // passes by construction; the checks after it still apply.
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::filesystem::copy_file(path, goldenPath, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(written, pagetest::ReadFile(goldenPath));
    ASSERT_EQ(written.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(written.find('\r'), std::string::npos);
}

TEST_F(ReviewReport, UntrimmedDeviceReportsEveryTableAsNotDone) {
    ASSERT_EQ(ReviewReadSettings(kReadStale, nullptr), 1);
    sim.ClearRequests();
    ASSERT_EQ(ReviewReadAllSettings(), 1);
    // Without trims only the fixed 22 steps remain of the 45 announced for the fully trimmed
    // device.
    EXPECT_EQ(ui.total, 22);
    // No command 202 may have 0x04 as its third data byte. Other commands and shorter requests
    // count as 0 and pass, and the size is tested before the byte is read.
    for (const auto& r : sim.Requests()) EXPECT_NE(r.command == 202 && r.data.size() > 2 ? r.data[2] : 0, 0x04);
    const std::string text = BuildReviewReport({2026, 1, 2, 3, 4});
    for (const char* notDone : {"Linearisation not done", "Temperature compensation not done", "User trim not done",
                                "Lower trim not done", "Upper trim not done", "Zero trim not done"})
        EXPECT_NE(text.find(notDone), std::string::npos) << notDone;
    // Month, day, hour and minute are filled to two digits, and a blank line follows.
    EXPECT_NE(text.find("Saved: 2026-01-02 03:04\n\n"), std::string::npos);
}

TEST_F(ReviewReport, FileThatCannotBeCreatedGivesTheMessageAndNoFile) {
    // Neither folder in this path exists, so creating the file has to fail.
    const std::string path = folder.Dir() + "missing/folder/report.inf";
    plat::test::ClearRecords();
    // The answer is set before the call because the message box comes up while the report is being
    // written.
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ReviewWriteReportFile(path, nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    const auto box = plat::test::LastMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "Cannot create the file " + path + "!");
    EXPECT_EQ(box->caption, "error");
}

}  // namespace
