// The CirnTV70 review report's own parts, from set records (no dictionary:
// every text is its key): the sensor section with the family line by work
// mode and the output rate, the basic section with the cut-off switch and
// without the square-root and display lines, and the progress total of its
// read with the 8 x 3 grid.
#include <gtest/gtest.h>

#include "../plugincore/fake_host.h"
#include "../plugincore/maker_model_test.h"
#include "../plugincore/reply_builder.h"
#include "cirntv70/device_data.h"
#include "cirntv70/review_page.h"
#include "plugincore/pages/review_dialog.h"
#include "plugincore/review_report.h"

using namespace cirntv70;
using pcore_test::SetByteValue;

namespace {

// The sections are built from the shared records behind Data(), so each test starts from stale
// records and sets just the ones it needs.
class CirnReviewReport : public pcore_test::MakerModelTest<MakerConfig> {
protected:
    void SetUp() override {
        MakerModelTest::SetUp();
        // This comes before the trim flags are set, because it would make them stale again. Flags
        // of 0 then mean a device without trims, which keeps trim data out of the report.
        Data().MarkAllStale();
        SetByteValue(Data().TrimFlags, 0);
    }
    // The fixed date and time keep the report's text the same from run to run.
    static std::string Report() { return pcore::BuildReviewReport({2026, 12, 27, 9, 30}, ReviewForm()); }
};

TEST_F(CirnReviewReport, SensorSectionNamesTheFamilyByWorkModeAndEndsWithTheOutputRate) {
    struct Case {
        uint8_t workMode, sensorType;
        const char* line;  // after "AUTOCONFIG_DLG_STATIC_S0: "; null: none
        const char* excitation;
    };
    // In work mode 0 the family line follows the sensor type: 0 gives S6, 2 gives S5 and 1 gives
    // no line. Modes 1 to 4 have a line of their own, and mode 5 has none. The excitation text
    // depends on the sensor type alone, whatever the mode.
    const Case cases[] = {
        {0, 0, "AUTOCONFIG_DLG_STATIC_S6", "REVIEW_DLG_MSG_S18"},
        {0, 2, "AUTOCONFIG_DLG_STATIC_S5", "REVIEW_DLG_MSG_S17"},
        {0, 1, nullptr, "REVIEW_DLG_MSG_S19"},
        {1, 2, "AUTOCONFIG_DLG_STATIC_S7", "REVIEW_DLG_MSG_S17"},
        // Each element named as the sensor pages name it.
        {2, 2, "AUTOCONFIG_DLG_STATIC_S22", "REVIEW_DLG_MSG_S17"},
        {3, 2, "MONITOR_DLG_STATIC_S9", "REVIEW_DLG_MSG_S17"},
        {4, 0, "AUTOCONFIG_DLG_STATIC_S21", "REVIEW_DLG_MSG_S18"},
        {5, 2, nullptr, "REVIEW_DLG_MSG_S17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.workMode) << "/" << int(c.sensorType));
        CirnTV70DeviceData& d = Data();
        SetByteValue(d.SensorWorkMode, c.workMode);
        SetByteValue(d.ExcitationKind, c.sensorType);
        SetByteValue(d.ExcitationCurrentCode, 36);
        // Gain code 9 is past the end of the gain lists, and the expected text has the bare key
        // S21 with no Error(9) after it.
        SetByteValue(d.SensorGainCode, 9);
        SetByteValue(d.SensorOption, 90);
        const std::string family = c.line ? std::string("AUTOCONFIG_DLG_STATIC_S0: ") + c.line + "\n" : "";
        // Excitation code 36 prints as 1.000000 mA with its code in hex, 0x24. The rate text comes
        // from the record itself, so this test fixes its place but not its wording.
        const std::string expected = "\n------Sensor Configuration------\n" + family + c.excitation +
                                     "REVIEW_DLG_MSG_S20: 1.000000 mA <0x24>\nREVIEW_DLG_MSG_S21REVIEW_DLG_MSG_S62: " +
                                     d.SensorOption.FormatText() + "\n";
        EXPECT_EQ(SensorConfigSection(), expected);
        // The section is also looked for in the full report, directly followed by the next
        // heading, so nothing can slip in after the output rate.
        EXPECT_NE(Report().find(expected + "\n\nREVIEW_DLG_MSG_S22"), std::string::npos);
    }
}

TEST_F(CirnReviewReport, BasicSectionHasTheCurrentsAndTheCutoffSwitchOnly) {
    CirnTV70DeviceData& d = Data();
    pcore_test::SetFloatValue(d.AlarmLowCurrent, 3.6f);
    pcore_test::SetFloatValue(d.SaturationHighCurrent, 20.75f);
    // 0x10 is the switch bit alone and 0xEF is every other bit, so the pair shows that no other
    // flag turns the switch on.
    for (auto [aux, state] : {std::pair<uint8_t, const char*>{0x10, "on"}, {0xEF, "off"}}) {
        SetByteValue(d.TrimDirectionFlags, aux);
        const std::string basic = BasicSettingSection();
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // of the prefix.
        EXPECT_EQ(basic.rfind("\n------Basic Setting------\nREVIEW_DLG_MSG_S39REVIEW_DLG_MSG_S40: ", 0), 0u);
        EXPECT_NE(basic.find("REVIEW_DLG_MSG_S43: 3.600000 mA\nREVIEW_DLG_MSG_S44: "), std::string::npos);
        // The switch line must follow the last current at once and S54 must follow the switch,
        // which leaves no room for the lines left out.
        EXPECT_NE(basic.find("REVIEW_DLG_MSG_S46: 20.750000 mA\nREVIEW_DLG_MSG_S63: " + std::string(state) +
                             "\nREVIEW_DLG_MSG_S54: "),
                  std::string::npos);
        EXPECT_NE(basic.find("REVIEW_DLG_MSG_S51REVIEW_DLG_MSG_S52REVIEW_DLG_MSG_S53"), std::string::npos);
        for (const char* absent : {"REVIEW_DLG_MSG_S41", "REVIEW_DLG_MSG_S47", "REVIEW_DLG_MSG_S48",
                                   "REVIEW_DLG_MSG_S49", "REVIEW_DLG_MSG_S50"})
            EXPECT_EQ(Report().find(absent), std::string::npos) << absent;
        EXPECT_NE(Report().find(basic), std::string::npos);
    }
    // Without the currents (a model that has none): the same lines but them.
    const std::string without = BasicSettingSection(false);
    // The currents are the only lines that end in mA, so no such ending may remain, while the S42
    // line stays.
    EXPECT_EQ(without.find(" mA\n"), std::string::npos);
    EXPECT_NE(without.find("REVIEW_DLG_MSG_S42: "), std::string::npos);
}

// The base is 22 steps. Compensation adds twice the temperature points plus 3: 2 x 3 + 3 = 9 and 2
// x 8 + 3 = 19. The pressure count does not enter. With every trim the sum is 68.
TEST_F(CirnReviewReport, ProgressTotalCountsTheGridAsTwoStepsPerTemperaturePoint) {
    struct Case {
        const char* name;
        uint8_t flags, line, temps, pressures, user;
        int32_t total;
    };
    // The last two rows exceed the model's limits and must give the totals of 8 and 5 points, so a
    // wrong count from the device cannot stretch the progress bar.
    const Case cases[] = {
        {"no trims", 0x00, 0, 0, 0, 0, 22},
        {"every trim at its largest", 0x3F, 15, 8, 3, 5, 17 + 19 + 7 + 3 + 22},
        {"3 x 2 compensation", 0x02, 0, 3, 2, 0, 22 + 9},
        {"9 temperature points count as 8", 0x02, 0, 9, 3, 0, 22 + 19},
        {"6 user-trim points count as 5", 0x04, 0, 0, 0, 6, 22 + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pcore_test::FakeHost host;
        host.device.flags = c.flags;
        host.device.lineCount = c.line;
        host.device.tempCount = c.temps;
        host.device.pressureCount = c.pressures;
        host.device.userCount = c.user;
        // The flags are set in the records as well as in the device, but the point counts only in
        // the device, so the total has to fetch them from there.
        SetByteValue(Data().TrimFlags, c.flags);
        EXPECT_EQ(pcore::ReviewReportProgressTotal(ReviewReads()), c.total);
    }
}

}  // namespace
