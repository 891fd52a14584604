// The float transmitter's information page: the level information page
// with this model's installation lists and its read order (169, 15 when
// stale, 7, 12, 128, 13, 16, 172). A device date that cannot be (a day
// above 31 or a month above 12) is given the PC's date at once with 18,
// the tag and descriptor as read.
#pragma once

#include "plugincore2/level_pages.h"

namespace soreb {

class CInforDlg : public pcore2::CInforDlg {
public:
    CInforDlg();
    static plat::DialogTemplate Template();

protected:
    int32_t ReadSettings(int mode) override;
};

// The date repair of the read: 18 with the PC's date when the device date
// is impossible; 1 when nothing was needed. A step of its own on the
// progress bar is not taken.
int32_t RepairDeviceDate();

}  // namespace soreb
