// The FluvoT3V20 tables: the unit list of each work mode, the unit-text
// overrides, the pressure conversion in both directions and the excitation
// codes.
#include <gtest/gtest.h>

#include <cmath>

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/maker_operations.h"
#include "fluvot3v20/unit_conversion.h"
#include "platform/text.h"
#include "plugincore/enum_tables.h"

using namespace fluvot3v20;

namespace {

std::string HartUnitText(int code) {
    for (const EnumEntry& e : pcore::g_HartUnits)
        if (e.code == code) return e.Text();
    return "<none>";
}

}  // namespace

TEST(FluvoTables, WorkModeBindsItsUnitListAndAnUnknownModeKeepsTheBinding) {
    FluvoT3V20DeviceData d;
    struct Case {
        uint8_t mode;
        size_t units;
    };
    for (const Case c : {Case{0, 16}, Case{1, 13}, Case{2, 1}, Case{3, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        d.WorkMode.SetFromBytes(&c.mode);
        EXPECT_EQ(BindPvUnitTables(d), 1);
        for (const pcore::HartChoiceVariable* v : {&d.PvUnit, &d.RangeUnit, &d.SensorLimitsUnit})
            EXPECT_EQ(static_cast<size_t>(v->TableCount()), c.units);
    }
    EXPECT_EQ(d.RangeUnit.Table(), g_DegCUnit.data());
    const uint8_t unknown = 9;
    d.WorkMode.SetFromBytes(&unknown);
    BindPvUnitTables(d);
    EXPECT_EQ(d.RangeUnit.Table(), g_DegCUnit.data());
    // The unit combo of an unknown mode offers the pressure units.
    EXPECT_EQ(UnitListFor(9).size(), 13u);
}

TEST(FluvoTables, UnitTextsOverrideTheHartTableOnlyWhereItHasTheCode) {
    const std::string before = HartUnitText(19);
    ApplyUnitTextOverrides(g_FlowUnits);
    EXPECT_EQ(HartUnitText(19), "m3/h");
    // 175, 188, 189 and 190 are not HART unit codes: nothing to override,
    // and the flow list keeps its own texts.
    for (int absent : {175, 188, 189, 190}) EXPECT_EQ(HartUnitText(absent), "<none>") << absent;
    EXPECT_EQ(g_FlowUnits[0].Text(), "Nm3/s (20℃)");
    std::array<EnumEntry, 1> empty = {{{12, u""}}};
    const std::string kpa = HartUnitText(12);
    ApplyUnitTextOverrides(empty);
    EXPECT_EQ(HartUnitText(12), kpa);
    (void)before;
}

TEST(FluvoTables, PressureConversionHasAFactorPerDirection) {
    struct Case {
        uint8_t unit;
        double kpa, shown;
    };
    const Case cases[] = {
        {4, 100, 10215.4905}, {49, 100, 10215.4906}, {7, 100, 1},      {8, 1, 10},   {11, 1, 1000},
        {237, 1000, 1},       {13, 1, 7.500623},     {240, 1, 0.102155}, {6, 6.8947448254940085, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        EXPECT_FLOAT_EQ(ConvertToDisplayUnit(c.kpa, c.unit), static_cast<float>(c.shown));
    }
    // Sensor limits typed as 1 and 2 bar go out as 100 and 200 kPa.
    EXPECT_FLOAT_EQ(ConvertFromDisplayUnit(1, 7), 100.0f);
    EXPECT_FLOAT_EQ(ConvertFromDisplayUnit(2, 7), 200.0f);
    EXPECT_FLOAT_EQ(ConvertFromDisplayUnit(1, 14), 101.3273887931908f);
    // kPa, no unit and codes past the table leave the value alone.
    for (uint8_t same : {uint8_t{12}, uint8_t{0}, uint8_t{242}, uint8_t{255}}) {
        EXPECT_FLOAT_EQ(ConvertToDisplayUnit(12.5, same), 12.5f);
        EXPECT_FLOAT_EQ(ConvertFromDisplayUnit(12.5, same), 12.5f);
    }
}

TEST(FluvoTables, ExcitationCodes) {
    struct Case {
        double mA;
        uint8_t code;
    };
    for (const Case c : {Case{0.05, 72}, Case{2.5, 72}, Case{1.0, 36}, Case{1.5, 54}, Case{0.1, 3}, Case{2.0, 72},
                         Case{0.8, 29}, Case{-1.0, 72}})
        EXPECT_EQ(ExcitationCodeFor(c.mA), c.code) << c.mA;
    EXPECT_EQ(ExcitationCodeFor(std::nan("")), 72);
}
