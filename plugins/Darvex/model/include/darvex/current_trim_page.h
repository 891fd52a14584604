// The loop-current page: calibration of the 4-20 mA output against a
// reference meter and the loop test, both through the device's fixed-
// current mode (register 0x6000; 0.0 leaves it).
#pragma once

#include "darvex/controls.h"
#include "darvex/page.h"

namespace darvex {

class CCurrentTrimDlg : public DarvexPage {
public:
    static constexpr int kDialogId = 12018;
    // Worker operations of the page.
    static constexpr int32_t kOpEnterTrim = 8;
    static constexpr int32_t kOpSendTrimValue = 9;
    static constexpr int32_t kOpExitTrim = 10;
    static constexpr int32_t kOpSetTrimPoint = 11;
    static constexpr int32_t kOpSendTestCurrent = 12;
    // Leaving the loop test writes on the worker too, so that it never
    // talks on the line beside a running operation.
    static constexpr int32_t kOpExitLoopTest = 13;

    // Controls.
    static constexpr int kIdEnterTrim = 12015;
    static constexpr int kIdTrimPoint = 12018;
    static constexpr int kIdMeasured = 12050;
    static constexpr int kIdSendTrim = 12016;
    static constexpr int kIdExitTrim = 12017;
    static constexpr int kIdEnterTest = 12060;
    static constexpr int kIdFirstTestPoint = 12039;  // to 12045, then the manual point 12046
    static constexpr int kIdManualPoint = 12046;
    static constexpr int kIdTestCurrent = 1139;
    static constexpr int kIdSendTest = 12058;
    static constexpr int kIdExitTest = 12059;
    static constexpr int kTestPoints = 8;

    // A typed test current outside this range is not sent.
    static constexpr double kTestCurrentMin = 0.0;
    static constexpr double kTestCurrentMax = 30.0;

    CCurrentTrimDlg() : DarvexPage(kDialogId) {}
    static plat::DialogTemplate Template();

    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    plat::LRESULT OnStopPage() override;
    plat::LRESULT OnEnterKey() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;

    int32_t EnterTrim();
    int32_t SetTrimPoint();
    int32_t SendTrimValue();
    int32_t ExitTrim();
    int32_t SendTestCurrent();
    int32_t ExitLoopTest();
    void ShowLoopTestControls();
    void SelectTestPoint(int point);

protected:
    void InitControls() override;

private:
    void Enable(std::initializer_list<int> ids, bool on);
    void EnableTestPoints(bool on);
    // One write of the fixed current in the routine frame of one step.
    int32_t FixedCurrentStep(float mA);

    CMyButton sendTrim_;
    CMyButton sendTest_;
};

}  // namespace darvex
