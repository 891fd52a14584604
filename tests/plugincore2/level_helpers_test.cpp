// The level framework's device helpers on the Yvrel_UNICODE model: the
// sensor type from the maker's version block, the length conversions, the
// write-protection test, the number texts and the pages' font.
#include <gtest/gtest.h>

#include <cmath>

#include "../plugincore/sim_host.h"
#include "plugincore/language.h"
#include "platform/ui_test.h"
#include "plugincore/page_routines.h"
#include "level_device.h"
#include "level_test_model.h"
#include "plugincore2/level_model.h"
#include "yvrel/pages.h"

// The model is built on the first call and lives to the end of the program, so a change one test
// makes is seen by the tests after it.
pcore::PluginModel& pcore2_test::TestModel() {
    static pcore::PluginModel model = yvrel::Model();
    return model;
}

// Hands the plug-in core the same object, so a change made through TestModel() reaches code that
// asks for the model here.
const pcore::PluginModel& pcore::ThisPluginModel() { return pcore2_test::TestModel(); }

namespace {

using pcore2::LevelData;

TEST(LevelLengths, MillimetresInEveryLengthUnitAndBack) {
    struct Case {
        uint8_t unit;
        float expected;
    };
    // All cases stand for 1000 mm. Codes 250 and 0 expect the number unchanged, as 49 does.
    for (const Case c : {Case{44, 3.2808399f}, {45, 1.0f}, {47, 39.370079f}, {48, 100.0f}, {49, 1000.0f}, {250, 1000.0f},
                         {0, 1000.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        EXPECT_FLOAT_EQ(pcore2::ConvertMmToLengthUnit(c.unit, 1000.0), c.expected);
        // The way back starts from an already rounded float, hence a tolerance instead of float
        // equality.
        EXPECT_NEAR(pcore2::ConvertLengthUnitToMm(c.unit, c.expected), 1000.0f, 1e-3f);
    }
}

class SensorType : public ::testing::Test {
protected:
    // The device data is global: a version left valid by an earlier test would be answered without
    // the read expected here.
    void SetUp() override { pcore::g_DeviceData.MarkAllStale(); }
    void TearDown() override { pcore::g_DeviceData.MarkAllStale(); }
    pcore_test::SimHost host{"Yvrel_UNICODE"};
    sim::LevelHartDevice& Level() { return dynamic_cast<sim::LevelHartDevice&>(host.Device()); }
};

TEST_F(SensorType, AStaleVersionIsReadFromTheDeviceOnce) {
    // The type changes between 0x7F and 0x80; 0x00 and 0xFF check the far ends of both ranges.
    for (auto [version, type] : {std::pair{0x7F, 1}, {0x80, 2}, {0x00, 1}, {0xFF, 2}}) {
        SCOPED_TRACE(version);
        pcore::g_DeviceData.MarkAllStale();
        Level().SetSensorVersion(static_cast<uint8_t>(version));
        host.Clear();
        int32_t t = 0;
        ASSERT_EQ(pcore2::ReadSensorType(&t), 1);
        EXPECT_EQ(t, type);
        EXPECT_EQ(host.Commands(), std::vector<uint8_t>{202});
        EXPECT_EQ(LevelData().SensorVersion.UInt(), static_cast<uint32_t>(version));
        // The single command 202 also fills these two variables.
        EXPECT_EQ(LevelData().EmbeddedSoftwareVersion.UInt(), 0x12u);
        EXPECT_EQ(LevelData().SubDeviceId.UInt(), 0x07u);
        // A valid version answers without traffic.
        host.Clear();
        // Reset, so the second check cannot pass on the first call's result.
        t = 0;
        ASSERT_EQ(pcore2::ReadSensorType(&t), 1);
        EXPECT_EQ(t, type);
        EXPECT_TRUE(host.Commands().empty());
    }
}

TEST_F(SensorType, AFailedReadLeavesTheTypeAlone) {
    host.silentCommand = 202;
    // 5 is neither sensor type, so a write to t on the failure path would show.
    int32_t t = 5;
    EXPECT_NE(pcore2::ReadSensorType(&t), 1);
    EXPECT_EQ(t, 5);
    EXPECT_TRUE(LevelData().SensorVersion.IsStale());
}

}  // namespace

namespace {

class WriteProtection : public ::testing::Test {
protected:
    void SetUp() override { pcore::g_DeviceData.MarkAllStale(); }
    void TearDown() override { pcore::g_DeviceData.MarkAllStale(); }
    pcore_test::SimHost host{"Yvrel_UNICODE"};
};

TEST_F(WriteProtection, WritableOnlyUnprotectedWithTheServicePinAccepted) {
    struct Case {
        int writeProtect;  // -1: stale, read from the device (not protected)
        uint32_t pinState;
        int32_t expected;
        std::vector<uint8_t> commands;
    };
    // With pin state 2 the variable's own value comes back, 0xFB included, not just 0 or 1. Any
    // other pin state listed gives 1 even when the variable is 0.
    for (const Case& c : {Case{0, 2, 0, {}}, {0, 1, 1, {}}, {0, 0, 1, {}}, {0xFB, 2, 0xFB, {}}, {1, 2, 1, {}},
                          {-1, 2, 0, {15}}}) {
        // Gives each case its own number in a failure message: {0, 1} shows 1 and {-1, 2} shows
        // -8.
        SCOPED_TRACE(c.writeProtect * 10 + static_cast<int>(c.pinState));
        pcore::g_DeviceData.MarkAllStale();
        // A negative entry leaves the variable stale, which is what makes command 15 go out.
        if (c.writeProtect >= 0) LevelData().WriteProtect.SetValue(static_cast<uint32_t>(c.writeProtect));
        LevelData().ServicePinState.SetValue(c.pinState);
        host.Clear();
        EXPECT_EQ(pcore2::IsWriteProtected(), c.expected);
        EXPECT_EQ(host.Commands(), c.commands);
    }
    // A failed read counts as protected and shows its communication box.
    pcore::g_DeviceData.MarkAllStale();
    // With the pin accepted, only the failed read can account for the result 1.
    LevelData().ServicePinState.SetValue(2);
    plat::EnsureUiApp();
    host.silentCommand = 15;
    plat::test::ClearRecords();
    // The answer is set beforehand because the box opens inside the call below.
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(pcore2::IsWriteProtected(), 1);
    EXPECT_TRUE(LevelData().WriteProtect.IsStale());
    const auto boxes = plat::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, pcore::SendFailedText());
}

}  // namespace

namespace {

TEST(LevelTexts, NumbersWithDecimalsByMagnitude) {
    struct Case {
        double value;
        const char* text;
    };
    // The sum with 0.00000005 chooses the format: -1 becomes -0.99999995.
    for (const Case c : {Case{0.3, "0.300000"}, {12.3456, "12.34560"}, {-1.0, "-1.000000"}, {123456.0, "123456.0"},
                         {-99999.0, "-99999.00"}, {999.9999, "999.9999"}}) {
        // Each expected text has seven digits in all: 12.3456 gets five decimals, 123456 gets one.
        EXPECT_EQ(pcore::FormatFloatAuto6(c.value), c.text) << c.value;
    }
    EXPECT_EQ(pcore::FormatFloat(2.5, 3), "2.500");
    EXPECT_EQ(pcore::FormatFloat(std::nan(""), 3), "NaN");
}

TEST(LevelTexts, ThePagesFontHasTheLevelPointsPerLanguage) {
    EXPECT_EQ(pcore2_test::TestModel().dialogFontPoints, (std::array<int, 3>{12, 11, 10}));
    // The language index is global, so it is put back at the end. The loop uses EXPECT, which
    // carries on after a mismatch, so the restore is still reached.
    const int32_t saved = pcore::g_LanguageDictionary.languageIndex;
    for (auto [language, points] : {std::pair{pcore::kLanguageChinese, 12}, {pcore::kLanguageOther, 11},
                                    {pcore::kLanguageRussian, 10}}) {
        pcore::g_LanguageDictionary.languageIndex = language;
        EXPECT_EQ(pcore::DialogFontPoints(), points) << language;
    }
    pcore::g_LanguageDictionary.languageIndex = saved;
}

}  // namespace
