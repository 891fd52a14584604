/*
 * Builds and runs Soreb's sixteen-point user calibration page, with its sample popup and an extra
 * trim range field. SorebUserTrimParams describes the table to the shared page class in pcore2,
 * and CUserTrimDlg adds the range and its own display texts on top. A click on a range button
 * starts a worker operation: RunOperation talks to the device, then OnOperationDone redraws on the
 * UI thread. The two sides meet in the shared records behind Data() and LevelData(), so a routine
 * hands back only a result code. The UserTrimForm given to the constructor decides on the range,
 * the headings and the behaviour under write protection.
 */
#include "soreb/user_trim_page.h"

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_collect.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/loop_current_page.h"
#include "soreb/characteristics_pages.h"
#include "soreb/device_data.h"

namespace soreb {

namespace {

constexpr int kRows = static_cast<int>(kUserTrimPoints);
// The full count for the entry read: one access read, four list reads and one range read.
// ReadSettings takes one off for each part its page leaves out, so a step added there must be
// counted here too.
constexpr int32_t kEntrySteps = 6;
constexpr int kIdUnit = 19034, kIdLower = 19035, kIdUpper = 17058, kIdState = 19032, kIdStored = 19033;
constexpr uint8_t kCollectAttempts = 1, kNormalAttempts = 3;

// The calibration is in percent of the range: shown as the device keeps it.
double AsShown(double v) { return v; }
// Only the type changes, so 37.5 stays 37.5. The unnamed byte is part of the callback's signature
// and plays no role.
float AsKept(double v, uint8_t) { return static_cast<float>(v); }

pcore::HartRequest SampleRequest() { return pcore::HartRequest().Byte(4).Byte(0).Byte(1).Byte(2); }

// One attempt per sample: a lost reply is the next sample's business.
int32_t Sample() {
    // The attempt count is a host setting that outlasts this call, so it must go back up whatever
    // r turns out to be. Left at 1, later commands would lose their repeats as well. The value put
    // back is the fixed 3, not the one found on entry.
    pcore::SetHostAttempts(kCollectAttempts);
    const int32_t r = pcore::RunCommandStep(33, SampleRequest());
    pcore::SetHostAttempts(kNormalAttempts);
    return r;
}

}  // namespace

// Starts from the shared level defaults and replaces what differs, so a field not assigned here
// keeps its value from LevelUserTrimParams. Order matters: texts copies button ids out of p and
// the closing loop reads collectIds, so both must be set before them. The three id lists run in
// row order, and entry i of each belongs to row i.
pcore::PointTrimParams SorebUserTrimParams() {
    pcore::PointTrimParams p = pcore2::LevelUserTrimParams();
    p.rows = kRows;
    p.collectedIds = {15004, 15005, 15006, 2013, 2014, 2015, 15009, 19007,
                      19008, 19009, 19010, 19011, 19012, 19013, 19014, 19015};
    p.referenceIds = {19083, 17017, 17018, 17019, 17020, 17021, 19021, 19022,
                      19023, 19024, 19025, 19026, 19027, 19028, 19029, 19030};
    p.collectIds = {2016,  3001,  19044, 19045, 19046, 19047, 19048, 19049,
                    19050, 19051, 19052, 19053, 19054, 19055, 19056, 19057};
    p.readButton = kIdRead;
    p.writeButton = kIdWrite;
    p.distributeDecimals = 3;
    // The table read announces its state reads, the range and every row.
    p.tableReadSteps = 0;
    p.cancelButton = 0;
    p.cancelOp = 0;
    // writeOp and readOp still hold the inherited values here. An override of either has to come
    // before this line to be picked up.
    p.showOps = {pcore::kOpEnterRead, p.writeOp, p.readOp};
    // The two column headings are missing from p.texts on purpose of layout: ShowDeviceValues
    // writes them itself, because the form's suffix is appended to the dictionary text.
    p.collectedHeaderKey = "DIALOG3_STATIC_S9";
    p.referenceHeaderKey = "DIALOG3_STATIC_S10";
    p.file = {"UTRIM_DATA", "utf", 2, kRows, "MSG_S24", false};
    p.shownValue = AsShown;
    p.deviceValue = AsKept;
    p.specialUnit = 253;
    // Points at the live record, not at a copy, so the page sees the count that ReadSettings last
    // brought in.
    p.storedCount = &pcore2::LevelData().UserTrimPointCount;
    p.texts = {{3006, "DIALOG3_TITLE", true},      {3002, "DIALOG3_STATIC_S0", true},
               {3010, "DIALOG3_STATIC_S1", true},  {3011, "DIALOG3_STATIC_S2", true},
               {3012, "DIALOG3_STATIC_S3", true},  {3013, "DIALOG3_STATIC_S4", true},
               {15026, "DIALOG3_STATIC_S5"},       {3014, "DIALOG3_STATIC_S6", true},
               {15023, "DIALOG3_STATIC_S7", true}, {15024, "DIALOG3_STATIC_S8", true},
               {3008, "DIALOG3_STATIC_S11", true}, {3003, "DIALOG3_STATIC_S12", true},
               {17053, "DIALOG3_BUTTON_S1"},       {17054, "DIALOG3_BUTTON_S2"},
               {17055, "DIALOG3_BUTTON_S0"},       {p.readButton, "read"},
               {p.writeButton, "write"},   {CUserTrimDlg::kIdReadRange, "read"},
               {CUserTrimDlg::kIdWriteRange, "write"}, {pcore::kIdEntryFailedText, "enter_failed"},
               {pcore::kIdReenterButton, "resend"}};
    // Captions in row order, paired by index with collectIds: row 0 gives id 2016 the key ending
    // in S4, row 15 gives id 19057 the key ending in S19.
    static const char* const kCollectKeys[kRows] = {
        "DIALOG3_BUTTON_S4",  "DIALOG3_BUTTON_S5",  "DIALOG3_BUTTON_S6",  "DIALOG3_BUTTON_S7",
        "DIALOG3_BUTTON_S8",  "DIALOG3_BUTTON_S9",  "DIALOG3_BUTTON_S10", "DIALOG3_BUTTON_S11",
        "DIALOG3_BUTTON_S12", "DIALOG3_BUTTON_S13", "DIALOG3_BUTTON_S14", "DIALOG3_BUTTON_S15",
        "DIALOG3_BUTTON_S16", "DIALOG3_BUTTON_S17", "DIALOG3_BUTTON_S18", "DIALOG3_BUTTON_S19"};
    for (int i = 0; i < kRows; ++i) p.texts.push_back({p.collectIds[static_cast<size_t>(i)], kCollectKeys[i]});
    return p;
}

pcore::CollectPopupParams SorebUserCollectParams() {
    pcore::CollectPopupParams p = pcore2::LevelUserCollectParams();
    // The same command and bytes as SampleRequest, which Sample sends. The two have to be changed
    // together.
    p.request = {33, {4, 0, 1, 2}};
    p.transaction = Sample;
    // The lambda looks the value up on each call, so it returns the latest sample and not the one
    // on record when the params were built.
    p.fields = {{pcore::kIdCollectValue, [] { return Data().DevVar4Value.Float(); }, 3}};
    p.editable = false;
    p.unitText = nullptr;
    p.sampleRecords = {&Data().DevVar4Value};
    // The collect popups' own period (800 ms).
    p.pollPeriodMs = 0;
    return p;
}

plat::DialogTemplate CUTColPresSnsrDlg::Template() {
    return pcore2::LevelCollectTemplate(
        {kDialogId, "User Calibration --- Collection", 3011, 3010, pcore::kIdCollectValue, false});
}

// Soreb's own page takes the defaults that UserTrimForm declares. A page that differs passes its
// own params and form to the second constructor.
const UserTrimForm kSorebForm;

CUserTrimDlg::CUserTrimDlg() : CUserTrimDlg(SorebUserTrimParams(), kSorebForm) {}
CUserTrimDlg::CUserTrimDlg(pcore::PointTrimParams params, const UserTrimForm& form)
    : pcore2::CUserTrimDlg(std::move(params)), form_(form) {}

plat::DialogTemplate CUserTrimDlg::Template() {
    // The layout comes from SorebUserTrimParams and not from params_, so a page constructed with
    // other control ids cannot share this template.
    const pcore::PointTrimParams p = SorebUserTrimParams();
    std::vector<plat::ControlTemplate> side =
        pcore::PointTrimSide(p, {3002, 3010, 3011, 3012, 3013, 3008, 3014, 15023, 15024, 15026});
    // The trim range under Read and Write.
    constexpr int y = pcore::kSideBelowButtonsY;
    side.push_back(plat::GroupBox("", 3003, pcore::kSideX, y, pcore::kSideWidth, 34));
    // Offsets from kSideX leave two units between neighbours: field 4 to 44, unit 46 to 68, Read
    // 70 to 105, Write 107 to 142. Widening one means moving those to its right.
    side.push_back(plat::EditText(kIdRange, pcore::kSideX + 4, y + 13, 40, 12, plat::ES_AUTOHSCROLL));
    side.push_back(plat::LText("", kIdRangeUnit, pcore::kSideX + 46, y + 15, 22, 10));
    side.push_back(plat::PushButton("", kIdReadRange, pcore::kSideX + 70, y + 12, 35, 14));
    side.push_back(plat::PushButton("", kIdWriteRange, pcore::kSideX + 107, y + 12, 35, 14));
    return pcore::PointTrimTemplate(p, std::move(side));
}

plat::BOOL CUserTrimDlg::OnInitDialog() {
    pcore2::CUserTrimDlg::OnInitDialog();
    // Without the trim range, range_ is never attached to a control. ShowDeviceValues tests the
    // same flag before it calls ShowTrimRange.
    if (form_.trimRange) range_.SubclassDlgItem(kIdRange, m_hWnd);
    return plat::TRUE;
}

// ---------------------------------------------------------------------------
// Device routines (worker thread)

int32_t CUserTrimDlg::ReadSettings() {
    pcore2::LevelDeviceData& d = pcore2::LevelData();
    const std::vector<pcore::ReadStep> list = {
        {14, {}, {&d.SensorLimitsUnit, &d.SensorUpperLimit, &d.SensorLowerLimit}},
        {15, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}},
        pcore::MakerReadStep(makersub::kTrimFlags, {&d.TrimFlags, &d.TrimFlags2}),
        pcore::MakerReadStep(makersub::kPointCount, {&d.UserTrimPointCount}),
    };
    const bool access = pcore2::Form().readsAccessState;
    // Has to equal the number of steps the lambda runs: 6 with access state and range, 5 with one
    // of them, 4 with neither, which is the length of list.
    const int32_t steps = kEntrySteps - (access ? 0 : 1) - (form_.trimRange ? 0 : 1);
    return pcore::RunReportedRoutine(steps, m_hWnd, [&]() -> int32_t {
        // The first failure ends the read: a refused 169 is not hidden
        // behind records that happen to be valid.
        int32_t r = 1;
        if (access) {
            if ((r = pcore2::ReadMakerCmd239()) != 1) return r;
            // The access read is one of the announced steps, and its progress is reported here by
            // hand.
            pcore::CallHost(marbolt::HostStepProgress);
        }
        // Two exits in one test: a failed list returns its error code, and a page without a trim
        // range returns the 1 of the successful list. Only a form with the range goes on to the
        // last step.
        if ((r = pcore::RunReadList(pcore::kReadStale, list)) != 1 || !form_.trimRange) return r;
        return pcore::RunPageStep(144, pcore2::ParameterRead(group::kCalibration));
    });
}

int32_t CUserTrimDlg::ReadTrimRange() {
    return pcore::RunReportedRoutine(1, m_hWnd, [] { return pcore::RunPageStep(144, pcore2::ParameterRead(group::kCalibration)); });
}

// A refused or unchanged entry returns 0, and OnOperationDone then leaves the typed text alone.
// The number is checked before IsModified, so a field holding 0 brings up the error box even when
// it was not edited.
int32_t CUserTrimDlg::WriteTrimRange() {
    const auto v = plat::ParseTypedNumber(range_.GetWindowText());
    if (!v || *v <= 0.0) {
        pcore::DictMessageBox("DIALOG3_MSG_S0", "error", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    if (!range_.IsModified()) return 0;
    const float value = static_cast<float>(*v);
    return pcore::RunReportedRoutine(1, m_hWnd, [value] {
        // Looked up inside the routine, so the value goes out with the range unit on record at
        // that moment.
        const uint8_t unit = static_cast<uint8_t>(Data().RangeUnit.UInt());
        return pcore::RunPageStep(145, pcore2::ParameterWrite(group::kCalibration, unit, value));
    });
}

pcore::OperationResult CUserTrimDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpReadRange: return pcore::Posted(ReadTrimRange());
    case kOpWriteRange: return pcore::Posted(WriteTrimRange());
    default: return pcore2::CUserTrimDlg::RunOperation(operation);
    }
}

// ---------------------------------------------------------------------------
// Display (UI thread)

void CUserTrimDlg::ShowTrimRange() {
    const SorebDeviceData& d = Data();
    SetDlgItemText(kIdRangeUnit, d.CalibrationUnit.FormatText());
    // The text is rounded to three decimals while the stored value keeps the full float: 12.3456
    // shows as 12.346.
    range_.SetText(plat::FormatDouble("%.3f", d.CalibrationLowerLimit.Float()));
    range_.SetStoredValue(d.CalibrationLowerLimit.Float());
}

void CUserTrimDlg::ShowDeviceValues() {
    // The base class fills the page first. The fixed percent limits and the headings below must
    // come after it, or its own texts could replace them.
    pcore2::CUserTrimDlg::ShowDeviceValues();
    const pcore2::LevelDeviceData& d = pcore2::LevelData();
    // Percent of the calibrated range, 0 to 100.
    Edit(kIdUnit).SetText("%");
    Edit(kIdLower).SetText("0.000");
    Edit(kIdUpper).SetText("100.000");
    SetDlgItemText(params_.collectedHeader, pcore::GetDictText(params_.collectedHeaderKey) + form_.collectedSuffix);
    SetDlgItemText(params_.referenceHeader, pcore::GetDictText(params_.referenceHeaderKey) + form_.referenceSuffix);
    // Without valid flags both fields keep their earlier text. With the applied bit set and 5
    // points on record the count shows 5; with the bit clear it is blanked, whatever count is on
    // record.
    if (d.TrimFlags.IsValid()) {
        const bool applied = (d.TrimFlags.UInt() & params_.appliedBit) != 0;
        SetDlgItemText(kIdState, pcore::GetDictText(applied ? form_.trimmedKey : form_.notTrimmedKey));
        SetDlgItemText(kIdStored, applied && d.UserTrimPointCount.IsValid()
                                      ? plat::SafeFormat("%d", d.UserTrimPointCount.Int())
                                      : "");
    }
    if (form_.trimRange) ShowTrimRange();
    const bool writable = Writable();
    pcore::EnableControls(m_hWnd,
                          {params_.countCombo, kIdLower, kIdUpper, kIdRange, params_.distributeButton,
                           params_.loadButton, params_.saveButton, params_.writeButton, kIdWriteRange},
                          writable);
    // The list above leaves the read button alone, so reading stays possible under write
    // protection. A form that locks the whole page needs the separate call for that button.
    if (!writable && form_.protectionDisablesAll) {
        pcore::EnableControlsByWriteProtect(m_hWnd);
        plat::EnableWindow(GetDlgItem(params_.readButton), false);
    }
}

// Range operations end here and do not reach the base class. On failure nothing is redrawn, so the
// user's entry stays in the field.
plat::LRESULT CUserTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    if (operation == kOpReadRange || operation == kOpWriteRange) {
        if (result == 1) ShowTrimRange();
        return 0;
    }
    return pcore2::CUserTrimDlg::OnOperationDone(operation, result);
}

// The button only chooses the operation code; the device traffic happens later in RunOperation, on
// the worker thread.
bool CUserTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED && (id == kIdReadRange || id == kIdWriteRange)) {
        pcore::StartWorkerOperation(this, id == kIdReadRange ? kOpReadRange : kOpWriteRange);
        return true;
    }
    return pcore2::CUserTrimDlg::OnCommand(id, code, control);
}

// Gives the shared page Soreb's own popup class, and the caller owns the new object.
std::unique_ptr<pcore::CCollectPopup> CUserTrimDlg::NewCollectPopup() const {
    return std::make_unique<CUTColPresSnsrDlg>();
}

}  // namespace soreb
