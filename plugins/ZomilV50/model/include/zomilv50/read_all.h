// The read of every parameter the clone record and the review report hold,
// in the device's order with one progress run: the flags, the identity and
// the maker version, the loop current, texts, range and construction, the
// medium, the alarm, fault and display settings, the production record,
// the flow calibration table (when the device holds one), the cut-off, the
// user unit and the alarm current mode. Worker thread.
#pragma once

#include <cstdint>

namespace zomilv50 {

// The progress steps of the read without a flow calibration table, a
// request each.
inline constexpr int32_t kReadAllSteps = 22;

// 1 when every read succeeded, otherwise the result of the read that failed
// (the records of the reads after it keep what they held).
int32_t ReadAllParameters();

}  // namespace zomilv50
