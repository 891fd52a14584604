// The FluvoT3V20 temperature sensor trim page (dialog 12136, tree item
// {2, 1}): the two-point trim of the resistance thermometer (block 48, row
// 0 the low and row 1 the high point: collected and calibrated ohm, the
// collected value taken with CReadTempDlg) and the temperature shift (block
// 50, in force while bit 3 of block 40 is set), written as the shift itself
// or worked out by the device from the present temperature (block 49).
// Every write is asked for first and committed with block 55.
#pragma once

#include <cstdint>

#include "platform/ui_dialog.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/page_base.h"

namespace fluvot3v20 {

// Worker operations of the page beside the entry read (7).
enum TempSensorTrimOperation : int32_t {
    kOpTempSensorReadTrim = 30,
    kOpTempSensorWriteTrim = 31,
    kOpTempSensorCancelShift = 32,
    kOpTempSensorWritePresent = 33,
    kOpTempSensorReadShift = 34,
    kOpTempSensorWriteShift = 35,
};

class CGPTempTrimDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12136;
    static constexpr int kIdLowCollected = 15004, kIdLowCalibrated = 15005;
    static constexpr int kIdHighCollected = 15006, kIdHighCalibrated = 2013;
    static constexpr int kIdCollectLow = 19044, kIdCollectHigh = 19045;
    static constexpr int kIdReadTrim = 19046, kIdWriteTrim = 19047;
    static constexpr int kIdShiftState = 2016, kIdPresent = 2015, kIdShift = 15015;
    static constexpr int kIdCancelShift = 3030, kIdWritePresent = 3001;
    static constexpr int kIdReadShift = 30020, kIdWriteShift = 30021;

    CGPTempTrimDlg() : PageBase(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    // The table, zero and shift writes and cancels, each read back by its
    // own read.
    std::vector<WriteOperation> WriteOperations() const override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    const char* InputMessageKey() const override { return "err_input_data"; }
    bool UsesSharedCursor() const override { return true; }

    // The device values in the edits and the shift state (UI thread).
    void ShowDeviceValues();

private:
    // The worker routines: 1 or 0.
    int32_t ReadSettings();
    int32_t ReadTrim();
    int32_t WriteTrim();
    int32_t CancelShift();
    int32_t WriteShiftFromTemperature();
    int32_t ReadShift();
    int32_t WriteShift();
    // A collect button: the row's collected value from CReadTempDlg.
    void CollectPoint(pcore::CDDLEdit& collected, pcore::CDDLEdit& calibrated);
    bool Confirm(const char* textKey);

    pcore::CDDLEdit lowCollected_, lowCalibrated_, highCollected_, highCalibrated_, present_, shift_;
    pcore::CDDLEdit state_;
};

}  // namespace fluvot3v20
