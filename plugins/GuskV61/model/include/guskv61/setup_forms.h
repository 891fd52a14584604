// GuskV61's forms of the level framework's magnetostrictive set-up: the
// automatic configuration's words and fonts, and the magnet parameters
// page with its top-signal check.
#pragma once

#include "plugincore2/auto_config.h"
#include "plugincore2/magnet_pages.h"

namespace guskv61 {

// The rod-length result popup of this model.
inline constexpr int kRodLengthDialog = 12120;

const pcore2::AutoConfigForm& SetUpForm();
const pcore2::MagnetPageForm& MagnetForm();

}  // namespace guskv61
