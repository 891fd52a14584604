// The simulated PraxoT2VA5: the PraxoT2V0B device under its own identity,
// without the alarm and saturation currents.
#include "sim_line.h"

#include "marbolt/maker_values.h"
#include "models.h"
#include "praxot2v0b_device.h"

namespace simtest {
namespace {

namespace mk = marbolt::maker;

const Bytes kVa5Address = {0xA0, 0xA8, 0x0E, 0x2A, 0x01};

class PraxoT2VA5Sim : public SimLineTest {
protected:
    void SetUp() override { Serve({{"PraxoT2VA5", 0}}); }
};

TEST_F(PraxoT2VA5Sim, IdentifiesAsItsOwnModelAndAnswersTheCurrentsAsNotImplemented) {
    auto r = Long(kVa5Address, 0);
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ((Bytes{r.data[1], r.data[2]}), (Bytes{0x60, 0xA8}));
    auto v = Long(kVa5Address, 202, Bytes(mk::kGuardedQuery.begin(), mk::kGuardedQuery.end()));
    EXPECT_EQ(v.data[3], sim::models::kPraxoT2VA5Version3);

    Bytes currents;
    for (float f : {22.0f, 3.6f, 20.8f, 3.75f}) currents = Cat(currents, FloatBytes(f));
    EXPECT_EQ(Long(kVa5Address, 155, currents).responseCode, sim::rc::kNotImplemented);
    EXPECT_EQ(Long(kVa5Address, 189).responseCode, sim::rc::kNotImplemented);
    // What PraxoT2V0B adds stays: the LCD unit of 239, the 7 x 5 grid.
    EXPECT_EQ(Long(kVa5Address, 239).data.size(), 15u);
    auto c = Long(kVa5Address, 202, Cat({mk::kMakerGuard[0], mk::kMakerGuard[1]}, {0x01, 0, 0}));
    EXPECT_EQ((Bytes{c.data[1], c.data[2]}), (Bytes{7, 5}));
    EXPECT_EQ(sim_->With<sim::PraxoT2VA5Device>(0, [](sim::PraxoT2VA5Device& d) { return d.Model(); }), "PraxoT2VA5");
}

}  // namespace
}  // namespace simtest
