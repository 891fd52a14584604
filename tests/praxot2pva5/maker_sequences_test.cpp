// The PraxoT2PVA5 compensation transfer against a scripted device: the
// table read opens with the density of HART 166 sub-code 1, reads the
// whole 11 x 15 table when no compensation is on and ends with the
// factors; the table write sends the factors and stores with 0xFE, then
// 0xF9, and ends the session; the first failed request ends either.
#include <gtest/gtest.h>

#include <algorithm>

#include "../praxot4/maker_fixture.h"
#include "praxot2pva5/device_data.h"

namespace {

class T2PVA5MakerTest : public praxot4_test::MakerFamilyTest {
protected:
    T2PVA5MakerTest() : MakerFamilyTest(praxot2pva5::MakerConfig) {}
    size_t Count(uint32_t code) const {
        const auto c = Codes();
        return static_cast<size_t>(std::count(c.begin(), c.end(), code));
    }
    size_t SentAt(uint8_t sub) const {
        const auto& s = host.sent;
        return static_cast<size_t>(std::find_if(s.begin(), s.end(), [&](const pcore_test::SentRequest& r) {
                                       return r.command == 201 && r.data.size() > 2 && r.data[2] == sub;
                                   }) - s.begin());
    }
};

pcore::TempTrimTable RisingTable() {
    pcore::TempTrimTable t;
    t.temperatureCount = 3;
    t.pressureCount = 4;
    const float collected[] = {-20.0f, 25.0f, 80.0f}, reference[] = {-19.0f, 25.0f, 81.0f};
    for (int i = 0; i < 3; ++i) {
        t.temperatureA[i] = collected[i];
        t.temperatureB[i] = reference[i];
    }
    for (int p = 0; p < 4; ++p) {
        t.pressureReference[p] = 50.0f * p;
        for (int i = 0; i < 3; ++i) t.cells[i][p] = 50.0f * p + 0.1f * i;
    }
    return t;
}

}  // namespace

TEST_F(T2PVA5MakerTest, TableReadWithoutCompensationReadsTheWholeGridAfterTheDensity) {
    host.device.flags = 0;
    ASSERT_EQ(pcore::ReadTempTrimTables(Recorder()), 1);
    EXPECT_EQ(Codes().front(), 8001u);
    EXPECT_EQ(Codes()[1], 2007u);
    EXPECT_EQ(host.sent[1].command, 166);
    EXPECT_EQ(host.sent[1].data, (std::vector<uint8_t>{1}));
    EXPECT_EQ(Count(2012), 11u);
    EXPECT_EQ(Count(2014), 5u);
    EXPECT_EQ(Count(2016), 55u);
    EXPECT_EQ(Codes().back(), 2018u);
    // A failed pressure-reference read or row read ends the read there.
    ExpectEndsAtFailedSend(3, [this] { return pcore::ReadTempTrimTables(Recorder()); });
    ExpectEndsAtFailedSend(15, [this] { return pcore::ReadTempTrimTables(Recorder()); });
}

TEST_F(T2PVA5MakerTest, TableWriteSendsTheFactorsThenStoresWith0xFEAnd0xF9) {
    host.device.flags = 0x3D;
    pcore::TempTrimTable t = RisingTable();
    ASSERT_EQ(pcore::WriteTempTrimTables(t, Recorder()), 1);
    EXPECT_FLOAT_EQ(t.factorA, 1.0f);
    EXPECT_FLOAT_EQ(t.factorB, 1.0f);
    EXPECT_FLOAT_EQ(factors[0], 1.0f);
    EXPECT_EQ(host.device.flags, 0x43);
    EXPECT_EQ(dataStores, 1);
    EXPECT_EQ(host.device.tempStores, 1);
    EXPECT_LT(SentAt(0x08), SentAt(0xFE));
    EXPECT_LT(SentAt(0xFE), SentAt(0xF9));
    EXPECT_LT(SentAt(0xF9), SentAt(0xFF));
    // A failing 0xFE ends the write without the store and the session's end.
    const size_t fe = SentAt(0xFE);
    t = RisingTable();
    pcore::g_DeviceData.MarkAllStale();  // the write reads the flags first again
    ExpectEndsAtFailedSend(static_cast<int>(fe), [&] { return pcore::WriteTempTrimTables(t, Recorder()); });
    EXPECT_EQ(host.Sends(201, 0xF9), 0);
    EXPECT_EQ(host.Sends(201, 0xFF), 0);
}
