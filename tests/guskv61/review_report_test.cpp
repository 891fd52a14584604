// The GuskV61 review report from the records: the user-calibration block by
// its flag and point count, the three trims by their flags, lengths in the
// range unit, the dates of the maker's bytes and the two-stage formats.
#include <gtest/gtest.h>

#include "../plugincore/reply_builder.h"

#include "guskv61/device_data.h"
#include "plugincore/language.h"
#include "plugincore/review_report.h"
#include "plugincore2/level_pages.h"

namespace {

// Sets the model's shared records by hand, builds the whole review report at a fixed time and
// compares its text. SetUp installs this function as the dictionary, binds the lists and marks the
// records stale, so each test adds just the trim flags and points it is about. Only the two length
// units have a text here, every other key gives an empty one. The dictionary source is global and
// is withdrawn again in TearDown.
std::string Texts(const std::string& key) {
    if (key == "unit_m") return "m";
    if (key == "unit_mm") return "mm";
    return "";
}

class GuskReport : public ::testing::Test {
protected:
    void SetUp() override {
        pcore::SetDictTextSource(Texts);
        guskv61::BindChoiceLists();
        d.MarkAllStale();
        d.FloatConfig.SetValue(0x7F);  // the short sensor: nothing to read
        // Range unit 45 is the metre and 49 the millimetre. The trim values below are set in
        // millimetres and must print in metres: 1202.5 becomes 1.202500.
        d.RangeUnit.SetValue(45);
        d.SensorLimitsUnit.SetValue(49);
        d.FactoryYear.SetValue(24);
        // A zero month and day print as 01, so with year 24 the factory date reads 2024-01-01.
        d.FactoryMonth.SetValue(0);
        d.FactoryDay.SetValue(0);
    }
    void TearDown() override { pcore::SetDictTextSource(nullptr); }
    std::string Report() { return pcore2::BuildLevelReviewReport(pcore::ReportTime{2026, 12, 27, 9, 5}); }
    // Returns everything from the heading to the report's end, so an equality check also catches
    // text added after the last block. The placeholder avoids substr throwing when the heading is
    // absent.
    static std::string From(const std::string& report, const std::string& heading) {
        const size_t at = report.find(heading);
        return at == std::string::npos ? std::string("(missing)") : report.substr(at);
    }
    guskv61::GuskDeviceData& d = guskv61::Data();
};

TEST_F(GuskReport, UserCalibrationAndTheZeroTrimOfFlags0x24) {
    // Bit 0x04 marks the user calibration and 0x20 the zero trim; the lower and upper trims stay
    // "Not Trimed".
    d.TrimFlags.SetValue(0x24);
    d.UserTrimPointCount.SetValue(2);
    pcore_test::SetFloatValue(d.UserTrimFirst[0], 1200.0f);
    pcore_test::SetFloatValue(d.UserTrimSecond[0], 1202.5f);
    pcore_test::SetFloatValue(d.UserTrimFirst[1], 2400.0f);
    pcore_test::SetFloatValue(d.UserTrimSecond[1], 2399.0f);
    // The zero trim's amount comes from this record: 500 prints as 0.500000(m).
    pcore_test::SetFloatValue(d.MakerPairC0, 500.0f);
    const std::string r = Report();
    EXPECT_EQ(From(r, "\n------User Trim------\n"),
              "\n------User Trim------\n"
              "User Trim:Calibrated by 2 points\n"
              "Sensor(m),     Trimed(m)\n"
              "1.200000    |    1.202500\n"
              "2.400000    |    2.399000\n"
              "\n------High&Low Trim/PV Offset------\n"
              "Lower Trim State: Not Trimed.\n\n"
              "Upper Trim State: Not Trimed.\n\n"
              "Zero Trim State: Trimed.\n"
              "Zero Trim:       0.500000(m)\n\n");
    EXPECT_NE(r.find("Print time: 2026-12-27 09:05\n\n"), std::string::npos);
    EXPECT_NE(r.find("PV Unit: m (45)\n"), std::string::npos);
    EXPECT_NE(r.find("Factory Date: 2024-01-01\n"), std::string::npos);
    // The single percent sign must come through the formatting intact, neither doubled nor lost.
    EXPECT_NE(r.find("Temp. Range 0%: "), std::string::npos);
    EXPECT_NE(r.find("Temp. Range 100%: "), std::string::npos);
}

TEST_F(GuskReport, NoTrimFlagsEndWithTheThreeNotTrimmedLines) {
    d.TrimFlags.SetValue(0);
    const std::string r = Report();
    EXPECT_EQ(From(r, "\n------User Trim------\n"),
              "\n------User Trim------\n"
              "User Trim: Not Calibrated\n"
              "\n------High&Low Trim/PV Offset------\n"
              "Lower Trim State: Not Trimed.\n\n"
              "Upper Trim State: Not Trimed.\n\n"
              "Zero Trim State: Not Trimed.\n\n");
}

TEST_F(GuskReport, PointCountsBeyondElevenAndZero) {
    d.TrimFlags.SetValue(0x04);
    // The heading repeats the count as the device gave it, even 20, while the lines stop at the
    // eleven points there are.
    for (auto [count, lines] : {std::pair{20u, 11u}, {0u, 0u}}) {
        SCOPED_TRACE(count);
        d.UserTrimPointCount.SetValue(count);
        const std::string block = From(Report(), "User Trim:Calibrated");
        EXPECT_EQ(block.rfind("User Trim:Calibrated by " + std::to_string(count) + " points\nSensor(m),     Trimed(m)\n",
                              0),
                  0u);
        // Each point's line holds one bar and the column heading none, so the bars count the
        // lines.
        size_t bars = 0;
        for (size_t at = block.find("    |    "); at != std::string::npos; at = block.find("    |    ", at + 1)) ++bars;
        EXPECT_EQ(bars, lines);
    }
}

}  // namespace
