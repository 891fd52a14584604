// The PraxoS3VB0 model: PraxoT4's code with other limits. Its device data
// are PraxoT4's records without the sensor front end; its tables have 21
// linearisation points, 11 user-trim points and an 11 x 11 compensation
// grid; its page set is PraxoT4's without the two sensor-configuration
// pages, so tree group 0 holds the range page alone.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/maker_commands.h"
#include "plugincore/plugin_interface.h"

namespace praxos3vb0 {

inline constexpr int kLinePoints = 21;
inline constexpr int kUserTrimPoints = 11;
inline constexpr int kTempPoints = 11;
inline constexpr int kPressurePoints = 11;

// The maker limits: PraxoT4's with 21 / 11 points and the 11 x 11 grid.
pcore::MakerModelConfig MakerConfig();

// The model's part of code 168 (PluginModel::initialise).
void InitialiseModel();

std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
plat::ModuleResources Resources();

}  // namespace praxos3vb0
