// The sensor trim page: lower and upper trim of the pressure sensor against
// applied reference pressures, PV zero, the any-point shift, the trim data
// the device keeps and the cancelling of these trims. The device does the
// trim arithmetic; the page sends the reference values with the PV unit and
// shows what the device reports, converted from kPa into the PV unit.
#pragma once

#include <cstdint>

#include "platform/ui_dialog.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/hart_variables.h"
#include "plugincore/page_base.h"

namespace pcore {

struct SensorTrimTiming {
    uint32_t upperTrimPauseMs = 500;  // before the upper trim's first step
};
extern SensorTrimTiming g_SensorTrimTiming;

// The trim flags a cancel writes: the lower and the upper trim each take the
// zero trim and shift with them; bits 0-2, 6 and 7 stay as read.
uint8_t CancelledTrimFlags(uint8_t flags, bool lower, bool upper, bool shift);

// The worker operation codes of the page's buttons (a model may number
// them otherwise; entry, read-all, trim data, shift write and PV zero keep
// 7, 2, 14, 15 and 27).
struct SensorTrimOperations {
    int32_t lowerTrim = 33;
    int32_t upperTrim = 34;
    int32_t cancelTrims = 30;
    int32_t readTrimState = 31;
    int32_t readShift = 32;
};

class CHighLowTrimDlg : public PageBase {
public:
    static constexpr int kDialogId = 12089;

    explicit CHighLowTrimDlg(const SensorTrimOperations& operations = {})
        : PageBase(kDialogId), operations_(operations) {}
    ~CHighLowTrimDlg() override = default;
    static plat::DialogTemplate Template();
    // The layout with unitText in the unit labels until the page shows the
    // device's unit.
    static plat::DialogTemplate Template(const char* unitText);

    plat::BOOL OnInitDialog() override;
    OperationResult RunOperation(int32_t operation) override;
    // The trims, PV zero, the shift write and the cancel; the Read button's
    // read-all reads back.
    std::vector<WriteOperation> WriteOperations() const override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    // The two standard trims and the point shift write, each its own
    // field, refused with the message of a missing value there.
    bool TakesTypedNumbers(int id) const override;
    bool TakesTypedNumber(int id, const CDDLEdit& field) const override;
    const char* InputMessageKeyOf(const CDDLEdit& field) const override;
    void ShowInputMessage(const CDDLEdit& field) override;
    bool UsesSharedCursor() const override { return true; }

    // Worker routines (1 success, 0 refused or declined, else the failing
    // step's host result).
    int32_t ReadSettings(int mode);
    int32_t LowerTrim();
    int32_t UpperTrim();
    int32_t ReadTrimData();
    int32_t ZeroTrimPv();
    int32_t WritePointShift();
    int32_t ReadPointShift();
    int32_t CancelTrim();
    int32_t ReadTrimState();
    // UI thread, after an operation.
    void ShowDeviceValues();

protected:
    // The point shift's transactions (within the routine's progress frame of
    // PointShiftSteps() steps): the shared form sends the entered value in
    // the PV unit with command 167; a model may compute the shift itself.
    // The value is the number as typed, so that a model's computation
    // rounds to float once.
    virtual int PointShiftSteps() const { return 4; }
    virtual int32_t SendPointShift(double value);
    // Whether the entry then shows the value the device echoed.
    virtual bool EchoesPointShift() const { return true; }
    // Decimals of the stored lower trim pair (-1: automatic); the upper
    // pair always shows three.
    virtual int LowerTrimDecimals() const { return -1; }
    // The dictionary key of the two trim-state labels.
    virtual const char* TrimStateKey() const { return "trim_state"; }
    // Progress steps the entry read announces.
    virtual int EntrySteps() const;
    // A trim value the device keeps in kPa, in the PV unit (the model's
    // conversion of the range unit).
    virtual float ShownValue(const HartVariable& kpa) const;

private:
    void InitDictTexts();
    int32_t StandardTrim(bool upper);
    CDDLEdit& EditOf(int id);

    SensorTrimOperations operations_;
    CDDLEdit lowerState_, upperState_, lowerRaw_, upperRaw_, lowerStandard_, upperStandard_, shiftInput_,
        lowerInput_, upperInput_, shiftValue_;
};

}  // namespace pcore
