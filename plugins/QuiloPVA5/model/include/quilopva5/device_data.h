// The QuiloPVA5 device data: PraxoT2PVA5's record set and decoder with the
// polynomial transfer function: four transfer functions (linear, square
// root, cube root and the polynomial, code 210) and the polynomial's four
// coefficients a0 to a3, which HART 238 and 239 carry in a block of their
// own. The model reads no long tag (HART 20 and 22 are never decoded) and
// its version reply has three version bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "marbolt/maker_values.h"
#include "plugincore/hart_variables.h"
#include "praxot2pva5/device_data.h"

namespace quilopva5 {

using pcore::HartVariable;

// The transfer-function code of the polynomial.
inline constexpr uint8_t kTransferPolynomial = 210;
// The two bytes that open the polynomial-coefficient block of HART 238 and
// 239, requests and replies alike: the guard byte of the custom-unit block
// and the coefficient block's selector.
inline constexpr std::array<uint8_t, 2> kCoefficientPattern = {marbolt::maker::kGuard238[0],
                                                               marbolt::maker::kCoefficientBlockSelector};
// The block's length: the pattern and four floats.
inline constexpr int kCoefficientBlockLength = 18;

class QuiloPVA5DeviceData : public praxot2pva5::PraxoT2PVA5DeviceData {
public:
    QuiloPVA5DeviceData() = default;

    // a0 to a3 of y = a0 + a1 x + a2 x^2 + a3 x^3.
    std::array<HartVariable, 4> PolyCoefficient = {{{Records(), pcore::KindFloat, 4},
                                                    {Records(), pcore::KindFloat, 4},
                                                    {Records(), pcore::KindFloat, 4},
                                                    {Records(), pcore::KindFloat, 4}}};

    bool CoefficientsStale() const;

    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    void DecodeMakerReply(const pcore::detail::ReplyData& r, size_t base, bool isWrite) override;
};

QuiloPVA5DeviceData& Data();
pcore::HartDeviceData& ModelDeviceData();

// The four transfer functions (codes 0, 1, 2, 210; texts LIST2_0 to
// LIST2_3), filled from the dictionary at code 168.
std::span<const pcore::EnumEntry> TransferFunctions();

// The model's part of code 168: PraxoT2PVA5's, and the four transfer
// functions on the transfer-function record.
void InitialiseModel();

}  // namespace quilopva5
