/*
 * Builds the parameters and layouts of two popups that show readings while they are collected, a
 * temperature and DP pair and a single resistance, and puts both layouts into the module's
 * resources. Both parameter builders go through CollectDialogParams, which takes the end pause
 * from g_CollectWaits, and then set their own fields. The read functions look into the device data
 * at each call, so a popup shows what was last decoded into those records.
 */
#include "fluvot3v20/collect_dialogs.h"

#include <algorithm>

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/monitor_page.h"
#include "fluvot3v20/unit_conversion.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "praxot2v0b/calibration_pages.h"

namespace fluvot3v20 {

CollectWaits g_CollectWaits;

namespace {

constexpr uint8_t kResistanceVariable = 33;

// The stored reading is converted with the range unit held at the moment of the call, so a change
// of RangeUnit shows at the next read.
float DpInRangeUnit() {
    FluvoT3V20DeviceData& d = Data();
    return ConvertToDisplayUnit(d.PressureReading.Float(), static_cast<uint8_t>(d.RangeUnit.UInt()));
}

// Without a record for variable 33 the field reads 0 instead of failing.
float Resistance() {
    const HartVariable* v = Data().VariableValue(kResistanceVariable);
    return v ? v->Float() : 0.0f;
}

}  // namespace

pcore::CollectPopupParams CollectDialogParams(int dialogId, const std::string& titleKey, int32_t pollOperation) {
    pcore::CollectPopupParams p;
    p.dialogId = dialogId;
    p.titleKey = titleKey;
    p.pollOperation = pollOperation;
    p.endPauseMs = g_CollectWaits.endPauseMs;
    return p;
}

pcore::CollectPopupParams DPTempCollectParams() {
    // PraxoT4's dialog on maker 200 selector 4 (a reading counts once both
    // values are decoded), with this model's pressure conversion.
    pcore::CollectPopupParams p = praxot2v0b::TempCollectParams();
    // Only the end pause is taken from this frame; the rest of p stays as the base dialog has it,
    // apart from the field changes below.
    const pcore::CollectPopupParams frame = CollectDialogParams(p.dialogId, p.titleKey, p.pollOperation);
    p.endPauseMs = frame.endPauseMs;
    p.fields[0].decimals = 3;
    p.fields[1].read = DpInRangeUnit;
    p.fields[1].decimals = 4;
    return p;
}

std::string ReadingText(float value) {
    // A reading that rounds to zero shows without a sign, as on the monitor.
    return MonitorValueText(plat::SafeFormat("%.03f", double(value)));
}

pcore::CollectPopupParams ReadTempParams() {
    pcore::CollectPopupParams p = CollectDialogParams(CReadTempDlg::kDialogId, "采集值", kOpReadTempPoll);
    // This popup has its own end pause, which must be set after CollectDialogParams has filled in
    // the general one.
    p.endPauseMs = g_CollectWaits.readTempEndPauseMs;
    p.request = {kCmdDeviceVariables,
                 {kResistanceVariable, kResistanceVariable, kResistanceVariable, kResistanceVariable}};
    pcore::CollectField f;
    f.editId = CReadTempDlg::kIdValue;
    f.read = Resistance;
    f.decimals = 3;
    f.format = ReadingText;
    p.fields = {f};
    p.unitId = 0;
    if (HartVariable* v = Data().VariableValue(kResistanceVariable)) p.sampleRecords = {v};
    return p;
}

void CReadTempDlg::InitDictTexts() {
    pcore::SetDlgItemDictText(m_hWnd, kIdGroup, "当前采集值", ":");
    pcore::SetDlgItemDictText(m_hWnd, kIdLabel, "采集值");
    pcore::SetDlgItemDictText(m_hWnd, pcore::kIdCollectOk, "ok");
    pcore::SetDlgItemDictText(m_hWnd, pcore::kIdCollectCancel, "cancel");
    SetWindowText(pcore::GetDictText(Params().titleKey));
}

plat::DialogTemplate CReadTempDlg::Template() {
    plat::DialogTemplate t = pcore::CollectPopupFrame(kDialogId, 210, 84, "采集值");
    t.controls = {
        plat::GroupBox("", kIdGroup, 7, 5, 196, 46),
        plat::RText("", kIdLabel, 12, 25, 62, 10),
        plat::EditText(kIdValue, 78, 23, 80, 13, plat::ES_AUTOHSCROLL | plat::ES_READONLY),
        plat::LText("ohm", kIdUnit, 162, 25, 38, 10),
        plat::DefPushButton("OK", pcore::kIdCollectOk, 52, 60, 50, 16, plat::WS_DISABLED),
        plat::PushButton("Cancel", pcore::kIdCollectCancel, 108, 60, 50, 16),
    };
    return t;
}

// Adds a layout only if no dialog with its id is in the list yet, so a second call adds nothing
// and a layout already there is kept.
void AddCollectDialogTemplates(plat::ModuleResources& resources) {
    for (plat::DialogTemplate (*layout)() : {pcore::CTempCollectDlg::Template, CReadTempDlg::Template}) {
        plat::DialogTemplate t = layout();
        const bool present = std::any_of(resources.dialogs.begin(), resources.dialogs.end(),
                                         [&](const plat::DialogTemplate& d) { return d.id == t.id; });
        if (!present) resources.dialogs.push_back(std::move(t));
    }
}

}  // namespace fluvot3v20
