// The user-trim page: its parameters and its own routines.
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/calibration/point_trim_page.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

// Configures the shared point-trim page for user trim and adds the device routines particular to
// it. UserTrimParams gathers control ids, text keys, operation codes and record accessors, and the
// CPointTrimPage base works from that set. ReadSettings, ReadTrimState and CancelTrim exchange
// data with the device through g_DeviceData, and ShowDeviceValues then paints the rows from that
// same record. Reads therefore have to finish before the display is refreshed.
constexpr int kIdUnit = 19034, kIdLower = 19035, kIdUpper = 17058, kIdState = 19032, kIdStored = 19033;
constexpr int kIdDistribute = 17055, kIdLoad = 17053, kIdSave = 17054, kIdCancelTrim = 17048;
constexpr int32_t kOpWriteTable = 12, kOpReadTable = 13, kOpCancelTrim = 30;
// Progress steps of the entry read besides a density read.
constexpr int32_t kEntryReads = 4;
// One step for each exchange in CancelTrim: read the flags, write them back, end the session.
constexpr int32_t kCancelSteps = 3;
constexpr int32_t kWriteStepsBesidePoints = 10;
constexpr uint8_t kCmdSensorLimits = 14, kCmdPvOutput = 15;

const std::vector<int> kReferenceIds = {19083, 17017, 17018, 17019, 17020, 17021, 19021, 19022,
                                        19023, 19024, 19025, 19026, 19027, 19028, 19029};

// Returns a pointer into the global device record, so the page sees later reads through it. The
// index is not checked and has to lie within the array.
HartVariable* UserCollected(int i) { return &g_DeviceData.UserTrimValueA[static_cast<size_t>(i)]; }
HartVariable* UserReference(int i) { return &g_DeviceData.UserTrimValueB[static_cast<size_t>(i)]; }

}  // namespace

// The row count comes from the calibration model; the overload below takes it explicitly.
PointTrimParams UserTrimParams() { return UserTrimParams(g_CalibrationModel.userTrimRows); }

PointTrimParams UserTrimParams(int rows) {
    PointTrimParams p;
    p.dialogId = CUserTrimDlg::kDialogId;
    p.resourceTitle = "用户校准";
    p.rows = rows;
    p.collectedIds = kPointCollectedIds;
    p.referenceIds = kReferenceIds;
    p.collectIds = kPointCollectIds;
    p.unitEdit = kIdUnit;
    p.lowerRangeEdit = kIdLower;
    p.upperRangeEdit = kIdUpper;
    p.stateEdit = kIdState;
    p.storedCountEdit = kIdStored;
    p.collectedHeaderKey = "USERTRIM_DLG_STATIC_S10";
    p.referenceHeaderKey = "USERTRIM_DLG_STATIC_S11";
    p.distributeButton = kIdDistribute;
    p.loadButton = kIdLoad;
    p.saveButton = kIdSave;
    p.cancelButton = kIdCancelTrim;
    p.writeOp = kOpWriteTable;
    p.readOp = kOpReadTable;
    p.cancelOp = kOpCancelTrim;
    p.showOps = {kOpEnterRead, kOpWriteTable, kOpReadTable, kOpCancelTrim};
    p.countSub = kSubUserTrimCount;
    p.pointSub = kSubUserTrimPoint;
    p.storeSub = kSubStoreUserTrim;
    p.appliedBit = TrimFlags::kUserTrim;
    p.decreasingBit = TrimDirectionFlags::kUserTrimDecreasing;
    p.keepMask = TrimFlags::kKeepForUserTrim;
    p.pointTail = 0.0f;
    p.writeExtraSteps = kWriteStepsBesidePoints;
    p.storedCount = &g_DeviceData.UserTrimPointCount;
    // Accessor functions instead of arrays let the base page reach the points of this trim by row
    // index without knowing which device fields hold them.
    p.collectedRecord = UserCollected;
    p.referenceRecord = UserReference;
    p.collectedInKpa = true;
    p.densityBeforeWrite = false;
    p.showEchoedPoints = false;
    p.collectedMissingKey = "err_coll_press_empty";
    p.collectNeedsReferenceKey = "USERTRIM_DLG_MSG_S1";
    // The file format takes its row count from p.rows, which keeps it equal to the number of rows
    // on the page.
    p.file = UserTrimFile(p.rows);
    p.texts = {{3006, "USERTRIM_DLG_TITLE", true},     {3002, "USERTRIM_DLG_STATIC_S0", true},
               {3010, "USERTRIM_DLG_STATIC_S1", true},  {3011, "USERTRIM_DLG_STATIC_S2", true},
               {3013, "USERTRIM_DLG_STATIC_S3", true},  {3012, "USERTRIM_DLG_STATIC_S4", true},
               {3014, "USERTRIM_DLG_STATIC_S5", true},  {15026, "USERTRIM_DLG_STATIC_S6"},
               {15023, "USERTRIM_DLG_STATIC_S7", true}, {15024, "USERTRIM_DLG_STATIC_S8", true},
               {3008, "USERTRIM_DLG_STATIC_S9", true},  {19085, "USERTRIM_DLG_STATIC_S10", true},
               {19086, "USERTRIM_DLG_STATIC_S11", true}, {kIdDistribute, "USERTRIM_DLG_BTN_S0"},
               {kIdLoad, "USERTRIM_DLG_BTN_S1"},         {kIdSave, "USERTRIM_DLG_BTN_S2"},
               {kIdCancelTrim, "USERTRIM_DLG_BTN_S4"}};
    // Has to follow the assignment to p.texts, which would discard entries added earlier.
    AddPointTrimButtonTexts(p, "USERTRIM_DLG_BTN_S3");
    return p;
}

CUserTrimDlg::CUserTrimDlg() : CPointTrimPage(UserTrimParams()) {}
CUserTrimDlg::CUserTrimDlg(PointTrimParams params) : CPointTrimPage(std::move(params)) {}

plat::DialogTemplate CUserTrimDlg::Template() { return Template(UserTrimParams()); }

// Builds the layout from the given parameters, so a page constructed with its own set can use the
// same side-panel order.
plat::DialogTemplate CUserTrimDlg::Template(const PointTrimParams& p) {
    return PointTrimTemplate(p, PointTrimSide(p, {3002, 3010, 3011, 3013, 3012, 15024, 3014, 3008, 15023, 15026}));
}

// Builds one read list in a fixed order, sensor limits and range first, then density, then trim
// state and point count, and runs it as a single device routine. Variables that are still current
// are left to the kReadStale mode of RunReadList.
int32_t CUserTrimDlg::ReadSettings() {
    HartDeviceData& d = g_DeviceData;
    std::vector<ReadStep> steps = {
        {kCmdSensorLimits, {}, {&d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
        {kCmdPvOutput, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}},
    };
    std::vector<ReadStep> density = DensityReadSteps();
    // An entrySteps above zero overrides the computed total. Otherwise the total is the four fixed
    // reads plus the density reads, so two density steps give 6.
    const int32_t progress = params_.entrySteps > 0 ? params_.entrySteps : kEntryReads + static_cast<int32_t>(density.size());
    for (ReadStep& s : density) steps.push_back(std::move(s));
    steps.push_back(MakerReadStep(kSubTrimState, {&d.TrimFlags, &d.TrimDirectionFlags}));
    steps.push_back(MakerReadStep(kSubUserTrimCount, {&d.UserTrimPointCount}));
    // The lambda captures the step list by reference, which requires the routine to finish before
    // this method returns. Only a result of 1 from RunReadList counts as success.
    return RunDeviceRoutine(m_hWnd, progress, params_.entryVerifiesDevice,
                            [&] { return RunReadList(kReadStale, steps) == 1; });
}

// Wraps the base class's ReadTable with the reads user trim needs around the points: flags and
// point count before them, the range unit after them.
int32_t CUserTrimDlg::ReadTrimState() {
    HartDeviceData& d = g_DeviceData;
    const bool writable = WriteProtection() == 0;
    const std::vector<ReadStep> before = {
        MakerReadStep(kSubTrimState, {&d.TrimFlags, &d.TrimDirectionFlags}),
        MakerReadStep(kSubUserTrimCount, {&d.UserTrimPointCount}),
    };
    const std::vector<ReadStep> after = {{kCmdPvOutput, {}, {&d.RangeUnit}}};
    // The page's own step count wins when it is positive; zero or less falls back to the model's
    // figure.
    return ReadTable(params_.tableReadSteps > 0 ? params_.tableReadSteps : g_CalibrationModel.userTableReadSteps, before,
                     after, writable);
}

// Clears the trim on the device after a confirmation. Any answer but Yes returns 0 with nothing
// sent.
int32_t CUserTrimDlg::CancelTrim() {
    if (DictMessageBox(params_.messages.cancelQuestion, "note", m_hWnd, plat::MB_YESNO | params_.questionIcon) !=
        plat::IDYES)
        return 0;
    // A zero mask in the parameters means not set, and the model's mask is used.
    const uint8_t keep = params_.cancelKeepMask != 0 ? params_.cancelKeepMask : g_MakerModel.cancelUserTrimKeepMask;
    // The first failing exchange ends the sequence, so flags are written only after a successful
    // read and the session is ended only after a successful write.
    const int32_t r = RunDeviceRoutine(m_hWnd, kCancelSteps, false, [keep] {
        if (RunPageStepAfresh(kCmdMakerRead, MakerRequestFrame::Read(kSubTrimState),
                              {&g_DeviceData.TrimFlags, &g_DeviceData.TrimDirectionFlags}) != 1)
            return false;
        const uint8_t flags = static_cast<uint8_t>(g_DeviceData.TrimFlags.UInt());
        const uint8_t second = static_cast<uint8_t>(g_DeviceData.TrimDirectionFlags.UInt());
        // The mask keeps the bits of other trims. With flags 0x07 and a mask of 0xFD, 0x05 is
        // written. The direction byte goes back unchanged because both bytes travel in one
        // request.
        if (RunPageStep(kCmdMakerWrite,
                        MakerRequestFrame::Write(kSubTrimState, flags & keep, second)) != 1)
            return false;
        return RunPageStep(kCmdMakerWrite, MakerRequestFrame::Write(kSubEndSession)) == 1;
    });
    if (r == 1) {
        SetDlgItemText(kIdState, GetDictText("not_calibrated"));
        ShowDeviceValues();
    }
    return r;
}

// Repaints headers, rows and buttons from g_DeviceData without any device traffic. It relies on
// the flags, values and unit having been read before.
void CUserTrimDlg::ShowDeviceValues() {
    HartDeviceData& d = g_DeviceData;
    const std::string unit = d.RangeUnit.FormatText();
    ShowRangeValues();
    SetDlgItemText(params_.collectedHeader,
                   plat::SafeFormat(params_.headerFormat, GetDictText(params_.collectedHeaderKey).c_str(), unit.c_str()));
    SetDlgItemText(params_.referenceHeader,
                   plat::SafeFormat(params_.headerFormat, GetDictText(params_.referenceHeaderKey).c_str(), unit.c_str()));
    const int n = ShownRowCount();
    // When the trim bit is clear, stored points are neither shown nor editable, even if their
    // variables are valid.
    const bool applied = (d.TrimFlags.UInt() & params_.appliedBit) != 0;
    const bool writable = WriteProtection() == 0;
    for (int i = 0; i < n; ++i) {
        const HartVariable& c = *params_.collectedRecord(i);
        const HartVariable& r = *params_.referenceRecord(i);
        // A value the device does not hold leaves the row's text in place.
        // Each cell keeps the device's number for a write that leaves it untouched.
        if (applied && c.IsValid()) {
            ShowValue(Collected(i), ShownValue(c.Float()));
            Collected(i).SetDeviceValue(c.Float());
        }
        if (applied && r.IsValid()) {
            ShowValue(Reference(i), ShownValue(r.Float()));
            Reference(i).SetDeviceValue(r.Float());
        }
        // Each edit depends on its own value being valid, while the row's collect button below
        // needs both.
        plat::EnableWindow(Collected(i).GetSafeHwnd(), applied && c.IsValid() && writable);
        plat::EnableWindow(Reference(i).GetSafeHwnd(), applied && r.IsValid() && writable);
        plat::EnableWindow(GetDlgItem(params_.collectIds[static_cast<size_t>(i)]),
                           applied && c.IsValid() && r.IsValid() && writable);
    }
    ShowTrimState();
    // Writing and cancelling depend on write protection alone, so they stay available when no trim
    // is applied yet.
    plat::EnableWindow(GetDlgItem(params_.writeButton), writable);
    plat::EnableWindow(GetDlgItem(kIdCancelTrim), writable);
}

// Supplies the popup type this page collects with; ownership passes to the caller.
std::unique_ptr<CCollectPopup> CUserTrimDlg::NewCollectPopup() const { return std::make_unique<CUTColPresSnsrDlg>(); }

}  // namespace pcore
