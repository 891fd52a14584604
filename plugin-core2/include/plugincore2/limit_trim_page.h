// The level plug-ins' limit trim page: the lower and upper limit trims
// (typed in the range unit, sent with 131 and 130), the PV offset (a reading
// collected through the popup and the value it shall become, in mm with the
// maker's 201 sub-command 0x09), the trim state and the cancel of chosen
// trims. The flag bits, the cancel masks and the commands are the form's.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/calibration/collect_popup.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/host_link.h"
#include "plugincore/page_base.h"

namespace pcore2 {

// A message box of the page: dictionary key (null: none), caption key and
// style.
struct LimitTrimBox {
    const char* key = nullptr;
    const char* caption = "error";
    plat::UINT style = plat::MB_OK | plat::MB_ICONERROR;
};

// The page's buttons and edits a model numbers apart (offsetState 0: no
// edit of the offset's state).
struct LimitTrimIds {
    int lowerState = 30026, writeOffset = 30020, cancelTrim = 30021, collect = 30022, offsetState = 0;
};

// The operations of the read, write and cancel buttons (2: the read of
// everything).
struct LimitTrimOperations {
    int32_t readTrimData = 14, readPointShift = 32, writeOffset = 15, cancelTrim = 30, readTrimState = 31;
};

struct LimitTrimForm {
    int dialogId = 12089;
    LimitTrimIds ids;
    LimitTrimOperations operations;
    // The labels set at start (empty: the level texts).
    std::span<const pcore::DictLabel> labels;
    uint8_t lowerCommand = 131, upperCommand = 130;
    // Trim-state flag bits of the maker's sub-command 0x00.
    uint8_t lowerBit = 0x10, upperBit = 0x08, offsetBit = 0x20;
    // What cancelling each trim leaves of the flags: a limit trim's cancel
    // takes the PV offset with it.
    uint8_t cancelLowerMask = 0xCF, cancelUpperMask = 0xD7, cancelOffsetMask = 0xDF;
    uint32_t upperTrimPauseMs = 500;
    // The limit trim commands go with one attempt (three again after them,
    // whatever their result).
    bool singleAttemptTrims = false;
    // Messages (dictionary keys) where a model has more than the level
    // texts: an empty lower or upper entry, an empty collected or target
    // value of the PV offset (null: the message of an entry that is no
    // number), and no trim held to cancel (null: the none-chosen one).
    const char* lowerEmptyKey = nullptr;
    const char* upperEmptyKey = nullptr;
    const char* collectedEmptyKey = nullptr;
    const char* targetEmptyKey = nullptr;
    const char* nothingHeldKey = nullptr;
    // The captions of the empty entries: the limit trims', and the PV
    // offset's (null: "error" for the collected value, "note" for the
    // target; set: this caption, both as warnings).
    const char* lowerEmptyCaption = "error";
    const char* upperEmptyCaption = "error";
    const char* offsetEmptyCaption = nullptr;
    // The questions before a limit trim and before the PV offset (no key:
    // none), and the box of a failed PV offset write (no key: send_failed).
    LimitTrimBox lowerQuestion{"DIALOG6_MSG_S0", "note", plat::MB_YESNO | plat::MB_ICONWARNING};
    LimitTrimBox upperQuestion{"DIALOG6_MSG_S1", "note", plat::MB_YESNO | plat::MB_ICONWARNING};
    LimitTrimBox offsetQuestion{"DIALOG6_MSG_S2", "note", plat::MB_YESNO | plat::MB_ICONWARNING};
    LimitTrimBox offsetFailed;
    // No cancel box ticked (no key: the cancel ends silently).
    LimitTrimBox noneChosen{"DIALOG6_MSG_S3"};
    // Values in the range unit, kept in mm by the device; without it they
    // go and come as they stand (percent), the limit trims with the fixed
    // unit byte, and the unit labels keep the template's texts.
    bool rangeUnitValues = true;
    uint8_t fixedUnitByte = 0;
    int valueDecimals = -1;
    // The PV offset write first reads the range and a sample (200).
    bool offsetSamplesFirst = true;
    // The stored values are read and shown only for the trims held; without
    // it every value is read when stale and shown, the PV offset's target
    // too, and every operation shows everything after it.
    bool heldTrimsOnly = true;
    // Cancelling the PV offset also clears its value (201/0x09, store);
    // the cancel asks first; the cancel reads the flags back at the end.
    bool cancelClearsOffset = true;
    bool cancelAsks = true;
    bool cancelReadsBack = false;
    // The collect popup and the decimals of the value it hands back.
    pcore::CollectPopupParams (*collectParams)() = nullptr;
    int collectedDecimals = -1;
    // The cancel question: DIALOG6_MSG_S4 alone, or with names set, that
    // text, the chosen trims' names (lower, upper, offset) each in double
    // quotes and joined by ", ", and the closing text.
    std::array<const char*, 3> cancelNameKeys = {};
    const char* cancelQuestionKey = "DIALOG6_MSG_S4";
    const char* cancelQuestionEndKey = nullptr;
    const char* cancelCaption = "note";
    // The cancel boxes follow the trims the device holds (a box only for a
    // trim done), else the write protection.
    bool cancelBoxesByFlags = false;
};

const LimitTrimForm& DefaultLimitTrimForm();

// The maker requests of the page: a read (202, 5 bytes), a flag write
// (201/0x00), a bare sub-command (201, zeros after it) and the PV offset
// (201/0x09: collected and target in mm, byte 10 the mm code).
pcore::HartRequest MakerRead(uint8_t sub);
pcore::HartRequest MakerFlagsWrite(uint8_t flags, uint8_t flags2);
pcore::HartRequest MakerBareWrite(uint8_t sub);
pcore::HartRequest PvOffsetWrite(float collectedMm, float targetMm);
// Reads the trim flags that a write of them takes (202/0x00): a reply that
// leaves them undecoded (a short frame, an error code, no data) fails (0).
int32_t ReadFlagsForWrite();

// The PV offset's collect popup: the device's raw level (200 selector 3)
// in the range unit, every 100 ms.
pcore::CollectPopupParams LevelCollectParams();
class CHighLowColDlg : public pcore::CCollectPopup {
public:
    static constexpr int kDialogId = 12130;
    CHighLowColDlg() : CCollectPopup(LevelCollectParams()) {}
    static plat::DialogTemplate Template();
};

class CHighLowTrimDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12089;
    explicit CHighLowTrimDlg(const LimitTrimForm& form = DefaultLimitTrimForm())
        : PageBase(form.dialogId), form_(form) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    // The two limit trims, the offset write and the cancel; the Read
    // button's read-all reads back.
    std::vector<WriteOperation> WriteOperations() const override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool UsesSharedCursor() const override { return true; }

protected:
    // What a later model's page words otherwise: the PV offset's read and
    // write (a migration of its own) and the display.
    virtual int32_t ReadPointShift();
    virtual int32_t WritePointShift();
    virtual void ShowDeviceValues();
    // A routine's result, "send_failed" after a failure; 1 or 0.
    int32_t Reported(int32_t r);
    bool Confirm(const LimitTrimBox& question);
    // An entry that is empty (its box) or no number ("err_input_data").
    bool Refused(const std::string& text, const char* emptyKey, const char* caption, plat::UINT style);
    float ValueOf(const pcore::HartVariable& v) const;
    void ShowTrimValue(pcore::CDDLEdit& edit, const pcore::HartVariable& v);
    void ShowStates(bool limits, bool statics);
    const LimitTrimForm& TrimForm() const { return form_; }

private:
    int32_t ReadSettings(int mode);
    int32_t LimitTrim(bool upper);
    int32_t ReadTrimData();
    int32_t ReadTrimState();
    int32_t CancelTrim();
    std::string CancelQuestion(bool lower, bool upper, bool offset) const;
    void EnableCancelBoxes();
    void ShowLimitValues();
    void OnCollect();

    const LimitTrimForm& form_;
    pcore::CDDLEdit lowerState_, upperState_, lowerCollected_, upperCollected_, lowerTrimmed_, upperTrimmed_,
        offsetCollected_, offsetState_;
};

}  // namespace pcore2
