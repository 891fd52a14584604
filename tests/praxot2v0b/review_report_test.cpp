// The PraxoT2V0B review report's own sections, built from set records (no
// dictionary: every text is its key): the sensor section under its fixed
// title without a work-mode or temperature-sensor line, the 7 x 5
// compensation table with the temperature factors, at most 5 user-trim
// points, counts out of range reported as the largest.
#include <gtest/gtest.h>

#include "../plugincore/maker_model_test.h"
#include "../plugincore/reply_builder.h"
#include "plugincore/maker_commands.h"
#include "plugincore/review_report.h"
#include "praxot2v0b/device_data.h"
#include "praxot2v0b/review_page.h"

using namespace praxot2v0b;
using pcore_test::SetByteValue;
using pcore_test::SetFloatValue;

namespace {

class T2V0BReviewReport : public pcore_test::MakerModelTest<MakerConfig> {
protected:
    void SetUp() override {
        MakerModelTest::SetUp();
        Data().MarkAllStale();
        SetByteValue(Data().TrimFlags, 0);
        SetByteValue(Data().RangeUnit, 12);  // kPa: the accessors' values as stored
        // No unit table, whatever an earlier test of this process attached:
        // a unit's text is its code.
        Data().RangeUnit.Attach({});
    }

    static std::string Report() { return pcore::BuildReviewReport({2026, 12, 26, 9, 30}, ReviewForm()); }
    static std::string Between(const std::string& text, const std::string& from, const std::string& to) {
        const size_t a = text.find(from);
        if (a == std::string::npos) return "<no " + from + ">";
        const size_t b = text.find(to, a + from.size());
        return text.substr(a + from.size(), b == std::string::npos ? std::string::npos : b - a - from.size());
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        size_t a = 0;
        for (size_t b; (b = text.find('\n', a)) != std::string::npos; a = b + 1) lines.push_back(text.substr(a, b - a));
        if (a < text.size()) lines.push_back(text.substr(a));
        return lines;
    }
    // A full 7 x 5 table: temperature t at 10 t, cells at 100 t + p.
    static void FillTable(uint8_t temps, uint8_t pressures) {
        PraxoT2V0BDeviceData& d = Data();
        SetByteValue(d.TrimFlags, 0x02);
        SetByteValue(d.TempCompTemperatureCount, temps);
        SetByteValue(d.TempCompPressureCount, pressures);
        for (int t = 0; t < 7; ++t) {
            SetFloatValue(d.TempCompTemperatureB[t], 10.0f * t);
            SetFloatValue(d.TempCompTemperatureA[t], 10.0f * t + 0.5f);
            for (int p = 0; p < 5; ++p) SetFloatValue(d.TempCompCell(t, p), 100.0f * t + p);
        }
        for (int p = 0; p < 5; ++p) SetFloatValue(d.TempCompPressureReference[p], 25.0f * p);
    }
};

TEST_F(T2V0BReviewReport, SensorSectionIsTypeExcitationAndGainUnderTheFixedTitle) {
    struct Case {
        uint8_t sensorType;
        const char* text;
    };
    for (const Case& c : {Case{0, "REVIEW_DLG_MSG_S18"}, Case{2, "REVIEW_DLG_MSG_S17"}, Case{1, "REVIEW_DLG_MSG_S19"},
                          Case{5, "REVIEW_DLG_MSG_S19"}}) {
        SetByteValue(Data().SensorWorkMode, 1);
        SetByteValue(Data().ExcitationKind, c.sensorType);
        SetByteValue(Data().ExcitationCurrentCode, 36);
        SetByteValue(Data().SensorGainCode, 2);
        const std::string text = Report();
        // The excitation current is this model's (code 36 is 1.0 mA); the gain
        // line is the dictionary format's alone.
        EXPECT_EQ(Between(text, "\n------Sensor Configuration------\n", "\n\nREVIEW_DLG_MSG_S22"),
                  std::string(c.text) + "REVIEW_DLG_MSG_S20: 1.000000 mA <0x24>\nREVIEW_DLG_MSG_S21")
            << int(c.sensorType);
        for (const char* absent : {"AUTOCONFIG_DLG_STATIC_S0", "REVIEW_DLG_MSG_S59", "REVIEW_DLG_MSG_S60"})
            EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
}

TEST_F(T2V0BReviewReport, WithoutTrimsEachCalibrationSectionSaysSo) {
    const std::string text = Report();
    for (const char* absent : {"REVIEW_DLG_MSG_S23", "REVIEW_DLG_MSG_S26REVIEW_DLG_MSG_S27", "User Trim------\nREVIEW_DLG_MSG_S29",
                               "Lower Trim------\nREVIEW_DLG_MSG_S32", "Upper Trim------\nREVIEW_DLG_MSG_S34",
                               "Zero Trim------\nREVIEW_DLG_MSG_S37"})
        EXPECT_NE(text.find(absent), std::string::npos) << absent;
    EXPECT_EQ(text.find("Temp Factor"), std::string::npos);
    // The basic settings without the square-root line and the currents.
    const std::string basic = Between(text, "\n------Basic Setting------\n", "\x01");
    for (const char* absent : {"REVIEW_DLG_MSG_S41", "REVIEW_DLG_MSG_S43", "REVIEW_DLG_MSG_S46", " mA\n"})
        EXPECT_EQ(basic.find(absent), std::string::npos) << absent;
}

TEST_F(T2V0BReviewReport, CompensationTableIsSevenByFiveWithTheFactorLine) {
    FillTable(7, 5);
    SetFloatValue(Data().TempFactorB, 583.25f);
    const std::vector<std::string> lines = Lines(Between(Report(), "REVIEW_DLG_MSG_S26", "\n------User Trim"));
    // Factor line, the count text (here without its line end) with the
    // header row, seven rows.
    ASSERT_EQ(lines.size(), 9u);
    // Without bit 0x40 the fixed factor A.
    EXPECT_EQ(lines[0], "Temp Factor: A: -0.024209; B: 583.250000");
    EXPECT_EQ(lines[1], "REVIEW_DLG_MSG_S28" + std::string(22, ' ') +
                            "0.000000  25.00000  50.00000  75.00000  100.0000  ");
    EXPECT_EQ(lines[2], "0.000000  0.500000  0.000000  1.000000  2.000000  3.000000  4.000000  ");
    // Points 4 and 5 of the last row carry their own values.
    EXPECT_EQ(lines[8], "60.00000  60.50000  600.0000  601.0000  602.0000  603.0000  604.0000  ");
}

TEST_F(T2V0BReviewReport, CountsOutsideTheTableAreReportedAsItsSize) {
    struct Case {
        uint8_t temps, pressures;
        size_t rows, columns;
    };
    auto values = [](const std::string& line) {
        size_t n = 0;
        for (size_t i = 0; i < line.size(); ++i) n += line[i] != ' ' && (i == 0 || line[i - 1] == ' ');
        return n;
    };
    // Temperatures 2..7, pressures 1..5; each count keeps its own clamp.
    const Case cases[] = {{2, 1, 2, 1}, {3, 0, 3, 5}, {1, 9, 7, 5}, {8, 4, 7, 4}, {0, 5, 7, 5}};
    for (const Case& c : cases) {
        FillTable(c.temps, c.pressures);
        const std::string table = Between(Report(), "REVIEW_DLG_MSG_S28" + std::string(22, ' '), "\n------User Trim");
        const std::vector<std::string> lines = Lines(table);
        ASSERT_EQ(lines.size(), c.rows + 1) << int(c.temps) << "x" << int(c.pressures);
        EXPECT_EQ(values(lines[0]), c.columns) << int(c.temps) << "x" << int(c.pressures);
        EXPECT_EQ(values(lines.back()), c.columns + 2) << int(c.temps) << "x" << int(c.pressures);
    }
}

TEST_F(T2V0BReviewReport, UserTrimHasAtMostFivePointsAndLinearisationFifteen) {
    PraxoT2V0BDeviceData& d = Data();
    SetByteValue(d.TrimFlags, 0x05);
    for (int i = 0; i < 21; ++i) {
        SetFloatValue(d.UserTrimValueA[i], 10.0f * i + 0.25f);
        SetFloatValue(d.UserTrimValueB[i], 10.0f * i);
    }
    struct Case {
        uint8_t userCount, lineCount;
        size_t userRows, lineRows;
    };
    for (const Case& c : {Case{5, 15, 5, 15}, Case{3, 2, 3, 2}, Case{6, 16, 5, 15}, Case{1, 1, 5, 15}}) {
        SetByteValue(d.UserTrimPointCount, c.userCount);
        SetByteValue(d.LineTrimPointCount, c.lineCount);
        const std::string text = Report();
        const auto user = Lines(Between(text, "REVIEW_DLG_MSG_S30", "\n------Lower Trim"));
        // The count line's rest, the unit line, the points.
        ASSERT_EQ(user.size(), c.userRows + 1) << int(c.userCount);
        EXPECT_EQ(user[0], "REVIEW_DLG_MSG_S3(0x0C)");
        EXPECT_EQ(user[1], "0.250000  0.000000  ");
        const auto line = Lines(Between(text, "REVIEW_DLG_MSG_S24", "\n\nREVIEW_DLG_MSG_S26"));
        EXPECT_EQ(line.size(), c.lineRows + 1) << int(c.lineCount);
    }
}

}  // namespace
