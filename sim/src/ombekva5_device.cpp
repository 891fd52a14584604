#include "ombekva5_device.h"

#include <algorithm>

#include "marbolt/maker_values.h"

namespace sim {

namespace mk = marbolt::maker;

namespace {

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

constexpr uint8_t kSubInterval = 0x32;
constexpr uint8_t kFirstWireless = 0x33;
constexpr uint8_t kLastWireless = 0x3B;
constexpr uint8_t kSubMac = 0x3B;
constexpr uint8_t kSubLcdTemperature = 13;

bool MakerGuarded(const Bytes& r) {
    return r.size() >= 2 && r[0] == mk::kMakerGuard[0] && r[1] == mk::kMakerGuard[1];
}

bool IsWireless(uint8_t sub) { return sub >= kFirstWireless && sub <= kLastWireless; }

void PutU64(Bytes& b, uint64_t v) {
    for (int shift = 56; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

OmbekVA5Device::OmbekVA5Device(const HartIdentity& identity, std::string model, OmbekVariant v)
    : PraxoT2PVA5Device(identity, std::move(model)), variant(v) {
    SetNodeName("OMBEK-NODE-01");
}

void OmbekVA5Device::SetNodeName(const std::string& name) {
    zigbee.nodeName.fill(' ');
    std::copy_n(name.begin(), std::min(name.size(), zigbee.nodeName.size()), zigbee.nodeName.begin());
}

Bytes OmbekVA5Device::WirelessData(uint8_t sub) const {
    const ZigBeeState& z = zigbee;
    Bytes d{sub};
    switch (sub) {
    case 0x33:
        d.push_back(z.panIdLength);
        PutU64(d, z.panId);
        break;
    case 0x34: d.push_back(z.channel); break;
    case 0x35: d.push_back(z.networkKeySwitch); break;
    case 0x36: PutU16(d, z.joinKey); break;
    case 0x37: d.push_back(z.meterGroup); break;
    case 0x38: d.push_back(z.meterNumber); break;
    case 0x39: PutU16(d, z.vendorNumber); break;
    case 0x3A: d.insert(d.end(), z.nodeName.begin(), z.nodeName.end()); break;
    case 0x3B: d.insert(d.end(), z.mac.begin(), z.mac.end()); break;
    default: break;
    }
    return d;
}

HartReply OmbekVA5Device::WriteWireless(const Bytes& r) {
    static constexpr size_t kLength[] = {10, 2, 2, 3, 2, 2, 3, 21};
    const uint8_t sub = r[0];
    if (sub == kSubMac) return Fail(rc::kAccessRestricted);
    if (r.size() < kLength[sub - kFirstWireless]) return Fail(rc::kTooFewBytes);
    ZigBeeState& z = zigbee;
    const auto u16 = [&r] { return static_cast<uint16_t>(r[1] << 8 | r[2]); };
    switch (sub) {
    case 0x33: {
        if (r[1] < 2 || r[1] > 8) return Fail(rc::kInvalidSelection);
        uint64_t v = 0;
        for (size_t i = 2; i < 10; ++i) v = (v << 8) | r[i];
        z.panIdLength = r[1];
        z.panId = v;
        break;
    }
    case 0x34:
        if (r[1] < 11 || r[1] > 26) return Fail(rc::kInvalidSelection);
        z.channel = r[1];
        break;
    case 0x35:
        if (r[1] > 1) return Fail(rc::kInvalidSelection);
        z.networkKeySwitch = r[1];
        break;
    case 0x36: z.joinKey = u16(); break;
    case 0x37:
        if (r[1] == 0) return Fail(rc::kTooSmall);
        z.meterGroup = r[1];
        break;
    case 0x38:
        if (r[1] == 0) return Fail(rc::kTooSmall);
        z.meterNumber = r[1];
        break;
    case 0x39: z.vendorNumber = u16(); break;
    case 0x3A: std::copy_n(r.begin() + 1, z.nodeName.size(), z.nodeName.begin()); break;
    default: break;
    }
    MarkChanged();
    return Ok(WirelessData(sub));
}

HartReply OmbekVA5Device::Handle(uint8_t command, const Bytes& r) {
    if (command == 167 && r.size() >= 2 && r[0] == kSubLcdTemperature && r[1] >= variant.lcdTemperatureCodes)
        return Fail(rc::kInvalidSelection);
    if ((command == 166 || command == 167) && !r.empty() && IsWireless(r[0])) {
        if (!variant.wireless) return Fail(rc::kInvalidSelection);
        if (command == 166) return Ok(WirelessData(r[0]));
        if (state.writeProtect) return Fail(rc::kWriteProtected);
        return WriteWireless(r);
    }
    if (command != 233 || nextRawCodes.empty()) return PraxoT2PVA5Device::Handle(command, r);
    // Every slot of this request that asks for device variable 5 reports the
    // same queued code.
    rawCode_ = nextRawCodes.front();
    nextRawCodes.pop_front();
    HartReply reply = PraxoT2PVA5Device::Handle(command, r);
    rawCode_.reset();
    return reply;
}

HartReply OmbekVA5Device::MakerWrite(const Bytes& r) {
    if (r.size() < 3 || r[2] != kSubInterval) return PraxoT2PVA5Device::MakerWrite(r);
    if (!MakerGuarded(r)) return Fail(rc::kAccessRestricted);
    if (r.size() < 5) return Fail(rc::kTooFewBytes);
    const uint16_t v = variant.intervalBytes == 1 ? r[3] : static_cast<uint16_t>(r[3] << 8 | r[4]);
    if (v < 2 || v > 1800) return Fail(v < 2 ? rc::kTooSmall : rc::kTooLarge);
    acquisitionIntervalS = v;
    MarkChanged();
    Bytes echo(r);
    echo.resize(20, 0);
    return Ok(echo);
}

HartReply OmbekVA5Device::MakerRead(const Bytes& r) {
    if (r.size() < 5 || !MakerGuarded(r)) return PraxoT2PVA5Device::MakerRead(r);
    if (r[2] == kSubInterval) {
        Bytes b{kSubInterval};
        if (variant.intervalBytes == 1)
            b.push_back(static_cast<uint8_t>(acquisitionIntervalS));
        else
            PutU16(b, acquisitionIntervalS);
        b.resize(18, 0);
        return Ok(b);
    }
    if (IsWireless(r[2])) return variant.wireless ? Ok(WirelessData(r[2])) : Fail(rc::kInvalidSelection);
    return PraxoT2PVA5Device::MakerRead(r);
}

std::optional<std::pair<uint8_t, float>> OmbekVA5Device::DeviceVariable(uint8_t code) const {
    if (code == 5 && rawCode_) return std::pair{unit::kNone, *rawCode_};
    return PraxoT2PVA5Device::DeviceVariable(code);
}

}  // namespace sim
