// The displacer transmitter's self-test page: the float transmitter's page
// (entered without a command, its key bits) with this model's texts.
#pragma once

#include "plugincore2/level_pages.h"

namespace tromek {

class CSelfTestDlg : public pcore2::CSelfTestDlg {
public:
    CSelfTestDlg();
};

}  // namespace tromek
