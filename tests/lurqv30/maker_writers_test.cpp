// The maker writers of the LurqV30 tables against a scripted device: 20
// data bytes behind the guard, each float after the unit byte 12, the
// parameters named and the rest 0; the echo decoded into the records.
#include <gtest/gtest.h>

#include <functional>

#include "../praxot4/maker_fixture.h"
#include "lurqv30/device_data.h"

using namespace lurqv30;
using pcore_test::FloatAt;

namespace {

class LurqWriters : public praxot4_test::MakerFamilyTest {
protected:
    LurqWriters() : MakerFamilyTest(MakerConfig) {}
};

TEST_F(LurqWriters, FloatsFollowTheUnitByteAndTheEchoFillsTheRecords) {
    const struct {
        const char* name;
        std::function<int32_t()> write;
        uint8_t sub, p1, p2;
        std::array<float, 3> floats;
        std::function<float()> echoed;
        float echoedValue;
    } cases[] = {
        {"06_lower", [] { return pcore::WriteMakerSub06(100.0f, 250.0f); }, 0x06, 0, 0, {100, 250, 0},
         [] { return Data().LowerTrimValue2.Float(); }, 250},
        {"07_upper", [] { return pcore::WriteMakerSub07(4900.0f, 5000.0f); }, 0x07, 0, 0, {4900, 5000, 0},
         [] { return Data().UpperTrimValue1.Float(); }, 4900},
        {"09_shift", [] { return pcore::WriteMakerSub09(-3.5f); }, 0x09, 0, 0, {-3.5f, 0, 0},
         [] { return Data().ZeroShiftValue.Float(); }, -3.5f},
        {"0C_references", [] { return pcore::WriteTempCompCell0C(0, 0.0f, 2500.0f, 5000.0f); }, 0x0C, 0, 0,
         {0, 2500, 5000}, [] { return Data().TempCompPressureReference[2].Float(); }, 5000},
        {"0D_cells", [] { return pcore::WriteTempCompCell0D(6, 0, 1.0f, 2501.0f, 4999.0f); }, 0x0D, 6, 0,
         {1, 2501, 4999}, [] { return Data().TempCompCell(6, 1).Float(); }, 2501},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.sent.clear();
        ASSERT_EQ(c.write(), 1);
        ASSERT_EQ(host.sent.size(), 1u);
        const auto& q = host.sent[0].data;
        EXPECT_EQ(host.sent[0].command, 201);
        ASSERT_EQ(q.size(), 20u);
        EXPECT_EQ((std::vector<uint8_t>{q[0], q[1], q[2], q[3], q[4]}),
                  (std::vector<uint8_t>{0x5A, 0xC3, c.sub, c.p1, c.p2}));
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(q[5 + 5 * k], 12) << k;
            EXPECT_FLOAT_EQ(FloatAt(q, 6 + 5 * k), c.floats[k]) << k;
        }
        EXPECT_FLOAT_EQ(c.echoed(), c.echoedValue);
    }
}

}  // namespace
