// The CirnTV70 compensation table (8 temperature by 3 pressure points) and
// its write, the shared table writer with this model's options (MakerConfig:
// the counts 2..8 and 1..3, the flags read afresh before each session
// write, the factors A and B, the stores 0xFE and 0xF9). The models built on
// this one write their tables with it.
#pragma once

#include "cirntv70/device_data.h"
#include "praxot2v0b/maker_operations.h"

namespace cirntv70 {

using TempCompTable = praxot2v0b::TempCompGrid<kTempPoints, kPressurePoints>;

inline TempCompTable TableFromDevice(const CirnTV70DeviceData& data = Data()) {
    return praxot2v0b::GridFromDevice<kTempPoints, kPressurePoints>(data);
}

// Refusals (2001 to 2006) send nothing and give 0; a count out of range is
// set to 8 / 3 in the table. Returns 1 or the failing step's result.
inline int32_t WriteTempTrimTables(TempCompTable& table, const pcore::StepCallback& step = {}) {
    return praxot2v0b::WriteTempTrimTables(table, step);
}

}  // namespace cirntv70
