// The collect popups of the calibration pages: a small modal dialog that
// polls one HART request on the page worker, shows the live value(s) of the
// device and hands them back on OK. It owns the page worker while it is
// open, so no page operation can run meanwhile; OK and Cancel return only
// once the poll has ended.
//
// One class, parameterised: what differs between the popups (dialog, title,
// request, values and their edits, unit text, editability) is a
// CollectPopupParams. A popup that shows further values adds fields.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sync.h"
#include "platform/ui_dialog.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/hart_variables.h"
#include "plugincore/page_worker.h"

namespace pcore {

// Control numbers the collect popups share.
inline constexpr int kIdCollectOk = 3030;
inline constexpr int kIdCollectCancel = 3001;
inline constexpr int kIdCollectValue = 19090;
inline constexpr int kIdCollectUnit = 18253;

// A field shown with the popup's decimals.
inline constexpr int kPopupDecimals = -100;

// The request of one poll cycle: command, its data bytes; the reply is
// decoded as that command.
struct CollectRequest {
    uint8_t command = 233;
    std::vector<uint8_t> data;
};

// One value the popup shows: its edit and where the value comes from (read
// on the UI thread after a good sample, under the popup's lock).
struct CollectField {
    int editId = kIdCollectValue;
    float (*read)() = nullptr;
    int decimals = kPopupDecimals;  // kPopupDecimals: the popup's own
    // The field's own unit label and the text it shows after a good sample
    // (0 / null: the label stays as the template has it).
    int unitId = 0;
    std::string (*unitText)() = nullptr;
    // The text the edit shows for a value (null: FormatFloat with the
    // field's decimals).
    std::string (*format)(float value) = nullptr;
};

struct CollectPopupParams {
    int dialogId = 0;
    std::string titleKey;        // dictionary key of the window title
    int32_t pollOperation = 0;   // worker operation of the poll
    CollectRequest request;
    std::vector<CollectField> fields;
    bool editable = false;       // the operator may type over the value
    int unitId = kIdCollectUnit; // 0: no unit text
    std::string (*unitText)() = nullptr;
    // Labels and group boxes: control, dictionary key (shown with ":").
    std::vector<std::pair<int, std::string>> labelKeys;
    int decimals = 3;
    // The records a good poll decodes (none: the send result alone counts).
    // A reply that leaves one of them undecoded (not a long frame, an error
    // response, too short) counts as a failed poll, so the popup never
    // offers the reading of an earlier poll as the present one.
    std::vector<HartVariable*> sampleRecords;
    // The popup's own poll period (0: g_CollectTiming's) and OK button.
    uint32_t pollPeriodMs = 0;
    int okId = kIdCollectOk;
    int cancelId = kIdCollectCancel;
    // A transaction of the model's own in place of the HART request (a
    // Modbus read); its result is the cycle's.
    int32_t (*transaction)() = nullptr;
    // The pause of OK and Cancel after the poll has stopped (0:
    // g_CollectTiming's).
    uint32_t endPauseMs = 0;
};

// The waits of the popups (tests shorten them).
struct CollectTiming {
    uint32_t pollPeriodMs = 800;  // from the start of a cycle, a failed one too, to the next
    uint32_t endPauseMs = 300;    // after the poll has stopped, before OK/Cancel return
};
extern CollectTiming g_CollectTiming;

class CCollectPopup : public plat::Dialog, public WorkerClient {
public:
    explicit CCollectPopup(CollectPopupParams params);
    ~CCollectPopup() override;

    // The value of field i as handed back (valid after IDOK).
    float Value(size_t i = 0) const { return i < values_.size() ? values_[i] : 0.0f; }
    const std::string& UnitText() const { return unit_; }
    const CollectPopupParams& Params() const { return params_; }

    // Worker thread: the poll loop, while the worker is busy.
    OperationResult RunOperation(int32_t operation) override;
    plat::HWND WorkerWindow() const override { return GetSafeHwnd(); }

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void OnOK() override;
    void OnCancel() override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

protected:
    // WM_PAGE_SAMPLE: result of the cycle's transaction (1 success).
    virtual void OnSample(int32_t result);
    virtual void InitDictTexts();
    // OK: the poll ends, then the values are taken from the edits.
    virtual void OnBnClickedOk();
    // Cancel (and Escape): the poll ends, the dialog ends with IDCANCEL.
    void OnBnClickedCancel();
    // Ends the poll: host busy, busy cleared, the worker awaited, the pause,
    // host idle.
    void StopPoll();
    void PollSensorValue();
    CDDLEdit& Edit(size_t i) { return *edits_[i]; }

    CollectPopupParams params_;
    std::vector<float> values_;
    std::string unit_;
    plat::Mutex mutex_;

private:
    std::vector<std::unique_ptr<CDDLEdit>> edits_;
    bool stopped_ = false;
};

// The linearisation popup: the raw sensor value (device variable 4) as the
// device gives it, in that variable's unit; the operator may type over it.
CollectPopupParams LineCollectParams();
// The user-trim popup: the pressure of the user trim's input in the range
// unit, read-only; the request per model (CalibrationModel).
CollectPopupParams UserCollectParams();

class CLTColPresSnsrDlg : public CCollectPopup {
public:
    static constexpr int kDialogId = 12115;
    CLTColPresSnsrDlg() : CCollectPopup(LineCollectParams()) {}
    static plat::DialogTemplate Template();
};

class CUTColPresSnsrDlg : public CCollectPopup {
public:
    static constexpr int kDialogId = 12038;
    CUTColPresSnsrDlg() : CCollectPopup(UserCollectParams()) {}
    static plat::DialogTemplate Template();
};

// The frame of a popup's template: a centred modal dialog of that size.
plat::DialogTemplate CollectPopupFrame(int dialogId, int cx, int cy, const std::string& caption);

// The numbers of a popup's value edit and buttons.
struct CollectPopupIds {
    int value = kIdCollectValue;
    int ok = kIdCollectOk;
    int cancel = kIdCollectCancel;
};

// The template both popups are built on: group box, label, value edit,
// unit, OK and Cancel.
plat::DialogTemplate CollectPopupTemplate(int dialogId, const std::string& caption, bool editable,
                                          const CollectPopupIds& ids = {});

}  // namespace pcore
