// Command-by-command layouts of the HART replies the plug-in decodes.
#include "plugincore/hart_decoder.h"

#include "marbolt/maker_values.h"
#include "plugincore/maker_commands.h"
#include "plugincore/reply_data.h"

namespace pcore {

using detail::ReplyData;

bool IsHartErrorResponse(uint8_t rc) {
    if (rc & 0x80) return true;  // communication error: the status byte holds its flags
    return (rc >= 1 && rc <= 7) || (rc >= 16 && rc <= 23) || (rc >= 32 && rc <= 95);
}

namespace {

void DecodeInstallationOptions(const ReplyData& r, HartDeviceData& d) {
    HartChoiceVariable* const options[] = {&d.FlangeType,       &d.FlangeMaterial,     &d.ORingMaterial,
                                           &d.MeterInstalled,   &d.DrainVentMaterial,  &d.RemoteSealType,
                                           &d.RemoteSealFill,   &d.RemoteSealIsolator, &d.RemoteSealCount,
                                           &d.FillFluid,        &d.IsolatorMaterial};
    for (size_t i = 0; i < std::size(options); ++i) r.Number(*options[i], i);
}

void DecodeAdditionalFunction(const ReplyData& r, HartDeviceData& d) {
    if (!r.Has(0, 1)) return;
    switch (r.At(0)) {
    case 0:
        r.Number(d.CutoffByte, 1);
        r.Float(d.CutoffValue, 2);
        break;
    case 1:
        r.Number(d.DensityUnit, 1);
        r.Float(d.MediumDensity, 2);
        break;
    case 9: r.Float(d.Sub9Value, 2); break;
    case 10: r.Number(d.CutoffMode, 1); break;
    case 11: r.Number(d.PressureDirection, 1); break;
    case 12: r.Number(d.SqrtMode, 1); break;
    case 13: r.Number(d.LcdTemperatureDisplay, 1); break;
    case 33: r.Float(d.Sub33Value, 2); break;
    default: break;
    }
}

// Command 233: 6-byte entries {device-variable code, unit, float}.
void DecodeDeviceVariables(const ReplyData& r, HartDeviceData& d) {
    const DeviceVariableSlot slots[] = {
        {0x00, nullptr, &d.LoopCurrent},
        {0x01, nullptr, &d.PercentOfRange},
        {0x02, &d.PvUnit, &d.PvValue},
        {0x03, &d.SensorTemperatureUnit, &d.SensorTemperature},
        {0x04, &d.DevVar4Unit, &d.DevVar4Value},
        {0x05, &d.DevVar5Unit, &d.DevVar5Value},
        {0x80, &d.DevVar80Unit, &d.DevVar80Value},
        {0x81, &d.DevVar81Unit, &d.DevVar81Value},
        {0x83, nullptr, &d.DevVar83Value},
        {0x84, &d.DevVar84Unit, &d.DevVar84Value},
    };
    DecodeDeviceVariableSlots(r, slots);
}

void DecodeCustomUnit(const ReplyData& r, HartDeviceData& d) {
    const auto& guard = marbolt::maker::kGuard238;
    if (!r.Has(0, 2) || r.At(0) != guard[0] || r.At(1) != guard[1]) return;
    r.Float(d.CustomUnitFactor, 2);
    r.Text(d.CustomUnitText, 6);
}

}  // namespace

void DecodeDeviceVariableSlots(const ReplyData& r, std::span<const DeviceVariableSlot> slots, size_t most) {
    // Each variable asked for has its whole slot: none at all, or one cut
    // off, is a short reply.
    constexpr size_t kSlot = 6;
    const size_t count = r.SlotsAsked(kSlot, most);
    if (count == 0) r.MarkShort();
    for (size_t off = 0; off < count * kSlot; off += kSlot) {
        if (!r.Has(off, kSlot)) return;
        for (const DeviceVariableSlot& s : slots) {
            if (s.code != r.At(off)) continue;
            if (s.unit) r.Number(*s.unit, off + 1);
            r.Float(*s.value, off + 2);
            break;
        }
    }
}

namespace {

void DecodeCmd0(const ReplyData& r, HartDeviceData& d) {
    if (!r.Has(4, 1)) return;
    const uint8_t revision = r.At(4);
    if (revision != 5 && revision != 7) return;
    if (revision == 5) {
        // One-byte codes stored as values whatever the variables' sizes.
        if (r.Has(1, 1)) d.ManufacturerId.SetValue(r.At(1));
        if (r.Has(2, 1)) d.DeviceType.SetValue(r.At(2));
    } else {
        r.Number(d.DeviceType, 1);
    }
    r.Number(d.MinPreambles, 3);
    r.Number(d.UniversalRevision, 4);
    r.Number(d.DeviceRevision, 5);
    r.Number(d.SoftwareRevision, 6);
    r.Number(d.HardwareRevision, 7);
    r.Number(d.DeviceFlags, 8);
    r.Number(d.DeviceId, 9);
    if (revision != 7) return;
    r.Number(d.ResponsePreambles, 12);
    r.Number(d.MaxDeviceVariables, 13);
    r.Number(d.ConfigChangeCounter, 14);
    r.Number(d.ExtendedDeviceStatus, 16);
    d.ManufacturerId.size = 2;
    r.Number(d.ManufacturerId, 17);
    r.Number(d.PrivateLabelDistributor, 19);
    r.Number(d.DeviceProfile, 21);
}

}  // namespace

bool DecodeCmd0Response(const uint8_t* data, size_t dataLen, HartDeviceData& d) {
    const ReplyData r{data, dataLen};
    DecodeCmd0(r, d);
    return r.Whole();
}

bool DecodeHartResponse(uint8_t command, const uint8_t* frame, size_t frameLen, HartDeviceData& d,
                        std::span<const uint8_t> request) {
    if (!frame || frameLen <= kLongFrameDeviceStatus) return true;
    d.ReplyStatus = {frame[kLongFrameResponseCode], frame[kLongFrameDeviceStatus], frame[kLongFrameByteCount]};
    if (command > 253) return true;
    if (IsHartErrorResponse(d.ReplyStatus.responseCode)) return true;

    const size_t byteCount = d.ReplyStatus.byteCount;
    size_t dataLen = byteCount >= 2 ? byteCount - 2 : 0;
    dataLen = std::min(dataLen, frameLen - kLongFrameData);
    const ReplyData r{frame + kLongFrameData, dataLen, 0, request};
    if (!d.AnswersRequest(command, request, r)) return false;
    d.DecodeCommand(command, r);
    return r.Whole();
}

size_t HartDeviceData::LeastReplyData(uint8_t, std::span<const uint8_t>, const ReplyData&) const { return 0; }

HartDeviceData::RequestCode HartDeviceData::RequestCodeAt(uint8_t command) const {
    namespace mk = marbolt::maker;
    switch (command) {
    case kCmdMakerWrite: return RequestCode::Guarded(mk::kMakerGuard, 2, 2, 1, true);
    case kCmdMakerRead: return RequestCode::Guarded(mk::kMakerGuard, 0, 2, 1, true);
    case 132: return RequestCode::Echo(0, 0, 2);
    case 166:
    case 167: return RequestCode::Echo(0);
    case 238:
    case 239: return RequestCode::Guarded(mk::kGuard238, 0, 0, 2);
    default: return {};
    }
}

size_t HartDeviceData::MakerIndexBytes(uint8_t, uint8_t sub) const {
    switch (sub) {
    case kSubLineTrimPoint:
    case kSubUserTrimPoint:
    case kSubTempCompTemperature:
    case kSubTempCompPressureRef: return 1;  // the point, the row, the column group
    case kSubTempCompCells: return 2;        // the row and the column group
    default: return 0;
    }
}

bool HartDeviceData::AnswersRequest(uint8_t command, std::span<const uint8_t> request, const ReplyData& r) const {
    const RequestCode c = RequestCodeAt(command);
    if (c.replyAt < 0 || c.bytes == 0 || request.size() < c.requestAt + c.bytes) return true;
    if (c.guard && (request.size() < 2 || request[0] != (*c.guard)[0] || request[1] != (*c.guard)[1])) return true;
    // The code and, after a maker sub-command, its index bytes. Read
    // without marking the layout: only what the reply holds is compared.
    const size_t indexes = c.indexed ? MakerIndexBytes(command, request[c.requestAt + c.bytes - 1]) : 0;
    const size_t base = static_cast<size_t>(c.replyAt);
    for (size_t k = 0; k < c.bytes + indexes && c.requestAt + k < request.size(); ++k)
        if (r.Holds(base + k, 1) && r.p[base + k] != request[c.requestAt + k]) return false;
    return true;
}

bool ReplyHoldsItsLayout(uint8_t command, std::span<const uint8_t> request, const uint8_t* frame, size_t frameLen,
                         const HartDeviceData& d) {
    if (!frame || frameLen <= kLongFrameDeviceStatus || IsHartErrorResponse(frame[kLongFrameResponseCode])) return true;
    const size_t byteCount = frame[kLongFrameByteCount];
    const size_t dataLen = std::min<size_t>(byteCount >= 2 ? byteCount - 2 : 0, frameLen - kLongFrameData);
    return dataLen >= d.LeastReplyData(command, request, ReplyData{frame + kLongFrameData, dataLen, 0, request});
}

bool ReplyAnswersRequest(uint8_t command, std::span<const uint8_t> request, const uint8_t* frame, size_t frameLen,
                         const HartDeviceData& d) {
    if (!frame || frameLen <= kLongFrameDeviceStatus || IsHartErrorResponse(frame[kLongFrameResponseCode])) return true;
    const size_t byteCount = frame[kLongFrameByteCount];
    const size_t dataLen = std::min<size_t>(byteCount >= 2 ? byteCount - 2 : 0, frameLen - kLongFrameData);
    return d.AnswersRequest(command, request, ReplyData{frame + kLongFrameData, dataLen, 0, request});
}

void HartDeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    HartDeviceData& d = *this;
    switch (command) {
    case 0: DecodeCmd0(r, d); break;
    case 1:
        r.Number(d.PvUnit, 0);
        r.Float(d.PvValue, 1);
        break;
    case 2:
        r.Float(d.LoopCurrent, 0);
        r.Float(d.PercentOfRange, 4);
        break;
    case 6: r.Number(d.PollingAddress, 0); break;
    case 7:
        r.Number(d.PollingAddress, 0);
        r.Number(d.LoopCurrentMode, 1);
        break;
    case 12:
    case 17: r.Text(d.Message, 0); break;
    case 13:
    case 18:
        r.Text(d.Tag, 0);
        r.Text(d.Descriptor, 6);
        r.Date(d.Date, 18);
        break;
    case 14:
        r.Number(d.SensorSerialNumber, 0);
        r.Number(d.SensorLimitsUnit, 3);
        r.Float(d.UpperSensorLimit, 4);
        r.Float(d.LowerSensorLimit, 8);
        r.Float(d.MinimumSpan, 12);
        break;
    case 15:
        r.Number(d.AlarmSelection, 0);
        r.Number(d.TransferFunction, 1);
        r.Number(d.RangeUnit, 2);
        r.Float(d.UpperRangeValue, 3);
        r.Float(d.LowerRangeValue, 7);
        r.Float(d.Damping, 11);
        r.Number(d.WriteProtect, 15);
        r.Number(d.PrivateLabelCode, 16);
        break;
    case 16:
    case 19: r.Number(d.FinalAssemblyNumber, 0); break;
    case 20:
    case 22: r.Text(d.LongTag, 0); break;
    case 34: r.Float(d.Damping, 0); break;
    case 35:
        r.Number(d.RangeUnit, 0);
        r.Float(d.UpperRangeValue, 1);
        r.Float(d.LowerRangeValue, 5);
        break;
    case 44: r.Number(d.RangeUnit, 0); break;
    case 47: r.Number(d.TransferFunction, 0); break;
    case 49: r.Number(d.SensorSerialNumber, 0); break;
    // The variable's code and unit; the code, serial number, unit, limits,
    // damping and span.
    case 53:
        if (r.Has(0, 2) && r.At(0) == 1) r.Number(d.SensorTemperatureUnit, 1);
        break;
    case 54:
        if (r.Has(0, 28) && r.At(0) == 1) r.Number(d.SensorTemperatureUnit, 4);
        break;
    case 128:
        DecodeInstallationOptions(r, d);
        r.Number(d.InfoByte11, 11);
        r.Number(d.InfoByte12, 12);
        break;
    case 129: DecodeInstallationOptions(r, d); break;
    case 132:
        r.Number(d.SensorLimitsUnit, 4);
        r.Float(d.UpperSensorLimit, 5);
        r.Float(d.LowerSensorLimit, 9);
        break;
    case 155:
    case 189:
        r.Float(d.AlarmHighCurrent, 0);
        r.Float(d.AlarmLowCurrent, 4);
        r.Float(d.SaturationHighCurrent, 8);
        r.Float(d.SaturationLowCurrent, 12);
        break;
    case 162:
    case 163: r.Number(d.FaultCurrentDirection, 0); break;
    case 164:
    case 165:
        r.Number(d.LcdVariable1, 0);
        r.Number(d.LcdVariable2, 1);
        r.Number(d.LcdDecimals1, 2);
        r.Number(d.LcdDecimals2, 3);
        break;
    case 166:
    case 167: DecodeAdditionalFunction(r, d); break;
    case 169: r.Number(d.WriteProtect, 0); break;
    case 201: d.DecodeMakerReply(r, 2, true); break;
    case 202:
        r.Has(0, kMakerReplyBytes);
        d.DecodeMakerReply(r, 0, false);
        break;
    case 233: DecodeDeviceVariables(r, d); break;
    case 238:
    case 239: DecodeCustomUnit(r, d); break;
    case 244:
        r.Number(d.KeyState1, 0);
        r.Number(d.KeyState2, 1);
        r.Number(d.KeyState3, 2);
        break;
    case 253:
        r.Text(d.AuthMarker, 0);
        r.Text(d.AuthTextA, 3);
        r.Text(d.AuthFlag, 17);
        r.Text(d.AuthTextB, 18);
        break;
    default: break;
    }
}

bool DecodeReplyFrame(uint8_t command, const uint8_t* frame, size_t frameLen, HartDeviceData& d) {
    if (!frame || frameLen == 0) return true;
    if (frame[0] & 0x80) return DecodeHartResponse(command, frame, frameLen, d);
    if (command != 0 || frameLen <= kShortFrameData) return true;
    if (IsHartErrorResponse(frame[kShortFrameResponseCode])) return true;
    const size_t byteCount = frame[kShortFrameByteCount];
    size_t dataLen = byteCount >= 2 ? byteCount - 2 : 0;
    dataLen = std::min(dataLen, frameLen - kShortFrameData);
    // Through the model's decoder, which may read command 0 its own way.
    const ReplyData r{frame + kShortFrameData, dataLen};
    d.DecodeCommand(0, r);
    return r.Whole();
}

}  // namespace pcore
