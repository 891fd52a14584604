/*
 * Sets up two sampling popups: one polls a single device variable for a linearisation point, the
 * other polls two maker readings for a compensation cell. Both parameter functions start from the
 * plugincore defaults and then replace the request or transaction, the fields, the unit text and
 * the records that make up a sample. The fields take their numbers from Data(), so they show what
 * the last decoded reply left there. AddStaticPressurePopups puts both templates into the module's
 * resources.
 */
#include "fluvot3v20/gp_collect_popups.h"

#include <algorithm>

#include "fluvot3v20/device_data.h"
#include "plugincore/host_link.h"
#include "plugincore/pages/temp_trim_dialog.h"

namespace fluvot3v20 {

namespace {

float SensorSignal() { return Data().VariableValue(kGpSensorVariable)->Float(); }
std::string SensorUnit() { return Data().VariableUnit(kGpSensorVariable)->FormatText(); }

float SensorTemperature() { return Data().SensorTempReading.Float(); }
float StaticPressure() { return Data().MakerReading5.Float(); }
std::string RangeUnitText() { return Data().RangeUnit.FormatText(); }

// One cycle of the compensation popup: reading 4, then, when it came, 5.
int32_t ReadTemperatureAndPressure() {
    // A failure of the first request is returned unchanged, so a result of 1 stands for both
    // readings.
    int32_t r = pcore::RunCommandStep(kCmdReadings, pcore::HartRequest().Byte(4));
    if (r == 1) r = pcore::RunCommandStep(kCmdReadings, pcore::HartRequest().Byte(5));
    return r;
}

}  // namespace

pcore::CollectPopupParams GpLineCollectParams(int dialogId) {
    pcore::CollectPopupParams p = pcore::LineCollectParams();
    p.dialogId = dialogId;
    p.pollOperation = kOpLineCollectPoll;
    // The request has four variable slots, and the one variable wanted fills them all.
    p.request = {kCmdDeviceVariables,
                 {kGpSensorVariable, kGpSensorVariable, kGpSensorVariable, kGpSensorVariable}};
    p.fields = {{pcore::kIdCollectValue, SensorSignal}};
    p.unitText = SensorUnit;
    // A reply without variable 32 is no sample.
    p.sampleRecords = {Data().VariableValue(kGpSensorVariable)};
    return p;
}

plat::DialogTemplate CGPLineTrimCollectDlg::TemplateOf(int dialogId, const std::string& caption) {
    plat::DialogTemplate t = pcore::CollectPopupTemplate(dialogId, caption, true);
    // This sets the template's starting text; the running popup gets its unit from SensorUnit.
    for (plat::ControlTemplate& c : t.controls)
        if (c.id == pcore::kIdCollectUnit) c.text = "mV";
    return t;
}

plat::DialogTemplate CGPLineTrimCollectDlg::Template() { return TemplateOf(kDialogId, "压力线性化采集"); }

pcore::CollectPopupParams GpTempCollectParams() {
    pcore::CollectPopupParams p = pcore::TempCollectParams();
    p.dialogId = CGPTempCollectDlg::kDialogId;
    p.titleKey = "静压温度补偿---采集";
    p.pollOperation = kOpGpTempCollectPoll;
    p.transaction = ReadTemperatureAndPressure;
    p.fields = {{pcore::kIdTempCollectTemperature, SensorTemperature, 3},
                {pcore::kIdTempCollectPressure, StaticPressure, 4}};
    p.unitText = RangeUnitText;
    // Temperature and pressure belong to one sample, so both records are listed.
    p.sampleRecords = {&Data().SensorTempReading, &Data().MakerReading5};
    p.pollPeriodMs = 300;
    p.labelKeys = {{3010, "数据采集"}, {3011, "温度传感器值"}, {3012, "压力值"}};
    return p;
}

plat::DialogTemplate CGPTempCollectDlg::Template() {
    plat::DialogTemplate t = pcore::CTempCollectDlg::Template();
    t.id = kDialogId;
    t.caption = "静压温度补偿---采集";
    return t;
}

void AddStaticPressurePopups(plat::ModuleResources& r) {
    r.dialogs.push_back(CGPLineTrimCollectDlg::Template());
    r.dialogs.push_back(CGPTempCollectDlg::Template());
    // The cell buttons' pictures, unless the compensation page brought them.
    const bool pictures = std::any_of(r.bitmaps.begin(), r.bitmaps.end(),
                                      [](const plat::ImageResource& b) { return b.id == pcore::kCollectBitmapNormal; });
    if (!pictures) pcore::CTempTrimDlg::AddPictures(r);
}

}  // namespace fluvot3v20
