// The PraxoT2PVA5 device data: the framework's record set and decoder with
// this model's three additions: HART 128 carries the range unit in data
// byte 13, maker sub-command 0x08 the temperature factors A and B, and the
// version reply (202 sub-command 0xFF) a fourth version byte in data byte
// 8. Its tables hold 15 linearisation points, an 11 x 15 compensation grid
// and 15 user-trim points; its sensor front end has six sensor types.
#pragma once

#include <cstdint>
#include <string>

#include "plugincore/hart_variables.h"
#include "plugincore/maker_commands.h"

namespace praxot2pva5 {

using pcore::HartVariable;

inline constexpr int kLinePoints = 15;
inline constexpr int kUserTrimPoints = 15;
inline constexpr int kTempPoints = 11;
inline constexpr int kPressurePoints = 15;

// The exchange buffer this model asks for.
inline constexpr size_t kExchangeBufferSize = 8192;

class PraxoT2PVA5DeviceData : public pcore::HartDeviceData {
public:
    PraxoT2PVA5DeviceData() = default;

    // Sub-command 0x08.
    HartVariable TempFactorA{Records(), pcore::KindFloat, 4};
    HartVariable TempFactorB{Records(), pcore::KindFloat, 4};
    // Data byte 8 of the version reply: with the third version byte the
    // key of this model's link-file section.
    HartVariable VersionByte8{Records(), pcore::KindUnsigned, 1};

    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    void DecodeMakerReply(const pcore::detail::ReplyData& r, size_t base, bool isWrite) override;
    std::string GainText() const override;
    float ExcitationMilliamps(uint8_t code) const override;
};

// The plug-in's device data (g_DeviceData) as this model's records.
PraxoT2PVA5DeviceData& Data();
pcore::HartDeviceData& ModelDeviceData();

// The gain text of a gain code g for sensor type t and excitation kind k:
// the 5000 mV list for a constant-voltage bridge and the ceramic sensor,
// the first three steps of the 3300 mV list for the magnetic flap, the
// 3300 mV list otherwise; "Error(g)" for a code outside the chosen list.
std::string GainTextFor(uint32_t gainCode, uint32_t sensorType, uint32_t excitationKind);

// The excitation setting byte of a current in mA: 72 outside 0.1..2.0 mA,
// the eleven fixed codes at 0.1, 0.2, 0.4 .. 2.0 mA, else mA * 255 /
// 7.0212765957446805.
uint8_t MilliampsToExcitationCode(double milliamps);

// The maker limits: 15 linearisation and user-trim points, the 11 x 15 grid,
// the temperature factors A and B, the density read with HART 166 sub-code 1
// ahead of a compensation table read.
pcore::MakerModelConfig MakerConfig();

// The model's part of code 168 (PluginModel::initialise): the option lists
// this model attaches beyond the shared ones and the maker limits.
void InitialiseModel();

}  // namespace praxot2pva5
