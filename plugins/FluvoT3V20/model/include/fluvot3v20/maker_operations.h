// The FluvoT3V20 requests beyond the shared maker sub-commands: the
// numbered parameter blocks (203 write, 204 read), the excitation current,
// the flow-correction table, the block-40 trim operations of the static
// pressure and the temperature sensor, their table writers and the read of
// every device value. Every maker request (143, 201 to 204, 240, 132) opens
// with the one guard pair kMakerGuard. Each returns the host's result of
// its last transaction (1 success); a multi-step operation reports every
// step to its callback and ends at the first step that did not return 1.
#pragma once

#include <array>
#include <cstdint>

#include "marbolt/maker_values.h"
#include "plugincore/maker_commands.h"

namespace fluvot3v20 {

inline constexpr std::array<uint8_t, 2> kMakerGuard = marbolt::maker::kMakerGuard;

inline constexpr uint8_t kUnitPercent = 57;

// Step codes of the static-pressure operations.
inline constexpr uint32_t kStepGpLineStateRead = 4001;
inline constexpr uint32_t kStepGpLineCountRead = 4002;
inline constexpr uint32_t kStepGpLinePointRead = 4003;
inline constexpr uint32_t kStepGpZeroWrite = 4004;
inline constexpr uint32_t kStepOwnFactor = 2022;

// The reads of the whole-device read, a request and a progress step each.
inline constexpr int32_t kReadAllReads = 127;

// 203: group, two arguments and three floats (each behind a zero byte).
int32_t WriteParameterBlock(uint8_t group, uint8_t arg1 = 0, uint8_t arg2 = 0, float f1 = 0, float f2 = 0, float f3 = 0);
// 204: group and row (the request, and its transaction).
pcore::HartRequest ParameterBlockRequest(uint8_t group, uint8_t arg1 = 0);
int32_t ReadParameterBlock(uint8_t group, uint8_t arg1 = 0);
// Block 40, the trim flags, afresh for a write of them: a reply without
// them fails (0), so no flag write is built from an earlier read.
int32_t ReadTrimStateBlock();
// 202 with parameter 1 (parameter 2 zero).
int32_t ReadMakerSub(uint8_t sub, uint8_t param1 = 0);

// The excitation code of a current in mA: outside 0.1 to 2.0 mA code 72;
// the eleven table currents their codes; any other mA x 255 / 7.0212765957446805.
uint8_t ExcitationCodeFor(double milliamps);
// 201 sub-command 0x44 with the code and its complement.
int32_t WriteExcitationCurrent(double milliamps);

// A table point: row in parameter 1, two kPa floats, a zero third (0x51
// here; the later models' linearisation and user trim pass 0x04 and 0x05).
int32_t WriteTrimPoint(float raw, float calibrated, uint8_t row, uint8_t sub = 0x51);
// 201 sub-command 0x50: the count and its complement, three zero floats.
int32_t WriteFlowTrimCount(uint8_t count);

// Images of the tables the writers take (the clone page fills them).
struct GpLineImage {
    int32_t count = 0;
    std::array<float, 5> collected{}, calibrated{};
};
struct GpCompImage {
    int32_t temperatures = 0, pressures = 0;
    std::array<float, 5> sensorTemperature{}, referenceTemperature{};
    std::array<float, 2> reference{};
    std::array<std::array<float, 2>, 5> cells{};
};
struct FlowTrimImage {
    int32_t count = 0;
    std::array<float, 11> raw{}, calibrated{};
};

// The block-40 operations.
int32_t ClearTrimFlagsLow3(const pcore::StepCallback& step = {});
int32_t ClearTrimFlagBit1(const pcore::StepCallback& step = {});
int32_t ClearTrimFlagBit3(const pcore::StepCallback& step = {});
int32_t WritePressureZeroTrim(float kpa, const pcore::StepCallback& step = {});
int32_t CancelPressureZeroTrim(const pcore::StepCallback& step = {});
int32_t WriteTempShift(float degC, const pcore::StepCallback& step = {});
int32_t WriteTempShiftFromCurrent(float degC, const pcore::StepCallback& step = {});
int32_t ReadPressureLinearisation(const pcore::StepCallback& step = {});
int32_t WritePressureLinearisation(const GpLineImage& image, const pcore::StepCallback& step = {});
// Counts out of range are set to 5 (temperatures) and 2 (pressures) in the
// image before the refusal.
int32_t WritePressureTempCompensation(GpCompImage& image, const pcore::StepCallback& step = {});
// The requests the write above sends for a table of that many
// temperatures (in range), as the trim state now is, each answered.
int PressureTempCompensationRequests(int temperatures);
int32_t WriteTempFactors(float factorA, float factorB, const pcore::StepCallback& step = {});
// The requests WriteTempFactors sends, each answered.
inline constexpr int kTempFactorsWriteRequests = 5;
int32_t WriteFlowTrimTable(const FlowTrimImage& image, const pcore::StepCallback& step = {});

// Every device value in the record set, in 126 reads under a progress of
// 139 steps (host busy meanwhile). Any read that fails ends it with that
// result, so that nothing is built from records of an earlier device.
int32_t ReadAllDeviceData();

// The waits after the commits and stores (ms); tests shorten them.
struct MakerWaits {
    uint32_t gpCompCommitMs = 1500;  // after block 57
    uint32_t tempCompStoreMs = 2000; // after 0xF9
};
extern MakerWaits g_MakerWaits;

}  // namespace fluvot3v20
