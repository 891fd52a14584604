#include "praxot2pva5/device_data.h"

#include "platform/text.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/enum_tables.h"
#include "plugincore/pages/sensor_config.h"
#include "plugincore/reply_data.h"
#include "praxot2v0b/device_data.h"

namespace praxot2pva5 {

using pcore::detail::ReplyData;

PraxoT2PVA5DeviceData& Data() { return pcore::DeviceDataAs<PraxoT2PVA5DeviceData>(); }

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<PraxoT2PVA5DeviceData>(); }

void PraxoT2PVA5DeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    HartDeviceData::DecodeCommand(command, r);
    if (command == 128) r.Number(RangeUnit, 13);
}

void PraxoT2PVA5DeviceData::DecodeMakerReply(const ReplyData& r, size_t base, bool isWrite) {
    if (!r.Has(base, 1)) return;
    switch (r.At(base)) {
    case pcore::kSubTempFactors:
        r.Float(TempFactorA, base + 4);
        r.Float(TempFactorB, base + 9);
        break;
    case pcore::kSubEndSession:
        HartDeviceData::DecodeMakerReply(r, base, isWrite);
        if (!isWrite) r.Number(VersionByte8, base + 8);
        break;
    default: HartDeviceData::DecodeMakerReply(r, base, isWrite); break;
    }
}

std::string GainTextFor(uint32_t g, uint32_t t, uint32_t k) {
    // The 5000 mV list is the constant-voltage bridge's; the 3300 mV list
    // the constant-current bridge's, whose first three steps the flap has.
    std::span<const pcore::EnumEntry> list =
        praxot2v0b::GainListFor(pcore::kWorkModePressure, (t == 0 && k == 0) || t == 4 ? pcore::kExcitationVoltage
                                                                                     : pcore::kExcitationCurrent);
    if (t == 3) list = list.first(3);
    for (const pcore::EnumEntry& e : list)
        if (e.code == static_cast<int32_t>(g)) return e.Text();
    return plat::SafeFormat("Error(%d)", static_cast<int>(g));
}

std::string PraxoT2PVA5DeviceData::GainText() const {
    return GainTextFor(SensorGainCode.UInt(), SensorWorkMode.UInt(), ExcitationKind.UInt());
}

float PraxoT2PVA5DeviceData::ExcitationMilliamps(uint8_t code) const {
    return praxot2v0b::ExcitationCodeToMilliamps(code);
}

uint8_t MilliampsToExcitationCode(double c) {
    if (!(c >= 0.1 && c <= 2.0)) return 72;
    constexpr struct {
        int microamps;
        uint8_t code;
    } kFixed[] = {{100, 3},   {200, 7},   {400, 14},  {600, 21},  {800, 29}, {1000, 36},
                  {1200, 43}, {1400, 50}, {1600, 58}, {1800, 65}, {2000, 72}};
    const int k = static_cast<int>(c * 1000);
    for (const auto& f : kFixed)
        if (f.microamps == k) return f.code;
    return static_cast<uint8_t>(static_cast<int>(c * 255 / 7.0212765957446805));
}

pcore::MakerModelConfig MakerConfig() {
    // PraxoT4's compensation transfer (factors A and B, 0xFE with 200 ms,
    // then 0xF9 with 2000 ms) with the density read by HART 166 sub-code 1
    // in place of 239; the page's own write stores with 0xF9 (2000 ms).
    pcore::MakerModelConfig m =
        pcore::WithTableLimits(pcore::MakerModelConfig{}, kLinePoints, kUserTrimPoints, kTempPoints, kPressurePoints);
    m.tempFactors = true;
    m.factorTableStoreSub = pcore::kSubStoreData;
    m.factorTableStoreWaitMs = 200;
    return m;
}

void InitialiseModel() {
    PraxoT2PVA5DeviceData& d = Data();
    // Beyond the shared lists: the sensor temperature in any HART unit and
    // the fault current direction.
    d.SensorTemperatureUnit.Attach(pcore::g_HartUnits);
    d.FaultCurrentDirection.Attach(pcore::g_List4);
    pcore::g_MakerModel = MakerConfig();
    pcore::CalibrationModel& c = pcore::g_CalibrationModel;
    c.lineTrimRows = kLinePoints;
    c.userTrimRows = kUserTrimPoints;
}

}  // namespace praxot2pva5
