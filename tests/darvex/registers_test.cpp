// The register layer against a recording host: what the requests carry,
// how replies and written bytes land in the records, and what a reply that
// does not fit the request does.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "darvex/dictionary.h"
#include "darvex/registers.h"
#include "fake_host.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/ui_test.h"

namespace {

using namespace darvex;
using darvextest::FakeHost;
using Bytes = std::vector<uint8_t>;

class Registers : public ::testing::Test {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        plat::SetProgramDirForTesting(std::string(MARBOLT_APP_DIR) + "/");
        SetDictionaryName("Darvex_EN.dct");
        ResetVariables();
    }
    FakeHost host;
};

marbolt::ModbusReadRequest RequestOf(const darvextest::HostCall& c) {
    marbolt::ModbusReadRequest rq;
    std::memcpy(&rq, c.in.data(), sizeof rq);
    return rq;
}

TEST(RegisterTable, FindsTheFirstOfEveryKnownRegister) {
    const auto refs = VariableTable().References();
    ASSERT_EQ(refs.size(), 55u);
    EXPECT_EQ(refs[0], refs[8]);    // 0x2052 twice
    EXPECT_EQ(refs[15], refs[19]);  // 0x2055 twice
    std::set<uint16_t> registers;
    for (ModbusVariable* v : refs) {
        registers.insert(v->reg);
        EXPECT_EQ(v->readFunction, 3);
        EXPECT_EQ(v->writeFunction, 16);
        EXPECT_TRUE(v->size == 2 || v->size == 4) << std::hex << v->reg;
    }
    EXPECT_EQ(registers.size(), 53u);
    EXPECT_EQ(VariableTable().Find(0x2003)->size, 2);
    EXPECT_EQ(VariableTable().Find(0x2004)->size, 4);
    EXPECT_EQ(VariableTable().Find(0x2000), nullptr);
}

struct StoreCase {
    const char* name;
    uint16_t start;
    Bytes data;
    std::vector<std::pair<uint16_t, uint32_t>> records;  // register, value
};

class ReadStores : public Registers, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(ReadStores, RecordByRecordFromReplyByteThree) {
    const StoreCase& c = GetParam();
    host.ReplyRead(c.data);
    EXPECT_EQ(ReadModbusRegisters(3, c.start, static_cast<int32_t>(c.data.size())), 1);
    const auto reads = host.Of(marbolt::HostModbusRead);
    ASSERT_EQ(reads.size(), 1u);
    const marbolt::ModbusReadRequest rq = RequestOf(reads[0]);
    EXPECT_EQ(rq.slave, 1);
    EXPECT_EQ(rq.function, 3);
    EXPECT_EQ(rq.startRegister, c.start);
    EXPECT_EQ(rq.byteCount, static_cast<int32_t>(c.data.size()));
    // The real length of the block, which the host checks.
    EXPECT_EQ(reads[0].inLen, 16);
    EXPECT_EQ(reads[0].outMax, 128);
    for (const auto& [reg, value] : c.records) EXPECT_EQ(Var(reg).value, value) << std::hex << reg;
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ReadStores,
    ::testing::Values(
        // Unit 49 (mm), lower 0.0, upper 1000.0, damping 1.0.
        StoreCase{"Range", 0x2003,
                  {0x00, 0x31, 0x00, 0x00, 0x00, 0x00, 0x44, 0x7A, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00},
                  {{0x2003, 49}, {0x2004, 0}, {0x2006, 0x447A0000}, {0x2008, 0x3F800000}}},
        // Alarm current, meter type, minimum level: 2 + 2 + 4 bytes.
        StoreCase{"AlarmTypeMinimum", 0x202C, {0x00, 0x02, 0x00, 0x01, 0x42, 0x48, 0x00, 0x00},
                  {{0x202C, 2}, {0x202D, 1}, {0x202E, 0x42480000}}},
        // Cut-off value, mode, calibration state, display, flap wiring.
        StoreCase{"CutOffBlock", 0x2052, {0x3F, 0xC0, 0x00, 0x00, 0x00, 0x04, 0x00, 0x03, 0x00, 0x02, 0x00, 0x03},
                  {{0x2052, 0x3FC00000}, {0x2054, 4}, {0x2055, 3}, {0x2056, 2}, {0x2057, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Registers, WriteSendsTheRequestBytesAndTheRecordsHoldWhatWasWritten) {
    host.ReplyWriteOk();
    g_IoBlock.Stage(8);
    g_IoBlock.PutFloat(0, 0.0f);
    g_IoBlock.PutFloat(4, 1000.0f);
    EXPECT_EQ(WriteModbusIoBlock(16, 0x2004), 1);
    const auto writes = host.Of(marbolt::HostModbusWrite);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].in, (Bytes{0x01, 0x10, 0x20, 0x04, 0x00, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00, 0x44, 0x7A, 0x00, 0x00}));
    EXPECT_EQ(writes[0].inLen, 15);
    EXPECT_EQ(Var(0x2006).Float(), 1000.0f);

    // Six bytes to 0x2052: the cut-off value and the 16-bit mode after it.
    host.ReplyWriteOk();
    g_IoBlock.Stage(6);
    g_IoBlock.PutFloat(0, 2.5f);
    g_IoBlock.PutU16(4, 2);
    EXPECT_EQ(WriteModbusIoBlock(16, 0x2052), 1);
    EXPECT_EQ(Var(0x2052).Float(), 2.5f);
    EXPECT_EQ(Var(0x2054).value, 2u);
    EXPECT_EQ(host.Of(marbolt::HostModbusWrite)[1].in[5], 3);  // registers
}

TEST_F(Registers, FailuresLeaveTheRecordsAsTheyWere) {
    Var(0x2003).value = 45;
    host.Fail();
    EXPECT_EQ(ReadModbusRegisters(3, 0x2003, 14), 0);
    host.Fail();
    EXPECT_EQ(WriteU16(0x2003, 49), 0);
    EXPECT_EQ(Var(0x2003).value, 45u);
}

TEST_F(Registers, AReplyThatCarriesOtherThanTheAskedBytesStoresNothingAndFails) {
    Var(0x2008).value = 7;
    // Twelve data bytes for a read of fourteen: the damping would be made up.
    host.ReplyRead({0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x44, 0x7A, 0x00, 0x00, 0x3F, 0x80});
    EXPECT_EQ(ReadModbusRegisters(3, 0x2003, 14), 0);
    EXPECT_EQ(Var(0x2003).value, 0u);
    EXPECT_EQ(Var(0x2008).value, 7u);
    // More than asked for is no answer to this request either.
    host.ReplyRead(Bytes(16, 0x11));
    EXPECT_EQ(ReadModbusRegisters(3, 0x2003, 14), 0);
    EXPECT_EQ(Var(0x2003).value, 0u);
}

TEST_F(Registers, ARegisterOutsideTheTableIsNamedAndEndsTheWalk) {
    plat::test::AnswerMessageBox(plat::IDOK);
    host.ReplyRead({0x12, 0x34});
    EXPECT_EQ(ReadModbusRegisters(3, 0x2000, 2), 1);  // the transaction's own result
    auto boxes = plat::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("8192"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("0x2000"), std::string::npos) << boxes[0].text;

    // Records before the gap keep what the walk stored: display and flap
    // wiring, then 0x2058 is no register of the table.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    host.ReplyRead({0x00, 0x01, 0x00, 0x02, 0x00, 0x09});
    EXPECT_EQ(ReadModbusRegisters(3, 0x2056, 6), 1);
    EXPECT_EQ(Var(0x2056).value, 1u);
    EXPECT_EQ(Var(0x2057).value, 2u);
    boxes = plat::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("0x2058"), std::string::npos) << boxes[0].text;
}

TEST_F(Registers, StoreTakesOnlyFunctionsThreeAndSixteen) {
    const Bytes frame = {1, 4, 2, 0x00, 0x31};
    EXPECT_EQ(StoreModbusValues(4, 0x2003, 2, frame.data()), 0);
    EXPECT_EQ(Var(0x2003).value, 0u);
}

TEST_F(Registers, FixedCurrentModeFollowsTheLastWrittenValue) {
    host.ReplyWriteOk();
    EXPECT_EQ(WriteFixedCurrent(3.8f), 1);
    EXPECT_EQ(g_IoBlock.FixedCurrentActive, 1);
    host.Fail();
    EXPECT_EQ(WriteFixedCurrent(0.0f), 0);
    EXPECT_EQ(g_IoBlock.FixedCurrentActive, 1);
    host.ReplyWriteOk();
    EXPECT_EQ(WriteFixedCurrent(0.0f), 1);
    EXPECT_EQ(g_IoBlock.FixedCurrentActive, 0);
    EXPECT_EQ(host.Of(marbolt::HostModbusWrite).back().in,
              (Bytes{0x01, 0x10, 0x60, 0x00, 0x00, 0x02, 0x04, 0x00, 0x00, 0x00, 0x00}));
}

}  // namespace
