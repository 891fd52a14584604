// The PraxoT2V0B data layer: its unit factors and the calibration values
// converted with them, the gain texts, excitation currents and the LCD unit
// code, the stale marking and the maker limits.
#include <gtest/gtest.h>

#include <cmath>

#include "../plugincore/maker_model_test.h"
#include "../plugincore/reply_builder.h"
#include "plugincore/enum_tables.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"
#include "platform/text.h"
#include "praxot2v0b/additional_functions_page.h"
#include "praxot2v0b/device_data.h"

using namespace praxot2v0b;
using pcore_test::SetFloatValue;

namespace {

// Data() gives the model's shared variables, which the pcore routines read by themselves. Tests
// that pass a device data object of their own work on a local one instead.
class T2V0BDataLayer : public pcore_test::MakerModelTest<MakerConfig> {};

// Hands over the address of a single byte, so it is meant for one-byte variables.
void SetByte(pcore::HartVariable& v, uint8_t b) { v.SetFromBytes(&b); }

}  // namespace

TEST_F(T2V0BDataLayer, UnitFactorsFromKpa) {
    PraxoT2V0BDeviceData d;
    // Unit 253 is the custom one and multiplies its fixed factor by this value: 2 x 4.0218467 =
    // 8.0436933 for 1 kPa. The other units do not use it.
    SetFloatValue(d.LcdUnitFactor, 2.0f);
    struct Case {
        uint8_t unit;
        double kpa, expected;
    };
    // Not each unit is a plain factor: 33 also adds an offset, 100 x 1.8 + 32 = 212.
    const Case cases[] = {
        {33, 100, 212},          {32, 100, 100},           {202, 1000, 10.1971436}, {200, 1000, 10000},
        {44, 7, 7},              {47, 7, 7},               {12, 5, 5},              {237, 1000, 1},
        {1, 1, 4.0218467},       {4, 1, 102.15490627},     {49, 1, 102.15490627},   {13, 1, 7.50062345},
        {45, 1, 0.10215490627},  {48, 1, 10.215490627},    {240, 1, 0.10215490627}, {241, 1, 0.00750062345},
        {253, 1, 8.04369334223502}, {250, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.unit));
        pcore::GetUnitFactorFromKpa(c.unit, d);
        // The tolerance grows with the expected value, so 10000 is held to 1e-5 and values below 1
        // to 1e-9.
        EXPECT_NEAR(pcore::ConvertFromBase(c.kpa, d), c.expected, 1e-9 * std::max(1.0, c.expected));
    }
}

TEST_F(T2V0BDataLayer, ACustomFactorOfZeroNeverBecomesInfinite) {
    PraxoT2V0BDeviceData d;
    pcore::GetUnitFactorFromKpa(253, d);  // LcdUnitFactor 0
    EXPECT_EQ(pcore::ConvertFromBase(10, d), 0.0);
    // Going back would divide by zero; the result is NaN, which callers can test for, and not an
    // infinity.
    EXPECT_TRUE(std::isnan(pcore::ConvertToBase(10, d)));
    EXPECT_TRUE(std::isnan(CustomFactorShown(0.0f)));
    EXPECT_TRUE(std::isnan(CustomFactorToDevice(0.0)));
    // The shown factor and the device factor are each 0.248642 divided by the other. With a device
    // factor of 0.248642, unit 253 comes to 4.0218467 x 0.248642 = 1 per kPa.
    EXPECT_NEAR(CustomFactorShown(0.248642f), 1.0, 1e-6);
    EXPECT_FLOAT_EQ(CustomFactorToDevice(1.0), 0.248642f);
}

TEST_F(T2V0BDataLayer, TypedFactorAndSensitivityAreRoundedToFloatOnce) {
    // The device factor 0.248642 / shown and the sensitivity uA / 1000,
    // computed from the typed number and rounded once: rounding the typed
    // text to float first lands one step away for each of these.
    struct Case {
        const char* factor;
        std::vector<uint8_t> deviceFactor;
        const char* sensitivity;
        std::vector<uint8_t> milliamps;
    };
    // The bytes are floats with the high byte first. A typed 1.1 gives 0.248642 / 1.1 = 0.226038,
    // sent as 3E 67 76 8E, and 2.9 uA gives 0.0029 mA. They are compared byte by byte, as a
    // difference of one step would slip through a tolerance.
    const Case cases[] = {{"1.1", {0x3E, 0x67, 0x76, 0x8E}, "2.9", {0x3B, 0x3E, 0x0D, 0xED}},
                          {"2.9", {0x3D, 0xAF, 0x97, 0xBB}, "36.6", {0x3D, 0x15, 0xE9, 0xE2}},
                          {"4.7", {0x3D, 0x58, 0xB0, 0x59}, "100.1", {0x3D, 0xCD, 0x01, 0x3B}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        LcdUnitForm f;
        f.factor.changed = f.sensitivity.changed = true;
        f.factor.value = *plat::ParseTypedNumber(c.factor);
        f.sensitivity.value = *plat::ParseTypedNumber(c.sensitivity);
        const std::vector<uint8_t> q = LcdUnitRequest(f).WireBytes();
        // The checks below count back nine bytes from the end: four of factor, one between, four
        // of sensitivity.
        ASSERT_GE(q.size(), 9u);
        // ... the factor, the further byte, the sensitivity.
        EXPECT_EQ(std::vector<uint8_t>(q.end() - 9, q.end() - 5), c.deviceFactor);
        EXPECT_EQ(std::vector<uint8_t>(q.end() - 4, q.end()), c.milliamps);
    }
}

TEST_F(T2V0BDataLayer, CalibrationValuesInTheRangeUnit) {
    // A reference, not a copy: the Get routines below take no device data and read this shared
    // object.
    PraxoT2V0BDeviceData& d = Data();
    d.MarkAllStale();
    SetByte(d.RangeUnit, 33);  // degF: x 1.8 + 32
    SetFloatValue(d.LineTrimCollected[2], 1.25f);
    SetFloatValue(d.LineTrimReference[2], 100.0f);
    for (int p = 0; p < 5; ++p) SetFloatValue(d.TempCompPressureReference[p], 10.0f * (p + 1));
    for (int p = 0; p < 5; ++p) SetFloatValue(d.TempCompCell(6, p), 100.0f * (p + 1));
    SetFloatValue(d.UserTrimValueA[4], 0.0f);
    SetFloatValue(d.UserTrimValueB[4], 100.0f);

    const pcore::ValuePair line = pcore::GetLineTrimPoint(2);
    EXPECT_FLOAT_EQ(line.collected, 1.25f);  // the sensor value as stored
    // The reference is converted, 100 x 1.8 + 32 = 212, unlike the collected value of the same
    // point.
    EXPECT_FLOAT_EQ(line.reference, 212.0f);
    // From pressure point 3: points 4 and 5, then nothing.
    const auto row = pcore::GetTempTrimRowValues(3);
    EXPECT_FLOAT_EQ(row[0], 40 * 1.8f + 32);
    EXPECT_FLOAT_EQ(row[1], 50 * 1.8f + 32);
    // Places past the fifth point stay a bare 0. Had they gone through the conversion, they would
    // be 32.
    EXPECT_FLOAT_EQ(row[2], 0.0f);
    const auto cells = pcore::GetTempTrimCellValues(6, 3);
    // Index 1 is the second point from 3 on, point 4, which holds 500.
    EXPECT_FLOAT_EQ(cells[1], 500 * 1.8f + 32);
    EXPECT_FLOAT_EQ(cells[2], 0.0f);
    const auto user = pcore::GetUserTrimPoint(4);
    // A stored 0 is a real value here and is converted to 32, in contrast to the empty places
    // above.
    EXPECT_FLOAT_EQ(user[0], 32.0f);
    EXPECT_FLOAT_EQ(user[1], 212.0f);
}

TEST_F(T2V0BDataLayer, GainTextByWorkModeAndSensorType) {
    struct Case {
        uint8_t mode, type, gain;
        const char* text;
    };
    // The gain is 2 to the power of its code, so code 7 gives 128; the voltage beside it depends
    // on the mode and, in mode 0, on the type. Code 2 is ±410mV in mode 3 but ±1250mV in mode 4.
    // Codes that a mode does not have give an empty text, such as 3 in mode 3.
    const Case cases[] = {
        {0, 0, 7, "128 (±35mV)"}, {0, 2, 7, "128 (±12mV)"}, {1, 0, 1, "2 (±825mV)"}, {2, 0, 0, "1 (±3300mV)"},
        {3, 0, 2, "4 (±410mV)"},  {3, 0, 3, ""},            {4, 0, 2, "4 (±1250mV)"}, {4, 0, 5, ""},
        {9, 0, 4, "16 (±100mV)"}, {0, 0, 8, ""},
    };
    PraxoT2V0BDeviceData d;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << "/" << int(c.type) << "/" << int(c.gain));
        SetByte(d.SensorWorkMode, c.mode);
        SetByte(d.ExcitationKind, c.type);
        SetByte(d.SensorGainCode, c.gain);
        // The framework's routine and the model's own must give the same text.
        EXPECT_EQ(pcore::GetGainText(d), c.text);
        EXPECT_EQ(praxot2v0b::GetGainText(d), c.text);
    }
}

TEST_F(T2V0BDataLayer, ExcitationCurrents) {
    // These codes come from a table of round currents and not from the formula: code 36 would
    // compute to 36 x 3300 / 119850 = 0.991 but reads 1.0. Code 100 has no entry and is computed,
    // giving 2.7534.
    const std::pair<uint8_t, float> fixed[] = {{3, 0.1f},  {7, 0.2f},  {14, 0.4f}, {21, 0.6f}, {29, 0.8f}, {36, 1.0f},
                                               {43, 1.2f}, {50, 1.4f}, {58, 1.6f}, {65, 1.8f}, {72, 2.0f}};
    for (auto [code, ma] : fixed) EXPECT_FLOAT_EQ(ExcitationCodeToMilliamps(code), ma) << int(code);
    EXPECT_NEAR(ExcitationCodeToMilliamps(100), 2.7534, 1e-4);
    EXPECT_FLOAT_EQ(ExcitationCodeToMilliamps(0), 0.0f);
    EXPECT_FLOAT_EQ(ExcitationCodeToMilliamps(255), static_cast<float>(255 * 3300.0 / 119850.0));
    // The framework's routine answers with this model's table.
    EXPECT_FLOAT_EQ(pcore::ExcitationCodeToMilliamps(36, Data()), 1.0f);
}

TEST_F(T2V0BDataLayer, LcdUnitCodeBothWays) {
    using Codes = std::array<uint8_t, kLcdUnitLength>;
    // Letters count from A = 0, so K is 10 and P is 15; a short text is filled with 26, the space,
    // to five codes.
    EXPECT_EQ(EncodeLcdUnit("KPA"), (Codes{10, 15, 0, 26, 26}));
    EXPECT_EQ(EncodeLcdUnit("M3/H"), (Codes{12, 30, 27, 7, 26}));
    EXPECT_EQ(EncodeLcdUnit("INH2OX"), (Codes{8, 13, 7, 28, 14}));  // cut to five
    // "[", "\", "]", "^" and "_" code like space, "/", "2", "4" and "3".
    EXPECT_EQ(EncodeLcdUnit("[\\]^_"), (Codes{26, 27, 28, 29, 30}));
    PraxoT2V0BDeviceData d;
    const uint8_t bytes[] = {12, 30, 27, 7, 26};
    d.LcdUnitCode.SetText(bytes);
    // The filling space at the end is not part of the text returned.
    EXPECT_EQ(FormatLcdUnitCode(d), "M3/H");
    const uint8_t lower[] = {0x20, 0x0F, 0x00, 26, 26};  // 0x20 + 65 = "a"
    d.LcdUnitCode.SetText(lower);
    EXPECT_EQ(FormatLcdUnitCode(d), "aPA");
}

TEST_F(T2V0BDataLayer, StaleMarkingKeepsTheRecordsTheDeviceReportsOnce) {
    PraxoT2V0BDeviceData d;
    // Everything is made valid first, so whatever is valid after the marking was kept by it.
    for (pcore::HartVariable* v : d.AllVariables()) v->status = pcore::kVariableValid;
    d.MarkAllStale();
    for (pcore::HartVariable* v : std::initializer_list<pcore::HartVariable*>{&d.MakerVersion2, &d.LoopCurrentMode, &d.ZeroShiftValue, &d.AlarmHighCurrent,
                                   &d.AlarmLowCurrent, &d.SaturationHighCurrent, &d.SaturationLowCurrent})
        EXPECT_TRUE(v->IsValid());
    int valid = 0;
    for (const pcore::HartVariable* v : d.AllVariables()) valid += v->IsValid();
    // The loop above shows that the seven named variables stay valid; the count shows that no
    // other does.
    EXPECT_EQ(valid, 7);
    // A record never read stays stale.
    PraxoT2V0BDeviceData fresh;
    // Keeping a record means leaving its status alone: one that was stale does not become valid
    // through the marking.
    fresh.MarkAllStale();
    EXPECT_TRUE(fresh.ZeroShiftValue.IsStale());
}

TEST_F(T2V0BDataLayer, RecordsAfterLoadAndTheMakerLimits) {
    PraxoT2V0BDeviceData d;
    for (const pcore::HartVariable* v : d.AllVariables()) EXPECT_TRUE(v->IsStale());
    EXPECT_EQ(d.DeviceId.size, 3);
    EXPECT_EQ(d.Message.size, 24);
    EXPECT_EQ(d.LcdUnitCode.size, 5);
    const pcore::MakerModelConfig m = MakerConfig();
    EXPECT_EQ(m.lineTrimMaxPoints, 15);
    EXPECT_EQ(m.userTrimReadMaxPoints, 5);
    EXPECT_EQ(m.userTrimWriteMaxPoints, 5);
    // These limits match the indices used above: temperature 6 and pressure 4 are the last ones.
    EXPECT_EQ(m.tempCompMaxTemperatures, 7);
    EXPECT_EQ(m.tempCompMaxPressures, 5);
    EXPECT_EQ(m.storeTableSub, pcore::kSubStoreTempComp);
}

TEST(TextRoutines, GetEnumTextTakesTheFirstEntryOfACode) {
    const pcore::EnumEntry table[] = {{1, u"one"}, {2, u"two"}, {1, u"again"}};
    EXPECT_EQ(pcore::GetEnumText(1, table), "one");
    EXPECT_EQ(pcore::GetEnumText(2, table), "two");
    EXPECT_EQ(pcore::GetEnumText(3, table), "");
    // The given count rules, not the array's real length, so 0 finds nothing.
    EXPECT_EQ(pcore::GetEnumText(1, table, 0), "");
    // A missing table gives an empty text even when the count claims three entries.
    EXPECT_EQ(pcore::GetEnumText(1, nullptr, 3), "");
}

TEST(TextRoutines, AnsiToCStringTakesAtMost32Bytes) {
    const std::string forty(40, 'x');
    EXPECT_EQ(pcore::AnsiToCString(forty.c_str()), std::string(32, 'x'));
    EXPECT_EQ(pcore::AnsiToCString(""), "");
    EXPECT_EQ(pcore::AnsiToCString(nullptr), "");
    // Twenty double-byte characters (GBK): the first 32 bytes make sixteen.
    std::string wide;
    // Each character takes two bytes, so the loop makes 40 bytes, as long as the plain text above.
    for (int i = 0; i < 20; ++i) wide += "\xD1\xB9";
    std::string sixteen;
    for (int i = 0; i < 16; ++i) sixteen += "压";
    // The limit counts the bytes going in: 32 / 2 = 16 whole characters, however many bytes the
    // result takes.
    EXPECT_EQ(pcore::AnsiToCString(wide.c_str()), sixteen);
}
