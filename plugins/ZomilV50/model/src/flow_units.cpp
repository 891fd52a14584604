#include "zomilv50/flow_units.h"

#include <cmath>
#include <limits>

#include "platform/sync.h"
#include "plugincore/host_link.h"
#include "zomilv50/device_data.h"

namespace zomilv50 {

namespace {

constexpr double kCubicFeetPerCubicMetre = 35.31466672148859;
constexpr double kOneSixtieth = 0.016666667;   // not 1 / 60
constexpr double kThousandSixtieths = 16.666667;  // not 1000 / 60
constexpr double kUsGallonsPerMinute = 4.402867288;
constexpr double kUkGallonsPerMinute = 3.6661525254;
constexpr double kPoundsPerKilogram = 2.20462262;
constexpr double kGasSpecialFactor = 0.965285;

// How a unit relates to the base unit: value = base x factor, or for the
// cubic feet base x 35.31... / 60^perTime (by G too when byG).
struct UnitRule {
    bool known = false;
    bool unchanged = false;
    double factor = 1.0;
    bool cubicFeet = false;
    int perTime = 0;  // how many times the cubic feet divide by 60
    bool byG = false;  // a gas at operating conditions: through G
};

UnitRule RuleOf(uint8_t unit, bool gas, double g, double rhoN, double rhoL) {
    UnitRule r;
    r.known = true;
    const auto f = [&](double v) { r.factor = v; };
    // A volume at operating conditions: a gas's goes through G.
    const auto actual = [&](double v) {
        r.factor = gas ? g * v : v;
        r.byG = gas;
    };
    const auto cubic = [&](int perTime, bool operating) {
        r.cubicFeet = true;
        r.perTime = perTime;
        r.byG = operating && gas;
    };
    switch (unit) {
    case 121: r.unchanged = true; break;
    case 182: f(kOneSixtieth); break;
    case 122: f(1000.0); break;
    case 175: f(1000.0 / 60.0); break;
    case 19:
        if (gas) actual(1.0);
        else r.unchanged = true;
        break;
    case 131: actual(kOneSixtieth); break;
    case 24: actual(1000.0 / 3600.0); break;
    case 17: actual(kThousandSixtieths); break;
    case 138: actual(1000.0); break;
    case 78: f(gas ? rhoN * 0.001 : rhoL); break;
    case 75: f(gas ? rhoN : rhoL * 1000.0); break;
    case 74: f(gas ? rhoN * kOneSixtieth : rhoL * kThousandSixtieths); break;
    case 72: f(gas ? rhoN * 1000.0 : rhoL * 1000000.0); break;
    case 186: cubic(2, false); break;
    case 123: cubic(1, false); break;
    case 185: cubic(0, false); break;
    case 26: cubic(2, true); break;
    case 15: cubic(1, true); break;
    case 130: cubic(0, true); break;
    case 22: actual(kUsGallonsPerMinute / 60.0); break;
    case 16: actual(kUsGallonsPerMinute); break;
    case 136: actual(kUsGallonsPerMinute * 60.0); break;
    case 137: actual(kUkGallonsPerMinute / 60.0); break;
    case 18: actual(kUkGallonsPerMinute); break;
    case 30: actual(kUkGallonsPerMinute * 60.0); break;
    case 80: f(gas ? rhoN * (kPoundsPerKilogram / 3600.0) : rhoL * 1000.0 * (kPoundsPerKilogram / 3600.0)); break;
    case 81: f(gas ? rhoN * (kPoundsPerKilogram / 60.0) : rhoL * 1000.0 * (kPoundsPerKilogram / 60.0)); break;
    case 82: f(gas ? rhoN * kPoundsPerKilogram : rhoL * 1000.0 * kPoundsPerKilogram); break;
    case kUnitGasSpecial:
        if (gas) f(kGasSpecialFactor);
        else r.unchanged = true;
        break;
    default: r.known = false; break;  // 253 "Special" among them
    }
    return r;
}

float Convert(float value, uint8_t unit, bool toBase) {
    ZomilV50DeviceData& d = Data();
    if (d.MediumType.IsStale()) {
        // The medium is read on the worker only: the UI thread never talks
        // on the line beside a page operation.
        if (!plat::IsUiThread()) ReadGasProperties();
        return value;
    }
    const uint32_t medium = d.MediumType.UInt();
    if (medium != kMediumGas && medium != kMediumLiquid) return value;
    const bool gas = medium == kMediumGas;
    const double t = d.GasTemperature.Float(), p = d.GasPressure.Float();
    const double g = gas ? (t * 0.1013) / (p * 273.15) : 1.0;
    const UnitRule rule = RuleOf(unit, gas, g, d.GasDensity.Float(), d.LiquidDensity.Float());
    if (!rule.known || rule.unchanged) return value;
    // A pressure or temperature of 0 leaves no G to convert with.
    if (rule.byG && !(std::isfinite(g) && g > 0.0)) return std::numeric_limits<float>::quiet_NaN();
    double v = value;
    if (rule.cubicFeet) {
        if (toBase) {
            v /= kCubicFeetPerCubicMetre;
            for (int i = 0; i < rule.perTime; ++i) v *= 60.0;
            if (rule.byG) v /= g;
        } else {
            if (rule.byG) v *= g;
            v *= kCubicFeetPerCubicMetre;
            for (int i = 0; i < rule.perTime; ++i) v /= 60.0;
        }
    } else {
        v = toBase ? v / rule.factor : v * rule.factor;
    }
    return static_cast<float>(v);
}

}  // namespace

float FlowToBase(float value, uint8_t unitCode) { return Convert(value, unitCode, true); }

float FlowFromBase(float value, uint8_t unitCode) { return Convert(value, unitCode, false); }

double DensityFactorOf(uint32_t mediumType, float gasDensity, float gasPressure, float gasTemperature,
                       float floatDensity, float liquidDensity) {
    double a;
    if (mediumType == kMediumGas) {
        a = (static_cast<double>(gasDensity) * 0.1013 * gasTemperature) /
            (static_cast<double>(gasPressure) * 1.293 * 293.15);
    } else {
        const float rf = floatDensity, rl = liquidDensity;
        a = static_cast<double>(((rf - 1.0f) * rl) / (rf - rl));
    }
    return std::sqrt(a);
}

void UpdateDensityFactor() {
    ZomilV50DeviceData& d = Data();
    d.DensityFactor = DensityFactorOf(d.MediumType.UInt(), d.GasDensity.Float(), d.GasPressure.Float(),
                                      d.GasTemperature.Float(), d.FloatDensity.Float(), d.LiquidDensity.Float());
}

bool DensityFactorUsable() {
    const double k = Data().DensityFactor;
    return std::isfinite(k) && k > 0.0;
}

float DeviceFlowValue(double pageValue, uint8_t unitCode) {
    return static_cast<float>(static_cast<double>(FlowToBase(static_cast<float>(pageValue), unitCode)) *
                              Data().DensityFactor);
}

double PageFlowValue(double deviceValue) {
    // Without a usable K (equal densities give an infinite one, which would
    // show every flow as 0) the flow is unknown.
    if (!DensityFactorUsable()) return std::numeric_limits<double>::quiet_NaN();
    const ZomilV50DeviceData& d = Data();
    const double shown = FlowFromBase(static_cast<float>(deviceValue / d.DensityFactor),
                                      static_cast<uint8_t>(d.RangeUnit.UInt()));
    return std::isfinite(shown) ? shown : std::numeric_limits<double>::quiet_NaN();
}

int32_t ReadGasProperties() { return pcore::RunCommandStep(kCmdReadMedium, pcore::HartRequest().Byte(kMediumGas)); }

int GetSortOrder(const float* values, int count) {
    if (count == 1) return 1;
    if (count <= 0) return 0;
    int order = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const float a = values[i], b = values[i + 1];
        if (std::isnan(a) || std::isnan(b)) continue;
        if (a == b) return 0;
        if (b > a) {
            if (order == 2) return 0;
            order = 1;
        } else {
            if (order == 1) return 0;
            order = 2;
        }
    }
    return order;
}

}  // namespace zomilv50
