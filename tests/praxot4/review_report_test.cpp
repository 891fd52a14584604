// The PraxoT4 review report's own sections, built from set records (no
// dictionary: every text is its key): the work-mode line of each mode, the
// temperature factors after the compensation title, the basic-setting
// section without the alarm block, and the sensor section of a model
// without a sensor front end.
#include <gtest/gtest.h>

#include <cstring>

#include "../plugincore/maker_model_test.h"
#include "plugincore/maker_commands.h"
#include "plugincore/review_report.h"
#include "praxot4/device_data.h"
#include "praxot4/review_page.h"

using namespace praxot4;

namespace {

void SetCode(pcore::HartVariable& v, uint8_t code) { v.SetFromBytes(&code); }
void SetFloat(pcore::HartVariable& v, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    const uint8_t be[4] = {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
    v.SetFloat(be);
}

class T4ReviewReport : public pcore_test::MakerModelTest<MakerConfig> {
protected:
    void SetUp() override {
        MakerModelTest::SetUp();
        Data().MarkAllStale();
        SetCode(Data().TrimFlags, 0);
    }

    static std::string Report(bool sensorLines = true) {
        return pcore::BuildReviewReport({2026, 12, 26, 9, 30}, ReviewForm(sensorLines));
    }
    // The text between a start marker and the next occurrence of an end marker.
    static std::string Between(const std::string& text, const std::string& from, const std::string& to) {
        const size_t a = text.find(from);
        if (a == std::string::npos) return "<no " + from + ">";
        const size_t b = text.find(to, a + from.size());
        return text.substr(a + from.size(), b == std::string::npos ? std::string::npos : b - a - from.size());
    }
};

TEST_F(T4ReviewReport, SensorSectionStartsWithTheWorkModeLineOfEachMode) {
    struct Case {
        uint8_t mode, sensorType;
        std::string workModeLine, sensorTypeText;
    };
    const std::string s0 = "AUTOCONFIG_DLG_STATIC_S0";
    const Case cases[] = {
        {0, 0, s0 + ": AUTOCONFIG_DLG_STATIC_S6\n", "REVIEW_DLG_MSG_S18"},
        {0, 2, s0 + ": AUTOCONFIG_DLG_STATIC_S5\n", "REVIEW_DLG_MSG_S17"},
        {0, 1, s0 + ": Exc: 1\n", "REVIEW_DLG_MSG_S19"},
        {1, 2, s0 + ": AUTOCONFIG_DLG_STATIC_S7\n", "REVIEW_DLG_MSG_S17"},
        {3, 1, s0 + ": MONITOR_DLG_STATIC_S9\n", "REVIEW_DLG_MSG_S19"},
        {2, 0, s0 + "(Error): Work Mode Code: 2\n", "REVIEW_DLG_MSG_S18"},
        {4, 2, s0 + "(Error): Work Mode Code: 4\n", "REVIEW_DLG_MSG_S17"},
    };
    for (const Case& c : cases) {
        SetCode(Data().SensorWorkMode, c.mode);
        SetCode(Data().ExcitationKind, c.sensorType);
        SetCode(Data().ExcitationCurrentCode, 0x10);
        const std::string text = Report();
        // The title, the work mode, the sensor type without a line end, the
        // excitation; no temperature-sensor line.
        EXPECT_EQ(Between(text, "\n------Sensor Configuration------\n", "REVIEW_DLG_MSG_S20"),
                  c.workModeLine + c.sensorTypeText)
            << int(c.mode) << "/" << int(c.sensorType);
        EXPECT_EQ(text.find("REVIEW_DLG_MSG_S59"), std::string::npos);
        EXPECT_EQ(text.find("REVIEW_DLG_MSG_S60"), std::string::npos);
    }
}

TEST_F(T4ReviewReport, TemperatureFactorsFollowTheCompensationTitle) {
    SetFloat(Data().TempFactorA, 1.5f);
    SetFloat(Data().TempFactorB, -2.25f);
    struct Case {
        uint8_t flags;
        std::string afterTitle;
    };
    const Case cases[] = {
        // Compensation on, the device's own factor A not held: the default.
        {0x02, "Temp Factor: A: -0.024209; B: -2.250000\nREVIEW_DLG_MSG_S28"},
        {0x42, "Temp Factor: A: 1.500000; B: -2.250000\nREVIEW_DLG_MSG_S28"},
        // Compensation off: the shared "not done" text, no factors.
        {0x40, "REVIEW_DLG_MSG_S27"},
    };
    for (const Case& c : cases) {
        SetCode(Data().TrimFlags, c.flags);
        const std::string text = Report();
        EXPECT_EQ(text.substr(text.find("REVIEW_DLG_MSG_S26") + 18, c.afterTitle.size()), c.afterTitle)
            << int(c.flags);
    }
}

TEST_F(T4ReviewReport, BasicSettingSectionHasNoSquareRootOrAlarmCurrents) {
    const std::string basic = Between(Report(), "\n------Basic Setting------\n", "\x01");
    for (const char* absent : {"REVIEW_DLG_MSG_S41", "REVIEW_DLG_MSG_S43", "REVIEW_DLG_MSG_S44", "REVIEW_DLG_MSG_S45",
                               "REVIEW_DLG_MSG_S46", " mA\n"})
        EXPECT_EQ(basic.find(absent), std::string::npos) << absent;
    // Damping, transfer function, fault direction, two display variables
    // with their decimals, cut-off mode and value, the two flag bytes.
    size_t pos = 0;
    for (const char* key : {"REVIEW_DLG_MSG_S39", "REVIEW_DLG_MSG_S40", "REVIEW_DLG_MSG_S42", "REVIEW_DLG_MSG_S47",
                            "REVIEW_DLG_MSG_S48", "REVIEW_DLG_MSG_S49", "REVIEW_DLG_MSG_S50", "REVIEW_DLG_MSG_S54",
                            "REVIEW_DLG_MSG_S51", "REVIEW_DLG_MSG_S52", "REVIEW_DLG_MSG_S53"}) {
        const size_t at = basic.find(key, pos);
        ASSERT_NE(at, std::string::npos) << key;
        pos = at;
    }
}

TEST_F(T4ReviewReport, WithoutSensorLinesTheTitleIsFollowedByTheLinearisation) {
    SetCode(Data().SensorWorkMode, 1);
    const std::string text = Report(false);
    EXPECT_NE(text.find("\n------Sensor Configuration------\n\n\nREVIEW_DLG_MSG_S22"), std::string::npos);
    for (const char* absent : {"AUTOCONFIG_DLG_STATIC_S0", "REVIEW_DLG_MSG_S17", "REVIEW_DLG_MSG_S20", "REVIEW_DLG_MSG_S21"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

}  // namespace
