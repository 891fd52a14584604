// The OmbekVA5 device data: PraxoT2PVA5's record set and decoder with the
// wireless module's parameters (HART 166/167 and maker 202 sub-codes 0x33
// to 0x3B), the acquisition interval (maker 201/202 sub-command 0x32) and
// numbers of eight bytes. The model reads no long tag: HART 20 and 22 are
// never decoded.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "plugincore/hart_variables.h"
#include "praxot2pva5/device_data.h"

namespace pcore::detail {
struct ReplyData;
}

namespace ombekva5 {

using pcore::HartVariable;

// Maker sub-commands and HART 166/167 sub-codes of this model.
enum OmbekSub : uint8_t {
    kSubAcquisitionInterval = 0x32,
    kSubZbPanId = 0x33,
    kSubZbChannel = 0x34,
    kSubZbNetworkKeySwitch = 0x35,
    kSubZbJoinKey = 0x36,
    kSubZbMeterGroup = 0x37,
    kSubZbMeterNumber = 0x38,
    kSubZbVendorNumber = 0x39,
    kSubZbNodeName = 0x3A,
    kSubZbMacAddress = 0x3B,
};

// A number record that can hold eight bytes: sizes 1 to 4 as the shared
// record (the 32-bit value), size 8 big-endian into the 64-bit value (the
// 32-bit value stays as it was), any other size zero in both.
class HartNumber64 : public HartVariable {
public:
    HartNumber64(pcore::HartVariableList* list, int32_t size) : HartVariable(list, pcore::KindUnsigned, size) {}
    void SetFromBytes8(const uint8_t* bytes);
    uint64_t Value64() const { return value64_; }

private:
    uint64_t value64_ = 0;
};

// Stores a number record from a reply when its whole field is there.
void StoreNumber8(const pcore::detail::ReplyData& r, HartNumber64& v, size_t off);

class OmbekVA5DeviceData : public praxot2pva5::PraxoT2PVA5DeviceData {
public:
    OmbekVA5DeviceData() = default;

    HartNumber64 AcquisitionInterval{Records(), 2};  // seconds
    HartNumber64 ZbPanIdLength{Records(), 1};
    HartNumber64 ZbPanId{Records(), 8};
    HartNumber64 ZbChannel{Records(), 1};
    HartNumber64 ZbNetworkKeySwitch{Records(), 1};
    HartNumber64 ZbJoinKey{Records(), 2};
    HartNumber64 ZbMeterGroup{Records(), 1};
    HartNumber64 ZbMeterNumber{Records(), 1};
    HartNumber64 ZbVendorNumber{Records(), 2};
    pcore::HartTextVariable ZbNodeName{Records(), pcore::KindAscii, 20};
    HartNumber64 ZbMacAddress{Records(), 8};

    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    void DecodeMakerReply(const pcore::detail::ReplyData& r, size_t base, bool isWrite) override;

    // Whether a record that a wireless sub-code fills is stale (for 0x33
    // either of its two).
    bool WirelessStale(uint8_t sub) const;

protected:
    // A later model without the wireless module decodes none of its
    // sub-codes (they store nothing there).
    bool hasWireless_ = true;

private:
    // Sub-codes 0x33 to 0x3B with the sub-code at r[base]; false for others.
    bool DecodeWireless(const pcore::detail::ReplyData& r, size_t base);
};

// The plug-in's device data (g_DeviceData) as this model's records.
OmbekVA5DeviceData& Data();
pcore::HartDeviceData& ModelDeviceData();

// The model's part of code 168: PraxoT2PVA5's, and the wireless page's lists.
void InitialiseModel();

// The wireless page's lists: the PAN identifier's effective length (2 to
// 8) and the radio channel (11 to 26); the network-key switch is LIST1.
std::span<const pcore::EnumEntry> PanIdLengths();
std::span<const pcore::EnumEntry> Channels();

// The acquisition interval the device accepts, in seconds.
inline constexpr int kMinAcquisitionInterval = 2;
inline constexpr int kMaxAcquisitionInterval = 1800;

}  // namespace ombekva5
