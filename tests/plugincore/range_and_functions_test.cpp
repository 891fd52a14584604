// The range and additional-functions routines against the simulated
// transmitter: the serial number's bounds, sensor limits sent in kPa,
// range values in the chosen unit, the custom unit's bytes, the
// temperature correction in the unit of the moment, and what each read
// sends.
#include "plugincore/pages/additional_functions.h"
#include "plugincore/pages/range_settings.h"

#include <cstring>

#include "marbolt/maker_values.h"
#include "platform/text.h"
#include "settings_sim_fixture.h"

using namespace pcore;
using settingstest::FloatAt;

namespace {

// Runs the range and additional-functions routines against a simulated transmitter and checks the
// commands sent, their bytes, the progress totals, the message boxes and the device state
// afterwards. A test usually sets up the device, reads it into g_DeviceData, copies that into a
// form with Unchanged(), flags the fields it edits and writes the form. A write takes its values
// from the form, so Unchanged() needs a read before it. The fixture records the traffic until
// Clear(); ReadAll() ends with that call, so later expectations see the write alone.
class RangeSettings : public settingstest::SettingsSimTest {
protected:
    void SetUp() override {
        SettingsSimTest::SetUp();
        // Sensor limits remembered from an earlier exchange would otherwise carry over into a test
        // whose simulated device holds other ones.
        ForgetTakenSensorLimits();
    }
    // Fills the form from the last values read and leaves the changed flags at their defaults, so
    // writing it as it stands sends nothing. The unflagged values still matter: commands 132 and
    // 35 carry both ends of a pair, and the untouched end comes from here.
    RangeSettingsForm Unchanged() {
        const HartDeviceData& d = g_DeviceData;
        RangeSettingsForm f;
        f.serial = d.SensorSerialNumber.UInt();
        f.lowerSensorLimit.value = d.LowerSensorLimit.Float();
        f.upperSensorLimit.value = d.UpperSensorLimit.Float();
        f.rangeUnit.code = d.RangeUnit.Int();
        f.lowerRange.value = d.LowerRangeValue.Float();
        f.upperRange.value = d.UpperRangeValue.Float();
        return f;
    }
    // A failed ASSERT_EQ leaves only this helper: Clear() is then skipped and the calling test
    // runs on with the failure recorded.
    void ReadAll() {
        ASSERT_EQ(ReadRangeSettings(kReadAll, nullptr), 1);
        Clear();
    }
};

TEST_F(RangeSettings, EntryReadsOnlyWhatIsStale) {
    ASSERT_EQ(ReadRangeSettings(kReadStale, nullptr), 1);
    EXPECT_EQ(Commands(), (std::vector<int>{14, 15}));
    EXPECT_EQ(ProgressTotals(), std::vector<int>{2});
    EXPECT_EQ(g_DeviceData.SensorSerialNumber.UInt(), 0x012345u);
    EXPECT_FLOAT_EQ(g_DeviceData.UpperSensorLimit.Float(), 250.0f);
    Clear();
    // With both replies still fresh the read succeeds without sending anything. kReadAll below
    // sends 14 and 15 again regardless of freshness.
    ASSERT_EQ(ReadRangeSettings(kReadStale, nullptr), 1);
    EXPECT_TRUE(Commands().empty());
    ASSERT_EQ(ReadRangeSettings(kReadAll, nullptr), 1);
    EXPECT_EQ(Commands(), (std::vector<int>{14, 15}));
}

TEST_F(RangeSettings, SerialNumberTakesThreeBytes) {
    ReadAll();
    RangeSettingsForm f = Unchanged();
    f.serialChanged = true;
    // The largest serial is 0xFFFFFF, so one more is 0x1000000 and needs a fourth byte. It is
    // refused before progress is announced or a command goes out.
    f.serial = kMaxSensorSerial + 1;
    EXPECT_EQ(WriteRangeSettings(f, nullptr), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"RANGE_DLG_MSG_S0"});
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(ProgressTotals().empty());

    Clear();
    // The bound itself is still accepted and fills all three data bytes. Command 49 goes alone,
    // with no read-back, so the total is 1.
    f.serial = kMaxSensorSerial;
    ASSERT_EQ(WriteRangeSettings(f, nullptr), 1);
    EXPECT_EQ(Commands(), std::vector<int>{49});
    EXPECT_EQ(DataOf(49), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(ProgressTotals(), std::vector<int>{1});
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.state.sensorSerial; }), kMaxSensorSerial);
}

TEST_F(RangeSettings, SensorLimitsTravelInKpaWhateverTheirUnit) {
    Device([](sim::MakerHartDevice& d) {
        d.state.rangeUnit = 6;  // psi
        d.state.sensorLimitsUnit = 6;
    });
    ReadAll();
    RangeSettingsForm f = Unchanged();
    // 14.50377376 psi divided by 0.1450377376 psi per kPa is 100 kPa, the number expected in the
    // command and in the device.
    f.upperSensorLimit = {true, 14.50377376f};
    ASSERT_EQ(WriteRangeSettings(f, nullptr), 1);
    EXPECT_EQ(Commands(), (std::vector<int>{132, 14}));
    const std::vector<uint8_t> q = DataOf(132);
    // The 13 bytes are two guard bytes, two zeros, the unit code 12 for kPa, the upper limit from
    // byte 5 and the lower limit from byte 9.
    ASSERT_EQ(q.size(), 13u);
    EXPECT_EQ(q[0], marbolt::maker::kGuard240[0]);
    EXPECT_EQ(q[1], marbolt::maker::kGuard240[1]);
    EXPECT_EQ(q[2], 0);
    EXPECT_EQ(q[3], 0);
    EXPECT_EQ(q[4], 12);
    EXPECT_NEAR(FloatAt(q, 5), 100.0f, 1e-3);
    // The unchanged lower limit as last read, converted the same way.
    EXPECT_NEAR(FloatAt(q, 9), -100.0f, 1e-3);
    EXPECT_NEAR(Device([](sim::MakerHartDevice& d) { return d.state.upperSensorLimitKpa; }), 100.0, 1e-3);
}

TEST_F(RangeSettings, TypedSensorLimitsAreRoundedToFloatOnceAfterTheConversion) {
    // The kPa bytes of value / 0.1450377376085819 rounded once; rounding the
    // typed text to float first lands one step away for each of these.
    struct Case {
        const char* typed;
        std::vector<uint8_t> kpa;
    };
    // For 1.1 psi the quotient is about 7.5842 kPa, whose nearest float has the bytes 40 F2 B2 09.
    // The bytes are compared exactly, because a tolerance would hide a difference of one float
    // step.
    const Case cases[] = {{"1.1", {0x40, 0xF2, 0xB2, 0x09}},
                          {"0.3", {0x40, 0x04, 0x61, 0x1C}},
                          {"0.9", {0x40, 0xC6, 0x91, 0xAB}},
                          {"4.7", {0x42, 0x01, 0x9F, 0x17}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The device reports its limits in kPa after a write: psi again.
        Device([](sim::MakerHartDevice& d) {
            d.state.rangeUnit = 6;
            d.state.sensorLimitsUnit = 6;
        });
        // Refreshes the limits in psi and also drops the previous pass's traffic, so DataOf(132)
        // below can only find this pass's command.
        ReadAll();
        RangeSettingsForm f = Unchanged();
        f.upperSensorLimit.changed = true;
        // The parsed number goes into the form without a cast to float; a cast here would bring
        // back the early rounding that the expected bytes rule out.
        f.upperSensorLimit.value = *plat::ParseTypedNumber(c.typed);
        ASSERT_EQ(WriteRangeSettings(f, nullptr), 1);
        const std::vector<uint8_t> q = DataOf(132);
        ASSERT_EQ(q.size(), 13u);
        EXPECT_EQ(std::vector<uint8_t>(q.begin() + 5, q.begin() + 9), c.kpa);
    }
}

TEST_F(RangeSettings, SensorLimitsAreConvertedFromTheirOwnUnitNotTheRangeUnit) {
    Device([](sim::MakerHartDevice& d) { d.state.rangeUnit = 7; });  // bar, limits in kPa
    ReadAll();
    RangeSettingsForm f = Unchanged();
    // The limit is already in kPa and must go out as 200. Converted from the range unit, bar, it
    // would become 20000.
    f.upperSensorLimit = {true, 200.0f};
    ASSERT_EQ(WriteRangeSettings(f, nullptr), 1);
    const std::vector<uint8_t> q = DataOf(132);
    EXPECT_FLOAT_EQ(FloatAt(q, 5), 200.0f);
    EXPECT_FLOAT_EQ(FloatAt(q, 9), -100.0f);
    EXPECT_DOUBLE_EQ(Device([](sim::MakerHartDevice& d) { return d.state.lowerSensorLimitKpa; }), -100.0);
}

TEST_F(RangeSettings, AnUnchangedSensorLimitGoesBackAsTheDeviceHoldsIt) {
    // In kPa an untouched limit goes back bit for bit. A device that reports
    // its limits in another unit converts with its own factor, so the first
    // write can only send the shown number converted back; this one then
    // reports them in kPa (the unit 132 carried), and every later write
    // sends the untouched limit as the device holds it.
    struct Change {
        bool lower, upper;
    };
    // The first two entries both leave the lower limit alone, so the second write shows whether it
    // stays exact once the device reports in kPa. Later entries swap the untouched side, change
    // both, and finally change nothing.
    const Change changes[] = {{false, true}, {false, true}, {true, false}, {false, true}, {true, true}, {false, false}};
    for (const uint8_t unit : {12, 6, 7}) {  // kPa, psi, bar
        SCOPED_TRACE(static_cast<int>(unit));
        ForgetTakenSensorLimits();
        Device([unit](sim::MakerHartDevice& d) {
            d.state.rangeUnit = d.state.sensorLimitsUnit = unit;
            d.state.lowerSensorLimitKpa = -50.0;
            d.state.upperSensorLimitKpa = 250.0;
        });
        ReadAll();
        bool first = true;
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(c.lower ? "lower " : "") + (c.upper ? "upper" : ""));
            // Reads both limits from the device's own state in kPa, so the comparison before and
            // after a write does not pass through the displayed unit or a float.
            const auto held = [&] {
                return Device([](sim::MakerHartDevice& d) {
                    return std::pair(d.state.lowerSensorLimitKpa, d.state.upperSensorLimitKpa);
                });
            };
            const auto before = held();
            // There is no ReadAll() between the writes: the form is filled from the read-back,
            // command 14, that ended the previous write.
            RangeSettingsForm f = Unchanged();
            // Halving gives a flagged limit a new value in whatever unit is current; from -50 kPa
            // the lower limit becomes -25.
            if (c.lower) f.lowerSensorLimit = {true, f.lowerSensorLimit.value / 2};
            if (c.upper) f.upperSensorLimit = {true, f.upperSensorLimit.value / 2};
            ASSERT_EQ(WriteRangeSettings(f, nullptr), 1);
            if (!c.lower && !c.upper) {
                EXPECT_TRUE(Commands().empty());
                continue;
            }
            EXPECT_EQ(Commands(), (std::vector<int>{132, 14}));
            const std::vector<uint8_t> q = DataOf(132);
            ASSERT_EQ(q.size(), 13u);
            const auto after = held();
            // In kPa the untouched limit must be exact from the first write on, in psi and bar
            // only from the second, when the limits are reported in kPa.
            if (unit == 12 || !first) {
                if (!c.lower) { EXPECT_EQ(after.first, before.first); }
                if (!c.upper) { EXPECT_EQ(after.second, before.second); }
            }
            // The untouched lower limit is checked on the wire too: its bytes must be the float of
            // the value shown, with no tolerance.
            if (unit == 12 && !c.lower) { EXPECT_EQ(FloatAt(q, 9), static_cast<float>(f.lowerSensorLimit.value)); }
            first = false;
            // Commands() is compared as a whole list, so this write's 132 and 14 must go before
            // the next change.
            Clear();
        }
    }
}

TEST_F(RangeSettings, RangeValuesGoInTheChosenUnitAndReadBack) {
    ReadAll();
    RangeSettingsForm f = Unchanged();
    f.lowerRange = {true, -20.0f};
    ASSERT_EQ(WriteRangeSettings(f, nullptr), 1);
    EXPECT_EQ(Commands(), (std::vector<int>{35, 15}));
    EXPECT_EQ(ProgressTotals(), std::vector<int>{2});
    // Byte 0 is the unit, 12 for kPa, followed by the upper value and then the lower one. The
    // unedited upper value of 100 is sent as well, because the command always carries the pair.
    const std::vector<uint8_t> q = DataOf(35);
    EXPECT_EQ(q[0], 12);
    EXPECT_EQ(FloatAt(q, 1), 100.0f);
    EXPECT_EQ(FloatAt(q, 5), -20.0f);
    EXPECT_FLOAT_EQ(g_DeviceData.LowerRangeValue.Float(), -20.0f);

    // A refused range stops with the failure; the read-back is not sent.
    Clear();
    // The lower range is still flagged from the first write, so command 35 goes out again, now
    // carrying the refused unit code.
    f.rangeUnit.code = 250;  // not a unit the device takes
    EXPECT_EQ(WriteRangeSettings(f, nullptr), 0);
    EXPECT_EQ(Commands(), std::vector<int>{35});
    EXPECT_EQ(Boxes(), std::vector<std::string>{"send_failed"});
}

class AdditionalFunctions : public settingstest::SettingsSimTest {
protected:
    // Copies the last read values into a form without flags. The temperature correction is not
    // filled in, since no device value is taken for it; a test supplies it when needed.
    AdditionalFunctionsForm Unchanged() {
        const HartDeviceData& d = g_DeviceData;
        AdditionalFunctionsForm f;
        // The text is a fixed field padded with spaces, so its bytes are copied by count and no
        // terminator is expected.
        std::memcpy(f.customUnitText.data(), d.CustomUnitText.TextBytes(), kCustomUnitBytes);
        f.customUnitFactor = d.CustomUnitFactor.Float();
        f.density.value = d.MediumDensity.Float();
        f.temperatureUnit.code = d.SensorTemperatureUnit.Int();
        f.lcdTemperature.code = d.LcdTemperatureDisplay.Int();
        f.pressureDirection.code = d.PressureDirection.Int();
        return f;
    }
    void ReadAll() {
        ASSERT_EQ(ReadAdditionalFunctions(kReadAll, nullptr), 1);
        Clear();
    }
};

TEST_F(AdditionalFunctions, ReadButtonSendsCommand15OnlyWhenStale) {
    Device([](sim::MakerHartDevice& d) {
        d.maker.customUnitText = {'m', 'b', 'a', 'r', ' ', ' '};
        d.maker.customUnitFactor = 0.1f;
        // Setting 1 holds the density as a unit code and a value, which is why 1.2 is expected in
        // MediumDensity after the read.
        d.maker.settings[1] = {91, 1.2f};
    });
    ASSERT_EQ(ReadAdditionalFunctions(kReadStale, nullptr), 1);
    EXPECT_EQ(Commands(), (std::vector<int>{15, 54, 166, 239, 166, 166}));
    EXPECT_EQ(ProgressTotals(), std::vector<int>{7});
    EXPECT_EQ(g_DeviceData.CustomUnitText.GetAnsiText(), "mbar  ");
    EXPECT_FLOAT_EQ(g_DeviceData.CustomUnitFactor.Float(), 0.1f);
    EXPECT_FLOAT_EQ(g_DeviceData.MediumDensity.Float(), 1.2f);
    EXPECT_EQ(g_DeviceData.SensorTemperatureUnit.UInt(), 32u);
    Clear();
    // Even kReadAll leaves command 15 out while its values are fresh, unlike the range page, where
    // kReadAll repeats it.
    ASSERT_EQ(ReadAdditionalFunctions(kReadAll, nullptr), 1);
    EXPECT_EQ(Commands(), (std::vector<int>{54, 166, 239, 166, 166}));
}

TEST_F(AdditionalFunctions, CustomUnitGoesOutPaddedAndChangesComeInOrder) {
    ReadAll();
    AdditionalFunctionsForm f = Unchanged();
    f.customUnitChanged = true;
    f.customUnitText = {'k', 'g', ' ', ' ', ' ', ' '};
    f.density = {true, 0.8f};
    f.temperatureUnit = {true, 33};
    f.temperatureCorrection = {true, 25.0f};
    f.pressureDirection = {true, 1};
    ASSERT_EQ(WriteAdditionalFunctions(f, nullptr), 1);
    // The order is custom unit, density, temperature unit, temperature correction, pressure
    // direction. The unit has to precede the correction, which names the unit it is given in.
    EXPECT_EQ(Commands(), (std::vector<int>{238, 167, 53, 167, 167}));
    EXPECT_EQ(ProgressTotals(), std::vector<int>{11});
    std::vector<uint8_t> custom(marbolt::maker::kGuard238.begin(), marbolt::maker::kGuard238.end());
    const std::vector<uint8_t> q = DataOf(238);
    // The 17 bytes are two guard bytes, the four-byte factor, six text bytes padded with spaces
    // and five zeros.
    ASSERT_EQ(q.size(), 17u);
    EXPECT_EQ(std::vector<uint8_t>(q.begin(), q.begin() + 2), custom);
    EXPECT_EQ(FloatAt(q, 2), 1.0f);  // the factor as the device reported it
    EXPECT_EQ(std::vector<uint8_t>(q.begin() + 6, q.end()),
              (std::vector<uint8_t>{'k', 'g', ' ', ' ', ' ', ' ', 0, 0, 0, 0, 0}));
    const std::vector<uint8_t> density = DataOf(167, 0);
    ASSERT_EQ(density.size(), 6u);
    EXPECT_EQ(density[0], 1);
    EXPECT_EQ(density[1], 91);
    EXPECT_FLOAT_EQ(FloatAt(density, 2), 0.8f);
    EXPECT_EQ(DataOf(53), (std::vector<uint8_t>{1, 33}));
    // The correction carries the unit just written.
    const std::vector<uint8_t> correction = DataOf(167, 1);
    EXPECT_EQ(correction[0], 32);
    EXPECT_EQ(correction[1], 33);
    EXPECT_EQ(FloatAt(correction, 2), 25.0f);
    // The direction goes to setting 11 as a single byte, without the unit and float that density
    // and correction carry.
    EXPECT_EQ(DataOf(167, 2), (std::vector<uint8_t>{11, 1}));

    // Marking everything stale makes the next read fetch all values again, so the expectations
    // below prove what the device stored and not what the write left in g_DeviceData.
    g_DeviceData.MarkAllStale();
    ASSERT_EQ(ReadAdditionalFunctions(kReadAll, nullptr), 1);
    EXPECT_EQ(g_DeviceData.CustomUnitText.GetAnsiText(), "kg    ");
    EXPECT_FLOAT_EQ(g_DeviceData.MediumDensity.Float(), 0.8f);
    EXPECT_EQ(g_DeviceData.SensorTemperatureUnit.UInt(), 33u);
    EXPECT_EQ(g_DeviceData.PressureDirection.UInt(), 1u);
}

// A custom unit with a character the code page cannot carry is refused
// with a box that names the field, and nothing of the form goes.
TEST_F(AdditionalFunctions, CustomUnitTheCodePageCannotCarryIsRefused) {
    ReadAll();
    Clear();
    AdditionalFunctionsForm f = Unchanged();
    f.customUnitChanged = true;
    f.texts.push_back({"Äm", TextCoding::kCodePage, "Custom unit"});
    // A valid density change is flagged as well, to show that the text check comes before any
    // command and holds back the whole form.
    f.density = {true, 0.8f};
    EXPECT_EQ(WriteAdditionalFunctions(f, nullptr), 0);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"text_not_writable"});
}

TEST_F(AdditionalFunctions, CorrectionAloneAnnouncesSevenStepsAndFailureStops) {
    ReadAll();
    AdditionalFunctionsForm f = Unchanged();
    f.temperatureCorrection = {true, 21.0f};
    ASSERT_EQ(WriteAdditionalFunctions(f, nullptr), 1);
    EXPECT_EQ(Commands(), std::vector<int>{167});
    // One change announces 7 steps and the five changes of the test above announce 11, in both
    // cases six more than the commands sent.
    EXPECT_EQ(ProgressTotals(), std::vector<int>{7});

    Clear();
    // Rebuilding the form drops the correction flag, so density is the first change to be written.
    f = Unchanged();
    f.density = {true, 0.9f};
    f.pressureDirection = {true, 1};
    Silence(167);
    EXPECT_EQ(WriteAdditionalFunctions(f, nullptr), 0);
    // The unanswered density command is sent three times and then the write gives up. Had the
    // direction followed, its own attempts would have added more 167s.
    EXPECT_EQ(Commands(), (std::vector<int>{167, 167, 167}));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"send_failed"});
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.settings[11].first; }), 0);
}

}  // namespace
