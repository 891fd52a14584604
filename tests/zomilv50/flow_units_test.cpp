// The flow units and the density factor: every unit of the table in both
// media against values worked out by hand from the unit factors (the
// literal 1/60 and 1000/60 constants, G for actual gas volumes, the
// densities for mass units), the units outside the table, the medium read
// of a stale medium, K for gas and liquid and the media that give no
// usable K, and the sort order of a column.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "../plugincore/sim_host.h"
#include "platform/sync.h"
#include "zomilv50/device_data.h"
#include "zomilv50/flow_units.h"

using namespace zomilv50;

namespace {

void SetF(HartVariable& v, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    const uint8_t b[4] = {uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
    v.SetFloat(b);
}

// A gas of 1.25 kg/m3 at 0.2 MPa and 300 K (G = 0.556...), or a liquid of
// 0.8 g/cm3.
void SetMedium(uint32_t medium, float rhoN = 1.25f, float p = 0.2f, float t = 300.0f, float rhoL = 0.8f) {
    ZomilV50DeviceData& d = Data();
    d.MediumType.SetValue(medium);
    SetF(d.GasDensity, rhoN);
    SetF(d.GasPressure, p);
    SetF(d.GasTemperature, t);
    SetF(d.LiquidDensity, rhoL);
}

struct UnitCase {
    uint8_t unit;
    float gasToBase, gasFromBase, liquidToBase, liquidFromBase;  // of 100
};

const UnitCase kUnits[] = {
    {121, 100.0f, 100.0f, 100.0f, 100.0f},
    {182, 6000.0f, 1.66666675f, 6000.0f, 1.66666675f},
    {122, 0.100000001f, 100000.0f, 0.100000001f, 100000.0f},
    {175, 6.0f, 1666.66663f, 6.0f, 1666.66663f},
    {19, 179.763077f, 55.6287727f, 100.0f, 100.0f},
    {131, 10785.7852f, 0.927146256f, 6000.0f, 1.66666675f},
    {24, 647.147095f, 15.4524374f, 360.0f, 27.7777786f},
    {17, 10.7857847f, 927.14624f, 6.0f, 1666.66675f},
    {138, 0.179763079f, 55628.7734f, 0.100000001f, 100000.0f},
    {78, 80000.0f, 0.125f, 125.0f, 80.0f},
    {75, 80.0f, 125.0f, 0.125f, 80000.0f},
    {74, 4800.0f, 2.08333349f, 7.49999952f, 1333.33337f},
    {72, 0.0799999982f, 125000.0f, 0.000124999991f, 80000000.0f},
    {186, 10194.0645f, 0.980962992f, 10194.0645f, 0.980962992f},
    {123, 169.901077f, 58.8577766f, 169.901077f, 58.8577766f},
    {185, 2.83168459f, 3531.46655f, 2.83168459f, 3531.46655f},
    {26, 18325.166f, 0.545697689f, 10194.0645f, 0.980962992f},
    {15, 305.419403f, 32.7418594f, 169.901077f, 58.8577766f},
    {130, 5.09032345f, 1964.5116f, 2.83168459f, 3531.46655f},
    {22, 2449.71851f, 4.08210182f, 1362.74829f, 7.33811235f},
    {16, 40.82864f, 244.926117f, 22.7124729f, 440.286743f},
    {136, 0.680477321f, 14695.5664f, 0.378541201f, 26417.2031f},
    {137, 2941.99023f, 3.39905953f, 1636.59314f, 6.11025429f},
    {18, 49.0331726f, 203.943573f, 27.2765522f, 366.615265f},
    {30, 0.817219496f, 12236.6143f, 0.454609185f, 21996.916f},
    {80, 130634.602f, 0.0765493959f, 204.116562f, 48.9916153f},
    {81, 2177.24341f, 4.5929637f, 3.40194273f, 2939.49683f},
    {82, 36.2873878f, 275.57782f, 0.056699045f, 176369.812f},
    {kUnitGasSpecial, 103.596344f, 96.5285034f, 100.0f, 100.0f},
    {kUnitSpecial, 100.0f, 100.0f, 100.0f, 100.0f},  // never converted
    {0, 100.0f, 100.0f, 100.0f, 100.0f},              // not a flow unit
};

TEST(ZomilFlowUnits, EveryUnitInBothMedia) {
    for (const UnitCase& c : kUnits) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        SetMedium(kMediumGas);
        EXPECT_FLOAT_EQ(FlowToBase(100.0f, c.unit), c.gasToBase);
        EXPECT_FLOAT_EQ(FlowFromBase(100.0f, c.unit), c.gasFromBase);
        SetMedium(kMediumLiquid);
        EXPECT_FLOAT_EQ(FlowToBase(100.0f, c.unit), c.liquidToBase);
        EXPECT_FLOAT_EQ(FlowFromBase(100.0f, c.unit), c.liquidFromBase);
    }
}

TEST(ZomilFlowUnits, WorkedExamples) {
    // At 273.15 K and 0.1013 MPa G is 1: actual and normal volume alike.
    SetMedium(kMediumGas, 1.25f, 0.1013f, 273.15f);
    EXPECT_FLOAT_EQ(FlowToBase(42.0f, 19), 42.0f);
    EXPECT_FLOAT_EQ(FlowToBase(100.0f, 75), 80.0f);  // 100 kg/h of 1.25 kg/m3
    SetMedium(kMediumLiquid, 1.25f, 0.2f, 300.0f, 1.0f);
    EXPECT_FLOAT_EQ(FlowToBase(100.0f, 75), 0.1f);
    EXPECT_EQ(FlowToBase(60.0f, 17), static_cast<float>(60.0 / 16.666667));
    // A medium code that is neither converts nothing.
    Data().MediumType.SetValue(2);
    EXPECT_EQ(FlowToBase(100.0f, 75), 100.0f);
}

// A stale medium is read (HART 144, gas selector) on the worker and the
// value goes through unchanged this once; the next call converts.
TEST(ZomilFlowUnits, StaleMediumIsReadOnceAndConvertsNothing) {
    pcore_test::SimHost host("ZomilV50");
    InitialiseModel();
    Data().MarkAllStale();
    EXPECT_EQ(FlowToBase(100.0f, 75), 100.0f);
    EXPECT_EQ(host.Commands(), std::vector<uint8_t>{144});
    EXPECT_TRUE(Data().MediumType.IsValid());
    SetF(Data().LiquidDensity, 1.0f);
    EXPECT_FLOAT_EQ(FlowToBase(100.0f, 75), 0.1f);
    EXPECT_EQ(host.Commands().size(), 1u);
}

// On the UI thread a stale medium sends nothing (a display never talks on
// the line beside a page operation).
TEST(ZomilFlowUnits, TheUiThreadNeverReadsTheMedium) {
    pcore_test::SimHost host("ZomilV50");
    InitialiseModel();
    Data().MarkAllStale();
    plat::SetUiWaitPump([] { return true; }, [] {});
    EXPECT_EQ(FlowFromBase(100.0f, 75), 100.0f);
    plat::SetUiWaitPump(nullptr, nullptr);
    EXPECT_TRUE(host.Commands().empty());
    EXPECT_TRUE(Data().MediumType.IsStale());
}

TEST(ZomilFlowUnits, DensityFactorOfGasAndLiquid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        uint32_t medium;
        float rhoN, p, t, rhoF, rhoL;
        double k;  // NaN: not a number
    } cases[] = {
        // (1.293 x 0.1013 x 293.15) / (0.1013 x 1.293 x 293.15) = 1
        {"air at the reference", kMediumGas, 1.293f, 0.1013f, 293.15f, 0, 0, 1.0},
        {"gas", kMediumGas, 1.25f, 0.2f, 300.0f, 0, 0,
         std::sqrt((double(1.25f) * 0.1013 * 300.0) / (double(0.2f) * 1.293 * 293.15))},
        {"water with a steel float", kMediumLiquid, 0, 0, 0, 7.9f, 1.0f, 1.0},
        {"liquid", kMediumLiquid, 0, 0, 0, 7.9f, 0.8f,
         std::sqrt(double((6.9f * 0.8f) / (7.9f - 0.8f)))},
        {"float density 1", kMediumLiquid, 0, 0, 0, 1.0f, 0.8f, 0.0},
        {"liquid denser than the float", kMediumLiquid, 0, 0, 0, 2.0f, 3.0f, nan},
        {"float density equal to the liquid's", kMediumLiquid, 0, 0, 0, 2.0f, 2.0f, INFINITY},
        {"gas pressure 0", kMediumGas, 1.25f, 0.0f, 300.0f, 0, 0, INFINITY},
        {"gas temperature 0", kMediumGas, 1.25f, 0.2f, 0.0f, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double k = DensityFactorOf(c.medium, c.rhoN, c.p, c.t, c.rhoF, c.rhoL);
        if (std::isnan(c.k)) EXPECT_TRUE(std::isnan(k)) << k;
        else if (std::isinf(c.k)) EXPECT_EQ(k, c.k);
        else EXPECT_NEAR(k, c.k, 1e-7);
        Data().DensityFactor = k;
        EXPECT_EQ(DensityFactorUsable(), std::isfinite(c.k) && c.k > 0);
    }
    Data().DensityFactor = 1.0;
}

// Page and device values of one point; a K that gives an infinite page
// value shows NaN.
TEST(ZomilFlowUnits, PageAndDeviceFlowValues) {
    SetMedium(kMediumGas);
    Data().RangeUnit.SetValue(75);  // kg/h
    Data().DensityFactor = 0.5;
    EXPECT_FLOAT_EQ(DeviceFlowValue(100.0, 75), 40.0f);
    EXPECT_FLOAT_EQ(PageFlowValue(40.0), 100.0);
    // Every K that cannot be used (0, infinite as of equal densities, NaN)
    // shows NaN, never a flow of 0.
    for (double k : {0.0, double(INFINITY), std::numeric_limits<double>::quiet_NaN(), -1.0}) {
        SCOPED_TRACE(k);
        Data().DensityFactor = k;
        EXPECT_TRUE(std::isnan(PageFlowValue(40.0))) << PageFlowValue(40.0);
    }
    Data().DensityFactor = 1.0;
}

// A gas pressure or temperature of 0 leaves no G: the units at operating
// conditions give NaN both ways, the others convert as before.
TEST(ZomilFlowUnits, NoUsableGGivesNaN) {
    for (const auto& [p, t] : {std::pair{0.0f, 300.0f}, std::pair{0.2f, 0.0f}}) {
        SCOPED_TRACE(p);
        SetMedium(kMediumGas, 1.25f, p, t);
        for (uint8_t unit : {19, 131, 24, 17, 138, 26, 15, 130, 22, 16, 136, 137, 18, 30}) {
            EXPECT_TRUE(std::isnan(FlowToBase(100.0f, unit))) << int(unit);
            EXPECT_TRUE(std::isnan(FlowFromBase(100.0f, unit))) << int(unit);
        }
        EXPECT_FLOAT_EQ(FlowToBase(100.0f, 75), 80.0f);
        EXPECT_FLOAT_EQ(FlowToBase(100.0f, 123), 169.901077f);
    }
    SetMedium(kMediumLiquid, 1.25f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(FlowToBase(100.0f, 17), 6.0f);
}

TEST(ZomilFlowUnits, SortOrder) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> v;
        int order;
    } cases[] = {
        {{1, 2, 2, 3}, 0}, {{3, 2, nan}, 2}, {{3, nan, 1}, 0}, {{5}, 1}, {{}, 0},
        {{1, 2, 3}, 1},    {{3, 2, 1}, 2},   {{1, 3, 2}, 0},   {{10, 20, nan}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(GetSortOrder(c.v.data(), static_cast<int>(c.v.size())), c.order);
}

}  // namespace
