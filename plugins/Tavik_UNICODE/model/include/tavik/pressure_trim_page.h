// The pressure trim page (12053): the level framework's limit trim page
// with this model's form (the lower and upper trims in the range unit, 131
// and 130 sent with one attempt; the cancel of chosen trims with 0xCF,
// 0xD7 and 0xDF, the zero's also clearing the shift) and what only this
// model has: the PV zero (43, on the UI thread, never beside a worker
// operation and never in the range unit "Special"), the any-point
// migration (the shift between the device's present reading, 200 selector
// 3 in mm, and the true level typed in the range unit, written with 201
// sub-command 0x09) and the shift's read, which clears a shift the device
// still holds while its zero trim is off.
#pragma once

#include <cstdint>

#include "plugincore/ddl_controls.h"
#include "plugincore2/limit_trim_page.h"

namespace tavik {

const pcore2::LimitTrimForm& PressureTrimForm();

class CHighLowTrimDlg : public pcore2::CHighLowTrimDlg {
public:
    static constexpr int kDialogId = 12053;
    static constexpr int kIdPvZero = 19044, kIdTrueValue = 19007, kIdShift = 19010;
    // The shift the read clears while the zero trim is off (at least this
    // much, in mm).
    static constexpr float kShiftResolution = 1.1920929e-7f;

    CHighLowTrimDlg() : pcore2::CHighLowTrimDlg(PressureTrimForm()) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;

    // UI thread: the PV zero (the button's handler).
    int32_t ZeroTrimPv();

protected:
    int32_t ReadPointShift() override;
    int32_t WritePointShift() override;
    void ShowDeviceValues() override;

private:
    void ShowShift();

    pcore::CDDLEdit trueValue_, shift_;
};

}  // namespace tavik
