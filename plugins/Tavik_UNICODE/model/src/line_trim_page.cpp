/*
 * Adapts the framework's point linearisation page to this device: fifteen rows pair a collected
 * sensor value with a level. Two functions carry the adaptation. ConfigureLineTrimModel fills the
 * shared g_CalibrationModel, and LineTrimParams describes controls, records, texts and rules; the
 * constructor runs both in that order before the base class starts. After that the base drives the
 * page and calls back into the overrides here to read settings, read the table, show values and
 * open the collect popup. Values travel through the records in Data(), which the device routines
 * fill on the worker thread and the display code reads on the UI thread.
 */
#include "tavik/line_trim_page.h"

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/pages/settings_page.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_model.h"
#include "plugincore2/user_trim_page.h"
#include "tavik/collect_popup.h"
#include "tavik/device_data.h"

namespace tavik {

namespace {

constexpr int kRows = static_cast<int>(kLineTrimPoints);
constexpr int kIdUnit = 19083, kIdLower = 19039, kIdUpper = 19040, kIdState = 19037, kIdStored = 19038;
constexpr int kIdDistribute = 3020, kIdLoad = 3009, kIdSave = 3004;
constexpr int kIdRead = 12071, kIdWrite = 12070;
// Equals the number of requests in the ReadSettings list, and LineTrimParams hands the same number
// on as entrySteps. Adding a request there means raising this too, or the progress no longer fits
// the work.
constexpr int32_t kEntrySteps = 5;
// Used twice, in the shared model and in ReadTrimState, so both describe the table read with the
// same length.
constexpr int32_t kTableReadSteps = 18;
constexpr uint8_t kSpecialUnit = 253;
constexpr const char* kOptionSection = "LINETRIM";
constexpr const char* kOptionKey = "CHK1";

// Row accessors handed to the framework as collectedRecord and referenceRecord. The index is
// zero-based and goes unchecked into the array, so it has to stay within 0 to kRows - 1.
pcore::HartVariable* SensorValue(int i) { return &Data().LineTrimValue1[static_cast<size_t>(i)]; }
pcore::HartVariable* Level(int i) { return &Data().LineTrimValue2[static_cast<size_t>(i)]; }

// The side column's labels: the table settings, the point file, the
// device's state, the note under the rows.
constexpr pcore::PointTrimSideLabels kSideLabels{3002, 3008, 3010, 3011, 3012, 15024, 3003, 3014, 15023, 3013};

}  // namespace

// Writes into a global that outlives the page. ReadSettings later builds its last request from
// lineUnitRead, so this has to have run before that read.
void ConfigureLineTrimModel() {
    pcore::CalibrationModel& c = pcore::g_CalibrationModel;
    c.lineTrimRows = kRows;
    c.sensorWorkMode = false;
    c.readsDensity = false;
    c.undecodedSampleFails = true;
    // A lambda rather than a stored address: Data() is called when the framework asks for the
    // record, not while the model is being filled in.
    c.lineSensorRecord = []() -> pcore::HartVariable* { return &Data().DeviceVariable4Value; };
    c.lineSensorUnitRecord = []() -> pcore::HartChoiceVariable* { return &Data().DeviceVariable4Unit; };
    // HART command 33 has four variable slots; all four ask for the same sensor variable.
    c.lineUnitRead = {33, {kSensorVariable, kSensorVariable, kSensorVariable, kSensorVariable}};
    c.lineTableReadSteps = kTableReadSteps;
}

// Starts from the framework's parameters and overwrites what differs. Later assignments depend on
// earlier ones, so keep the order when moving lines.
pcore::PointTrimParams LineTrimParams() {
    // The framework's linearisation: operations 9 and 10, sub-commands
    // 0x02, 0x04 and 0xFA, the linearisation bit, the mask 0xC0, the
    // direction bit, the third float 136.0 and the range option's 35.
    pcore::PointTrimParams p = pcore::LineTrimParams();
    p.dialogId = CLineTrimDlg::kDialogId;
    p.resourceTitle = "";
    p.rows = kRows;
    // The three id lists run in parallel, one entry a row. Row 0 has value field 15004, level
    // field 19021 and collect button 2016; row 14 has 19014, 19035 and 19056. Inserting an id in
    // one list shifts its rows against the other two.
    p.collectedIds = {15004, 15005, 15006, 2013, 2014, 2015, 15009, 19007, 19008, 19009, 19010, 19011, 19012, 19013, 19014};
    p.referenceIds = {19021, 19022, 19023, 19024, 19025, 19026, 19027, 19028,
                      19029, 19030, 19031, 19032, 19033, 19034, 19035};
    p.collectIds = {2016, 3001, 19044, 19045, 19046, 19047, 19048, 19049, 19050, 19051, 19052, 19053, 19054, 19055, 19056};
    p.unitEdit = kIdUnit;
    p.lowerRangeEdit = kIdLower;
    p.upperRangeEdit = kIdUpper;
    p.stateEdit = kIdState;
    p.storedCountEdit = kIdStored;
    p.collectedHeaderKey = "DIALOG3_STATIC_S9";
    p.referenceHeaderKey = "DIALOG3_STATIC_S10";
    p.readButton = kIdRead;
    p.writeButton = kIdWrite;
    p.distributeButton = kIdDistribute;
    p.loadButton = kIdLoad;
    p.saveButton = kIdSave;
    p.rangeOption = CLineTrimDlg::kIdRangeOption;
    p.entrySteps = kEntrySteps;
    p.entryVerifiesDevice = false;
    p.storedCount = &Data().LineTrimPointCount;
    p.collectedRecord = SensorValue;
    p.referenceRecord = Level;
    p.collectedInKpa = false;
    p.densityBeforeWrite = false;
    p.showEchoedPoints = true;
    // The level point page's: values in the range unit kept in mm, typed
    // texts that are no number refused, the level protection and messages.
    const pcore::PointTrimParams level = pcore2::LevelUserTrimParams();
    p.shownValue = level.shownValue;
    p.deviceValue = level.deviceValue;
    p.writeProtected = level.writeProtected;
    p.noNumberIsMissing = level.noNumberIsMissing;
    p.questionIcon = level.questionIcon;
    p.pointUnit = level.pointUnit;
    p.waitAfterStore = level.waitAfterStore;
    p.collectedMissingKey = level.collectedMissingKey;
    p.collectNeedsReferenceKey = level.collectNeedsReferenceKey;
    // Replaces the whole message set, so the change to countMissing has to come after it; the
    // other way round the copy would undo it.
    p.messages = level.messages;
    // No count chosen is a table out of order.
    p.messages.countMissing = p.messages.referenceOrder;
    p.specialUnit = kSpecialUnit;
    // POINTS below 2 loads nothing and says nothing; above 15 fills every row.
    p.file = {"LTRIM_DATA", "ltf", 2, 0, "", false};
    // The read and write entries take their ids from p, which is why readButton and writeButton
    // are set further up.
    p.texts = {{3006, "DIALOG3_TITLE", true},       {3002, "DIALOG3_STATIC_S0", true},
               {3008, "DIALOG3_STATIC_S1", true},   {3010, "DIALOG3_STATIC_S2", true},
               {3011, "DIALOG3_STATIC_S3", true},   {3012, "DIALOG3_STATIC_S4", true},
               {15024, "DIALOG3_STATIC_S5"},        {3003, "DIALOG3_STATIC_S6", true},
               {3014, "DIALOG3_STATIC_S7", true},   {15023, "DIALOG3_STATIC_S8", true},
               {3013, "DIALOG3_STATIC_S11"},        {19085, "DIALOG3_STATIC_S9", true},
               {19086, "DIALOG3_STATIC_S10", true}, {kIdDistribute, "DIALOG3_BUTTON_S0"},
               {kIdLoad, "DIALOG3_BUTTON_S1"},      {kIdSave, "DIALOG3_BUTTON_S2"},
               {CLineTrimDlg::kIdRangeOption, "DIALOG3_STATIC_S12"},
               {p.readButton, "read"},              {p.writeButton, "write"},
               {pcore::kIdEntryFailedText, "enter_failed"}, {pcore::kIdReenterButton, "resend"}};
    // Button captions by row: row 0 takes S4 and row 14 takes S18. If kRows grew without new keys,
    // the extra entries would be null pointers; if it shrank, the list would no longer compile.
    static const char* const kCollectKeys[kRows] = {
        "DIALOG3_BUTTON_S4",  "DIALOG3_BUTTON_S5",  "DIALOG3_BUTTON_S6",  "DIALOG3_BUTTON_S7",  "DIALOG3_BUTTON_S8",
        "DIALOG3_BUTTON_S9",  "DIALOG3_BUTTON_S10", "DIALOG3_BUTTON_S11", "DIALOG3_BUTTON_S12", "DIALOG3_BUTTON_S13",
        "DIALOG3_BUTTON_S14", "DIALOG3_BUTTON_S15", "DIALOG3_BUTTON_S16", "DIALOG3_BUTTON_S17", "DIALOG3_BUTTON_S18"};
    // Appends to the list assigned above; run earlier, these entries would be lost to that
    // assignment.
    for (int i = 0; i < kRows; ++i) p.texts.push_back({p.collectIds[static_cast<size_t>(i)], kCollectKeys[i]});
    return p;
}

// The comma expression fills the shared model first and then yields the parameters, so the base
// constructor starts with both in place.
CLineTrimDlg::CLineTrimDlg() : pcore::CLineTrimDlg((ConfigureLineTrimModel(), LineTrimParams())) {}

// Serves the page list without a page object, so it builds its own parameters. It does not touch
// the shared model.
plat::DialogTemplate CLineTrimDlg::Template() {
    const pcore::PointTrimParams p = LineTrimParams();
    return pcore::PointTrimTemplate(p, pcore::PointTrimSide(p, kSideLabels));
}

// ---------------------------------------------------------------------------
// Device routines (worker thread)

int32_t CLineTrimDlg::ReadSettings() {
    TavikDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {14, {}, {&d.SensorLimitUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
        {15, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}},
        pcore::MakerReadStep(makersub::kTrimFlags, {&d.TrimFlags, &d.FunctionFlags}),
        pcore::MakerReadStep(makersub::kLineTrimPointCount, {&d.LineTrimPointCount}),
        {33, pcore::RequestOf(pcore::g_CalibrationModel.lineUnitRead), {&d.DeviceVariable4Unit}},
    };
    // Runs the five requests in list order. The last one reuses the model's unit request, but only
    // the unit record is named as wanted, not the value.
    return pcore::RunReportedRoutine(kEntrySteps, m_hWnd, [&] { return pcore::RunReadList(pcore::kReadStale, list); });
}

int32_t CLineTrimDlg::ReadTrimState() {
    // Flags and point count are read again ahead of the rows, so the table is not matched with a
    // count left from entering the page.
    TavikDeviceData& d = Data();
    const std::vector<pcore::ReadStep> before = {
        pcore::MakerReadStep(makersub::kTrimFlags, {&d.TrimFlags, &d.FunctionFlags}),
        pcore::MakerReadStep(makersub::kLineTrimPointCount, {&d.LineTrimPointCount}),
    };
    return ReadTable(kTableReadSteps, before, {}, true);
}

// ---------------------------------------------------------------------------
// Display and the operator (UI thread)

void CLineTrimDlg::ShowDeviceValues() {
    // The base goes first, so the enabling below has the last word on these controls.
    pcore::CLineTrimDlg::ShowDeviceValues();
    // Read stays on; what changes the device or the table follows the
    // write protection and the service PIN.
    pcore::EnableControls(m_hWnd,
                          {params_.countCombo, kIdLower, kIdUpper, kIdRangeOption, kIdDistribute, kIdLoad, kIdSave,
                           params_.writeButton},
                          pcore2::IsWriteProtected() == 0);
}

bool CLineTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    // The option is saved on each click, with no write to the device. Any state other than checked
    // is stored as "0". The base does not see this click.
    if (id == kIdRangeOption && code == plat::BN_CLICKED) {
        const bool checked = plat::IsDlgButtonChecked(m_hWnd, kIdRangeOption) == plat::BST_CHECKED;
        // The file name is joined on without a separator, so the directory has to end in one.
        pcore::WriteIniString(kOptionSection, kOptionKey, pcore::GetAppDirectory() + "config.ini", checked ? "1" : "0");
        return true;
    }
    return pcore::CLineTrimDlg::OnCommand(id, code, control);
}

// The caller owns the popup. It uses the same LineCollectForm whose template Resources in
// pages.cpp registers.
std::unique_ptr<pcore::CCollectPopup> CLineTrimDlg::NewCollectPopup() const {
    return std::make_unique<CCollectDlg>(LineCollectForm());
}

}  // namespace tavik
