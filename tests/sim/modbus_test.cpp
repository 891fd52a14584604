// Modbus RTU slave of the simulator against frames written out by hand
// (slave, function, data, CRC-16 low byte first).
#include "golden_frames.h"
#include "sim_line.h"

#include "modbus_device.h"

namespace simtest {
namespace {

// CRC-16/MODBUS computed here on its own: bitwise, polynomial 0xA001.
Bytes WithCrc(Bytes f) {
    uint16_t crc = 0xFFFF;
    for (uint8_t b : f) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    f.push_back(uint8_t(crc));
    f.push_back(uint8_t(crc >> 8));
    return f;
}

class ModbusLine : public SimLineTest {
protected:
    void SetUp() override { Serve({{"Darvex", 1}}); }
    Bytes Ask(const Bytes& frame, int firstMs = 5000) {
        EXPECT_TRUE(line_.Write(frame));
        return line_.Read(firstMs, 200);
    }
};

TEST_F(ModbusLine, IdentityRegistersWithTheirCrc) {
    // Function 4, registers 0x8000..0x8003.
    EXPECT_EQ(Ask({0x01, 0x04, 0x80, 0x00, 0x00, 0x04, 0xD8, 0x09}),
              (Bytes{0x01, 0x04, 0x08, 0x44, 0x58, 0x00, 0x01, 0x01, 0x02, 0x00, 0x00, 0x65, 0xF7}));
    const auto log = sim_->Requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].protocol, sim::Protocol::Modbus);
    EXPECT_EQ(log[0].command, 4);
    EXPECT_TRUE(log[0].answered);
}

TEST_F(ModbusLine, ExceptionsForUnknownRegistersAndFunctions) {
    EXPECT_EQ(Ask({0x01, 0x04, 0x00, 0x50, 0x00, 0x01, 0x31, 0xDB}), (Bytes{0x01, 0x84, 0x02, 0xC2, 0xC1}));
    EXPECT_EQ(Ask({0x01, 0x07, 0x41, 0xE2}), (Bytes{0x01, 0x87, 0x01, 0x82, 0x30}));
    // Writing a register the device does not have.
    EXPECT_EQ(Ask(WithCrc({0x01, 0x06, 0x01, 0x00, 0x00, 0x01})), WithCrc({0x01, 0x86, 0x02}));
    // Function 16 whose byte count is not twice its register count.
    EXPECT_EQ(Ask(WithCrc({0x01, 0x10, 0x00, 0x05, 0x00, 0x02, 0x03, 0x00, 0x01, 0x02})), WithCrc({0x01, 0x90, 0x03}));
}

TEST_F(ModbusLine, WritesAreReadBack) {
    EXPECT_EQ(Ask({0x01, 0x06, 0x00, 0x05, 0x12, 0x34, 0x94, 0xBC}), (Bytes{0x01, 0x06, 0x00, 0x05, 0x12, 0x34, 0x94, 0xBC}));
    EXPECT_EQ(Ask({0x01, 0x03, 0x00, 0x05, 0x00, 0x01, 0x94, 0x0B}), (Bytes{0x01, 0x03, 0x02, 0x12, 0x34, 0xB5, 0x33}));
    // Function 16: registers 6 and 7; the reply echoes start and count.
    EXPECT_EQ(Ask(WithCrc({0x01, 0x10, 0x00, 0x06, 0x00, 0x02, 0x04, 0xAB, 0xCD, 0x00, 0x07})),
              WithCrc({0x01, 0x10, 0x00, 0x06, 0x00, 0x02}));
    EXPECT_EQ(Ask(WithCrc({0x01, 0x03, 0x00, 0x05, 0x00, 0x03})),
              WithCrc({0x01, 0x03, 0x06, 0x12, 0x34, 0xAB, 0xCD, 0x00, 0x07}));
    EXPECT_EQ(sim_->With<sim::ModbusDevice>(0, [](sim::ModbusDevice& d) { return d.holding.at(6); }), 0xABCD);
    // Coils (1) and discrete inputs (2) as bit fields.
    sim_->With<sim::ModbusDevice>(0, [](sim::ModbusDevice& d) { d.coils[0] = true; });
    EXPECT_EQ(Ask(WithCrc({0x01, 0x01, 0x00, 0x00, 0x00, 0x01})), WithCrc({0x01, 0x01, 0x01, 0x01}));
    EXPECT_EQ(Ask(WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x01})), WithCrc({0x01, 0x02, 0x01, 0x00}));
    EXPECT_EQ(Ask(WithCrc({0x01, 0x01, 0x00, 0x00, 0x00, 0x02})), WithCrc({0x01, 0x81, 0x02}));
}

TEST_F(ModbusLine, IgnoresBadCrcAndOtherSlaves) {
    EXPECT_TRUE(Ask({0x01, 0x04, 0x80, 0x00, 0x00, 0x04, 0xD8, 0x0A}, 500).empty());
    EXPECT_TRUE(Ask(WithCrc({0x02, 0x04, 0x80, 0x00, 0x00, 0x04}), 500).empty());
    const auto log = sim_->Requests();
    ASSERT_EQ(log.size(), 1u);  // the frame to slave 2 is no request of this line
    EXPECT_FALSE(log[0].checksumOk);
    EXPECT_EQ(Ask({0x01, 0x04, 0x80, 0x00, 0x00, 0x04, 0xD8, 0x09}).size(), 13u);
}

TEST_F(ModbusLine, Faults) {
    sim_->InjectFault(sim::Fault(sim::FaultKind::WrongCrc));
    EXPECT_EQ(Ask({0x01, 0x04, 0x80, 0x00, 0x00, 0x04, 0xD8, 0x09}),
              (Bytes{0x01, 0x04, 0x08, 0x44, 0x58, 0x00, 0x01, 0x01, 0x02, 0x00, 0x00, 0x65, 0xF7 ^ 0x5A}));
    sim_->InjectFault(sim::Fault(sim::FaultKind::Exception));  // slave device failure
    EXPECT_EQ(Ask({0x01, 0x04, 0x80, 0x00, 0x00, 0x04, 0xD8, 0x09}), (Bytes{0x01, 0x84, 0x04, 0x42, 0xC3}));
    sim::Fault busy(sim::FaultKind::Exception);
    busy.code = 6;  // slave busy: the write is not carried out
    sim_->InjectFault(busy);
    EXPECT_EQ(Ask(WithCrc({0x01, 0x06, 0x00, 0x05, 0x00, 0x09})), WithCrc({0x01, 0x86, 0x06}));
    EXPECT_EQ(sim_->With<sim::ModbusDevice>(0, [](sim::ModbusDevice& d) { return d.holding.at(5); }), 0);
    sim_->InjectFault(sim::Fault(sim::FaultKind::NoReply));
    EXPECT_TRUE(Ask({0x01, 0x04, 0x80, 0x00, 0x00, 0x04, 0xD8, 0x09}, 500).empty());
}

// The ZELT and RS485 connect asks HART address 0 and Modbus slave 1 on one line.
TEST_F(SimLineTest, HartAndModbusShareALine) {
    Serve({{"PraxoP", 0}, {"Darvex", 1}});
    EXPECT_EQ(line_.Transact(Cat(P5, kShortCommand0At0)), Cat(P5, kPraxoPShortReply));
    // A HART request right behind a byte that looked like a Modbus frame start.
    EXPECT_EQ(line_.Transact(Cat(Bytes{0x01, 0x00}, Cat(P5, kShortCommand0At0))), Cat(P5, kPraxoPShortReply));
    ASSERT_TRUE(line_.Write({0x01, 0x04, 0x80, 0x00, 0x00, 0x04, 0xD8, 0x09}));
    EXPECT_EQ(line_.Read(), (Bytes{0x01, 0x04, 0x08, 0x44, 0x58, 0x00, 0x01, 0x01, 0x02, 0x00, 0x00, 0x65, 0xF7}));
    EXPECT_EQ(line_.Transact(Cat(P5, kShortCommand0At0)), Cat(P5, kPraxoPShortReply));
    // A fault of one protocol waits for a request of that protocol.
    sim_->InjectFault(sim::Fault(sim::FaultKind::Exception));
    sim_->InjectFault(sim::Fault(sim::FaultKind::Busy));
    ASSERT_TRUE(line_.Write({0x01, 0x04, 0x80, 0x00, 0x00, 0x04, 0xD8, 0x09}));
    EXPECT_EQ(line_.Read(), (Bytes{0x01, 0x84, 0x04, 0x42, 0xC3}));
    auto busy = ParseReply(line_.Transact(Cat(P5, kShortCommand0At0)));
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->responseCode, sim::rc::kBusy);
}

}  // namespace
}  // namespace simtest

namespace simtest {
namespace {

// Garbage on the line (random bytes, frames cut short, oversized counts)
// never stops the device from answering the next good request.
TEST_F(SimLineTest, SurvivesGarbageOnTheLine) {
    Serve({{"PraxoP", 0}, {"Darvex", 1}});
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    for (int round = 0; round < 8; ++round) {
        Bytes noise(200);
        for (auto& b : noise) b = next();
        // A HART frame that announces 255 data bytes and stops, and a cut Modbus frame.
        noise = Cat(noise, {0xFF, 0xFF, 0x82, 0xA0, 0xA1, 0x0A, 0x1B, 0x2C, 0x01, 0xFF, 0x00});
        noise = Cat(noise, {0x01, 0x10, 0x00, 0x00});
        ASSERT_TRUE(line_.Write(noise));
        line_.Read(400, 100);  // whatever that provoked
        std::this_thread::sleep_for(std::chrono::milliseconds(350));  // the line goes quiet
        ASSERT_EQ(line_.Transact(Cat(P5, kShortCommand0At0)), Cat(P5, kPraxoPShortReply)) << round;
    }
    ASSERT_TRUE(line_.Write({0x01, 0x04, 0x80, 0x00, 0x00, 0x04, 0xD8, 0x09}));
    EXPECT_EQ(line_.Read().size(), 13u);
}

}  // namespace
}  // namespace simtest
