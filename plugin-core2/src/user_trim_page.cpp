// The level user calibration page and its collect popup.
#include "plugincore2/user_trim_page.h"

#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore2/level_collect.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/loop_current_page.h"

namespace pcore2 {

namespace {

constexpr int32_t kOpCollect = 11;
constexpr int32_t kEntrySteps = 5;
constexpr int32_t kTableReadSteps = 18;
constexpr uint8_t kSpecialUnit = 249;
constexpr uint8_t kPointUnit = 12;
constexpr int kRows = 11;

uint8_t RangeUnitCode() { return static_cast<uint8_t>(LevelData().PvRangeUnit.UInt()); }
double MmToRangeUnit(double mm) { return ConvertMmToLengthUnit(RangeUnitCode(), mm); }
float RangeUnitToMm(double v, uint8_t unit) { return ConvertLengthUnitToMm(unit, v); }

}  // namespace

pcore::PointTrimParams LevelUserTrimParams() {
    pcore::PointTrimParams p = pcore::UserTrimParams(kRows);
    p.collectedIds = {15004, 15005, 15006, 2013, 2014, 2015, 30026, 15007, 19008, 19009, 15008};
    p.collectIds = {2016, 3001, 19044, 19045, 19046, 19047, 30020, 30021, 30022, 30023, 30024};
    p.collectedHeaderKey = "DIALOG4_STATIC_S9";
    p.referenceHeaderKey = "DIALOG4_STATIC_S10";
    p.headerFormat = "%s(%s)";
    p.collectedMissingKey = "MSG_S19";
    p.collectNeedsReferenceKey = "MSG_S23";
    p.file = {"UTRIM_DATA", "utf", 2, kRows, "MSG_S24", true};
    p.questionIcon = plat::MB_ICONWARNING;
    pcore::PointTrimMessages& m = p.messages;
    m.countMissing = "MSG_S17";
    m.countMissingForList = "MSG_S24";
    m.unitReadFailed = nullptr;
    m.specialUnit = "MSG_S18";
    m.referenceMissing = "MSG_S19";
    m.referenceOrder = m.collectedOrder = "MSG_S20";
    m.overwrite = "MSG_S21";
    m.fileNotSaved = "err_trim_file_not_saved";
    m.cancelQuestion = "MSG_S22";
    m.checkIcon = plat::MB_ICONWARNING;
    p.specialUnit = kSpecialUnit;
    p.pointUnit = kPointUnit;
    p.waitAfterStore = false;
    p.shownValue = MmToRangeUnit;
    p.deviceValue = RangeUnitToMm;
    p.writeProtected = IsWriteProtected;
    p.noNumberIsMissing = true;
    p.cancelKeepMask = pcore::TrimFlags::kKeepForUserTrim;
    p.tableReadSteps = kTableReadSteps;
    p.texts = {{3006, "DIALOG4_TITLE"},      {3002, "DIALOG4_STATIC_S0"},  {3010, "DIALOG4_STATIC_S1"},
               {3011, "DIALOG4_STATIC_S2"},  {3012, "DIALOG4_STATIC_S3"},  {3013, "DIALOG4_STATIC_S4"},
               {15026, "DIALOG4_STATIC_S5"}, {3014, "DIALOG4_STATIC_S6"},  {15023, "DIALOG4_STATIC_S7"},
               {15024, "DIALOG4_STATIC_S8"}, {3008, "DIALOG4_STATIC_S11"}, {19085, "DIALOG4_STATIC_S9"},
               {19086, "DIALOG4_STATIC_S10"}, {17053, "DIALOG4_BUTTON_S1"}, {17054, "DIALOG4_BUTTON_S2"},
               {17055, "DIALOG4_BUTTON_S0"}, {17048, "DIALOG4_BUTTON_S3"}, {pcore::kIdReadButton, "read"},
               {pcore::kIdWriteButton, "write"}, {pcore::kIdEntryFailedText, "enter_failed"},
               {pcore::kIdReenterButton, "resend"}};
    static const char* const kCollectKeys[kRows] = {
        "DIALOG4_BUTTON_S4",  "DIALOG4_BUTTON_S5",  "DIALOG4_BUTTON_S6",  "DIALOG4_BUTTON_S7",
        "DIALOG4_BUTTON_S8",  "DIALOG4_BUTTON_S9",  "DIALOG4_BUTTON_S10", "DIALOG4_BUTTON_S11",
        "DIALOG4_BUTTON_S12", "DIALOG4_BUTTON_S13", "DIALOG4_BUTTON_S14"};
    for (int i = 0; i < kRows; ++i) p.texts.push_back({p.collectIds[static_cast<size_t>(i)], kCollectKeys[i]});
    return p;
}

pcore::CollectPopupParams LevelUserCollectParams() {
    pcore::CollectPopupParams p;
    p.dialogId = CUTColPresSnsrDlg::kDialogId;
    p.titleKey = "UT_TITLE";
    p.pollOperation = kOpCollect;
    p.request = {33, {4, 4, 4, 4}};
    p.fields = {{pcore::kIdCollectValue, [] { return static_cast<float>(MmToRangeUnit(LevelData().Float1Sensor.Float())); }, 3}};
    p.editable = true;
    p.unitText = [] { return LevelData().PvRangeUnit.FormatText(); };
    p.labelKeys = {{3011, "UT_S0"}, {3010, "UT_S1"}};
    p.sampleRecords = {&LevelData().Float1Sensor};
    p.pollPeriodMs = g_LevelCollectTiming.samplePeriodMs;
    p.okId = kIdLevelCollectOk;
    return p;
}

plat::DialogTemplate CUTColPresSnsrDlg::Template() {
    return LevelCollectTemplate({kDialogId, "User Calibration --- Collection", 3011, 3010, pcore::kIdCollectValue, true});
}

CUserTrimDlg::CUserTrimDlg(pcore::PointTrimParams params) : pcore::CUserTrimDlg(std::move(params)) {}

plat::DialogTemplate CUserTrimDlg::Template() {
    const pcore::PointTrimParams p = LevelUserTrimParams();
    return pcore::PointTrimTemplate(p, pcore::PointTrimSide(p, {3002, 3010, 3011, 3012, 3013, 3008, 3014, 15023, 15024, 15026}));
}

int32_t CUserTrimDlg::ReadSettings() {
    LevelDeviceData& d = LevelData();
    const std::vector<pcore::ReadStep> steps = {
        {14, {}, {&d.SensorLimitsUnit, &d.SensorUpperLimit, &d.SensorLowerLimit}},
        {15, {}, {&d.PvRangeUnit, &d.PvUpperRangeValue, &d.PvLowerRangeValue, &d.WriteProtect}},
        pcore::MakerReadStep(pcore::kSubTrimState, {&d.TrimFlags, &d.TrimFlags2}),
        pcore::MakerReadStep(pcore::kSubUserTrimCount, {&d.UserTrimPointCount}),
    };
    return RunLevelRead(m_hWnd, kEntrySteps, pcore::kReadStale, steps);
}

std::unique_ptr<pcore::CCollectPopup> CUserTrimDlg::NewCollectPopup() const {
    return std::make_unique<CUTColPresSnsrDlg>();
}

}  // namespace pcore2
