// The PraxoT2PVA5 transmitter: the maker's first-family device (the shared
// commands 53/54, 155/189, 166/167, 233, 238/239) with a 14-byte HART 128
// reply whose byte 13 is the range unit, the temperature factors of maker
// sub-command 0x08, 239 answering the polynomial-coefficient selector with
// its custom-unit block, a bridge excitation of code x 3300 / 119850 mA and
// a fourth version byte. A constant-current bridge may be given a current
// above which its output grows no further (its supply saturates), so that
// the span test of the auto-configuration sees every ratio.
#pragma once

#include "maker_device.h"

namespace sim {

struct PraxoT2PVA5State {
    float factorA = 1.0f;
    float factorB = 0.0f;
    // Excitation current (mA) above which a constant-current bridge's
    // output stays where it is at that current; 0: never.
    double bridgeCapMa = 0.0;
};

class PraxoT2PVA5Device : public MakerHartDevice {
public:
    explicit PraxoT2PVA5Device(const HartIdentity& identity, std::string model = "PraxoT2PVA5");
    PraxoT2PVA5State pva5;

    double ExcitationMa() const override { return maker.excitationCode * 3300.0 / 119850.0; }
    float SensorSignalMv() const override;

protected:
    HartReply MakerWrite(const Bytes& request) override;
    HartReply MakerRead(const Bytes& request) override;

private:
    void RegisterPraxoT2PVA5();
};

}  // namespace sim
