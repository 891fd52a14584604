// The code-to-text lists, unit conversion and gain texts.
#include "plugincore/enum_tables.h"

#include <cmath>
#include <cstdio>

#include "platform/text.h"

namespace pcore {

// Holds the texts shown for the device's numeric codes and turns base values, excitation codes and
// gain codes into what the pages display. InitDeviceTables fills the listed tables from a
// dictionary, copies the range-unit texts over the matching HART unit texts and attaches the
// tables to the device data. The tables are global and mutable, so these steps change them in
// place. Unit conversion takes two steps: SetUnitFactorFromKpa stores a factor and an offset in
// the device data, and ConvertFromBase and ConvertToBase use whatever was stored last.
std::array<EnumEntry, 3> g_List0 = {{{0, u"电流值"}, {1, u"百分比"}, {2, u"主变量"}}};
// Dictionary keys count positions, not codes: LIST1_0 names code 1 and LIST1_1 names code 0.
// Swapping the two entries would swap their dictionary texts.
std::array<EnumEntry, 2> g_List1 = {{{1, u"开启"}, {0, u"关闭"}}};
std::array<EnumEntry, 2> g_List2 = {{{0, u"线性"}, {1, u"开方"}}};
std::array<EnumEntry, 2> g_List3 = {{{0, u"电流"}, {1, u"电流和主变量"}}};
std::array<EnumEntry, 2> g_List4 = {{{0, u"输出报警下限电流"}, {1, u"输出报警上限电流"}}};
// The codes jump from 1 to 6 while the keys run on, so LIST5_2 belongs to code 6 and LIST5_3 to
// code 7.
std::array<EnumEntry, 4> g_List5 = {{{0, u"关闭"}, {1, u"零压力切除"}, {6, u"4mA和20mA切除"}, {7, u"零压力&4mA&20mA切除"}}};
std::array<EnumEntry, 3> g_List6 = {{{0, u"二极管"}, {1, u"Pt1000"}, {2, u"电子板温度"}}};
std::array<EnumEntry, 2> g_List7 = {{{0, u"正向"}, {1, u"反向"}}};

// Here too the key number is the position: FlameType_S0 is code 12 and FlameType_S10 is code 251.
// A new entry put in the middle would shift the keys of those after it.
std::array<EnumEntry, 13> g_FlangeTypeOptions = {{
    {12, u"Conventional"}, {13, u"Coplanar"}, {14, u"Remote Seal"}, {15, u"Lvl;3in,c 150(ANSI)"}, {16, u"Lvl;4in,c 150(ANSI)"},
    {17, u"Lvl;3in,c 300(ANSI)"}, {18, u"Lvl;4in,c 300(ANSI)"}, {19, u"Level_80_40"}, {20, u"Lvl;DN80,PN40"}, {21, u"Lvl;DN100,PN10/16"},
    {251, u"None"}, {252, u"Unknown"}, {253, u"Special"},
}};
std::array<EnumEntry, 7> g_FlangeMaterialOptions = {{
    {0, u"Carbon Steel"}, {2, u"316 Stainless Steel"}, {3, u"Hastelloy C"}, {4, u"Monel"}, {251, u"None"},
    {252, u"Unknown"}, {253, u"Special"},
}};
std::array<EnumEntry, 7> g_ORingMaterialOptions = {{
    {10, u"PTFE (Teflon)"}, {11, u"Viton"}, {12, u"Buna-N"}, {13, u"Ethyl-Prop"}, {251, u"None"},
    {252, u"Unknown"}, {253, u"Special"},
}};
std::array<EnumEntry, 4> g_MeterOptions = {{
    {0, u"Not installd"}, {1, u"Installd"}, {251, u"None"}, {252, u"Unknown"},
}};
std::array<EnumEntry, 6> g_DrainVentMaterialOptions = {{
    {2, u"316 Stainless Steel"}, {3, u"Hastelloy C"}, {4, u"Monel"}, {251, u"None"}, {252, u"Unknown"},
    {253, u"Special"},
}};
std::array<EnumEntry, 10> g_RemoteSealTypeOptions = {{
    {2, u"CTW"}, {3, u"EFW"}, {4, u"PFW"}, {5, u"RFW"}, {6, u"RTW"},
    {7, u"SCW"}, {8, u"SSW"}, {251, u"None"}, {252, u"Unknown"}, {253, u"Special"},
}};
std::array<EnumEntry, 10> g_RemoteSealFillOptions = {{
    {2, u"Silicone oil"}, {3, u"Syltherm 800"}, {4, u"Inert"}, {5, u"Glycerin/H2O"}, {6, u"Prop Gly/H2O"},
    {7, u"Neobee/M20"}, {8, u"Ohm(0—1000)"}, {251, u"None"}, {252, u"Unknown"}, {253, u"Special"},
}};
std::array<EnumEntry, 6> g_RemoteSealIsolatorOptions = {{
    {2, u"316 Stainless Steel"}, {3, u"Hastelloy C"}, {5, u"Tantalum"}, {251, u"None"}, {252, u"Unknown"},
    {253, u"Special"},
}};
std::array<EnumEntry, 5> g_RemoteSealCountOptions = {{
    {1, u"One"}, {2, u"Two"}, {251, u"None"}, {252, u"Unknown"}, {253, u"Special"},
}};
std::array<EnumEntry, 3> g_FillFluidOptions = {{
    {1, u"Silicone oil"}, {2, u"Inert"}, {252, u"None"},
}};
std::array<EnumEntry, 8> g_IsolatorMaterialOptions = {{
    {2, u"316 Stainless Steel"}, {3, u"Hastelloy C"}, {4, u"Monel"}, {5, u"Tantalum"}, {15, u"Gold/Monel"},
    {251, u"None"}, {252, u"Unknown"}, {253, u"Special"},
}};

// These texts win over the HART table's own once CopyRangeUnitTexts has run: code 44 turns from
// "ft" into "feet", code 238 from "inH2O @4DegC" into "in4H20". Code 249 has no partner there and
// is passed over. The list has no dictionary keys, so FillEnumTables leaves it alone.
std::array<EnumEntry, 28> g_RangeUnits = {{
    {1, u"inH20"}, {2, u"inHg"}, {3, u"ftH20"}, {4, u"mmH20"}, {5, u"mmHg"}, {6, u"psi"}, {7, u"bar"},
    {8, u"mbar"}, {9, u"g/cm2"}, {10, u"kg/cm2"}, {11, u"Pa"}, {12, u"kPa"}, {13, u"torr"}, {14, u"atm"},
    {237, u"MPa"}, {238, u"in4H20"}, {239, u"mm4H20"}, {240, u"mH20"}, {241, u"mHg"}, {242, u"ft4H20"}, {45, u"m"},
    {49, u"mm"}, {48, u"cm"}, {44, u"feet"}, {47, u"inch"}, {32, u"degC"}, {33, u"degF"}, {249, u"Special"},
}};

std::array<EnumEntry, 5> g_Decimals = {{{0, u"0"}, {1, u"1"}, {2, u"2"}, {3, u"3"}, {4, u"4"}}};

std::array<EnumEntry, 2> g_TemperatureUnits = {{{32, u"degC"}, {33, u"degF"}}};

// Codes of the HART engineering-unit table with the texts the pages show.
std::array<EnumEntry, 178> g_HartUnits = {{
    {32, u"degC"}, {33, u"degF"}, {34, u"degR"}, {35, u"Kelvin"}, {1, u"inH20"}, {2, u"inHg"},
    {3, u"ftH20"}, {4, u"mmH20"}, {5, u"mmHg"}, {6, u"psi"}, {7, u"bar"}, {8, u"mbar"},
    {9, u"g/cm2"}, {10, u"kg/cm2"}, {11, u"Pa"}, {12, u"kPa"}, {13, u"torr"}, {14, u"atm"},
    {145, u"inH2O @60DegF"}, {237, u"MPa"}, {238, u"inH2O @4DegC"}, {239, u"mmH2O @4DegC"}, {15, u"Cuft/min"}, {16, u"gal/min"},
    {17, u"L/min"}, {18, u"Impgal/min"}, {19, u"m3/h"}, {22, u"gal/s"}, {23, u"MMgal/d"}, {24, u"L/s"},
    {25, u"ML/d"}, {26, u"Cuft/s"}, {27, u"Cuft/d"}, {28, u"m3/s"}, {29, u"Cum/d"}, {30, u"Impgal/h"},
    {31, u"Impgal/d"}, {121, u"Nm3/h"}, {122, u"NmlL/h"}, {123, u"StdCuft/min"}, {130, u"Cuft/h"}, {131, u"Cum/min"},
    {132, u"bbl/s"}, {133, u"bbl/min"}, {134, u"bbl/h"}, {135, u"bbl/d"}, {136, u"gal/h"}, {137, u"Impgal/s"},
    {138, u"L/h"}, {235, u"gal/d"}, {20, u"ft/s"}, {21, u"m/s"}, {114, u"in/s"}, {115, u"in/min"},
    {116, u"ft/min"}, {120, u"m/h"}, {40, u"gal"}, {41, u"L"}, {42, u"Impgal"}, {43, u"m3"},
    {46, u"bbl"}, {110, u"bush"}, {111, u"Cuyd"}, {112, u"Cuft"}, {113, u"Cuin"}, {124, u"bbl(liq)"},
    {166, u"NmlCum"}, {167, u"NmlL"}, {168, u"StdCuft"}, {236, u"hL"}, {44, u"ft"}, {45, u"m"},
    {47, u"inch"}, {48, u"cm"}, {49, u"mm"}, {50, u"min"}, {51, u"s"}, {52, u"h"},
    {53, u"d"}, {60, u"g"}, {61, u"kg"}, {62, u"ton"}, {63, u"lb"}, {64, u"STon"},
    {65, u"LTon"}, {125, u"ounce"}, {70, u"g/s"}, {71, u"g/min"}, {72, u"g/h"}, {73, u"kg/s"},
    {74, u"kg/min"}, {75, u"kg/h"}, {76, u"kg/d"}, {77, u"MetTon/min"}, {78, u"MetTon/h"}, {79, u"MetTon/d"},
    {80, u"lb/s"}, {81, u"lb/min"}, {82, u"lb/h"}, {83, u"lb/d"}, {84, u"STon/min"}, {85, u"STon/h"},
    {86, u"STon/d"}, {87, u"LTon/h"}, {88, u"LTon/d"}, {90, u"SGU"}, {91, u"g/cm3"}, {92, u"kg/m3"},
    {93, u"lb/gal"}, {94, u"lb/Cuft"}, {95, u"g/mL"}, {96, u"kg/L"}, {97, u"g/L"}, {98, u"lb/Cuin"},
    {99, u"STon/Cuyd"}, {100, u"degTwad"}, {102, u"degBaum hv"}, {103, u"degBaum lt"}, {104, u"degAPI"}, {146, u"ug/L"},
    {147, u"ug/Cum"}, {54, u"cSt"}, {55, u"cP"}, {36, u"mV"}, {58, u"V"}, {39, u"mA"},
    {37, u"ohm"}, {163, u"kO"}, {69, u"Nm"}, {89, u"datherm"}, {126, u"ft lbf"}, {128, u"kWh"},
    {162, u"Mcal"}, {164, u"MJ"}, {165, u"Btu"}, {127, u"kW"}, {129, u"hp"}, {140, u"Mcal/h"},
    {141, u"MJ/h"}, {142, u"Btu/h"}, {117, u"deg/s"}, {118, u"rev/s"}, {119, u"rpm"}, {38, u"Hz"},
    {56, u"uMho"}, {57, u"%"}, {59, u"pH"}, {66, u"mS/cm"}, {67, u"uS/cm"}, {68, u"N"},
    {101, u"degBrix"}, {105, u"% sol-wt"}, {106, u"% sol-vol"}, {107, u"degBall"}, {108, u"proof/vol"}, {109, u"proof/mass"},
    {139, u"ppm"}, {143, u"deg"}, {144, u"rad"}, {148, u"%Cs"}, {149, u"Vol%"}, {150, u"% Stm Qual"},
    {151, u"ft.in16"}, {152, u"Cuft/lb"}, {153, u"pF"}, {154, u"mL/L"}, {155, u"uL/L"}, {160, u"% plato"},
    {161, u"%LEL"}, {169, u"ppb"}, {240, u"mH20"}, {241, u"mHg"}, {242, u"ft4H20"}, {243, u"us"},
    {250, u"Not used"}, {251, u"None"}, {252, u"Unknown"}, {253, u"Special"},
}};

namespace {

// Each row views one of the global lists, so writing through it changes that list itself. The
// pattern must hold a single %d, which takes the entry's position. The unit lists and g_Decimals
// are not here and get no dictionary texts.
const DictEnumList kDictionaryLists[] = {
    {"LIST0_%d", g_List0},
    {"LIST1_%d", g_List1},
    {"LIST2_%d", g_List2},
    {"LIST3_%d", g_List3},
    {"LIST4_%d", g_List4},
    {"LIST5_%d", g_List5},
    {"LIST6_%d", g_List6},
    {"LIST7_%d", g_List7},
    {"FlameType_S%d", g_FlangeTypeOptions},
    {"FlameMaterial_S%d", g_FlangeMaterialOptions},
    {"OMaterial_S%d", g_ORingMaterialOptions},
    {"Meter_S%d", g_MeterOptions},
    {"Drain_S%d", g_DrainVentMaterialOptions},
    {"RemoteType_S%d", g_RemoteSealTypeOptions},
    {"RemoteFill_S%d", g_RemoteSealFillOptions},
    {"RemoteIsolated_S%d", g_RemoteSealIsolatorOptions},
    {"RemoteNum_S%d", g_RemoteSealCountOptions},
    {"Fill_S%d", g_FillFluidOptions},
    {"IsolatedMaterial_S%d", g_IsolatorMaterialOptions},
};

void CopyText(EnumEntry& entry, std::u16string_view text) {
    // Text too long for the entry is cut, with one place kept for the terminator: an array of 32
    // units would hold 31 of text.
    const size_t n = std::min(text.size(), std::size(entry.text) - 1);
    std::copy_n(text.data(), n, entry.text);
    entry.text[n] = u'\0';
}

// Divides, but never yields an infinite factor: a missing or zero divisor
// gives NaN, which the pages show as such instead of a wrong number.
double SafeRatio(double numerator, float divisor) {
    // An infinite divisor is refused as well: it would give a factor of 0, which shows each value
    // as 0 and cannot be converted back.
    if (!(std::isfinite(divisor)) || divisor == 0.0f) return std::nan("");
    return numerator / static_cast<double>(divisor);
}

}  // namespace

std::span<const DictEnumList> DictionaryLists() { return kDictionaryLists; }

// Sets the code and looks the text up by key.
void SetEnumEntry(EnumEntry& entry, int32_t code, const std::string& key, const DictLookup& lookup) {
    entry.code = code;
    std::string text = lookup ? lookup(key) : std::string();
    // A missing text is replaced by the key, not by the text the entry had before: without a
    // dictionary, code 1 of g_List0 would read "LIST0_1". The same happens when lookup is unset,
    // which is tested before the call.
    if (text.empty()) text = key;
    CopyText(entry, plat::Utf8ToUtf16(text));
}

void FillEnumTables(const DictLookup& lookup) {
    for (const DictEnumList& list : kDictionaryLists) {
        for (size_t i = 0; i < list.entries.size(); ++i) {
            EnumEntry& e = list.entries[i];
            // The entry's own code is passed back in, so only the text changes. The key comes from
            // the index i.
            SetEnumEntry(e, e.code, plat::SafeFormat(list.keyPattern, static_cast<int>(i)), lookup);
        }
    }
}

// Overwrites texts in g_HartUnits by code, so a unit reads the same wherever either table is used.
// The first entry with the code is changed, and codes the HART table lacks are skipped.
void CopyUnitTexts(std::span<const EnumEntry> list) {
    for (const EnumEntry& range : list) {
        // An empty text would wipe a usable HART text, so that entry is left out.
        if (range.text[0] == u'\0') continue;
        for (EnumEntry& unit : g_HartUnits) {
            if (unit.code == range.code) {
                CopyText(unit, range.text);
                break;
            }
        }
    }
}

void CopyRangeUnitTexts() { CopyUnitTexts(g_RangeUnits); }

// The texts are settled before the tables are attached, so the fields of g_DeviceData start out
// with the final ones.
void InitDeviceTables(const DictLookup& lookup) {
    FillEnumTables(lookup);
    CopyRangeUnitTexts();
    AttachChoiceTables(g_DeviceData);
}

// Works on the given data, so a set other than g_DeviceData can be attached too. Fields that share
// a table translate a code alike: PvUnit, SensorLimitsUnit and RangeUnit use g_RangeUnits, while
// the four DevVar units use the larger g_HartUnits.
void AttachChoiceTables(HartDeviceData& d) {
    d.PvUnit.Attach(g_RangeUnits);
    d.SensorLimitsUnit.Attach(g_RangeUnits);
    d.RangeUnit.Attach(g_RangeUnits);
    d.TransferFunction.Attach(g_List2);
    d.DevVar4Unit.Attach(g_HartUnits);
    d.DevVar80Unit.Attach(g_HartUnits);
    d.DevVar81Unit.Attach(g_HartUnits);
    d.DevVar84Unit.Attach(g_HartUnits);
    d.SensorTemperatureUnit.Attach(g_TemperatureUnits);
    d.LcdVariable1.Attach(g_List0);
    d.LcdVariable2.Attach(g_List0);
    d.LcdDecimals1.Attach(g_Decimals);
    d.CutoffMode.Attach(g_List5);
    d.SqrtMode.Attach(g_List3);
    d.TempSensorSource.Attach(g_List6);
}

void GetUnitFactorFromKpa(uint8_t unitCode, HartDeviceData& d) { d.SetUnitFactorFromKpa(unitCode); }

// Stores the factor and offset for later conversions: shown value = base * factor + offset. For
// bar, code 7, the factor is 0.01, so 100 kPa shows as 1. Cases that read the device data use it
// as it is at this call, so a changed MediumDensity or CustomUnitFactor takes effect after another
// call.
void HartDeviceData::SetUnitFactorFromKpa(uint8_t unitCode) {
    HartDeviceData& d = *this;
    // Factor 1 and offset 0 leave a value unchanged. Codes without a case keep them, among them
    // kPa (12) and degC (32), which are themselves base units.
    double factor = 1.0;
    double offset = 0.0;
    switch (unitCode) {
    // Inches of water occur twice with different factors: 4.0218 here and 4.0146 for code 238,
    // whose HART text names water at 4 degC. The two codes are not interchangeable.
    case 1: factor = 4.021841519415784; break;
    case 2: factor = 0.2953020051309764; break;
    case 3: factor = 0.33515345995131535; break;
    case 4: factor = 102.15477459316091; break;
    case 5:
    case 13: factor = 7.500670930326799; break;
    case 6: factor = 0.1450377376085819; break;
    case 7: factor = 0.01; break;
    case 8:
    case 200: factor = 10; break;
    case 9: factor = 10.197162129779283; break;
    case 10:
    case 202: factor = 0.010197162129779284; break;
    case 11: factor = 1000; break;
    case 14: factor = 0.009869232667160128; break;
    // These are flow units, m3/s and kg/s, so the base value here is a flow per hour and not a
    // pressure: 7200 m3/h * 1/3600 = 2 m3/s.
    case 28:
    case 73: factor = 1.0 / 3600.0; break;
    // The one case with an offset; its base is degC: 25 * 1.8 + 32 = 77 degF.
    case 33:
        factor = 1.8;
        offset = 32;
        break;
    case 201:
    case 240: factor = 0.10215477459316091; break;
    case 203: factor = 20.8854342156358; break;
    case 237: factor = 0.001; break;
    case 238: factor = 4.014630759755624; break;
    case 239: factor = 101.97162129779284; break;
    case 241: factor = 0.007500670930326798; break;
    case 242: factor = 0.3345525633129686; break;
    case 253: {
        const float custom = d.CustomUnitFactor.Float();
        // The stored number says how many kPa make one custom unit, so the factor is its
        // reciprocal: 4 gives 0.25, and 100 kPa shows as 25. Zero, NaN and infinity give NaN.
        factor = (std::isfinite(custom) && custom != 0.0f) ? static_cast<double>(1.0f / custom) : std::nan("");
        break;
    }
    // Codes 44 to 49 turn a pressure into the height of a liquid column, which shrinks as the
    // density grows. Density is relative to water: at 1, code 49 has the same factor as code 239.
    // At 0.8, code 45 gives 0.10197 / 0.8 = 0.12746 m per kPa, so 10 kPa shows as about 1.27 m.
    case 44: factor = SafeRatio(0.3345525633129686, d.MediumDensity.Float()); break;
    case 45: factor = SafeRatio(0.10197162129779283, d.MediumDensity.Float()); break;
    case 47: factor = SafeRatio(4.014630759755624, d.MediumDensity.Float()); break;
    case 48: factor = SafeRatio(10.197162129779283, d.MediumDensity.Float()); break;
    case 49: factor = SafeRatio(101.97162129779284, d.MediumDensity.Float()); break;
    default: break;
    }
    // Both are written on each call, so the 32 of degF does not linger after a change to another
    // unit.
    d.ConversionOffset = offset;
    d.ConversionFactor = factor;
}

// Needs SetUnitFactorFromKpa to have run for the unit wanted, since no unit is passed or checked
// here. A NaN factor carries through, so the result is NaN too.
double ConvertFromBase(double base, const HartDeviceData& d) { return base * d.ConversionFactor + d.ConversionOffset; }

// The inverse of ConvertFromBase, so the offset comes off before the division: 77 degF gives (77 -
// 32) / 1.8 = 25 degC.
double ConvertToBase(double value, const HartDeviceData& d) {
    // Avoids a division by zero. A NaN factor passes this test but still gives NaN below.
    if (d.ConversionFactor == 0.0) return std::nan("");
    return (value - d.ConversionOffset) / d.ConversionFactor;
}

float ExcitationCodeToMilliamps(uint8_t code, const HartDeviceData& d) { return d.ExcitationMilliamps(code); }

// Listed codes return a round current in place of the computed one: 39 would come out as 39 * 3300
// / 255000 = 0.5047 and is given as 0.5.
float HartDeviceData::ExcitationMilliamps(uint8_t code) const {
    switch (code) {
    case 39: return 0.5f;
    case 46: return 0.6f;
    case 54: return 0.7f;
    case 62: return 0.8f;
    case 70: return 0.9f;
    case 77: return 1.0f;
    // Linear over the code's range: 0 gives 0, 100 gives about 1.294 and 255 gives 3.3 mA. The
    // factors are double, so the product does not overflow.
    default: return static_cast<float>(code * 3300.0 / (255.0 * 1000.0));
    }
}

std::string GetGainText(const HartDeviceData& d) { return d.GainText(); }

// Gain codes are powers of two in both branches. The fixed texts serve most settings; with work
// mode 0 and excitation kind 2 the span is worked out from the excitation current instead.
std::string HartDeviceData::GainText() const {
    const HartDeviceData& d = *this;
    const uint32_t gain = d.SensorGainCode.UInt();
    const bool pressureWithConstantCurrent = d.SensorWorkMode.UInt() == 0 && d.ExcitationKind.UInt() == 2;
    if (!pressureWithConstantCurrent) {
        // The index is the gain code: each step doubles the gain and halves the span from 1000 mV,
        // with the last two written in rounded form.
        static const char* const kFixed[] = {"1 (±1000mV)", "2 (±500mV)", "4 (±250mV)",
                                             "8 (±125mV)", "16 (±62.5mV)", "32 (±31mV)"};
        // The bound protects the array access. gain is unsigned, so one comparison is enough; code
        // 6 gives "Error(6)".
        if (gain < std::size(kFixed)) return kFixed[gain];
        return plat::SafeFormat("Error(%d)", static_cast<int>(gain));
    }
    // Constant-current excitation: the input span follows the excitation.
    const double span = static_cast<double>(ExcitationMilliamps(static_cast<uint8_t>(
                            d.ExcitationCurrentCode.UInt()))) * 2000.0;
    // Codes of 6 and above count as step 0, which is gain 1, so this branch returns no error text.
    const int step = gain < 6 ? static_cast<int>(gain) : 0;
    // ldexp(1.0, step) is 2 to the power of step: step 3 gives a gain of 8.
    const double g = std::ldexp(1.0, step);
    // With 1.0 mA and step 3 the span is 2000 / 8, and the text reads "8 (±250.0mV)". Unlike the
    // fixed texts, the span here has one decimal throughout.
    return plat::FormatDouble("%.0f", g) + " (±" + plat::FormatDouble("%.1f", span / g) + "mV)";
}

}  // namespace pcore
