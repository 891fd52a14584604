// The two capture popups' parameter sets: what each reads in one poll and
// the value and unit it shows from the records.
#include <bit>
#include <cstring>

#include "darvex/temp_trim_page.h"
#include "plugin_fixture.h"

namespace {

using namespace darvex;

// Tests the parameter sets of the two capture popups through their dialog objects. Each set's
// transaction runs against the recording host to show which registers it asks for. Its one field
// is then read from register records filled by SetFloat, which stores a float's bit pattern, so
// the shown value needs no successful poll.
void SetFloat(uint16_t reg, float f) { Var(reg).value = std::bit_cast<uint32_t>(f); }

using CapturePopups = darvextest::PluginTest;

TEST_F(CapturePopups, EachReadsItsRegistersAndShowsItsValue) {
    CSensorColDlg sensor;
    CUserColDlg user;
    struct Case {
        const pcore::CollectPopupParams& params;
        int32_t operation;
        int32_t start, bytes;
        const char* unit;
    };
    const Case cases[] = {{sensor.Params(), 24, 0x4016, 8, "ohm"}, {user.Params(), 25, 0x400E, 4, "degC"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.params.pollOperation, c.operation);
        EXPECT_EQ(c.params.unitText(), c.unit);
        ASSERT_EQ(c.params.fields.size(), 1u);
        host.calls.clear();
        // The queued failure makes the transaction return 0, yet the request is recorded before it
        // is answered, so its address and length can still be checked.
        host.Fail();
        ASSERT_NE(c.params.transaction, nullptr);
        EXPECT_EQ(c.params.transaction(), 0);
        const auto reads = host.Of(marbolt::HostModbusRead);
        ASSERT_EQ(reads.size(), 1u);
        marbolt::ModbusReadRequest rq;
        std::memcpy(&rq, reads[0].in.data(), sizeof rq);
        EXPECT_EQ(rq.startRegister, c.start);
        EXPECT_EQ(rq.byteCount, c.bytes);
    }
    // The factory popup shows the sensor's resistance less the lead's.
    struct Value {
        float withLead, lead, shown;
    };
    // These values are exact in binary, so equality holds: 110.5 less 0.25 is 110.25. A lead above
    // the reading gives a negative value, not zero.
    for (const Value& v : {Value{110.5f, 0.25f, 110.25f}, Value{100.0f, 0.0f, 100.0f}, Value{0.25f, 0.5f, -0.25f}}) {
        SetFloat(0x4016, v.withLead);
        SetFloat(0x4018, v.lead);
        EXPECT_EQ(sensor.Params().fields[0].read(), v.shown) << v.withLead << " - " << v.lead;
    }
    SetFloat(0x400E, 42.5f);
    EXPECT_EQ(user.Params().fields[0].read(), 42.5f);
}

}  // namespace
