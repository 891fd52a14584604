#include "normal/device_data.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/language.h"
#include "plugincore/page_base.h"
#include "plugincore/reply_data.h"

namespace normal {

std::array<pcore::EnumEntry, 64> g_PollingAddresses = [] {
    std::array<pcore::EnumEntry, 64> a{};
    for (size_t i = 0; i < a.size(); ++i) {
        a[i].code = static_cast<int32_t>(i);
        const std::u16string text = plat::Utf8ToUtf16(std::to_string(i));
        std::copy(text.begin(), text.end(), a[i].text);
    }
    return a;
}();

std::array<pcore::EnumEntry, 2> g_TransferFunctions{};

bool DecodeIdentity(const uint8_t* data, size_t dataLen, pcore::HartDeviceData& d) {
    const pcore::detail::ReplyData r{data, dataLen};
    if (r.At(4) != 6) {
        if (!pcore::DecodeCmd0Response(data, dataLen, d)) r.MarkShort();
        return r.Whole();
    }
    std::vector<uint8_t> asRevision5(data, data + dataLen);
    asRevision5[4] = 5;
    if (!pcore::DecodeCmd0Response(asRevision5.data(), asRevision5.size(), d)) r.MarkShort();
    r.Number(d.UniversalRevision, 4);
    return r.Whole();
}

void NormalDeviceData::DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) {
    switch (command) {
    case 0:
        if (!DecodeIdentity(r.p, r.n, *this)) r.MarkShort();
        break;
    case 1:
    case 2:
    case 6:
    case 7:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 34:
    case 35:
    case 47: HartDeviceData::DecodeCommand(command, r); break;
    default: break;
    }
}

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<NormalDeviceData>(); }

void InitialiseModel() {
    // Every page's entry-failure view takes the texts of this dictionary.
    pcore::SetEntryViewKeys("enter_failed", "resend");
    const auto lookup = [](const std::string& key) { return pcore::FindDictText(key); };
    pcore::SetEnumEntry(g_TransferFunctions[0], 0, "LIST1_0", lookup);
    pcore::SetEnumEntry(g_TransferFunctions[1], 1, "LIST1_1", lookup);
    pcore::HartDeviceData& d = pcore::g_DeviceData;
    for (pcore::HartChoiceVariable* unit : {&d.PvUnit, &d.RangeUnit, &d.SensorLimitsUnit}) unit->Attach(pcore::g_HartUnits);
    d.PollingAddress.Attach(g_PollingAddresses);
    d.TransferFunction.Attach(g_TransferFunctions);
}

}  // namespace normal
