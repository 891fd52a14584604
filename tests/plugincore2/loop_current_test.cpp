// The loop-current page's numbers: typed texts, the reading a reference
// should show at a point and the current a reading stands for, and the
// channels' forms.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "plugincore2/loop_current_page.h"

namespace {

using pcore::TrimReference;
using plat::ParseTypedNumber;

TEST(LoopCurrentNumbers, TypedTextsParseWholeOrNotAtAll) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"4.012", 4.012}, {" 20 ", 20.0}, {"-1.5e1", -15.0}, {"", std::nullopt},  {"  ", std::nullopt},
        {"4,0", std::nullopt}, {"4.0mA", std::nullopt}, {"abc", std::nullopt}, {"0x10", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt},  {"1e999", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(ParseTypedNumber(text), want) << "'" << text << "'";
}

TEST(LoopCurrentNumbers, ReadingsAndCurrentsByReference) {
    using pcore2::ExpectedLoopReading;
    using pcore2::MeasuredLoopCurrent;
    EXPECT_EQ(ExpectedLoopReading(20, TrimReference::Ammeter, ""), 20.0);
    EXPECT_EQ(ExpectedLoopReading(4, TrimReference::Resistor250, ""), 1.0);
    EXPECT_EQ(ExpectedLoopReading(20, TrimReference::OtherResistor, "500"), 10.0);
    EXPECT_EQ(ExpectedLoopReading(20, TrimReference::OtherResistor, ""), 0.0);  // empty gives 0.000
    EXPECT_EQ(ExpectedLoopReading(20, TrimReference::OtherResistor, "x"), std::nullopt);
    EXPECT_EQ(ExpectedLoopReading(20, TrimReference::None, ""), std::nullopt);

    // The current is computed in double from the typed numbers and
    // rounded to a float once: 0.401 V on 100 ohm is the float nearest
    // 4.01 mA (0x408051EC), where rounding the reading first gives the
    // one below it.
    const struct {
        TrimReference reference;
        const char *reading, *resistance;
        float want;
    } cases[] = {
        {TrimReference::Resistor250, "1.002", "", 4.008f},
        {TrimReference::Ammeter, "19.987", "", 19.987f},
        {TrimReference::OtherResistor, "0.401", "100", 4.01f},
        {TrimReference::OtherResistor, "2.003", "499.7", static_cast<float>(2.003 / 499.7 * 1000.0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeasuredLoopCurrent(c.reference, c.reading, c.resistance), c.want) << c.reading << " / " << c.resistance;
    for (auto [reading, resistance] : {std::pair{"2", ""}, {"2", "0"}, {"2", "r"}, {"", "500"}, {"two", "500"}})
        EXPECT_EQ(MeasuredLoopCurrent(TrimReference::OtherResistor, reading, resistance), std::nullopt)
            << reading << " / " << resistance;
    EXPECT_EQ(MeasuredLoopCurrent(TrimReference::None, "4", ""), std::nullopt);
}

TEST(LoopCurrentForms, ChannelsDifferInCommandsSettleAndStates) {
    const pcore2::LoopChannelForm& one = pcore2::Channel1LoopForm();
    const pcore2::LoopChannelForm& two = pcore2::Channel2LoopForm();
    EXPECT_EQ((std::array{one.fixedCommand, one.zeroCommand, one.gainCommand}), (std::array<uint8_t, 3>{40, 45, 46}));
    EXPECT_EQ((std::array{two.fixedCommand, two.zeroCommand, two.gainCommand}), (std::array<uint8_t, 3>{140, 141, 142}));
    EXPECT_TRUE(one.resendPointBeforeTrim);
    EXPECT_EQ(one.settleMs, 1000u);
    EXPECT_FALSE(two.resendPointBeforeTrim);
    EXPECT_STREQ(one.serviceDefault, "0.8642");
    EXPECT_EQ(one.dialogId, 12057);
    EXPECT_EQ(two.dialogId, 12093);

    // Each state names a control on or off, never both; Start Test is on
    // after entering and after every Exit on both channels.
    for (const auto* form : {&one, &two}) {
        for (const auto* states : {&form->entered, &form->trimming, &form->trimLeft, &form->testing, &form->testLeft})
            for (int id : states->on)
                EXPECT_EQ(std::count(states->off.begin(), states->off.end(), id), 0) << form->dialogId << " " << id;
        for (const auto* states : {&form->entered, &form->trimLeft, &form->testLeft})
            EXPECT_EQ(std::count(states->on.begin(), states->on.end(), form->ids.enterTest), 1) << form->dialogId;
    }
    // The first channel's test leaves the trim controls as they are, the
    // second's locks the reference radios.
    const auto off = [](const pcore2::ControlStates& s, int id) {
        return std::count(s.off.begin(), s.off.end(), id) == 1;
    };
    EXPECT_FALSE(off(one.testing, one.ids.ammeter));
    EXPECT_TRUE(off(two.testing, two.ids.ammeter));
}

}  // namespace
