// Choice tables, unit conversion and gain texts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "plugincore/enum_tables.h"
#include "reply_builder.h"

using namespace pcore;
using pcore_test::SetByteValue;
using pcore_test::SetFloatValue;

namespace {

// Searches by code, not by position, and returns a pointer into the table itself, or null when no
// entry has the code. Callers that use the result directly must ask for a code that the table
// holds.
const EnumEntry* Find(std::span<const EnumEntry> list, int32_t code) {
    for (const EnumEntry& e : list)
        if (e.code == code) return &e;
    return nullptr;
}

}  // namespace

TEST(EnumTables, UnitTablesHoldEveryCodeOnce) {
    std::set<int32_t> hart, range;
    // A set keeps one of each code, so a duplicate would leave fewer than the expected 178 or 28.
    for (const EnumEntry& e : g_HartUnits) hart.insert(e.code);
    for (const EnumEntry& e : g_RangeUnits) range.insert(e.code);
    EXPECT_EQ(hart.size(), 178u);
    EXPECT_EQ(range.size(), 28u);
    EXPECT_EQ(g_HartUnits.front().code, 32);
    EXPECT_EQ(g_HartUnits.back().Text(), "Special");
    // Positions matter as well as codes, since other code may index the table: an entry inserted
    // before this one would move MPa from 14.
    EXPECT_EQ(g_RangeUnits[14].Text(), "MPa");
}

TEST(EnumTables, FillFromDictionaryFallsBackToTheKey) {
    const std::map<std::string, std::string> dict = {
        {"LIST2_0", "Linear"}, {"LIST5_2", "4 mA and 20 mA cut-off"}, {"RemoteType_S9", "Special seal"}};
    // The lookup returns an empty text for an unknown key, and the key itself then becomes the
    // entry's text. The tables are global, so the texts filled in here stay for whatever runs
    // later in the same process.
    FillEnumTables([&](const std::string& key) {
        auto it = dict.find(key);
        return it == dict.end() ? std::string() : it->second;
    });
    EXPECT_EQ(g_List2[0].Text(), "Linear");
    EXPECT_EQ(g_List2[1].Text(), "LIST2_1");
    EXPECT_EQ(g_List2[1].code, 1);
    // The number in a key is the position in the list, not the code: LIST5_2 names entry 2, whose
    // code is 6, and RemoteType_S9 names entry 9, whose code is 253. Only the code is what the
    // device's byte is matched with.
    EXPECT_EQ(g_List5[2].code, 6);
    EXPECT_EQ(g_List5[2].Text(), "4 mA and 20 mA cut-off");
    EXPECT_EQ(g_RemoteSealTypeOptions[9].Text(), "Special seal");
    EXPECT_EQ(g_RemoteSealTypeOptions[9].code, 253);
    EXPECT_EQ(g_FillFluidOptions[2].Text(), "Fill_S2");
    EXPECT_EQ(g_FillFluidOptions[2].code, 252);
    // The lists without keys keep their built-in texts.
    EXPECT_EQ(Find(g_RangeUnits, 12)->Text(), "kPa");
}

TEST(EnumTables, SetEnumEntryCutsLongTextsTo127Characters) {
    EnumEntry e{};
    // The text has one byte per character, so the case does not show where a cut would fall inside
    // a multi-byte UTF-8 character.
    SetEnumEntry(e, 5, "KEY", [](const std::string&) { return std::string(300, 'x'); });
    EXPECT_EQ(e.code, 5);
    EXPECT_EQ(e.Text(), std::string(127, 'x'));
}

TEST(EnumTables, RangeUnitTextsReplaceTheHartUnitTexts) {
    // This changes the global HART table in place. It replaces the texts of entries with matching
    // codes and does not add an entry for 249, which is why that search below gives null.
    CopyRangeUnitTexts();
    EXPECT_EQ(Find(g_HartUnits, 238)->Text(), "in4H20");
    EXPECT_EQ(Find(g_HartUnits, 239)->Text(), "mm4H20");
    EXPECT_EQ(Find(g_HartUnits, 44)->Text(), "feet");
    EXPECT_EQ(Find(g_HartUnits, 145)->Text(), "inH2O @60DegF");
    EXPECT_EQ(Find(g_HartUnits, 249), nullptr);
}

TEST(EnumTables, ChoiceTablesAttachedToTheirVariables) {
    auto d = std::make_unique<HartDeviceData>();
    AttachChoiceTables(*d);
    EXPECT_EQ(d->PvUnit.TableCount(), 28);
    EXPECT_EQ(d->DevVar84Unit.TableCount(), 178);
    EXPECT_EQ(d->SensorTemperatureUnit.TableCount(), 2);
    EXPECT_EQ(d->LcdDecimals1.TableCount(), 5);
    // A count of 0 means that no choice table is attached to this variable.
    EXPECT_EQ(d->LcdDecimals2.TableCount(), 0);
    // The variable points to the shared list rather than to a copy, so texts filled in later show
    // through it.
    EXPECT_EQ(d->TempSensorSource.Table(), g_List6.data());
    SetByteValue(d->DevVar80Unit, 57);
    EXPECT_EQ(d->DevVar80Unit.FormatText(), "%");
}

TEST(UnitConversion, FactorsByUnitCode) {
    auto d = std::make_unique<HartDeviceData>();
    // The density and the custom factor are divisors. At density 1 the codes 44, 45, 47, 48 and 49
    // give plain water-column factors, 44 the same as 242 for example, and a custom factor of 2
    // gives code 253 the factor 1 / 2 = 0.5.
    SetFloatValue(d->MediumDensity, 1.0f);
    SetFloatValue(d->CustomUnitFactor, 2.0f);
    struct {
        uint8_t code;
        double factor;
        double offset;
    } cases[] = {
        {1, 4.021841519415784, 0},   {5, 7.500670930326799, 0},     {13, 7.500670930326799, 0},
        {7, 0.01, 0},                {11, 1000, 0},                 {12, 1, 0},
        {32, 1, 0},                  {33, 1.8, 32},                 {73, 1.0 / 3600, 0},
        {237, 0.001, 0},             {240, 0.10215477459316091, 0}, {253, 0.5, 0},
        {45, 0.10197162129779283, 0}, {49, 101.97162129779284, 0},  {99, 1, 0},
        {2, 0.2953020051309764, 0},   {3, 0.33515345995131535, 0},  {4, 102.15477459316091, 0},
        {6, 0.1450377376085819, 0},   {8, 10, 0},                   {200, 10, 0},
        {9, 10.197162129779283, 0},   {10, 0.010197162129779284, 0}, {202, 0.010197162129779284, 0},
        {14, 0.009869232667160128, 0}, {28, 1.0 / 3600, 0},         {201, 0.10215477459316091, 0},
        {203, 20.8854342156358, 0},   {238, 4.014630759755624, 0},  {239, 101.97162129779284, 0},
        {241, 0.007500670930326798, 0}, {242, 0.3345525633129686, 0}, {44, 0.3345525633129686, 0},
        {47, 4.014630759755624, 0},   {48, 10.197162129779283, 0},  {19, 1, 0},
        {75, 1, 0},
    };
    for (const auto& c : cases) {
        GetUnitFactorFromKpa(c.code, *d);
        EXPECT_DOUBLE_EQ(d->ConversionFactor, c.factor) << int(c.code);
        EXPECT_DOUBLE_EQ(d->ConversionOffset, c.offset) << int(c.code);
    }
    // The factor and offset are kept in the device data, and each call replaces them, so the unit
    // must be set before either conversion. For code 33 they are 1.8 and 32: 25 * 1.8 + 32 = 77,
    // and back (77 - 32) / 1.8 = 25.
    GetUnitFactorFromKpa(33, *d);
    EXPECT_DOUBLE_EQ(ConvertFromBase(25.0, *d), 77.0);
    EXPECT_DOUBLE_EQ(ConvertToBase(77.0, *d), 25.0);

    SetFloatValue(d->MediumDensity, 0.8f);
    GetUnitFactorFromKpa(45, *d);
    // A density of 0.8 multiplies the factor by 1 / 0.8 = 1.25, to about 0.12746. The tolerance is
    // needed because 0.8 has no exact float value.
    EXPECT_NEAR(d->ConversionFactor, 0.10197162129779283 * 1.25, 1e-7);
}

// A density or custom factor of zero would give an infinite factor, whose
// reverse conversion silently turns every value into zero.
TEST(UnitConversion, ZeroDivisorGivesNaNNotInfinity) {
    // Neither the density nor the custom factor is set here, and each of the six codes below
    // divides by one of them.
    auto d = std::make_unique<HartDeviceData>();
    for (uint8_t code : {uint8_t{44}, uint8_t{45}, uint8_t{47}, uint8_t{48}, uint8_t{49}, uint8_t{253}}) {
        GetUnitFactorFromKpa(code, *d);
        EXPECT_TRUE(std::isnan(d->ConversionFactor)) << int(code);
    }
}

TEST(GainText, ExcitationCurrents) {
    EXPECT_FLOAT_EQ(ExcitationCodeToMilliamps(255), 3.3f);
    EXPECT_FLOAT_EQ(ExcitationCodeToMilliamps(0), 0.0f);
    // A plain proportion to 255 = 3.3 mA gives 77 * 3.3 / 255 = 0.996 and 39 * 3.3 / 255 = 0.505.
    // The expected 1.0 and 0.5 therefore require a rounded result.
    EXPECT_FLOAT_EQ(ExcitationCodeToMilliamps(77), 1.0f);
    EXPECT_FLOAT_EQ(ExcitationCodeToMilliamps(39), 0.5f);
}

TEST(GainText, ByModeAndExcitation) {
    // In range, the gain is 2 to the power of its code: code 2 gives 4 and code 5 gives 32. With
    // mode 0 and excitation 2 the span is 2000 mV times the current in mA, divided by the gain:
    // 2000 * 1.0 / 4 = 500.0, and 2000 * 0.5 / 1 = 1000.0 for current code 39. In mode 1 a code
    // out of range is named as an error instead of falling back to gain 1.
    struct {
        uint8_t mode, excitation, gain, current;
        const char* text;
    } cases[] = {
        {0, 2, 2, 77, "4 (±500.0mV)"},   // pressure, constant current: span from the excitation
        {0, 2, 7, 77, "1 (±2000.0mV)"},  // out-of-range gain falls back to gain 1
        {0, 2, 0, 39, "1 (±1000.0mV)"},
        {0, 1, 3, 77, "8 (±125mV)"},     // pressure, voltage excitation: fixed texts
        {1, 2, 5, 77, "32 (±31mV)"},
        {1, 2, 9, 77, "Error(9)"},
    };
    for (const auto& c : cases) {
        auto d = std::make_unique<HartDeviceData>();
        SetByteValue(d->SensorWorkMode, c.mode);
        SetByteValue(d->ExcitationKind, c.excitation);
        SetByteValue(d->SensorGainCode, c.gain);
        SetByteValue(d->ExcitationCurrentCode, c.current);
        EXPECT_EQ(GetGainText(*d), c.text);
    }
}
