// The PraxoT2V0B sensor front end's numbers: excitation codes from
// currents and resistances, the gain steps, and the constant-current span
// test's three stages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "praxot2v0b/sensor_pages.h"

namespace {

using pcore::SpanCheck;

TEST(T2V0BSensorFrontEnd, ExcitationCodesFromCurrentsAndResistances) {
    struct Case {
        float value;
        int current, manualFlap, resistance;
    };
    // current: limited to 0.1..2.0 mA; manual flap: outside that, 2.0 mA;
    // resistance: 1200 / R mA, above 1.0 code 36, below 0.09 code 3.
    const Case cases[] = {
        {0.0f, 3, 72, 36},     {0.1f, 3, 3, 36},     {1.0f, 36, 36, 36},  {2.0f, 72, 72, 36},
        {2.5f, 72, 72, 36},    {150.0f, 72, 72, 36}, {1200.0f, 72, 72, 36}, {12500.0f, 72, 72, 3},
        {15000.0f, 72, 72, 3}, {std::nanf(""), 3, 72, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(praxot2v0b::ExcitationCodeFor(c.value), c.current);
        EXPECT_EQ(praxot2v0b::ManualFlapExcitationCode(c.value), c.manualFlap);
        EXPECT_EQ(praxot2v0b::FlapExcitationForResistance(c.value), c.resistance);
    }
    // 1.564 mA, the first stage's target for a bridge in proportion.
    EXPECT_EQ(praxot2v0b::ExcitationCodeFor(1.564f), 56);
    // 1200 / 4000 ohm = 0.3 mA.
    EXPECT_EQ(praxot2v0b::FlapExcitationForResistance(4000.0f), 10);
}

TEST(T2V0BSensorFrontEnd, GainCodesOneToSevenByHeadroom) {
    const pcore::AutoConfigModel& m = praxot2v0b::SensorFrontEnd().autoConfig;
    // Constant voltage at d = 10 x 2^16: q = 16777214 / (d x 1.2) = 21.3.
    const double d = 10.0 * 65536.0;
    EXPECT_EQ(pcore::GainCodeForHeadroom(m.gains, m.converterSpan, d * m.voltageMargin), 4);
    EXPECT_EQ(pcore::GainCodeForHeadroom(m.gains, m.converterSpan, 0), 7);  // mid-scale
    for (auto [q, code] : {std::pair{3.99f, 1}, {4.0f, 2}, {8.0f, 3}, {31.9f, 4}, {64.0f, 6}, {128.0f, 7},
                           {std::numeric_limits<float>::infinity(), 7}})
        EXPECT_EQ(m.gains.CodeFor(q), code) << q;
}

TEST(T2V0BSensorFrontEnd, SpanStagesDecideByTheirWindows) {
    const pcore::AutoConfigModel& m = praxot2v0b::SensorFrontEnd().autoConfig;
    ASSERT_EQ(m.nextStages.size(), 2u);
    const SpanCheck stages[] = {
        {1.955, 0.826, m.windows, &m.texts.noSpan, &m.texts.spanUnfit},
        {0.826, m.nextStages[0].lowCurrentMa, m.nextStages[0].windows, &m.nextStages[0].noSpan,
         &m.nextStages[0].spanUnfit},
        {m.nextStages[0].lowCurrentMa, m.nextStages[1].lowCurrentMa, m.nextStages[1].windows,
         &m.nextStages[1].noSpan, &m.nextStages[1].spanUnfit},
    };
    struct Case {
        int stage;
        double ratio;
        const char* refusal;  // null: goes on
        bool next;
        double targetMa;  // when it goes on without a next stage
    };
    const Case cases[] = {
        {0, 1.0, nullptr, false, 0.8 * 1.955}, {0, 0.42, nullptr, true, 0},
        {0, 0.43, nullptr, true, 0},           {0, 0.7, nullptr, false, -1},
        {0, 0.39, "AUTOCONFIG_MSG_S14", false, 0}, {0, 1.03, "AUTOCONFIG_MSG_S14", false, 0},
        {1, 0.5, nullptr, true, 0},            {1, 0.52, nullptr, true, 0},
        {1, 0.53, nullptr, false, -1},         {1, 0.47, "AUTOCONFIG_MSG_S20", false, 0},
        {2, 0.46, "AUTOCONFIG_MSG_S22", false, 0}, {2, 0.49, "AUTOCONFIG_MSG_S22", false, 0},
        {2, 0.495, nullptr, false, -1},        {2, 0.43, "AUTOCONFIG_MSG_S23", false, 0},
        {2, 1.0, nullptr, false, 0.8 * 0.413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " ratio " << c.ratio);
        const SpanCheck& s = stages[c.stage];
        // r1 / r2 = ratio x IA / IB.
        const double r2 = 100.0, r1 = c.ratio * s.highCurrentMa / s.lowCurrentMa * r2;
        double target = -2;
        bool next = false;
        const pcore::SensorMessage* refusal = pcore::CheckSpanStage(m, s, r1, r2, 0.0, target, next);
        EXPECT_EQ(refusal ? std::string(refusal->text) : "", c.refusal ? c.refusal : "");
        EXPECT_EQ(next, c.next);
        if (!refusal && !next) {
            const double expected = c.targetMa >= 0 ? c.targetMa : 0.8 * s.lowCurrentMa * r1 / r2;
            EXPECT_NEAR(target, expected, 1e-9);
        }
    }
    // No signal at the high current: the stage's own message.
    double target = 0;
    bool next = false;
    EXPECT_STREQ(pcore::CheckSpanStage(m, stages[1], 0.0, 5.0, 0.0, target, next)->text, "AUTOCONFIG_MSG_S19");
    EXPECT_STREQ(pcore::CheckSpanStage(m, stages[2], 0.0, 5.0, 0.0, target, next)->text, "AUTOCONFIG_MSG_S21");
}

}  // namespace
