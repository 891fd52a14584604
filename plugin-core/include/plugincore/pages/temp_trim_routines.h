// The device side of the temperature-compensation page: entering it, reading
// the device's table, writing the collected grid, switching the
// compensation off and re-identifying the device to continue a calibration.
// All run on the page worker; what they show goes through TempTrimView.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui_types.h"
#include "plugincore/calibration/collect_popup.h"
#include "plugincore/temp_trim_store.h"

namespace pcore {

// Worker operations of the page and its popup.
enum TempTrimOperation : int32_t {
    kOpTempReadTables = 23,
    kOpTempWrite = 24,
    kOpTempCollectPoll = 41,
    kOpTempCancel = 43,
    kOpTempContinue = 55,
};

// Waits of the write sequence (tests shorten them).
struct TempTrimTimings {
    uint32_t afterStoreMs = 5000;  // after the store's own wait
    uint32_t afterEndMs = 1000;
    uint32_t loadPauseMs = 500;    // before a continued calibration refills the grid
    uint32_t afterDataStoreMs = 1000;  // after 0xFE of a write with temperature factors
    // How long a save or a load waits for another connection's lock on the
    // compensation database before it reports the database as locked.
    int databaseBusyMs = TempTrimDatabase::kBusyTimeoutMs;
};
extern TempTrimTimings g_TempTrimTimings;

// What a model's compensation page varies beside its grid: the progress it
// announces, whether it reads the medium density (and custom unit factor)
// before the tables, how its write ends and what its popup polls. The
// defaults are the shared page's.
struct TempTrimForm {
    TempTrimLayout layout = kTempTrimLayout11x15;
    int32_t entrySteps = 6;
    // Progress of the continuation; 0: six, one more with the density read.
    int32_t continueSteps = 0;
    // The density read is g_CalibrationModel.densityRead.
    bool readsDensity = true;
    // The write of a model that keeps temperature factors: no HART 54 and
    // 167; after the table the factors A and B of the first and last row,
    // the flags with the compensation and the device's own factor A, then
    // the stores 0xF9 and 0xFE and the end of the sequence.
    bool factorWrite = false;
    // The popup's request and values (null: the shared popup's).
    CollectPopupParams (*collect)() = nullptr;
    // The progress the table read announces; 0: one step per request.
    int32_t readSteps = 0;
    // The write converts the page's pressures back to kPa with the range
    // unit they are shown in; false: with the PV unit.
    bool kpaFromRangeUnit = false;
    // The model's own conversions of a pressure between kPa and the unit
    // it is shown in (null: the unit table's factors).
    float (*toDisplayUnit)(double kpa, uint8_t unitCode) = nullptr;
    float (*toKpa)(double value, uint8_t unitCode) = nullptr;
    // The write shows each written temperature point, reference group and
    // row again from what the device echoed.
    bool showsWrittenRows = false;
};

// The order of a sequence as the write checks it.
enum TempTrimOrder : int32_t { kOrderNone = 0, kOrderRising = 1, kOrderFalling = 2 };
// Rising or falling when every neighbour differs and all go one way (one
// value counts as rising); kOrderNone otherwise. Values are compared as
// the floats they go out as.
TempTrimOrder OrderOfValues(const float* values, int n);
TempTrimOrder OrderOfValues(const double* values, int n);

// The grid as the write sends it, in display units. The pressures are
// kept as typed, so that their conversion to kPa rounds to float once.
struct TempTrimWork {
    int tempPointCount = 0, presPointCount = 0;
    std::array<float, kTempTrimMaxRows> tempReference{}, tempCollected{};
    std::array<double, kTempTrimMaxColumns> presReference{};
    std::array<std::array<double, kTempTrimMaxColumns>, kTempTrimMaxRows> presCollected{};
    // The device's own number (in kPa) behind a pressure the operator left
    // as read: it goes back in place of the shown one converted back.
    std::array<std::optional<float>, kTempTrimMaxColumns> presReferenceKpa{};
    std::array<std::array<std::optional<float>, kTempTrimMaxColumns>, kTempTrimMaxRows> presCollectedKpa{};
    int32_t tempCollectedOrder = 0, presCollectedOrder = 0;
    // The pressures are in the range unit (else in the PV unit).
    bool inRangeUnit = false;
    // The range unit they were shown in, taken by the write before it reads
    // the range again (-1: the range unit record's present one).
    int shownRangeUnit = -1;
    // The form's conversion to kPa (null: the unit table's factors).
    float (*toKpa)(double value, uint8_t unitCode) = nullptr;

    void Clear() { *this = TempTrimWork{}; }
    // In kPa through the factor of the unit they are in; 0 beyond the
    // counts.
    float GetPressureReference(int column) const;
    float GetCollectedPressure(int row, int column) const;
};

// What the routines show on the page while and after they run (called on
// the worker thread).
class TempTrimView {
public:
    virtual ~TempTrimView() = default;
    virtual void ResetPage() = 0;
    // Counts to read: the device's, or the grid's size when the device
    // holds no compensation or a count beyond the grid; selectable when
    // they are the device's own.
    virtual void ShowPointCounts(int temperatures, int pressures, bool selectTemperatures, bool selectPressures) = 0;
    virtual void ShowTemperaturePoint(int row) = 0;
    virtual void ShowPressureReferences(int first) = 0;
    virtual void ShowCollectedRow(int row, int first) = 0;
    virtual void FillPointCombos() = 0;
    virtual void SetStateText(const std::string& text) = 0;
};

// The state text of a device holding a compensation of these counts.
std::string TempTrimStateText(int temperatures, int pressures);

// Operation 7: what the page shows, read when stale. 1 success.
int32_t TempTrimReadSettings(const TempTrimForm& form, plat::HWND owner);
// Operation 23: the device's table, shown as it arrives. Asks first when
// the device holds no compensation (No: 0). 1 when the whole table was
// read; 0 after a failed request ("send_failed", what came stays shown).
int32_t TempTrimReadTables(const TempTrimForm& form, TempTrimView& view, plat::HWND owner);
// The order checks of a write; fills the two order values. 0 after a
// message.
int32_t ValidateTrimData(TempTrimWork& work, plat::HWND owner);
// Operation 24 from the confirmation on: save is called once the engineer
// confirmed; then the unit check and the write. A save that fails (it has
// said why) sends nothing: the device never holds a table the database
// lacks. 1 success.
int32_t TempTrimWriteTable(const TempTrimForm& form, TempTrimWork& work, TempTrimView& view,
                           const std::function<bool()>& save, plat::HWND owner);
// Operation 43: the compensation switched off. 1 success.
int32_t TempTrimCancelCompensation(plat::HWND owner);
// Operation 55, device part: identify and read what continuing needs. 1
// success; the caller loads the database row then.
int32_t TempTrimReadState(const TempTrimForm& form, plat::HWND owner);
// The medium density's read of the model (one transaction, no progress).
int32_t TempTrimReadDensity();

// Progress steps of a table read and of a write of t x p points.
int32_t TempTrimReadSteps(const TempTrimForm& form);
int32_t TempTrimWriteSteps(const TempTrimForm& form, int temperatures, int pressures);

}  // namespace pcore
