/*
 * Adapts the shared user-trim page and calibration model to this transmitter. One parameter set
 * feeds both the dialog template and the page object, so control ids and behaviour stay in step.
 * InitialiseCalibration separately fills the global calibration model, whose collect callbacks
 * read device variable 9 from the device data.
 */
#include "praxowd/user_trim_page.h"

#include "plugincore/calibration/calibration_model.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"
#include "praxowd/device_data.h"

namespace praxowd {

using namespace pcore;

namespace {

constexpr int kIdCancelTrim = 12061;
// The first row's collect button and the collect popup's OK.
constexpr int kIdFirstCollect = 2016, kIdCollectOk = 2016;
constexpr int32_t kEntrySteps = 6;
constexpr int32_t kTableReadSteps = 8;
constexpr uint8_t kVariable9 = 9;

}  // namespace

// Starts from the shared parameters for kUserTrimPoints rows and overrides what differs here;
// fields not assigned keep the shared values.
PointTrimParams UserTrimParams() {
    PointTrimParams p = pcore::UserTrimParams(kUserTrimPoints);
    // Only the first row's id changes, and it must do so before the loop below, which reads
    // collectIds to caption the buttons.
    p.collectIds[0] = kIdFirstCollect;
    p.loadButton = 0;
    p.saveButton = 0;
    p.cancelButton = kIdCancelTrim;
    p.cancelOp = kOpUserTrimCancel;
    p.showOps = {kOpEnterRead};
    p.keepMask = kUserTrimKeepMask;
    p.showEchoedPoints = true;
    p.entrySteps = kEntrySteps;
    p.collectedMissingKey = "err_coll_value_empty";
    // This assignment replaces the whole list, so the collect captions have to be appended after
    // it.
    p.texts = {{3006, "USERTRIM_DLG_TITLE"},      {3002, "USERTRIM_DLG_STATIC_S0"},  {3010, "USERTRIM_DLG_STATIC_S1"},
               {3011, "USERTRIM_DLG_STATIC_S2"},  {3013, "USERTRIM_DLG_STATIC_S3"},  {3012, "USERTRIM_DLG_STATIC_S4"},
               {3014, "USERTRIM_DLG_STATIC_S5"},  {15023, "USERTRIM_DLG_STATIC_S7"}, {15024, "USERTRIM_DLG_STATIC_S8"},
               {3008, "USERTRIM_DLG_STATIC_S9"},  {19085, "USERTRIM_DLG_STATIC_S10"}, {19086, "USERTRIM_DLG_STATIC_S11"},
               {17055, "USERTRIM_DLG_BTN_S0"},    {kIdCancelTrim, "USERTRIM_DLG_BTN_S1"}, {kIdReadButton, "read"},
               {kIdWriteButton, "write"},          {kIdEntryFailedText, "enter_failed"}, {kIdReenterButton, "resend"}};
    // One key per row, in row order. More than five points would leave null keys at the end.
    const char* const collectKeys[kUserTrimPoints] = {"USERTRIM_DLG_BTN_S2", "USERTRIM_DLG_BTN_S3", "USERTRIM_DLG_BTN_S4",
                                                      "USERTRIM_DLG_BTN_S5", "USERTRIM_DLG_BTN_S6"};
    for (int i = 0; i < kUserTrimPoints; ++i) p.texts.push_back({p.collectIds[static_cast<size_t>(i)], collectKeys[i]});
    return p;
}

// The unqualified name finds this namespace's UserTrimParams ahead of the pcore one; both the page
// and the template depend on that.
PageBase* NewUserTrimPage(int) { return new CUserTrimDlg(UserTrimParams()); }

plat::DialogTemplate UserTrimTemplate() { return CUserTrimDlg::Template(UserTrimParams()); }

void InitialiseCalibration() {
    CalibrationModel& m = g_CalibrationModel;
    m.userTrimRows = kUserTrimPoints;
    m.userCollectOk = kIdCollectOk;
    // All four slots of the request ask for the same variable, the one the two callbacks below
    // take their sample from.
    m.userCollectRequest = {kCmdDeviceVariables, {kVariable9, kVariable9, kVariable9, kVariable9}};
    // The record is looked up when the callback runs, not at set-up, so each call sees the value
    // held at that moment.
    m.userCollectKpa = [] { return Data().DeviceVariable9Value.Float(); };
    m.userCollectRecord = []() -> HartVariable* { return &Data().DeviceVariable9Value; };
    m.undecodedSampleFails = true;
    m.readsDensity = false;
    m.userTableReadSteps = kTableReadSteps;
    m.sensorWorkMode = false;
}

}  // namespace praxowd
