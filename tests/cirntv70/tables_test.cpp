// The CirnTV70 tables: the gain texts by front end, the unit factors from
// kPa, the range units over the HART unit table and the compensation grid's
// getters in the range unit.
#include <gtest/gtest.h>

#include "cirntv70/device_data.h"
#include "plugincore/enum_tables.h"
#include "plugincore/maker_commands.h"

using namespace cirntv70;

namespace {

// The gain doubles with each code, so code 3 is 8 and code 7 is 128. The wider list, ±1650mV at
// gain 1, needs work mode 0, sensor type 2 and excitation code 36 together; changing any one of
// them, as 35 does for 36, leads to another list. A code past the end of its list gives Error with
// the code, where CirnTV60 gives an empty text.
TEST(CirnTables, GainTextByWorkModeExcitationAndCode) {
    struct Case {
        uint32_t workMode, sensorType, excitation, gain;
        const char* text;
    };
    const Case cases[] = {
        {4, 0, 0, 0, "1 (±5000mV)"},    {4, 0, 0, 2, "4 (±1250mV)"},     {4, 0, 0, 3, "Error(3)"},
        {3, 2, 18, 0, "1 (0~10k ohm)"}, {3, 2, 18, 2, "4 (0~2.5k ohm)"}, {3, 2, 18, 5, "Error(5)"},
        {0, 0, 0, 3, "8 (±625mV)"},     {0, 0, 0, 7, "128 (±35mV)"},     {0, 0, 0, 8, "Error(8)"},
        {0, 2, 36, 3, "8 (±200mV)"},    {0, 2, 36, 0, "1 (±1650mV)"},    {0, 2, 36, 9, "Error(9)"},
        {0, 2, 35, 3, "8 (±100mV)"},    {0, 2, 18, 7, "128 (±6mV)"},     {1, 2, 36, 0, "1 (±825mV)"},
        {2, 2, 36, 1, "2 (±410mV)"},    {5, 2, 18, 4, "16 (±50mV)"},     {0, 1, 36, 0, "1 (±825mV)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.workMode << "/" << c.sensorType << "/" << c.excitation << "/" << c.gain);
        CirnTV70DeviceData d;
        d.SensorWorkMode.SetValue(c.workMode);
        d.ExcitationKind.SetValue(c.sensorType);
        d.ExcitationCurrentCode.SetValue(c.excitation);
        d.SensorGainCode.SetValue(c.gain);
        EXPECT_EQ(d.GainText(), c.text);
    }
}

TEST(CirnTables, UnitFactorsFromKpa) {
    struct Case {
        uint8_t unit;
        double factor, offset;
    };
    const Case cases[] = {{12, 1.0, 0},          {32, 1.0, 0},           {249, 1.0, 0},      {145, 1.0, 0},
                          {33, 1.8, 32},         {202, 0.01001971436, 0}, {1, 4.0218467, 0}, {45, 0.10215490627, 0},
                          {49, 102.15490627, 0}, {48, 10.215490627, 0},  {237, 0.001, 0},    {238, 4.01462749, 0},
                          {239, 101.97191224, 0}, {241, 0.00750062345, 0}, {253, 1.0, 0}};
    // One object serves all the cases, so each call must set the offset as well as the factor: the
    // 32 left by code 33 has to be back at 0 for code 202.
    CirnTV70DeviceData d;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        d.SetUnitFactorFromKpa(c.unit);
        EXPECT_DOUBLE_EQ(d.ConversionFactor, c.factor);
        EXPECT_DOUBLE_EQ(d.ConversionOffset, c.offset);
    }
    d.SetUnitFactorFromKpa(33);
    // The factor is applied before the offset: 100 x 1.8 + 32 = 212.
    EXPECT_DOUBLE_EQ(pcore::ConvertFromBase(100.0, d), 212.0);
}

// The model's initialisation (run by the test plug-in's model): the range
// units' texts over the HART unit table and the choice tables.
TEST(CirnTables, RangeUnitTextsReplaceTheHartUnitTextsOfTheirCodes) {
    // Called here so that the test also works when run alone, without relying on the plug-in's
    // start.
    InitialiseModel();
    // Looks a code up in the HART unit table and returns "?" when it is missing, so the checks on
    // 145 below tell a missing entry from an empty text.
    const auto text = [](int code) {
        for (const pcore::EnumEntry& e : pcore::g_HartUnits)
            if (e.code == code) return e.Text();
        return std::string("?");
    };
    EXPECT_EQ(text(12), "kPa");
    EXPECT_EQ(text(238), "in4H20");
    EXPECT_EQ(text(239), "mm4H20");
    EXPECT_EQ(text(32), "degC");
    EXPECT_NE(text(145), "?");
    EXPECT_NE(text(145), "");
    CirnTV70DeviceData& d = Data();
    EXPECT_EQ(d.RangeUnit.TableCount(), 25);
    // The process value shares the range unit list, so both show the same text for a code.
    EXPECT_EQ(d.PvUnit.Table(), kRangeUnitList.data());
    EXPECT_EQ(d.SensorOption.TableCount(), 2);
    EXPECT_EQ(d.CutoffMode.TableCount(), 3);
    EXPECT_EQ(pcore::g_MakerModel.tempCompMaxTemperatures, 8);
    EXPECT_EQ(pcore::g_MakerModel.tempCompMaxPressures, 3);
    EXPECT_EQ(pcore::g_MakerModel.userTrimReadMaxPoints, 5);
    EXPECT_EQ(pcore::g_MakerModel.lineTrimMaxPoints, 15);
}

// The grid's getters: group 0 in the range unit, any other group zeros.
TEST(CirnTables, CompensationGettersConvertGroupZeroOnly) {
    InitialiseModel();
    CirnTV70DeviceData& d = Data();
    d.RangeUnit.SetValue(7);  // bar: 0.01 per kPa
    for (int p = 0; p < 3; ++p) {
        const uint8_t bytes[4] = {0x42, 0xC8, 0, 0};  // 100 kPa
        d.TempCompPressureReference[p].SetFloat(bytes);
        // Row 7 is the last of the eight, so the getter is tried at the edge of the grid.
        d.TempCompCell(7, p).SetFloat(bytes);
    }
    const auto row = pcore::GetTempTrimRowValues(0);
    // 100 kPa x 0.01 = 1 bar. The test never calls SetUnitFactorFromKpa, so the getters have to
    // find the factor from the range unit.
    EXPECT_FLOAT_EQ(row[2], 1.0f);
    EXPECT_FLOAT_EQ(pcore::GetTempTrimCellValues(7, 0)[0], 1.0f);
    // The reference pressures set above belong to group 0 and must not show up under another group
    // number.
    EXPECT_EQ(pcore::GetTempTrimRowValues(1), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(pcore::GetTempTrimCellValues(3, 1), (std::array<float, 3>{0, 0, 0}));
}

}  // namespace

#include "cirntv70/auto_config.h"

namespace {

// The gain tables of the two bridge procedures and of the flap.
TEST(CirnTables, GainsByRawCodeAndByResistance) {
    struct Case {
        uint32_t raw;
        int voltage, current;
    };
    // The quotients noted in the rows equal 0x800000 divided by the distance from mid-scale and by
    // 0.6, and half of that for the current. For 0x810000 the distance is 65536: 128 / 0.6 =
    // 213.3. Codes at equal distance above and below mid-scale give the same gains. At mid-scale
    // the distance is 0, so that case must be caught before the division.
    const Case cases[] = {
        {0x800000, 7, 7},            // mid-scale: the highest gain, nothing divided
        {0x810000, 7, 6},            // 213.3 / 106.7
        {0xF00000, 1, 0},            // 1.9 / 0.95
        {0x100000, 1, 0},
        {0x800000 + 1747627, 2, 1},  // just below 8 / integer ratio 3
        {0x800000 - 1747627, 2, 1},
        {0x800000 + 1747626, 3, 2},  // just above 8 / 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(cirntv70::VoltageGainFor(c.raw), c.voltage);
        EXPECT_EQ(cirntv70::CurrentGainFor(c.raw), c.current);
    }
    // The upper bounds belong to the higher gain: 2000 ohm still gets code 2 and 4000 ohm code 1.
    // Code 2 is the 0~2.5k ohm range of the gain texts, so 2000 ohm keeps some room below its end.
    for (auto [ohm, gain] : {std::pair{150u, 2}, {2000u, 2}, {2001u, 1}, {4000u, 1}, {4001u, 0}, {10000u, 0}})
        EXPECT_EQ(cirntv70::FlapGainFor(ohm), gain) << ohm;
}

}  // namespace
