/*
 * Describes two sampling popups, one for capacitance and one for linearisation, as data, so that
 * one dialog class serves both. CollectParams turns a form into the popup's polling settings and
 * Template turns it into the dialog layout. The forms refer to the device records and to the
 * shared sample periods, which are looked up when needed.
 */
#include "tavik/collect_popup.h"

#include <algorithm>

#include "plugincore2/level_collect.h"
#include "tavik/device_data.h"

namespace tavik {

SamplePeriods g_SamplePeriods;

namespace {

constexpr int kIdGroup = 3011, kIdLabel = 3010;
constexpr int32_t kOpCapacitanceCollect = 55, kOpLineCollect = 11;
constexpr int kSampleDecimals = 3;

// The record is reached through functions, so building this constant does not call Data() during
// static initialisation. The unit is fixed text here, hence the null unit function; kLine takes
// its unit from a device record instead.
const CollectForm kCapacitance{
    12066,
    "用户校准---传感器采集值",
    "用户校准---传感器采集值",
    "传感器值",
    "采集值",
    "pF",
    kOpCapacitanceCollect,
    {33, {kCapacitanceVariable, kCapacitanceVariable, kCapacitanceVariable, kCapacitanceVariable}},
    &SamplePeriods::capacitancePeriodMs,
    []() -> pcore::HartVariable& { return Data().DevVar7Value; },
    [] { return Data().DevVar7Value.Float(); },
    nullptr,
};

const CollectForm kLine{
    12038,
    "Linearisation --- Collection",
    "LT_TITLE",
    "LT_S0",
    "LT_S1",
    "",
    kOpLineCollect,
    {33, {kSensorVariable, 0, 1, 2}},
    &SamplePeriods::linePeriodMs,
    []() -> pcore::HartVariable& { return Data().DeviceVariable4Value; },
    [] { return Data().DeviceVariable4Value.Float(); },
    [] { return Data().DeviceVariable4Unit.FormatText(); },
};

}  // namespace

const CollectForm& CapacitanceCollectForm() { return kCapacitance; }
const CollectForm& LineCollectForm() { return kLine; }

pcore::CollectPopupParams CollectParams(const CollectForm& form) {
    pcore::CollectPopupParams p;
    p.dialogId = form.dialogId;
    p.titleKey = form.titleKey;
    p.pollOperation = form.pollOperation;
    p.request = form.request;
    p.fields = {{pcore::kIdCollectValue, form.value, kSampleDecimals}};
    p.editable = false;
    p.unitText = form.unit;
    p.labelKeys = {{kIdGroup, form.groupKey}, {kIdLabel, form.labelKey}};
    p.sampleRecords = {&form.record()};
    // The period is read afresh on each call, and a period of 0 is raised to 1 ms.
    p.pollPeriodMs = std::max<uint32_t>(1, g_SamplePeriods.*form.period);
    p.okId = pcore2::kIdLevelCollectOk;
    return p;
}

plat::DialogTemplate CCollectDlg::Template(const CollectForm& form) {
    plat::DialogTemplate t =
        pcore2::LevelCollectTemplate({form.dialogId, form.caption, kIdGroup, kIdLabel, pcore::kIdCollectValue, false});
    for (plat::ControlTemplate& c : t.controls)
        if (c.id == pcore::kIdCollectUnit) c.text = form.unitText;
    return t;
}

}  // namespace tavik
