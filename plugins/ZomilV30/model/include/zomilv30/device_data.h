// The ZomilV30 device data: ZomilV50's records and decoder for the older
// firmware, which has no alarm output settings: no alarm and saturation
// currents, no alarm hysteresis or mode, no command 233 and so no overflow
// count (replies to 155, 166, 167, 189 and 233 store nothing; their status
// is still taken). Its alarm current mode has no custom entry, and its
// basic settings page offers the cut-off modes.
#pragma once

#include <array>
#include <span>

#include "zomilv50/device_data.h"

namespace zomilv30 {

class ZomilV30DeviceData : public zomilv50::ZomilV50DeviceData {
public:
    ZomilV30DeviceData() : ZomilV50DeviceData(false) {}
};

pcore::HartDeviceData& ModelDeviceData();

// ZomilV50's alarm current modes without the custom one: 0 "标准", 1 "Namur NE43".
std::span<const pcore::EnumEntry> AlarmCurrentModes();
// The cut-off modes (on no record): 1 LIST5_0, 6 LIST5_1, 7 LIST5_2.
extern std::array<pcore::EnumEntry, 3> g_CutoffModes;

// ZomilV50's part of code 168, then the cut-off modes' texts and the two
// alarm current modes on their record.
void InitialiseModel();

}  // namespace zomilv30
