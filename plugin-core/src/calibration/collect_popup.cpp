// The collect popups.
#include "plugincore/calibration/collect_popup.h"

#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_variables.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/paced_loop.h"
#include "plugincore/page_base.h"
#include "plugincore/page_routines.h"

namespace pcore {

CollectTiming g_CollectTiming;
CalibrationModel g_CalibrationModel;

namespace {

constexpr int kIdValueGroup = 3011;
constexpr int kIdValueLabel = 3010;

}  // namespace

// An empty list stands for a model without a density read, so callers append the result without
// testing the model themselves.
std::vector<ReadStep> DensityReadSteps() {
    const CalibrationModel& m = g_CalibrationModel;
    if (!m.readsDensity) return {};
    return {{m.densityRead.command, RequestOf(m.densityRead), {&g_DeviceData.MediumDensity}}};
}

// The hook is asked on each call, so the record may change between calls. The pointer it returns
// is dereferenced at once and must not be null.
HartVariable& LineSensorRecord() {
    return g_CalibrationModel.lineSensorRecord ? *g_CalibrationModel.lineSensorRecord() : g_DeviceData.DevVar4Value;
}

HartChoiceVariable& LineSensorUnitRecord() {
    return g_CalibrationModel.lineSensorUnitRecord ? *g_CalibrationModel.lineSensorUnitRecord() : g_DeviceData.DevVar4Unit;
}

// The base class is initialised before params_, so params.dialogId is read before params is moved
// from. The body uses params_ for the same reason.
CCollectPopup::CCollectPopup(CollectPopupParams params)
    : plat::Dialog(g_PluginModule, params.dialogId), params_(std::move(params)) {
    // values_, edits_ and params_.fields run in parallel: index i means the same field in all
    // three, and their sizes stay equal for the popup's life.
    values_.assign(params_.fields.size(), 0.0f);
    for (size_t i = 0; i < params_.fields.size(); ++i) edits_.push_back(std::make_unique<CDDLEdit>());
}

CCollectPopup::~CCollectPopup() = default;

// The edits are attached, the texts set and OK disabled before the worker starts, because the poll
// posts its samples to this window and OnSample writes to these controls.
plat::BOOL CCollectPopup::OnInitDialog() {
    plat::Dialog::OnInitDialog();
    for (size_t i = 0; i < edits_.size(); ++i) {
        edits_[i]->SubclassDlgItem(params_.fields[i].editId, m_hWnd);
        edits_[i]->SetHighlighting(false);
        edits_[i]->SetReadOnly(!params_.editable);
    }
    SetDialogFont(m_hWnd);
    InitDictTexts();
    plat::SetWindowFont(m_hWnd, DialogFont(), true);
    // OK stays off until OnSample has a good sample, so an empty popup cannot be accepted.
    plat::EnableWindow(GetDlgItem(params_.okId), false);
    // The poll takes the worker unless an operation still runs; the popup
    // then stays empty and only Cancel is of use.
    if (!IsWorkerBusy()) StartWorkerOperation(this, params_.pollOperation);
    return plat::TRUE;
}

void CCollectPopup::InitDictTexts() {
    SetDlgItemDictText(m_hWnd, params_.okId, "ok");
    SetDlgItemDictText(m_hWnd, params_.cancelId, "cancel");
    for (const auto& [id, key] : params_.labelKeys) SetDlgItemDictText(m_hWnd, id, key, ":");
    SetWindowText(GetDictText(params_.titleKey));
}

OperationResult CCollectPopup::RunOperation(int32_t) {
    PollSensorValue();
    return NotPosted();
}

// Runs on the worker thread. The request is built once and sent again in each round. The window is
// reached only through a copied handle and posted messages, so the controls are touched by
// OnSample alone.
void CCollectPopup::PollSensorValue() {
    HartRequest request;
    for (uint8_t b : params_.request.data) request.Byte(b);
    const plat::HWND hwnd = m_hWnd;
    // A period of 0 in the parameters means the shared default from g_CollectTiming.
    RunPacedLoop(params_.pollPeriodMs ? params_.pollPeriodMs : g_CollectTiming.pollPeriodMs, IsWorkerBusy, [&] {
        // The lock covers the transaction and the validity check, so OnSample cannot read the
        // records while a reply is half decoded. The price is that OnSample may wait as long as
        // one transaction.
        mutex_.Lock();
        // Marking the records stale first exposes a reply that does not refresh them: such a
        // record is still not valid afterwards, and the check below turns the result from 1 into
        // 0. With no sample records listed, the transaction's own result stands.
        for (HartVariable* v : params_.sampleRecords) v->status = kVariableStale;
        HartReplyBuffer reply{};
        // A long-frame reply to a good transaction is decoded into the records.
        int32_t result = params_.transaction ? params_.transaction()
                                             : RunCommandStep(params_.request.command, request, reply);
        for (const HartVariable* v : params_.sampleRecords)
            if (result == 1 && !v->IsValid()) result = 0;
        mutex_.Unlock();
        // Posting returns at once. A blocking send could deadlock, since the UI thread may be
        // waiting for this worker in StopPoll.
        plat::PostMessage(hwnd, marbolt::WM_PAGE_SAMPLE, static_cast<plat::WPARAM>(result), 0);
    });
}

void CCollectPopup::OnSample(int32_t result) {
    // Samples still queued when the poll stopped change nothing. The wait
    // for the lock serves the UI, so OK may have ended the poll meanwhile.
    if (stopped_) return;
    mutex_.Lock();
    if (stopped_) {
        mutex_.Unlock();
        return;
    }
    // Only a result of 1 shows values and enables OK; any other result takes the branch that
    // empties the popup.
    if (result == 1) {
        for (size_t i = 0; i < edits_.size(); ++i) {
            const float v = params_.fields[i].read ? params_.fields[i].read() : 0.0f;
            // The newest sample is kept even for a field the operator typed over. OnBnClickedOk
            // later replaces values_ with what the edits hold.
            values_[i] = v;
            CDDLEdit& edit = *edits_[i];
            // A value the operator typed over stays until OK.
            if (params_.editable && edit.IsModified()) continue;
            const CollectField& f = params_.fields[i];
            // A field's own formatter wins. Otherwise kPopupDecimals as the field's decimals
            // stands for the popup-wide setting. Only the text is rounded; the full sample follows
            // as the stored value.
            edit.SetText(f.format ? f.format(v)
                                  : FormatFloat(v, f.decimals == kPopupDecimals ? params_.decimals : f.decimals));
            edit.SetStoredValue(v);
        }
        for (const CollectField& f : params_.fields) {
            if (f.unitId == 0 || !f.unitText) continue;
            const std::string unit = f.unitText();
            // The text is set only when it differs, which spares a redraw with every sample.
            if (GetDlgItemText(f.unitId) != unit) SetDlgItemText(f.unitId, unit);
        }
        plat::EnableWindow(GetDlgItem(params_.okId), true);
        if (params_.unitText) {
            // unit_ is kept even when the popup has no control for it.
            unit_ = params_.unitText();
            if (params_.unitId != 0 && GetDlgItemText(params_.unitId) != unit_) SetDlgItemText(params_.unitId, unit_);
        }
    } else {
        // A failed sample clears every field, typed ones included, as IsModified is not asked
        // here. With OK off as well, an old number cannot be accepted after the link is lost.
        for (size_t i = 0; i < edits_.size(); ++i) {
            values_[i] = 0.0f;
            edits_[i]->ClearValue();
        }
        plat::EnableWindow(GetDlgItem(params_.okId), false);
    }
    mutex_.Unlock();
}

// Ends the poll before the popup goes. The stop is requested, the worker is waited for, and only
// then is stopped_ set, which makes OnSample drop whatever is still queued. The host is marked
// busy for the whole time, including the closing pause.
void CCollectPopup::StopPoll() {
    CallHost(marbolt::HostSetBusy);
    plat::BeginWaitCursor();
    RequestWorkerStop();
    WaitForWorkerIdle();
    stopped_ = true;
    // As with the poll period, 0 selects the shared default.
    plat::Pause(params_.endPauseMs ? params_.endPauseMs : g_CollectTiming.endPauseMs);
    CallHost(marbolt::HostSetIdle);
    plat::EndWaitCursor();
}

void CCollectPopup::OnBnClickedOk() {
    StopPoll();
    // The edits are read after the poll has stopped, so no late sample can replace the operator's
    // number, and before EndDialog, while the controls still exist. CollectPoint takes the value
    // after DoModal has returned.
    for (size_t i = 0; i < edits_.size(); ++i) values_[i] = edits_[i]->GetFloatValue();
    EndDialog(plat::IDOK);
}

void CCollectPopup::OnBnClickedCancel() {
    StopPoll();
    // The qualified call goes straight to the base class. An unqualified OnCancel would come back
    // here through the override below and never end.
    plat::Dialog::OnCancel();
}

// Enter would end the popup without stopping its poll; only the buttons end it.
void CCollectPopup::OnOK() {}

// Esc and the caption's close box arrive here, so they stop the poll just as the Cancel button
// does.
void CCollectPopup::OnCancel() { OnBnClickedCancel(); }

bool CCollectPopup::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED && id == params_.okId) {
        // A click on a disabled OK is swallowed: the result is true either way, so the base class
        // does not see it.
        if (plat::IsWindowEnabled(GetDlgItem(params_.okId))) OnBnClickedOk();
        return true;
    }
    if (code == plat::BN_CLICKED && id == params_.cancelId) {
        OnBnClickedCancel();
        return true;
    }
    return plat::Dialog::OnCommand(id, code, control);
}

plat::LRESULT CCollectPopup::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == marbolt::WM_PAGE_SAMPLE) {
        OnSample(static_cast<int32_t>(wParam));
        return 0;
    }
    // Ended without its buttons (the program ends): the poll goes first.
    if (msg == plat::WM_DESTROY && StopWorkerFor(this)) stopped_ = true;
    // state starts at 0, so a host call that fills in nothing leaves the normal cursor. Returning
    // TRUE keeps Windows from putting the default cursor back.
    if (msg == plat::WM_SETCURSOR) {
        int32_t state = 0;
        CallHost(marbolt::HostGetCommState, nullptr, 0, nullptr, 0, &state);
        if (state == 2) {
            plat::SetCursor(plat::LoadSystemCursor(plat::IDC_WAIT));
            return plat::TRUE;
        }
    }
    return plat::Dialog::WindowProc(msg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The two pressure popups

namespace {

float SensorValue() { return LineSensorRecord().Float(); }
std::string SensorUnit() { return LineSensorUnitRecord().FormatText(); }

// The sample is in kPa and is converted with the range unit the device record holds at that
// moment. RangeUnitText reads the same record, so number and unit shown together match.
float PressureInRangeUnit() {
    const float kpa = g_CalibrationModel.userCollectKpa ? g_CalibrationModel.userCollectKpa()
                                                        : g_DeviceData.DevVar81Value.Float();
    return static_cast<float>(DeviceToRangeUnit(kpa));
}

HartVariable* UserCollectRecord() {
    return g_CalibrationModel.userCollectRecord ? g_CalibrationModel.userCollectRecord() : &g_DeviceData.DevVar81Value;
}
std::string RangeUnitText() { return g_DeviceData.RangeUnit.FormatText(); }

constexpr const char* kLineCaption = "线性化---采集";
constexpr const char* kUserCaption = "用户校准---采集";

}  // namespace

// The line popup shows the sensor record unconverted, in the sensor's own unit, and lets the
// operator type over it.
CollectPopupParams LineCollectParams() {
    CollectPopupParams p;
    p.dialogId = CLTColPresSnsrDlg::kDialogId;
    p.titleKey = "LINECOL_DLG_TITLE";
    p.pollOperation = 8;
    p.request = g_CalibrationModel.lineCollectRequest;
    p.fields = {{kIdCollectValue, SensorValue}};
    p.editable = true;
    p.unitText = SensorUnit;
    p.labelKeys = {{kIdValueGroup, "LINECOL_DLG_STATIC_S0"}, {kIdValueLabel, "LINECOL_DLG_STATIC_S1"}};
    // The record's address is fixed when the parameters are built, whereas SensorValue looks the
    // record up again for each sample.
    if (g_CalibrationModel.undecodedSampleFails) p.sampleRecords = {&LineSensorRecord()};
    return p;
}

CollectPopupParams UserCollectParams() {
    CollectPopupParams p;
    p.dialogId = CUTColPresSnsrDlg::kDialogId;
    // The built-in caption is the title's dictionary key.
    p.titleKey = kUserCaption;
    p.pollOperation = 11;
    // CUTColPresSnsrDlg::Template gives the button this same id. If the two differed, neither
    // enabling OK nor the click in OnCommand would find it.
    p.okId = g_CalibrationModel.userCollectOk;
    p.request = g_CalibrationModel.userCollectRequest;
    p.fields = {{kIdCollectValue, PressureInRangeUnit}};
    p.editable = false;
    p.unitText = RangeUnitText;
    p.labelKeys = {{kIdValueGroup, "USERCOL_DLG_STATIC_S0"}, {kIdValueLabel, "USERCOL_DLG_STATIC_S1"}};
    if (g_CalibrationModel.undecodedSampleFails) p.sampleRecords = {UserCollectRecord()};
    return p;
}

plat::DialogTemplate CollectPopupFrame(int dialogId, int cx, int cy, const std::string& caption) {
    plat::DialogTemplate t;
    t.id = dialogId;
    t.cx = cx;
    t.cy = cy;
    t.caption = caption;
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::DS_MODALFRAME | plat::DS_CENTER;
    return t;
}

// The editable flag here and the one in CollectPopupParams describe the same edit and have to
// agree, since OnInitDialog sets the read-only state again.
plat::DialogTemplate CollectPopupTemplate(int dialogId, const std::string& caption, bool editable,
                                          const CollectPopupIds& ids) {
    plat::DialogTemplate t = CollectPopupFrame(dialogId, 210, 84, caption);
    // The two 50-wide buttons with a gap of 6 are centred: 52 units are free on the left, and 210
    // - 158 = 52 on the right.
    t.controls = {
        plat::GroupBox("", kIdValueGroup, 7, 5, 196, 46),
        plat::RText("", kIdValueLabel, 11, 25, 77, 10),
        plat::EditText(ids.value, 90, 23, 70, 13, plat::ES_AUTOHSCROLL | (editable ? 0u : plat::ES_READONLY)),
        plat::LText("", kIdCollectUnit, 162, 25, 38, 10),
        plat::DefPushButton("OK", ids.ok, 52, 60, 50, 16, plat::WS_DISABLED),
        plat::PushButton("Cancel", ids.cancel, 108, 60, 50, 16),
    };
    return t;
}

plat::DialogTemplate CLTColPresSnsrDlg::Template() { return CollectPopupTemplate(kDialogId, kLineCaption, true); }
plat::DialogTemplate CUTColPresSnsrDlg::Template() {
    CollectPopupIds ids;
    ids.ok = g_CalibrationModel.userCollectOk;
    return CollectPopupTemplate(kDialogId, kUserCaption, false, ids);
}

}  // namespace pcore
