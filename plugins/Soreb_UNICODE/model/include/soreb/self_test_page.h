// The float transmitter's self-test page: the level page entered without
// a command, with this model's key bits (a set bit is a released key):
// M 0x10, S 0x04 and 0x40, Z 0x02 and 0x20.
#pragma once

#include "plugincore2/level_pages.h"

namespace soreb {

inline constexpr std::array<uint8_t, 3> kSorebKeyReleasedMasks = {0x44, 0x10, 0x22};  // S, M, Z

class CSelfTestDlg : public pcore2::CSelfTestDlg {
public:
    CSelfTestDlg() : pcore2::CSelfTestDlg(false, kSorebKeyReleasedMasks) {}
};

}  // namespace soreb
