// The OmbekVA5 multi-sensor transmitter: PraxoT2PVA5's device with a
// ZigBee module (HART 166/167 and maker 202 sub-codes 0x33 to 0x3B, the MAC
// address read only), an acquisition interval in seconds (maker 201/202
// sub-command 0x32, 16 bits) and the ZigBee signal strength as a third LCD
// temperature display code. A test may queue the raw converter codes that
// device variable 5 reports next.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "praxot2pva5_device.h"

namespace sim {

struct ZigBeeState {
    uint8_t panIdLength = 8;
    uint64_t panId = 0x00124B0000A5C3E1ull;
    uint8_t channel = 15;
    uint8_t networkKeySwitch = 1;
    uint16_t joinKey = 0x5A6B;
    uint8_t meterGroup = 3;
    uint8_t meterNumber = 17;
    uint16_t vendorNumber = 0x0A7B;
    std::array<uint8_t, 20> nodeName{};  // space padded, as written
    std::array<uint8_t, 8> mac = {0x00, 0x12, 0x4B, 0x00, 0x01, 0x02, 0x03, 0x04};
};

// What a later model of this device has otherwise.
struct OmbekVariant {
    bool wireless = true;           // false: the module's sub-codes are refused
    int intervalBytes = 2;          // 1: the interval travels as one byte
    uint8_t lcdTemperatureCodes = 3;  // codes 0 .. this - 1 of sub-code 13
};

class OmbekVA5Device : public PraxoT2PVA5Device {
public:
    explicit OmbekVA5Device(const HartIdentity& identity, std::string model = "OmbekVA5", OmbekVariant variant = {});
    OmbekVariant variant;
    ZigBeeState zigbee;
    uint16_t acquisitionIntervalS = 60;
    // Raw converter codes device variable 5 reports next, one per request
    // that reads it (the measured value after them).
    std::deque<float> nextRawCodes;

    HartReply Handle(uint8_t command, const Bytes& request) override;
    void SetNodeName(const std::string& name);

protected:
    HartReply MakerWrite(const Bytes& request) override;
    HartReply MakerRead(const Bytes& request) override;
    std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const override;

private:
    // The reply data of a wireless sub-code (sub-code first).
    Bytes WirelessData(uint8_t sub) const;
    HartReply WriteWireless(const Bytes& request);
    std::optional<float> rawCode_;  // of the request being answered
};

}  // namespace sim
