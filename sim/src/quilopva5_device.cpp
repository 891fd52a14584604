/*
 * Adds a choice of transfer function and a block of four polynomial coefficients to
 * PraxoT2PVA5Device. The handlers for 238 and 239 wrap the inherited ones: a request that opens
 * with the coefficient pattern is served here, and others go to the earlier handler.
 */
#include "quilopva5_device.h"

#include "marbolt/maker_values.h"

namespace sim {

namespace mk = marbolt::maker;

namespace {

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

bool CoefficientBlock(const Bytes& r) {
    return r.size() >= 2 && r[0] == mk::kGuard238[0] && r[1] == mk::kCoefficientBlockSelector;
}

constexpr uint8_t kPolynomial = 210;
// Two pattern bytes and four floats: 2 + 4 * 4 = 18.
constexpr size_t kBlockLength = 18;

}  // namespace

QuiloPVA5Device::QuiloPVA5Device(const HartIdentity& identity, std::string model)
    : PraxoT2PVA5Device(identity, std::move(model)) {
    RegisterQuiloPVA5();
}

Bytes QuiloPVA5Device::CoefficientData() const {
    Bytes d{mk::kGuard238[0], mk::kCoefficientBlockSelector};
    for (float a : coefficients) PutFloat(d, a);
    return d;
}

void QuiloPVA5Device::RegisterQuiloPVA5() {
    On(47, [this](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        if (r[0] > 2 && r[0] != kPolynomial) return Fail(rc::kInvalidSelection);
        state.transferFunction = r[0];
        MarkChanged();
        return Ok(Bytes{r[0]});
    }, true);
    // The coefficient block here; the custom-unit block as before.
    const Handler read = HandlerOf(239), write = HandlerOf(238);
    // The inherited handlers are fetched before On replaces them; fetched later, each wrapper
    // would call itself without end. With coefficientBlock false, the inherited handler answers
    // the coefficient selector too.
    On(239, [this, read](const Bytes& r) {
        return CoefficientBlock(r) && coefficientBlock ? Ok(CoefficientData()) : read(r);
    });
    On(238, [this, write](const Bytes& r) {
        if (!CoefficientBlock(r)) return write(r);
        if (r.size() < kBlockLength) return Fail(rc::kTooFewBytes);
        // The floats start at bytes 2, 6, 10 and 14.
        for (size_t i = 0; i < coefficients.size(); ++i) coefficients[i] = GetFloat(r.data() + 2 + 4 * i);
        MarkChanged();
        return Ok(CoefficientData());
    }, true);
}

}  // namespace sim
