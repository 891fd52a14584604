// The point-table trim pages: the linearisation (sensor values collected
// against calibration values) and the user multi-point trim (pressures
// collected against reference pressures). Both keep a table of 2 up to the
// model's row count of points, collect each point with a collect popup,
// spread the references evenly, save and load them as trim point files and
// write the table with the maker commands 201/202; the device applies it.
//
// One page class; what differs is a PointTrimParams (controls, operations,
// sub-commands, trim bits, masks, texts) and the few routines each page has
// in its own form (its entry read, its display, its table read).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui_dialog.h"
#include "plugincore/calibration/collect_popup.h"
#include "plugincore/calibration/trim_point_file.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/hart_variables.h"
#include "plugincore/page_base.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"

namespace pcore {

// The waits of the table writes (tests shorten them).
struct PointTrimTiming {
    uint32_t storeWaitMs = 3000;  // after the store sub-command, before the end
};
extern PointTrimTiming g_PointTrimTiming;

// The collected-value edits and the collect buttons of rows 1 to 15, the
// same on both pages.
extern const std::vector<int> kPointCollectedIds;
extern const std::vector<int> kPointCollectIds;

// A control and its dictionary key; colon: ":" is appended.
struct DictText {
    int id;
    const char* key;
    bool colon = false;
};

// The messages of a point page (dictionary keys).
struct PointTrimMessages {
    const char* countMissing = "err_sel_trim_pts";     // a write without a count of 2 or more
    const char* countMissingForList = "err_sel_trim_pts";  // spreading or saving without one
    const char* unitReadFailed = "err_read_pv_unit_failed";  // null: the send-failed box
    const char* specialUnit = "err_trim_unit_not_be_spcl";
    const char* referenceMissing = "err_trim_value_empty";
    const char* referenceOrder = "err_trim_value_sort";
    const char* collectedOrder = "err_col_value_sort";
    const char* overwrite = "note_trim_data_overwrite";
    const char* fileNotSaved = "err_trim_file_not_saved";
    const char* cancelQuestion = "USERTRIM_DLG_MSG_S0";
    // The icon of the unit, missing-value and order refusals.
    plat::UINT checkIcon = plat::MB_ICONERROR;
};

struct PointTrimParams {
    int dialogId = 0;
    const char* resourceTitle = "";
    int rows = 15;
    // Per row: the collected (sensor) edit, the reference (calibration)
    // edit and the collect button; at least rows of each (no collect
    // buttons at all on a page whose collected values are typed).
    std::vector<int> collectedIds, referenceIds, collectIds;
    int countCombo = 15010;
    int unitEdit = 0, lowerRangeEdit = 0, upperRangeEdit = 0;
    int stateEdit = 0, storedCountEdit = 0;
    int collectedHeader = 19085, referenceHeader = 19086;
    const char* collectedHeaderKey = "";
    const char* referenceHeaderKey = "";
    int distributeButton = 0, loadButton = 0, saveButton = 0;
    // The table's Read and Write buttons.
    int readButton = kIdReadButton, writeButton = kIdWriteButton;
    // The decimals of the values the distribute button spreads (-1: as
    // many as they need).
    int distributeDecimals = -1;
    int rangeOption = 0;   // "write the range after the table" (0: none)
    int cancelButton = 0;  // cancel the trim (0: none)
    // Operations.
    int32_t writeOp = 0, readOp = 0, cancelOp = 0;
    // Operations whose success shows the device values.
    std::vector<int32_t> showOps;
    // The table in the device.
    uint8_t countSub = 0, pointSub = 0, storeSub = 0;
    uint8_t appliedBit = 0;     // TrimFlags bit of this trim
    uint8_t decreasingBit = 0;  // second flag byte: the collected values fall
    uint8_t keepMask = 0;       // what a write keeps of the trim flags
    float pointTail = 0.0f;     // the third float of a point write
    int writeExtraSteps = 0;    // progress steps of a write besides the points
    int32_t entrySteps = 0;     // progress steps of the entry read (0: its reads)
    HartVariable* storedCount = nullptr;
    HartVariable* (*collectedRecord)(int i) = nullptr;
    HartVariable* (*referenceRecord)(int i) = nullptr;
    bool collectedInKpa = false;      // collected values convert with the range unit
    bool densityBeforeWrite = false;  // the write's unit check also reads the density
    bool showEchoedPoints = false;    // each point write shows the values the device echoed (in the range unit)
    // Messages.
    plat::UINT questionIcon = plat::MB_ICONEXCLAMATION;  // of the overwrite and cancel questions
    const char* collectedMissingKey = "";
    const char* collectNeedsReferenceKey = "";
    TrimPointFileFormat file{};
    std::vector<DictText> texts;
    PointTrimMessages messages;
    // The range unit a table may not be typed in, and a model's own special
    // unit refused alike (0: none).
    uint8_t specialUnit = 253;
    uint8_t modelSpecialUnit = 0;
    // The unit byte before each float of a point write.
    uint8_t pointUnit = 12;
    // Whether the write waits g_PointTrimTiming.storeWaitMs after the store.
    bool waitAfterStore = true;
    // The store itself waits g_MakerModel.pointTableWaitMs after its reply,
    // as the model's table writer does, before that wait.
    bool storeWaitsForTable = false;
    // A model whose tables are not kept in kPa: a device value in the range
    // unit and back (null: kPa by the range unit).
    double (*shownValue)(double deviceValue) = nullptr;
    float (*deviceValue)(double shownValue, uint8_t rangeUnit) = nullptr;
    // A model's own write-protect query (null: the framework's).
    int32_t (*writeProtected)() = nullptr;
    // The column headers: the header's text and the unit's.
    const char* headerFormat = "%s(%s):";
    // What the cancel keeps of the trim flags (0: the maker model's).
    uint8_t cancelKeepMask = 0;
    // Progress steps of the Read button's table read (0: the calibration model's).
    int32_t tableReadSteps = 0;
    // False: the write checks the values as typed without reading the unit
    // first (a page whose table write reads it itself).
    bool readsUnitBeforeWrite = true;
    // A value that is no finite number fails its column's order check.
    bool refusesNonFinite = false;
    // A value text that is no number is refused as a missing one (else with
    // its column's order message).
    bool noNumberIsMissing = false;
    // False: the entry read sends its reads alone, without the device check
    // (a model whose pages ask the device nothing else on entry).
    bool entryVerifiesDevice = true;
    // Reads the linearisation's entry sends ahead of its own, each when
    // its records are stale (null: none).
    std::vector<ReadStep> (*entryReadsFirst)() = nullptr;
    // The missing-value messages name the point ("%d", from 1).
    bool missingNamesPoint = false;
};

// Adds the texts every point-trim page ends its list with: Read, Write and,
// on the collect button of each row, collectKey.
void AddPointTrimButtonTexts(PointTrimParams& p, const char* collectKey);
// Gives collect button i the key keys[i] in place of the shared one (the
// keys outlive the parameters).
void SetCollectButtonKeys(PointTrimParams& p, const std::vector<const char*>& keys);

class CPointTrimPage : public PageBase {
public:
    explicit CPointTrimPage(PointTrimParams params);

    plat::BOOL OnInitDialog() override;
    OperationResult RunOperation(int32_t operation) override;
    // The table write and the cancel; the Read button's read reads back.
    std::vector<WriteOperation> WriteOperations() const override {
        return {{params_.writeOp, params_.readOp}, {params_.cancelOp, params_.readOp}};
    }
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    // The table write: a value that is no number is refused before
    // anything is sent, with its column's message for a missing or an
    // unordered value (a range edit: the shared message).
    bool TakesTypedNumbers(int id) const override { return id != 0 && id == params_.writeButton; }
    const char* InputMessageKeyOf(const CDDLEdit& field) const override;
    void ShowInputMessage(const CDDLEdit& field) override;
    // An emptied value of the table: its column's message for a missing
    // value, naming the point as the write's own check does.
    const char* EmptyMessageKeyOf(int buttonId, const CDDLEdit& field) const override;
    void ShowEmptyMessage(int buttonId, const CDDLEdit& field) override;
    bool UsesSharedCursor() const override { return true; }

    const PointTrimParams& Params() const { return params_; }

    // UI thread.
    void CollectPoint(int row);
    void OnPointCountChanged();
    void OnBnClickedDistribute();
    void OnBnClickedSaveFile();
    void OnBnClickedLoadFile();

    // Worker thread.
    int32_t WriteTrim();

protected:
    virtual int32_t ReadSettings() = 0;
    virtual int32_t ReadTrimState() = 0;
    virtual int32_t CancelTrim() { return 0; }
    virtual void ShowDeviceValues() = 0;
    // The popup of a collect button.
    virtual std::unique_ptr<CCollectPopup> NewCollectPopup() const = 0;
    // After a collected value was taken into row.
    virtual void AfterCollect(int /*row*/) {}
    // Whether an even distribution may run (shows its own message).
    virtual bool MayDistribute() { return true; }
    // A model's own device write of the checked table (the values as typed,
    // after the overwrite question); -1: the framework's write.
    virtual int32_t WriteCheckedTable(int /*count*/, const std::vector<float>& /*collected*/,
                                      const std::vector<float>& /*reference*/) {
        return -1;
    }

    CDDLEdit& Collected(int i) { return *collected_[static_cast<size_t>(i)]; }
    CDDLEdit& Reference(int i) { return *reference_[static_cast<size_t>(i)]; }
    CDDLEdit& Edit(int id);
    int Rows() const { return params_.rows; }
    void EnableRow(int i, bool on);
    void ClearAndDisableRows();
    // The selected point count, 0 when none.
    int SelectedCount() const;
    void SelectCount(int32_t code);
    // The device's table count to show and the combo selection
    // (ShowDeviceValues of both pages).
    int ShownRowCount();
    // Shows v as a device value with automatic decimals.
    static void ShowValue(CDDLEdit& edit, double v, int decimals = -1);
    // Row i of the table as the device holds it, in the shown unit; each
    // cell keeps the device's number for a write that leaves it untouched.
    void ShowPoint(int i);
    void ShowRangeValues();
    void ShowTrimState();
    void Message(const char* key, const char* caption = "error", plat::UINT icon = plat::MB_ICONERROR);
    // A missing value's message (naming the point where the model's does).
    void MissingMessage(const char* key, int row);
    // The table row of a value edit and whether it is the collected one.
    struct TableCell {
        int row;
        bool collected;
    };
    std::optional<TableCell> CellOf(const CDDLEdit& field) const;
    // A device value of the table as the page shows it, and a shown value
    // in the device's base unit.
    double ShownValue(double deviceValue) const;
    float DeviceValue(double shownValue, uint8_t rangeUnit) const;
    int32_t WriteProtection() const;
    // The Read button's table read: before (the state and count reads),
    // the state shown, after, then every point read and shown; the rows are
    // enabled when the trim is applied and mayEnable holds.
    // steps: the progress steps (0: one per row and three).
    int32_t ReadTable(int32_t steps, const std::vector<ReadStep>& before, const std::vector<ReadStep>& after, bool mayEnable);

    PointTrimParams params_;
    CDDLComboBox combo_;

private:
    std::vector<std::unique_ptr<CDDLEdit>> collected_, reference_, others_;
    std::vector<EnumEntry> countEntries_;
};

// Linearisation: sensor values (device variable 4, as the device gives
// them) against calibration values (kPa in the device).
class CLineTrimDlg : public CPointTrimPage {
public:
    static constexpr int kDialogId = 12093;
    CLineTrimDlg();
    // A model's form of the page (other rows, texts).
    explicit CLineTrimDlg(PointTrimParams params);
    static plat::DialogTemplate Template();
    static plat::DialogTemplate Template(const PointTrimParams& params);
    plat::BOOL OnInitDialog() override;
    // The wheel redraws the rows, which a scrolled view may leave stale.
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

protected:
    int32_t ReadSettings() override;
    int32_t ReadTrimState() override;
    void ShowDeviceValues() override;
    std::unique_ptr<CCollectPopup> NewCollectPopup() const override;
    void AfterCollect(int row) override;
    bool MayDistribute() override;
};

// User trim: collected pressures against reference pressures, both kPa in
// the device; honours the write protection and can cancel the trim.
class CUserTrimDlg : public CPointTrimPage {
public:
    static constexpr int kDialogId = 12032;
    CUserTrimDlg();
    // A model's size of the page (UserTrimParams(rows)).
    explicit CUserTrimDlg(PointTrimParams params);
    static plat::DialogTemplate Template();
    static plat::DialogTemplate Template(const PointTrimParams& params);

protected:
    int32_t ReadSettings() override;
    int32_t ReadTrimState() override;
    int32_t CancelTrim() override;
    void ShowDeviceValues() override;
    std::unique_ptr<CCollectPopup> NewCollectPopup() const override;
};

// The parameters of both pages for the model's row counts (up to 21
// linearisation rows, 15 user-trim rows).
PointTrimParams LineTrimParams();
PointTrimParams UserTrimParams();
// The user-trim page of rows points (its point list, loops and file limits).
PointTrimParams UserTrimParams(int rows);

// The layout both pages share: the point rows generated from the
// parameters' control tables (number, collected edit, reference edit,
// collect button) with their column headers, and side beside them.
plat::DialogTemplate PointTrimTemplate(const PointTrimParams& p, std::vector<plat::ControlTemplate> side);
// Positions of the side column (dialog units): its fields wide enough for
// the longest state ("Не откалибровано").
inline constexpr int kSideX = 256;
inline constexpr int kSideFieldX = 330;
inline constexpr int kSideWidth = 154;
// The labels and headings of the side column; the fields are the
// parameters' own. 0: the page has no such control.
struct PointTrimSideLabels {
    int tableHeading, countLabel, unitLabel, lowerLabel, upperLabel;
    int fileHeading, deviceHeading, stateLabel, storedLabel, note;
};
// Where the side column's Read and Write buttons stand, and the first free
// line under them.
inline constexpr int kSideButtonsY = 236;
inline constexpr int kSideBelowButtonsY = kSideButtonsY + 26;
// The side column labels of the linearisation page.
const PointTrimSideLabels& LineTrimSideLabels();
// The side column both pages share: the table settings (count, unit,
// range, the range option, the even spread), the trim file, the device
// state, the cancel button, Read and Write, and the note under the rows.
std::vector<plat::ControlTemplate> PointTrimSide(const PointTrimParams& p, const PointTrimSideLabels& l);

}  // namespace pcore
