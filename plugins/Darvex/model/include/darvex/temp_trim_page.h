// The temperature meter's calibration page: the sensor wiring, the factory
// calibration of the Pt100 and of the Pt1000 input (a low and a high
// resistance point each) and the user calibration of 2 to 5 temperature
// points; collected values are captured live in the two capture popups.
#pragma once

#include <cstdint>

#include "darvex/controls.h"
#include "darvex/page.h"
#include "plugincore/calibration/collect_popup.h"

namespace darvex {

// The popup of the factory calibration: the sensor resistance 0x4016 less
// 0x4018, in ohm.
class CSensorColDlg : public pcore::CCollectPopup {
public:
    static constexpr int kDialogId = 12062;
    static constexpr int32_t kPollOperation = 24;
    CSensorColDlg();
    static plat::DialogTemplate Template();
};

// The popup of the user calibration: the temperature 0x400E, in degC.
class CUserColDlg : public pcore::CCollectPopup {
public:
    static constexpr int kDialogId = 12039;
    static constexpr int32_t kPollOperation = 25;
    CUserColDlg();
    static plat::DialogTemplate Template();
};

class CTempTrimDlg : public DarvexPage {
public:
    static constexpr int kDialogId = 12030;
    static constexpr int32_t kOpCancelUserTrim = 21;
    static constexpr int32_t kOpReadUserTrim = 22;
    static constexpr int32_t kOpWriteUserTrim = 23;
    // The factory calibration writes run on the worker too, never beside
    // a running operation.
    static constexpr int32_t kOpWritePt100Trim = 26;
    static constexpr int32_t kOpWritePt1000Trim = 27;

    static constexpr int kIdWiring = 1025;
    static constexpr int kIdPointCount = 1021;
    static constexpr int kUserRows = 5;

    CTempTrimDlg() : DarvexPage(kDialogId) {}
    static plat::DialogTemplate Template();

    pcore::OperationResult RunOperation(int32_t operation) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;

    int32_t ReadSettings();
    int32_t WriteWiring();
    int32_t CancelUserTrim();
    int32_t WriteUserTrim();
    // Pt100 (false) or Pt1000 (true) factory points.
    int32_t WriteFactoryTrim(bool pt1000);
    // Runs a capture popup and puts its value into the edit (on OK).
    void Collect(bool sensor, int targetEdit);

protected:
    void InitControls() override;
    bool ShowsValuesAfter(int32_t operation) const override;
    void ShowDeviceValues() override;

private:
    void EnableUserRows(int count);
    CDDLComboBox wiring_;
};

}  // namespace darvex
