// The linearisation page: its parameters and its own routines.
#include <cmath>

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

constexpr int kIdUnit = 19083, kIdLower = 18384, kIdUpper = 18385, kIdOption = 19073;
constexpr int kIdDistribute = 17096, kIdLoad = 19101, kIdSave = 19103, kIdState = 2016, kIdStored = 15020;
constexpr int32_t kOpWriteTable = 9, kOpReadTable = 10;
constexpr int32_t kEntrySteps = 8;  // one fewer without a work mode
// Added to the point count for the write's progress total: 21 points give 21 + 9 = 30 steps.
constexpr int32_t kWriteStepsBesidePoints = 9;
constexpr float kPointTail = 136.0f;
constexpr uint8_t kCmdSensorLimits = 14, kCmdPvOutput = 15;

// The rows of the page, up to 21: the first 15 as the user-trim page's,
// then this page's own.
const std::vector<int> kCalibrationIds = {19021, 19022, 19023, 19024, 19025, 19026, 19027, 19028, 19029, 19030, 2018,
                                          19032, 19033, 19034, 19035, 15016, 30186, 15017, 15018, 15019, 15021};
// The list is taken by value, so the shared 15-row list is copied and stays as it is for the other
// page.
std::vector<int> Extended(std::vector<int> first, std::initializer_list<int> more) {
    first.insert(first.end(), more);
    return first;
}
// Built on first use: the shared lists are statics of another unit.
const std::vector<int>& SensorIds() {
    // 15 shared ids and 6 more make 21, the length of kCalibrationIds and of the collect buttons.
    // Index i is the same row in all three lists, so an id added to one needs a partner in the
    // others.
    static const std::vector<int> ids = Extended(kPointCollectedIds, {30150, 30151, 30152, 30154, 19015, 30155});
    return ids;
}
const std::vector<int>& CollectButtonIds() {
    static const std::vector<int> ids = Extended(kPointCollectIds, {17046, 17047, 17053, 17054, 17055, 17048});
    return ids;
}

// The index is not checked here; callers keep it below the page's row count.
HartVariable* LineCollected(int i) { return &g_DeviceData.LineTrimCollected[static_cast<size_t>(i)]; }
HartVariable* LineReference(int i) { return &g_DeviceData.LineTrimReference[static_cast<size_t>(i)]; }

// Sensor types whose raw value is a resistance (never in a model without
// a work mode).
bool IsResistanceCode(uint32_t code) { return g_CalibrationModel.sensorWorkMode && (code == 1 || code == 2); }
// A work mode that was not read counts as no resistance sensor. MayDistribute tests the code alone
// instead.
bool IsResistanceSensor() { return g_DeviceData.SensorWorkMode.IsValid() && IsResistanceCode(g_DeviceData.SensorWorkMode.UInt()); }

}  // namespace

// Both the page and its template are built from these parameters, so the ids of the controls and
// the ids the page looks for come from one place. The row count is the model's; the CPointTrimPage
// constructor cuts it to the shortest id list.
PointTrimParams LineTrimParams() {
    PointTrimParams p;
    p.dialogId = CLineTrimDlg::kDialogId;
    p.resourceTitle = "线性化校准";
    p.rows = g_CalibrationModel.lineTrimRows;
    p.collectedIds = SensorIds();
    p.referenceIds = kCalibrationIds;
    p.collectIds = CollectButtonIds();
    p.unitEdit = kIdUnit;
    p.lowerRangeEdit = kIdLower;
    p.upperRangeEdit = kIdUpper;
    p.stateEdit = kIdState;
    p.storedCountEdit = kIdStored;
    p.collectedHeaderKey = "LINE_DLG_STATIC_S10";
    p.referenceHeaderKey = "LINE_DLG_STATIC_S11";
    p.distributeButton = kIdDistribute;
    p.loadButton = kIdLoad;
    p.saveButton = kIdSave;
    p.rangeOption = kIdOption;
    p.writeOp = kOpWriteTable;
    p.readOp = kOpReadTable;
    // Only the entry read refreshes the whole page when it ends. The table read and the table
    // write update their fields while they run.
    p.showOps = {kOpEnterRead};
    p.countSub = kSubLineTrimCount;
    p.pointSub = kSubLineTrimPoint;
    p.storeSub = kSubStoreLineTrim;
    p.appliedBit = TrimFlags::kLinearisation;
    p.decreasingBit = TrimDirectionFlags::kLineTrimDecreasing;
    // ANDed with the trim flags before the points change, so flags inside the mask survive a
    // linearisation write.
    p.keepMask = TrimFlags::kKeepForLinearisation;
    p.pointTail = kPointTail;
    p.writeExtraSteps = kWriteStepsBesidePoints;
    p.storedCount = &g_DeviceData.LineTrimPointCount;
    p.collectedRecord = LineCollected;
    p.referenceRecord = LineReference;
    // Collected values are in the sensor's own unit, so they are shown and sent without
    // conversion. The reference values alone go through the range unit.
    p.collectedInKpa = false;
    // On a model that reads density, the write fetches it again together with the unit.
    p.densityBeforeWrite = true;
    p.showEchoedPoints = true;
    p.collectedMissingKey = "err_col_not_complete";
    p.collectNeedsReferenceKey = "err_input_trim_dat";
    p.file = LineTrimFile();
    p.texts = {{3006, "LINE_DLG_TITLE", true},      {3002, "LINE_DLG_STATIC_S0", true},
               {3010, "LINE_DLG_STATIC_S1", true},  {3011, "LINE_DLG_STATIC_S2", true},
               {3012, "LINE_DLG_STATIC_S3", true},  {3008, "LINE_DLG_STATIC_S4", true},
               {3003, "LINE_DLG_STATIC_S5", true},  {3014, "LINE_DLG_STATIC_S6", true},
               {15023, "LINE_DLG_STATIC_S7", true}, {3013, "LINE_DLG_STATIC_S8", true},
               {kIdOption, "LINE_DLG_CHECK_S0"},    {15024, "LINE_DLG_STATIC_S9"},
               {19085, "LINE_DLG_STATIC_S10"},      {19086, "LINE_DLG_STATIC_S11"},
               {kIdDistribute, "LINE_DLG_BTN_S0"},  {kIdLoad, "LINE_DLG_BTN_S1"},
               {kIdSave, "LINE_DLG_BTN_S2"}};
    // Comes last because it walks p.rows and p.collectIds, which have to be filled by then.
    AddPointTrimButtonTexts(p, "LINE_DLG_BTN_S3");
    return p;
}

CLineTrimDlg::CLineTrimDlg() : CPointTrimPage(LineTrimParams()) {}

// Takes ready parameters, for a page that uses these routines with other settings. Its template
// should be built from the same parameters through the overload below.
CLineTrimDlg::CLineTrimDlg(PointTrimParams params) : CPointTrimPage(std::move(params)) {}

const PointTrimSideLabels& LineTrimSideLabels() {
    static constexpr PointTrimSideLabels labels{3014, 3010, 3011, 3012, 3013, 15023, 3002, 3008, 3003, 15024};
    return labels;
}

plat::DialogTemplate CLineTrimDlg::Template() { return Template(LineTrimParams()); }

plat::DialogTemplate CLineTrimDlg::Template(const PointTrimParams& p) {
    return PointTrimTemplate(p, PointTrimSide(p, LineTrimSideLabels()));
}

plat::BOOL CLineTrimDlg::OnInitDialog() {
    CPointTrimPage::OnInitDialog();
    const std::string option = ReadIniString("LINETRIM", "CHK1", GetAppDirectory() + "config.ini");
    // The option is ticked only when the entry parses as exactly 1; any other number leaves it
    // clear.
    plat::CheckDlgButton(m_hWnd, kIdOption, plat::ParseInt(option) == 1 ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    return plat::TRUE;
}

plat::LRESULT CLineTrimDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == plat::WM_MOUSEWHEEL) RedrawDialogControls(m_hWnd);
    return CPointTrimPage::WindowProc(msg, wParam, lParam);
}

// Builds the list of reads first and runs it as one device routine, so a single failing read fails
// the entry. The results stay in g_DeviceData until ShowDeviceValues puts them on the page.
int32_t CLineTrimDlg::ReadSettings() {
    HartDeviceData& d = g_DeviceData;
    std::vector<ReadStep> steps;
    // A model's own reads replace the empty list and so run before the standard ones.
    if (params_.entryReadsFirst) steps = params_.entryReadsFirst();
    steps.push_back({kCmdSensorLimits, {}, {&d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}});
    steps.push_back({kCmdPvOutput, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}});
    // The loop owns the returned temporary list, so its steps can be moved out instead of copied.
    for (ReadStep& s : DensityReadSteps()) steps.push_back(std::move(s));
    steps.push_back(MakerReadStep(kSubTrimState, {&d.TrimFlags, &d.TrimDirectionFlags}));
    steps.push_back(MakerReadStep(kSubLineTrimCount, {&d.LineTrimPointCount}));
    // The reply lands in the record that ShowDeviceValues prints in the collected column's header.
    steps.push_back({g_CalibrationModel.lineUnitRead.command, RequestOf(g_CalibrationModel.lineUnitRead),
                     {&LineSensorUnitRecord()}});
    const bool workMode = g_CalibrationModel.sensorWorkMode;
    if (workMode) steps.push_back(MakerReadStep(kSubSensorWorkMode, {&d.SensorWorkMode}));
    // A positive count from the parameters wins. Otherwise the total is 8 with a work mode and 7
    // without, as that read is then left out.
    const int32_t progress = params_.entrySteps > 0 ? params_.entrySteps : workMode ? kEntrySteps : kEntrySteps - 1;
    return RunDeviceRoutine(m_hWnd, progress, params_.entryVerifiesDevice,
                            [&] { return RunReadList(kReadStale, steps) == 1; });
}

int32_t CLineTrimDlg::ReadTrimState() {
    HartDeviceData& d = g_DeviceData;
    // The flags and the point count have to be in this list: ReadTable decides from them, right
    // after running it, whether a table applies and how many rows to read. Density goes first
    // where the model has it.
    std::vector<ReadStep> before = DensityReadSteps();
    before.push_back(MakerReadStep(kSubTrimState, {&d.TrimFlags, &d.TrimDirectionFlags}));
    before.push_back(MakerReadStep(kSubLineTrimCount, {&d.LineTrimPointCount}));
    return ReadTable(g_CalibrationModel.lineTableReadSteps, before, {}, true);
}

// Fills the page from g_DeviceData after a good entry read. A cell is filled and enabled only when
// the table applies and its own record is valid, so the two columns of one row can differ.
void CLineTrimDlg::ShowDeviceValues() {
    HartDeviceData& d = g_DeviceData;
    const std::string unit = d.RangeUnit.FormatText();
    ShowRangeValues();
    if (IsResistanceSensor()) {
        SetDlgItemText(params_.referenceHeader, plat::SafeFormat("%s(ohm):", GetDictText(params_.referenceHeaderKey).c_str()));
        // WriteTrim sends the range only while this option is ticked, so clearing it keeps the
        // range out of a resistance table's write unless the operator ticks it again.
        plat::CheckDlgButton(m_hWnd, kIdOption, plat::BST_UNCHECKED);
    } else {
        SetDlgItemText(params_.referenceHeader,
                       plat::SafeFormat("%s(%s):", GetDictText(params_.referenceHeaderKey).c_str(), unit.c_str()));
    }
    SetDlgItemText(params_.collectedHeader, plat::SafeFormat("%s(%s):", GetDictText(params_.collectedHeaderKey).c_str(),
                                                             LineSensorUnitRecord().FormatText().c_str()));
    // This call also sets the point count in the combo. Rows from n on are left as they are.
    const int n = ShownRowCount();
    const bool applied = (d.TrimFlags.UInt() & params_.appliedBit) != 0;
    for (int i = 0; i < n; ++i) {
        const HartVariable& c = *params_.collectedRecord(i);
        const HartVariable& r = *params_.referenceRecord(i);
        if (applied && c.IsValid()) ShowValue(Collected(i), c.Float());
        else Collected(i).ClearValue();
        plat::EnableWindow(Collected(i).GetSafeHwnd(), applied && c.IsValid());
        if (applied && r.IsValid()) {
            ShowValue(Reference(i), ShownValue(r.Float()));
            Reference(i).SetDeviceValue(r.Float());  // for a write that leaves it untouched
        }
        else Reference(i).ClearValue();
        plat::EnableWindow(Reference(i).GetSafeHwnd(), applied && r.IsValid());
        // Needs both records. If the collected value is valid and the reference is not, the
        // collected edit is on, but the button stays off, in line with CollectPoint, which refuses
        // a row without a reference.
        plat::EnableWindow(GetDlgItem(params_.collectIds[static_cast<size_t>(i)]), applied && c.IsValid() && r.IsValid());
    }
    ShowTrimState();
}

std::unique_ptr<CCollectPopup> CLineTrimDlg::NewCollectPopup() const { return std::make_unique<CLTColPresSnsrDlg>(); }

// Runs after the popup closes, whether by OK or by Cancel. It only warns; the collected value
// stays in its cell.
void CLineTrimDlg::AfterCollect(int row) {
    if (!IsResistanceSensor()) return;
    // The sign does not matter: reference 100 against collected 97 or 103 gives 3 both times, and
    // a limit of exactly 3 would still pass.
    const double difference = std::fabs(Reference(row).GetFloatValue() - Collected(row).GetFloatValue());
    if (difference > g_CalibrationModel.lineResistanceLimit)
        Message("err_input_canot_be_tempval", "note", plat::MB_ICONWARNING);
}

bool CLineTrimDlg::MayDistribute() {
    // A resistance table is not spread evenly (the type as last read, valid or not).
    if (IsResistanceCode(g_DeviceData.SensorWorkMode.UInt())) {
        Message("err_temp_trim_average_dist");
        return false;
    }
    return true;
}

}  // namespace pcore
