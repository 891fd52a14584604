// The LurqV30 form of the compensation page: its 7 x 3 grid and the
// progress it announces, the two unit texts of its template, and the
// lengths: shown from mm in the range unit and sent back through the unit
// they are shown in, whatever the PV unit.
#include <gtest/gtest.h>

#include <algorithm>

#include "lurqv30/device_data.h"
#include "lurqv30/temp_trim_page.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/pages/temp_trim_dialog.h"

using namespace lurqv30;

namespace {

const plat::ControlTemplate* Control(const plat::DialogTemplate& t, int id) {
    const auto c = std::find_if(t.controls.begin(), t.controls.end(), [id](const auto& c) { return c.id == id; });
    return c == t.controls.end() ? nullptr : &*c;
}

}  // namespace

TEST(LurqCompPage, SevenByThreeGridWithItsProgressAndUnitTexts) {
    const pcore::TempTrimForm f = TempTrimForm();
    EXPECT_EQ(f.layout.rows, 7);
    EXPECT_EQ(f.layout.columns, 3);
    EXPECT_TRUE(f.layout.RowsInRange(2) && f.layout.RowsInRange(7) && !f.layout.RowsInRange(8));
    EXPECT_TRUE(f.layout.ColumnsInRange(1) && !f.layout.ColumnsInRange(4));
    EXPECT_FALSE(f.readsDensity);
    EXPECT_EQ(f.entrySteps, 8);
    EXPECT_EQ(pcore::TempTrimReadSteps(f), 19);
    EXPECT_EQ(pcore::TempTrimWriteSteps(f, 7, 3), 25);
    EXPECT_EQ(pcore::TempTrimWriteSteps(f, 2, 1), 15);

    const plat::DialogTemplate t = TempTrimTemplate();
    using namespace pcore::temp_trim_ids;
    EXPECT_NE(Control(t, CollectButton(6, 2)), nullptr);  // 18482
    EXPECT_EQ(Control(t, RefTemperature(7)), nullptr);
    EXPECT_EQ(Control(t, RefPressure(3)), nullptr);
    const auto* degC = Control(t, kRefTempUnitText);
    const auto* specl = Control(t, kSensorTempUnitText);
    ASSERT_TRUE(degC && specl);
    EXPECT_EQ(degC->text, "(degC)");
    EXPECT_EQ(specl->text, "(Specl)");
    // Above their columns' headings.
    const auto* heading = Control(t, kSensorTempHeading);
    EXPECT_EQ(specl->x, heading->x);
    EXPECT_LT(specl->y + specl->cy, heading->y);
}

TEST(LurqCompPage, LengthsShowInTheRangeUnitAndGoBackThroughIt) {
    const pcore::TempTrimForm f = TempTrimForm();
    EXPECT_FLOAT_EQ(float(pcore::DeviceToRangeUnit(2500.0, kUnitMetre)), 2.5f);
    EXPECT_FLOAT_EQ(float(pcore::DeviceToRangeUnit(123.4, kUnitMillimetre)), 123.4f);
    EXPECT_FLOAT_EQ(float(pcore::DeviceToRangeUnit(123.4, kUnitSpecial)), 123.4f);

    // Shown in cm while the PV is in m: 10 cm goes out as 100 mm.
    LurqV30DeviceData& d = Data();
    d.RangeUnit.SetFromBytes(&kUnitCentimetre);
    d.PvUnit.SetFromBytes(&kUnitMetre);
    pcore::TempTrimWork w;
    w.tempPointCount = 2;
    w.presPointCount = 1;
    w.presReference[0] = 10.0f;
    w.presCollected[1][0] = 10.5f;
    w.inRangeUnit = f.kpaFromRangeUnit;
    w.toKpa = f.toKpa;
    EXPECT_FLOAT_EQ(w.GetPressureReference(0), 100.0f);
    EXPECT_FLOAT_EQ(w.GetCollectedPressure(1, 0), 105.0f);
    d.RangeUnit.SetFromBytes(&kUnitFeet);
    EXPECT_FLOAT_EQ(w.GetPressureReference(0), 3048.0f);
}
