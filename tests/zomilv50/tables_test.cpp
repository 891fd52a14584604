// The flowmeter's tables after its set-up: the flow units' texts over the
// HART unit table (codes the table lacks change nothing), the tables on
// their records, and the monitor's unit text cut before its "(".
#include <gtest/gtest.h>

#include <algorithm>

#include "plugincore/enum_tables.h"
#include "plugincore/page_routines.h"
#include "zomilv50/device_data.h"
#include "zomilv50/monitor_page.h"

namespace {

TEST(ZomilTables, FlowUnitTextsOverTheHartUnits) {
    zomilv50::InitialiseModel();
    EXPECT_EQ(pcore::GetEnumText(122, pcore::g_HartUnits), "NL/h");
    EXPECT_EQ(pcore::GetEnumText(78, pcore::g_HartUnits), "t/h");
    EXPECT_EQ(pcore::GetEnumText(123, pcore::g_HartUnits), "scf/min (SCFM)");
    for (int lacking : {175, 182, 185, 186})
        EXPECT_TRUE(std::none_of(pcore::g_HartUnits.begin(), pcore::g_HartUnits.end(),
                                 [lacking](const pcore::EnumEntry& e) { return e.code == lacking; }))
            << lacking;
    zomilv50::ZomilV50DeviceData& d = zomilv50::Data();
    EXPECT_EQ(d.RangeUnit.TableCount(), 29);
    EXPECT_EQ(d.TotalUnit.TableCount(), 12);
    EXPECT_EQ(d.SensorValueUnit.TableCount(), 178);
    EXPECT_EQ(d.PollingAddress.TableCount(), 64);
}

TEST(ZomilTables, MonitorUnitTextCutBeforeItsLastParenthesis) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"scf/min (SCFM)", "scf/min"},         {"USG/s   (USgal/s)", "USG/s"}, {"m3/h", "m3/h"},
                 {"a (b) (c)", "a (b)"},                {"(x)", ""},                  {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(zomilv50::StripUnitSuffix(c.text), c.shown) << c.text;
}

}  // namespace
