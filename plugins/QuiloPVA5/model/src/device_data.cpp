/*
 * Decodes the replies in which this model differs and passes the others to the inherited decoder.
 * Coefficient replies fill PolyCoefficient, which the basic settings, clone and review pages use.
 * InitialiseModel gives the transfer-function list its dictionary texts and attaches it to the
 * record.
 */
#include "quilopva5/device_data.h"

#include <algorithm>

#include "platform/text.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/reply_data.h"

namespace quilopva5 {

using pcore::detail::ReplyData;

namespace {

// Not const, because InitialiseModel rewrites the texts. Position sets the dictionary key: code
// 210 is at index 3 and so takes LIST2_3.
std::array<pcore::EnumEntry, 4> g_TransferFunctions = {
    {{0, u"线性"}, {1, u"开平方"}, {2, u"开三次方"}, {kTransferPolynomial, u"多项式"}}};

// The length check comes first, so a reply shorter than two bytes is a mismatch and is never
// indexed.
bool StartsWith(const ReplyData& r, const std::array<uint8_t, 2>& pattern) {
    return r.Has(0, 2) && r.At(0) == pattern[0] && r.At(1) == pattern[1];
}

}  // namespace

QuiloPVA5DeviceData& Data() { return pcore::DeviceDataAs<QuiloPVA5DeviceData>(); }

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<QuiloPVA5DeviceData>(); }

// One stale coefficient is enough to make the whole set stale.
bool QuiloPVA5DeviceData::CoefficientsStale() const {
    return std::any_of(PolyCoefficient.begin(), PolyCoefficient.end(), [](const HartVariable& v) { return v.IsStale(); });
}

void QuiloPVA5DeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    switch (command) {
    case 20:
    case 22: return;  // no long tag on this model
    case 238:
    case 239:
        // The coefficient block; any other block is the custom unit's.
        if (StartsWith(r, kCoefficientPattern)) {
            // The floats follow the two pattern bytes at offsets 2, 6, 10 and 14, so the block
            // ends at 18.
            for (size_t i = 0; i < PolyCoefficient.size(); ++i) r.Float(PolyCoefficient[i], 2 + 4 * i);
            return;
        }
        break;
    default: break;
    }
    PraxoT2PVA5DeviceData::DecodeCommand(command, r);
}

void QuiloPVA5DeviceData::DecodeMakerReply(const ReplyData& r, size_t base, bool isWrite) {
    // Three version bytes: the framework's form of the version reply.
    if (r.Has(base, 1) && r.At(base) == pcore::kSubEndSession) {
        // Calls the framework's decoder by name to bypass the PraxoT2PVA5 one for this reply.
        HartDeviceData::DecodeMakerReply(r, base, isWrite);
        return;
    }
    PraxoT2PVA5DeviceData::DecodeMakerReply(r, base, isWrite);
}

std::span<const pcore::EnumEntry> TransferFunctions() { return g_TransferFunctions; }

// The inherited set-up runs first, so this model's list is attached after it, with its texts
// already filled in.
void InitialiseModel() {
    praxot2pva5::InitialiseModel();
    for (size_t i = 0; i < g_TransferFunctions.size(); ++i)
        pcore::SetEnumEntry(g_TransferFunctions[i], g_TransferFunctions[i].code,
                            plat::SafeFormat("LIST2_%d", static_cast<int>(i)), pcore::GetDictText);
    Data().TransferFunction.Attach(g_TransferFunctions);
}

}  // namespace quilopva5
