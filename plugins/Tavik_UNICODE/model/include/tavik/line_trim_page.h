// The linearisation page (12032): the level framework's point-table page
// with this model's table, 2 to 15 points of the sensor value (device
// variable 4, as the device gives it) against the level (typed in the
// range unit, kept in mm by the device): the table write switches the
// linearisation and every trim off (flags AND 0xC0), writes the count
// (0x02) and each point (0x04: unit bytes 0x0C, the third float 136.0),
// switches the linearisation on again with the direction of the sensor
// values (second flag byte, bit 0 when they fall), stores (0xFA) and ends
// (0xFF), and may set the range to the calibration range (35). Point files
// ".ltf"; config.ini [LINETRIM] CHK1 keeps the range option.
#pragma once

#include <memory>

#include "plugincore/calibration/point_trim_page.h"

namespace tavik {

// The page's parameters (controls, operations 7, 9 and 10, messages, the
// mm conversions, the table's sub-commands, bits and bytes).
pcore::PointTrimParams LineTrimParams();

// The calibration model of the framework's point pages for this plug-in:
// no sensor work mode, no density read, the sensor value and its unit of
// device variable 4, samples that count only when their reply filled them.
void ConfigureLineTrimModel();

class CLineTrimDlg : public pcore::CLineTrimDlg {
public:
    static constexpr int kDialogId = 12032;
    static constexpr int kIdRangeOption = 19073;
    CLineTrimDlg();
    static plat::DialogTemplate Template();

    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;

protected:
    int32_t ReadSettings() override;
    int32_t ReadTrimState() override;
    void ShowDeviceValues() override;
    std::unique_ptr<pcore::CCollectPopup> NewCollectPopup() const override;
};

}  // namespace tavik
