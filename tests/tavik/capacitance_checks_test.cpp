// The capacitance calibration's write checks: which values refuse a write,
// with which message, in the order the page checks them.
#include <gtest/gtest.h>

#include <string>

#include "tavik/cap_trim_page.h"

namespace {

using Values = std::array<std::optional<float>, 4>;  // low collected, low standard, high collected, high standard

struct Case {
    Values values;
    const char* refusal;  // null: the write goes
};

TEST(CapacitanceChecks, EmptyThenNegativeThenTooClose) {
    const Case cases[] = {
        {{100.0f, 90.0f, 300.0f, 290.0f}, nullptr},
        {{std::nullopt, 90.0f, 300.0f, 290.0f}, "MSG_S19"},
        {{100.0f, 90.0f, 300.0f, std::nullopt}, "MSG_S19"},
        // Empty before negative, negative before the distance.
        {{std::nullopt, -1.0f, 100.0f, 290.0f}, "MSG_S19"},
        {{100.0f, -0.5f, 300.0f, 290.0f}, "DIALOG4_MSG_S0"},
        {{100.0f, 90.0f, 300.0f, -1.0f}, "DIALOG4_MSG_S0"},
        {{100.0f, -1.0f, 105.0f, 290.0f}, "DIALOG4_MSG_S0"},
        // A negative collected capacitance is refused like a standard one.
        {{-5.0f, 90.0f, 300.0f, 290.0f}, "DIALOG4_MSG_S0"},
        {{100.0f, 90.0f, -300.0f, 290.0f}, "DIALOG4_MSG_S0"},
        // A standard value of 0 passes.
        {{100.0f, 0.0f, 300.0f, 0.0f}, nullptr},
        // 10 pF apart pass, in either order; less fails.
        {{100.0f, 90.0f, 110.0f, 290.0f}, nullptr},
        {{110.0f, 90.0f, 100.0f, 290.0f}, nullptr},
        {{100.0f, 90.0f, 109.9f, 290.0f}, "DIALOG4_MSG_S1"},
        {{109.9f, 90.0f, 100.0f, 290.0f}, "DIALOG4_MSG_S1"},
        {{100.0f, 90.0f, 100.0f, 290.0f}, "DIALOG4_MSG_S1"},
    };
    for (const Case& c : cases) {
        const char* r = tavik::CapacitanceRefusal(c.values);
        EXPECT_EQ(std::string(r ? r : "-"), std::string(c.refusal ? c.refusal : "-"))
            << c.values[0].value_or(-99) << " " << c.values[1].value_or(-99) << " " << c.values[2].value_or(-99)
            << " " << c.values[3].value_or(-99);
    }
}

}  // namespace
