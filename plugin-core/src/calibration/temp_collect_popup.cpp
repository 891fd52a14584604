// The temperature collect popup.
#include "plugincore/calibration/temp_collect_popup.h"

#include "plugincore/calibration/calibration_model.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_variables.h"
#include "plugincore/pages/temp_trim_routines.h"

namespace pcore {

namespace {

// Supplies the parameters and the dialog layout of a popup that polls the device and displays two
// readings. TempCollectParams binds each read-only field to a getter over the shared g_DeviceData,
// so what is displayed comes from the device record and not from the poll reply itself. Template
// lays out the same control ids, and the two must stay in step for values, unit and captions to
// land in the right controls.
constexpr int kIdGroup = 3010;
constexpr int kIdTemperatureLabel = 3011;
constexpr int kIdPressureLabel = 3012;
constexpr const char* kCaption = "温度补偿---采集值";

float SensorTemperature() { return g_DeviceData.DevVar84Value.Float(); }

float CompensationInput() {
    // The stored reading is converted to the current range unit, the same unit that RangeUnitText
    // names beside the field.
    return static_cast<float>(DeviceToRangeUnit(g_DeviceData.DevVar80Value.Float()));
}

std::string RangeUnitText() { return g_DeviceData.RangeUnit.FormatText(); }

}  // namespace

CollectPopupParams TempCollectParams() {
    CollectPopupParams p;
    p.dialogId = CTempCollectDlg::kDialogId;
    p.titleKey = "TEMPCOL_DLG_TITLE";
    p.pollOperation = kOpTempCollectPoll;
    p.request = {233, {0x80, 0x84}};
    p.fields = {{kIdTempCollectTemperature, SensorTemperature, 3}, {kIdTempCollectPressure, CompensationInput, 4}};
    p.editable = false;
    p.unitId = kIdTempCollectUnit;
    // The function is passed, not its result, so the unit can be looked up after the device data
    // has changed.
    p.unitText = RangeUnitText;
    p.labelKeys = {{kIdGroup, "TEMPCOL_DLG_STATIC_S0"},
                   {kIdTemperatureLabel, "TEMPCOL_DLG_STATIC_S1"},
                   {kIdPressureLabel, "TEMPCOL_DLG_STATIC_S2"}};
    return p;
}

plat::DialogTemplate CTempCollectDlg::Template() {
    plat::DialogTemplate t = CollectPopupFrame(kDialogId, 271, 107, kCaption);
    // The group box and both labels start empty because their captions come from labelKeys.
    t.controls = {
        plat::GroupBox("", kIdGroup, 7, 5, 257, 68),
        plat::RText("", kIdTemperatureLabel, 12, 25, 110, 10),
        plat::EditText(kIdTempCollectTemperature, 126, 23, 80, 13, plat::ES_AUTOHSCROLL | plat::ES_READONLY),
        plat::LText("degC", kIdTempCollectTemperatureUnit, 210, 25, 48, 10),
        plat::RText("", kIdPressureLabel, 12, 47, 110, 10),
        plat::EditText(kIdTempCollectPressure, 126, 45, 80, 13, plat::ES_AUTOHSCROLL | plat::ES_READONLY),
        plat::LText("kPa", kIdTempCollectUnit, 210, 47, 48, 10),
        plat::DefPushButton("OK", kIdCollectOk, 80, 83, 50, 16, plat::WS_DISABLED),
        plat::PushButton("Cancel", kIdCollectCancel, 140, 83, 50, 16),
    };
    return t;
}

}  // namespace pcore
