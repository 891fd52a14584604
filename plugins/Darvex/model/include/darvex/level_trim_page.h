// The level gauge's calibration page: the lower and upper calibration
// points (the typed level paired with the device's present sensor value),
// the point shift, and the cancels of each. Levels are typed and shown in
// the range unit and travel in millimetres.
#pragma once

#include <cstdint>

#include "darvex/page.h"

namespace darvex {

class CHighLowTrimDlg : public DarvexPage {
public:
    static constexpr int kDialogId = 12057;
    static constexpr int32_t kOpLowerTrim = 14;
    static constexpr int32_t kOpUpperTrim = 15;
    static constexpr int32_t kOpWritePointShift = 16;
    static constexpr int32_t kOpCancelLowerTrim = 17;
    static constexpr int32_t kOpCancelUpperTrim = 18;
    static constexpr int32_t kOpCancelPointShift = 19;

    static constexpr int kIdLowerValue = 1006;
    static constexpr int kIdUpperValue = 1007;
    static constexpr int kIdShiftValue = 1000;
    static constexpr int kIdLowerTrim = 12021;
    static constexpr int kIdUpperTrim = 12022;
    static constexpr int kIdWriteShift = 12023;
    static constexpr int kIdReadShift = 12024;
    static constexpr int kIdReadState = 12059;
    static constexpr int kIdCancelLower = 12056;
    static constexpr int kIdCancelUpper = 1142;
    static constexpr int kIdCancelShift = 1143;
    static constexpr int kIdLowerState = 12026;
    static constexpr int kIdUpperState = 12025;
    static constexpr int kIdLowerRaw = 12033;
    static constexpr int kIdUpperRaw = 12037;
    static constexpr int kIdLowerStandard = 12061;
    static constexpr int kIdUpperStandard = 12050;
    static constexpr int kIdShiftShown = 12051;

    CHighLowTrimDlg() : DarvexPage(kDialogId) {}
    static plat::DialogTemplate Template();

    pcore::OperationResult RunOperation(int32_t operation) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;

    int32_t ReadSettings();
    int32_t LowerTrim() { return Calibrate(kLower); }
    int32_t UpperTrim() { return Calibrate(kUpper); }
    int32_t WritePointShift() { return Calibrate(kShift); }
    int32_t CancelLowerTrim();
    int32_t CancelUpperTrim();
    int32_t CancelPointShift();

protected:
    bool ShowsValuesAfter(int32_t operation) const override;
    void ShowDeviceValues() override;

private:
    // A calibration of one kind: its edit, its texts, its command register
    // and the block it reads back.
    struct Calibration {
        int edit;
        const char* emptyText;
        const char* confirmText;
        const char* failedText;
        uint16_t command;
        bool readsPoints;  // the state and the points; else the shift
    };
    static const Calibration kLower, kUpper, kShift;
    int32_t Calibrate(const Calibration& c);
    int32_t CancelPoint(uint16_t keepMask, const char* confirmText, const char* failedText, int32_t steps);
    bool Confirm(const char* text, const char* caption);
    void ErrorBox(const char* text);
};

}  // namespace darvex
