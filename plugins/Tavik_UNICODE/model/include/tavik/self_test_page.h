// The capacitive transmitter's self-test page: the float transmitter's page
// (entered without a command, the level texts) testing one bit of the
// first key byte per key: S 0x04, M 0x10, Z 0x02, a set bit a released key.
#pragma once

#include "plugincore/pages/self_test_dialog.h"
#include "plugincore2/level_pages.h"

namespace tavik {

class CSelfTestDlg : public pcore2::CSelfTestDlg {
public:
    CSelfTestDlg() : pcore2::CSelfTestDlg(false, pcore::kKeyReleasedBits) {}
};

}  // namespace tavik
