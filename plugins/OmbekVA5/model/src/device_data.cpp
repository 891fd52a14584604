/*
 * Decodes device replies into this model's records and builds the fixed lists its pages show. HART
 * 166/167 replies carry the sub-code in byte 0 and maker replies carry it at a given base; both
 * paths share DecodeWireless, which stores through the length-checked StoreNumber8. What is not
 * recognised here goes on to PraxoT2PVA5's decoder.
 */
#include "ombekva5/device_data.h"

#include <algorithm>
#include <array>

#include "ombekva5/settings_pages.h"
#include "plugincore/enum_tables.h"
#include "plugincore/reply_data.h"

namespace ombekva5 {

using pcore::detail::ReplyData;

void HartNumber64::SetFromBytes8(const uint8_t* bytes) {
    if (size >= 1 && size <= 4) {
        SetFromBytes(bytes);
        return;
    }
    // The clamp bounds the copy for an odd size: 0 or less copies nothing, and 5 to 7 fill raw
    // although both values then become zero.
    const size_t n = static_cast<size_t>(std::clamp<int32_t>(size, 0, 8));
    std::copy_n(bytes, n, raw.begin());
    if (size == 8) {
        uint64_t v = 0;
        // Each step moves the earlier bytes up by eight bits, so six zero bytes followed by 0x01
        // 0x02 give 258.
        for (size_t i = 0; i < 8; ++i) v = (v << 8) | raw[i];
        value64_ = v;
    } else {
        // Neither a 32-bit nor a 64-bit number: both values are zero.
        SetValue(0);
        value64_ = 0;
    }
    status = pcore::kVariableValid;
}

void StoreNumber8(const ReplyData& r, HartNumber64& v, size_t off) {
    // A reply shorter than the field stores nothing.
    if (r.Has(off, static_cast<size_t>(std::clamp<int32_t>(v.size, 1, 8)))) v.SetFromBytes8(r.p + off);
}

OmbekVA5DeviceData& Data() { return pcore::DeviceDataAs<OmbekVA5DeviceData>(); }

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<OmbekVA5DeviceData>(); }

bool OmbekVA5DeviceData::DecodeWireless(const ReplyData& r, size_t base) {
    if (!hasWireless_) return false;
    // The data starts right after the sub-code. With base 0, sub-code 0x33 has its length at byte
    // 1 and the identifier in bytes 2 to 9; each is checked on its own, so a reply cut after the
    // length still updates the length.
    const size_t at = base + 1;
    switch (r.At(base)) {
    case kSubZbPanId:
        StoreNumber8(r, ZbPanIdLength, at);
        StoreNumber8(r, ZbPanId, at + 1);
        return true;
    case kSubZbChannel: StoreNumber8(r, ZbChannel, at); return true;
    case kSubZbNetworkKeySwitch: StoreNumber8(r, ZbNetworkKeySwitch, at); return true;
    case kSubZbJoinKey: StoreNumber8(r, ZbJoinKey, at); return true;
    case kSubZbMeterGroup: StoreNumber8(r, ZbMeterGroup, at); return true;
    case kSubZbMeterNumber: StoreNumber8(r, ZbMeterNumber, at); return true;
    case kSubZbVendorNumber: StoreNumber8(r, ZbVendorNumber, at); return true;
    case kSubZbNodeName: r.Text(ZbNodeName, at); return true;
    case kSubZbMacAddress: StoreNumber8(r, ZbMacAddress, at); return true;
    default: return false;
    }
}

bool OmbekVA5DeviceData::WirelessStale(uint8_t sub) const {
    switch (sub) {
    case kSubZbPanId: return ZbPanIdLength.IsStale() || ZbPanId.IsStale();
    case kSubZbChannel: return ZbChannel.IsStale();
    case kSubZbNetworkKeySwitch: return ZbNetworkKeySwitch.IsStale();
    case kSubZbJoinKey: return ZbJoinKey.IsStale();
    case kSubZbMeterGroup: return ZbMeterGroup.IsStale();
    case kSubZbMeterNumber: return ZbMeterNumber.IsStale();
    case kSubZbVendorNumber: return ZbVendorNumber.IsStale();
    case kSubZbNodeName: return ZbNodeName.IsStale();
    case kSubZbMacAddress: return ZbMacAddress.IsStale();
    default: return false;
    }
}

void OmbekVA5DeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    switch (command) {
    case 20:
    case 22: return;  // no long tag on this model
    case 166:
    case 167:
        // The length check comes before the sub-code is read. An empty reply or another sub-code
        // falls through to the base decoder.
        if (r.Has(0, 1) && DecodeWireless(r, 0)) return;
        break;
    default: break;
    }
    PraxoT2PVA5DeviceData::DecodeCommand(command, r);
}

void OmbekVA5DeviceData::DecodeMakerReply(const ReplyData& r, size_t base, bool isWrite) {
    if (!r.Has(base, 1)) return;
    // The interval is stored from read and write replies alike, whereas the wireless sub-codes
    // below are taken from read replies only.
    if (r.At(base) == kSubAcquisitionInterval) {
        StoreNumber8(r, AcquisitionInterval, base + 1);
        return;
    }
    if (!isWrite && DecodeWireless(r, base)) return;
    PraxoT2PVA5DeviceData::DecodeMakerReply(r, base, isWrite);
}

namespace {

template <size_t N>
std::array<pcore::EnumEntry, N> NumberList(int first) {
    std::array<pcore::EnumEntry, N> list{};
    for (size_t i = 0; i < N; ++i) {
        const int code = first + static_cast<int>(i);
        list[i].code = code;
        const std::string text = std::to_string(code);
        // The copy writes no terminator; the value-initialised list leaves zeros after the digits.
        std::copy(text.begin(), text.end(), list[i].text);
    }
    return list;
}

}  // namespace

std::span<const pcore::EnumEntry> PanIdLengths() {
    // Static because the returned span points into it; seven entries from 2 end at 8.
    static const auto list = NumberList<7>(2);
    return list;
}

std::span<const pcore::EnumEntry> Channels() {
    static const auto list = NumberList<16>(11);
    return list;
}

void InitialiseModel() {
    praxot2pva5::InitialiseModel();
    FillLcdTemperatureCodes();
    // Attached after the base model's set-up, so this model's list is the one in force at the end.
    Data().LcdTemperatureDisplay.Attach(LcdTemperatureCodes());
}

}  // namespace ombekva5
