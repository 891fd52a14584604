// The FluvoT3V20 multivariable transmitter: differential pressure (DP),
// static pressure and temperature, and a flow computer. PraxoT4's maker
// device (the DP sensor's sub-commands, 200, HART 33, the temperature
// factors and the cut-off) with a 15-point linearisation, 5 user-trim
// points and a 7 x 5 compensation grid, the flow correction (sub-commands
// 0x50 and 0x51, 11 points) and the numbered parameter blocks of 203
// (write) and 204 (read): groups 0 to 7 and 31 to 37 (flow computer), 40 to
// 50 (static-pressure and temperature-sensor trims) stored and echoed, 55
// to 57 commits. The work mode (block 31: 0 flow, 1 DP, 2 pressure, 3
// temperature) chooses the primary variable and its unit. Every maker
// command (143, 201 to 204, 240, 132) wants the maker guard. It has no
// long tag (20, 22), 184/185, 238/239 and no pressure direction (0xC0).
#pragma once

#include <array>
#include <deque>
#include <map>
#include <optional>

#include "praxot4_device.h"

namespace sim {

struct FluvoBlock {
    uint8_t arg1 = 0, arg2 = 0, packed = 0;
    std::array<float, 3> values{};
    std::array<uint8_t, 7> switches{};  // group 34
};

struct FluvoState {
    // Blocks by group * 256 + row.
    std::map<int, FluvoBlock> blocks;
    unsigned commits[3] = {0, 0, 0};  // blocks 55, 56, 57
    double staticPressureKpa = 350.0;
    double totalPlus = 1234.5, totalMinus = 12.25;
    unsigned totaliserResets = 0;
    uint8_t flowTrimCount = 0;
    std::array<std::pair<float, float>, 11> flowTrim{};
    // How far the resistance thermometer's own measurement reads above the
    // true resistance (ohm); the factory's trim (block 48) takes it out.
    double resistanceErrorOhm = 0.1;
};

class FluvoT3V20Device : public PraxoT4Device {
public:
    explicit FluvoT3V20Device(const HartIdentity& identity);
    FluvoState fluvo;

    FluvoBlock& Block(uint8_t group, uint8_t row = 0) { return fluvo.blocks[group * 256 + row]; }
    uint8_t WorkMode() const;
    // Sets the work mode as a block-31 write does: the range and sensor
    // limits move to the mode's unit.
    void SetWorkMode(uint8_t mode);
    double FlowValue() const;  // in the flow unit of block 34, corrected
    double CorrectedFlow(double flow) const;
    // Maker 200 selectors 1 and 3 (kPa).
    double DpReadingKpa(uint8_t selector) const;
    // The linearisation maps the sensor's own pressure (device variable 4,
    // kPa before the table) to kPa.
    double LinearisationInput() const override { return SensorKpa(); }

    // The temperature sensor: a Pt100 at the process temperature, as the
    // transmitter measures it, then through the two-point trim of block 48
    // (device variable 33); the process temperature through the shift of
    // block 50 while bit 3 of block 40 is set (device variables 3 and 10).
    double RawResistanceOhm() const;
    double ResistanceOhm() const;
    double ProcessTemperatureC() const;
    // Device variable 15 is the DP converter's raw code (the applied DP at
    // the gain); a test may queue the codes it reports next, one per
    // request.
    std::deque<float> nextRawCodes;
    HartReply Handle(uint8_t command, const Bytes& request) override;
    // The static-pressure chain: the sensor's signal (mV) from the applied
    // static pressure, then the linearisation of block 44 (bit 0 of block
    // 40; without it the factory line), the compensation over the sensor
    // temperature (bit 1: the table's correction at the nearest row) and
    // the zero of block 43 (bit 2). What 200 sub-command 5, the PV in the
    // pressure mode and, before the zero, sub-command 6 report.
    double GpSignalMv() const;
    double GpUnzeroedKpa() const;
    double GpMeasuredKpa() const;

    double PvBase() const override;
    // HART 14 reports the sensor limits in their own unit.
    uint8_t SensorLimitsReportUnit() const override { return state.sensorLimitsUnit; }
    bool AcceptsPvUnit(uint8_t unitCode) const override;
    double UnitFromBase(double base, uint8_t unitCode) const override;
    double BaseFromUnit(double value, uint8_t unitCode) const override;

protected:
    HartReply MakerWrite(const Bytes& request) override;
    HartReply MakerRead(const Bytes& request) override;
    std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const override;

private:
    void RegisterFluvo();
    HartReply BlockRead(const Bytes& request);
    HartReply BlockWrite(const Bytes& request);
    // The reply bytes of a block from the group on.
    Bytes BlockBody(uint8_t group, uint8_t row) const;
    std::optional<float> rawCode_;  // of the request being answered
};

}  // namespace sim
