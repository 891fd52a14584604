// The LurqV30 pages' own routines: the custom unit's symbol codes, the
// cursor of the additional functions page, and the range write's
// conversion of the sensor limits to millimetres against the simulated
// transmitter without a line.
#include <gtest/gtest.h>

#include <utility>

#include "../plugincore/sim_host.h"
#include "lurqv30/additional_functions_page.h"
#include "lurqv30/range_page.h"
#include "platform/ui_window.h"

namespace {

void SetByte(pcore::HartVariable& v, uint8_t b) { v.SetFromBytes(&b); }

float FloatAt(const std::vector<uint8_t>& d, size_t at) {
    const uint8_t be[4] = {d.at(at), d.at(at + 1), d.at(at + 2), d.at(at + 3)};
    pcore::HartVariable v;
    v.SetFloat(be);
    return v.Float();
}

TEST(LurqV30CustomUnit, EachSymbolHasItsLcdCode) {
    struct Case {
        char c;
        uint8_t code;
    };
    const Case cases[] = {{'A', 0},  {'Z', 25}, {' ', 26}, {'/', 27}, {'2', 28}, {'4', 29}, {'3', 30},
                          {'k', 42}, {'g', 38}, {'[', 26}, {'_', 30}, {'0', 239}, {'-', 236}};
    for (const Case& c : cases) EXPECT_EQ(lurqv30::CustomUnitCode(c.c), c.code) << c.c;
}

class LurqV30PageRoutines : public ::testing::Test {
protected:
    pcore_test::SimHost host{"LurqV30"};
};

// The limits are typed in the unit HART 14 reported them in, whatever the
// range unit is at the moment; the device takes them in millimetres.
TEST_F(LurqV30PageRoutines, SensorLimitsGoOutInMillimetresFromTheUnitTheyAreShownIn) {
    pcore::HartDeviceData& d = pcore::g_DeviceData;
    SetByte(d.SensorLimitsUnit, 48);  // cm
    SetByte(d.RangeUnit, 45);         // m
    pcore::RangeSettingsForm f;
    f.lowerSensorLimit = {true, 10.0f};
    f.upperSensorLimit = {false, 250.0f};
    host.Clear();
    ASSERT_EQ(pcore::WriteRangeSettings(f, nullptr, lurqv30::RangeLimitWrite()), 1);
    ASSERT_EQ(host.Commands(), (std::vector<uint8_t>{132, 14}));
    const std::vector<uint8_t> q = host.RequestData()[0];
    ASSERT_EQ(q.size(), 13u);
    EXPECT_EQ((std::vector<uint8_t>{q[0], q[1], q[2], q[3], q[4]}), (std::vector<uint8_t>{0x5A, 0xC3, 0, 0, 12}));
    EXPECT_FLOAT_EQ(FloatAt(q, 5), 2500.0f);
    EXPECT_FLOAT_EQ(FloatAt(q, 9), 100.0f);
}

// The additional functions page's cursor, which later pages take over with
// their own controls: the wait cursor while the host is busy, anywhere; the
// edit cursor over the named controls only; else the default handling.
TEST_F(LurqV30PageRoutines, TheEditCursorShowsOverTheNamedControlsOnly) {
    plat::EnsureUiApp();
    const plat::HWND page = plat::CreateWindowEx(0, "", "page", 0, 0, 0, 200, 100, nullptr, 0);
    const plat::HWND named = plat::CreateWindowEx(0, "Edit", "", plat::WS_CHILD, 0, 0, 80, 20, page, 2014);
    const plat::HWND other = plat::CreateWindowEx(0, "Edit", "", plat::WS_CHILD, 0, 30, 80, 20, page, 15004);
    constexpr int kNamed[] = {15006, 2013, 2014};
    const auto over = [&](plat::HWND h) {
        plat::SetCursor(nullptr);
        const bool set = lurqv30::SetCursorOverControls(plat::kHostModule, h, kNamed);
        return std::pair{set, plat::SetCursor(nullptr)};
    };
    const plat::HCURSOR wait = plat::LoadSystemCursor(plat::IDC_WAIT);
    host.commState = 1;
    EXPECT_EQ(over(named), std::pair(true, plat::LoadSystemCursor(plat::IDC_IBEAM)));  // no cursor of the module
    EXPECT_FALSE(over(other).first);
    EXPECT_FALSE(over(nullptr).first);
    host.commState = 2;
    EXPECT_EQ(over(other), std::pair(true, wait));
    EXPECT_EQ(over(nullptr), std::pair(true, wait));
    plat::DestroyWindow(page);
}

}  // namespace
