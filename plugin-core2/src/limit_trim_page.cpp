// The level limit trim page and its collect popup.
#include "plugincore2/limit_trim_page.h"

#include <algorithm>

#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_page.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_collect.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/level_worker.h"
#include "plugincore2/loop_current_page.h"

namespace pcore2 {

namespace {

enum LimitOperation : int32_t {
    kOpReadAll = 2,
    kOpReadTrimData = 14,
    kOpWritePointShift = 15,
    kOpCancelTrim = 30,
    kOpReadTrimState = 31,
    kOpReadPointShift = 32,
    kOpLowerTrim = 33,
    kOpUpperTrim = 34,
};

constexpr uint8_t kSubFlags = 0x00, kSubLower = 0x06, kSubUpper = 0x07, kSubOffset = 0x09;
constexpr uint8_t kSubStore = 0xFE, kSubEnd = 0xFF;
constexpr uint8_t kRawLevelSelector = 3;

constexpr int kIdLowerEntry = 15004, kIdUpperEntry = 19008, kIdOffsetTarget = 15007;
constexpr int kIdLowerState = 30026, kIdUpperState = 19009;
constexpr int kIdLowerCollected = 2015, kIdUpperCollected = 2013, kIdLowerTrimmed = 2014, kIdUpperTrimmed = 15006;
constexpr int kIdOffsetCollected = 15008;
constexpr int kIdLowerTrim = 2016, kIdUpperTrim = 19045, kIdReadTrimData = 19046;
constexpr int kIdReadOffset = 3001, kIdWriteOffset = 30020, kIdCollect = 30022;
constexpr int kIdReadState = 19047, kIdCancelTrim = 30021;
constexpr int kIdLowerStatic = 18225, kIdUpperStatic = 18226, kIdOffsetStatic = 18227;
constexpr int kIdCancelLower = 19073, kIdCancelUpper = 13002, kIdCancelOffset = 13003;
constexpr int kCancelBoxes[] = {kIdCancelLower, kIdCancelUpper, kIdCancelOffset};
constexpr int kIdCollectedTitle = 17080, kIdTargetTitle = 17079;
constexpr int kUnitStatics[] = {3011, 3012, 3013, 3014, 15023, 15024};

constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "DIALOG6_TITLE", false},  {15025, "DIALOG6_STATIC_S0", false},
    {15026, "DIALOG6_STATIC_S1", false},            {17076, "DIALOG6_STATIC_S1", false},
    {kIdLowerTrim, "DIALOG6_BUTTON_S0", false},     {kIdUpperTrim, "DIALOG6_BUTTON_S1", false},
    {17086, "DIALOG6_STATIC_S2", false},            {17081, "DIALOG6_STATIC_S3", false},
    {17082, "DIALOG6_STATIC_S4", false},            {17083, "DIALOG6_STATIC_S5", false},
    {17085, "DIALOG6_STATIC_S6", false},            {17084, "DIALOG6_STATIC_S7", false},
    {kIdReadTrimData, "read", false},               {17078, "DIALOG6_STATIC_S8", false},
    {3010, "DIALOG6_STATIC_S15", false},            {kIdCollectedTitle, "DIALOG6_STATIC_S9", false},
    {kIdCollect, "DIALOG6_BUTTON_S2", false},       {kIdTargetTitle, "DIALOG6_STATIC_S10", false},
    {kIdReadOffset, "read", false},                 {kIdWriteOffset, "write", false},
    {18220, "DIALOG6_STATIC_S11", false},           {18221, "DIALOG6_STATIC_S12", false},
    {18222, "DIALOG6_STATIC_S13", false},           {18223, "DIALOG6_STATIC_S14", false},
    {kIdLowerStatic, "not_trimed", false},          {kIdUpperStatic, "not_trimed", false},
    {kIdOffsetStatic, "not_trimed", false},         {kIdCancelLower, "DIALOG6_CHECK_S0", false},
    {kIdCancelUpper, "DIALOG6_CHECK_S1", false},    {kIdCancelOffset, "DIALOG6_CHECK_S2", false},
    {kIdReadState, "read", false},                  {kIdCancelTrim, "write", false},
    {pcore::kIdEntryFailedText, "enter_failed", false}, {pcore::kIdReenterButton, "resend", false},
};

uint8_t RangeUnit() { return static_cast<uint8_t>(LevelData().PvRangeUnit.UInt()); }
float InRangeUnit(const pcore::HartVariable& mm) { return ConvertMmToLengthUnit(RangeUnit(), mm.Float()); }
std::string TrimText(bool trimmed) { return pcore::GetDictText(trimmed ? "trimed" : "not_trimed"); }

// Pads a 201 request to its 20 bytes.
pcore::HartRequest Padded(pcore::HartRequest q) {
    while (q.Length() < pcore::MakerRequestFrame::kWriteLength) q.Byte(0);
    return q;
}

}  // namespace

const LimitTrimForm& DefaultLimitTrimForm() {
    static const LimitTrimForm form;
    return form;
}

pcore::HartRequest MakerRead(uint8_t sub) { return Guarded().Byte(sub).Byte(0).Byte(0); }
pcore::HartRequest MakerFlagsWrite(uint8_t flags, uint8_t flags2) {
    return Padded(Guarded().Byte(kSubFlags).Byte(flags).Byte(flags2));
}
pcore::HartRequest MakerBareWrite(uint8_t sub) { return Padded(Guarded().Byte(sub)); }
pcore::HartRequest PvOffsetWrite(float collectedMm, float targetMm) {
    return Padded(Guarded().Byte(kSubOffset).Byte(0).Byte(0).Byte(0).Float(collectedMm).Byte(kUnitMillimetre).Float(targetMm));
}

int32_t ReadFlagsForWrite() {
    LevelDeviceData& d = LevelData();
    return pcore::RunPageStepAfresh(202, MakerRead(kSubFlags), {&d.TrimFlags, &d.TrimFlags2});
}

// ---------------------------------------------------------------------------
// The collect popup

pcore::CollectPopupParams LevelCollectParams() {
    pcore::CollectPopupParams p;
    p.dialogId = CHighLowColDlg::kDialogId;
    p.titleKey = "HLT_TITLE";
    p.pollOperation = 11;
    p.request = {200, {kRawLevelSelector}};
    p.fields = {{15004, [] { return InRangeUnit(LevelData().TrimCollectValue); }, -1}};
    p.unitText = [] { return LevelData().PvRangeUnit.FormatText(); };
    p.labelKeys = {{3008, "HLT_STATIC_S0"}, {3010, "HLT_STATIC_S1"}};
    p.sampleRecords = {&LevelData().TrimCollectValue};
    p.pollPeriodMs = 100;
    p.okId = kIdLevelCollectOk;
    return p;
}

plat::DialogTemplate CHighLowColDlg::Template() {
    return LevelCollectTemplate({kDialogId, "Collect Value", 3008, 3010, 15004, false});
}

// ---------------------------------------------------------------------------
// The page

plat::DialogTemplate CHighLowTrimDlg::Template() {
    constexpr uint32_t ro = plat::ES_READONLY | plat::ES_AUTOHSCROLL;
    constexpr int c1 = 96, c2 = 214, w = 70;
    std::vector<plat::ControlTemplate> b = {
        plat::LText("", 15025, 10, 26, 200, 10),
        plat::LText("", 15026, 16, 42, 78, 10),
        plat::EditText(kIdLowerEntry, c1, 40, 70, 13, plat::ES_AUTOHSCROLL),
        plat::LText("", 3011, 170, 42, 36, 10),
        plat::PushButton("", kIdLowerTrim, 214, 39, 80, 15),
        plat::LText("", 17076, 16, 60, 78, 10),
        plat::EditText(kIdUpperEntry, c1, 58, 70, 13, plat::ES_AUTOHSCROLL),
        plat::LText("", 3012, 170, 60, 36, 10),
        plat::PushButton("", kIdUpperTrim, 214, 57, 80, 15),
        plat::EtchedLine(18228, 10, 78, 400),
        plat::LText("", 17086, 10, 84, 200, 10),
        plat::PushButton("", kIdReadTrimData, 330, 82, 60, 15),
        plat::LText("", 17081, c1, 98, w, 10),
        plat::LText("", 17082, c2, 98, w, 10),
        plat::LText("", 17083, 16, 112, 78, 10),
        // The states take the longest of them ("Не откалибровано").
        plat::EditText(kIdLowerState, c1, 110, w + 10, 13, ro),
        plat::EditText(kIdUpperState, c2, 110, w + 10, 13, ro),
        plat::LText("", 17085, 16, 128, 78, 10),
        plat::EditText(kIdLowerCollected, c1, 126, w, 13, ro),
        plat::LText("", 3014, c1 + w + 4, 128, 36, 10),
        plat::EditText(kIdUpperCollected, c2, 126, w, 13, ro),
        plat::LText("", 15024, c2 + w + 4, 128, 36, 10),
        plat::LText("", 17084, 16, 144, 78, 10),
        plat::EditText(kIdLowerTrimmed, c1, 142, w, 13, ro),
        plat::LText("", 3013, c1 + w + 4, 144, 36, 10),
        plat::EditText(kIdUpperTrimmed, c2, 142, w, 13, ro),
        plat::LText("", 15023, c2 + w + 4, 144, 36, 10),
        plat::EtchedLine(18229, 10, 162, 400),
        plat::LText("", 17078, 10, 168, 200, 10),
        plat::LText("", kIdCollectedTitle, c1, 182, 110, 11),
        plat::LText("", kIdTargetTitle, c2, 182, 110, 11),
        plat::LText("", 3010, 16, 198, 78, 10),
        plat::EditText(kIdOffsetCollected, c1, 196, 70, 13, ro),
        plat::PushButton("", kIdCollect, c1 + 72, 195, 42, 15),
        plat::EditText(kIdOffsetTarget, c2, 196, 70, 13, plat::ES_AUTOHSCROLL),
        plat::PushButton("", kIdReadOffset, 290, 195, 50, 15),
        plat::PushButton("", kIdWriteOffset, 344, 195, 50, 15),
        plat::EtchedLine(18230, 10, 216, 400),
        plat::LText("", 18220, 10, 222, 200, 10),
    };
    const int rows[][3] = {{18221, kIdLowerStatic, kIdCancelLower},
                           {18222, kIdUpperStatic, kIdCancelUpper},
                           {18223, kIdOffsetStatic, kIdCancelOffset}};
    for (int i = 0; i < 3; ++i) {
        const int y = 238 + 15 * i;
        b.push_back(plat::LText("", rows[i][0], 16, y, 110, 10));
        b.push_back(plat::LText("", rows[i][1], 130, y, 80, 10));
        b.push_back(plat::CheckBox("", rows[i][2], 214, y - 1, 150, 12));
    }
    b.push_back(plat::PushButton("", kIdReadState, 214, 286, 60, 15));
    b.push_back(plat::PushButton("", kIdCancelTrim, 280, 286, 60, 15));
    return pcore::PageTemplate(kDialogId, 420, 310, "Transmitter Trim", std::move(b));
}

plat::BOOL CHighLowTrimDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    if (form_.ids.offsetState) offsetState_.SubclassDlgItem(form_.ids.offsetState, m_hWnd);
    const std::pair<pcore::CDDLEdit*, int> edits[] = {
        {&lowerState_, form_.ids.lowerState},  {&upperState_, kIdUpperState},
        {&lowerCollected_, kIdLowerCollected}, {&upperCollected_, kIdUpperCollected},
        {&lowerTrimmed_, kIdLowerTrimmed},     {&upperTrimmed_, kIdUpperTrimmed},
        {&offsetCollected_, kIdOffsetCollected}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    pcore::SetDialogFont(m_hWnd);
    pcore::SetDictLabels(m_hWnd, form_.labels.empty() ? std::span<const pcore::DictLabel>(kLabels) : form_.labels);
    return plat::TRUE;
}

float CHighLowTrimDlg::ValueOf(const pcore::HartVariable& v) const {
    return form_.rangeUnitValues ? InRangeUnit(v) : v.Float();
}

void CHighLowTrimDlg::ShowTrimValue(pcore::CDDLEdit& edit, const pcore::HartVariable& v) {
    pcore::ShowValue(edit, ValueOf(v), form_.valueDecimals);
}

// ---------------------------------------------------------------------------
// Device routines (worker thread)

int32_t CHighLowTrimDlg::Reported(int32_t r) {
    // Anything but a success is a failure: a code of the host's serial port
    // too.
    if (r == 1) return 1;
    pcore::ShowSendFailed(m_hWnd);
    return 0;
}

bool CHighLowTrimDlg::Confirm(const LimitTrimBox& question) {
    return !question.key || pcore::DictMessageBox(question.key, question.caption, m_hWnd, question.style) == plat::IDYES;
}

int32_t CHighLowTrimDlg::ReadSettings(int mode) {
    LevelDeviceData& d = LevelData();
    const bool all = mode == pcore::kReadAll;
    return Reported(pcore::RunProgressBracket(6, [&]() -> int32_t {
        int32_t r = 1;
        if (Form().readsAccessState) {
            if ((r = ReadMakerCmd239()) != 1) return r;
            pcore::CallHost(marbolt::HostStepProgress);
        }
        const auto step = [&](bool needed, uint8_t command, const pcore::HartRequest& q = {}) {
            if (r == 1 && needed) r = pcore::RunPageStep(command, q);
        };
        step(all || d.SensorLimitsUnit.IsStale() || d.SensorUpperLimit.IsStale() || d.SensorLowerLimit.IsStale(), 14);
        step(all || d.PvRangeUnit.IsStale() || d.PvUpperRangeValue.IsStale() || d.PvLowerRangeValue.IsStale() ||
                 d.WriteProtect.IsStale(),
             15);
        step((all && !form_.heldTrimsOnly) || d.TrimFlags.IsStale() || d.TrimFlags2.IsStale(), 202,
             MakerRead(kSubFlags));
        if (r != 1) return r;
        // The flags as they are now decide which stored values are read.
        // (Or every stored value, when stale or when everything is read.)
        const uint32_t flags = d.TrimFlags.UInt();
        const auto needed = [&](uint8_t bit, const pcore::HartVariable& v) {
            return form_.heldTrimsOnly ? (flags & bit) && v.IsStale() : all || v.IsStale();
        };
        step(needed(form_.lowerBit, d.LowerTrimValue2), 202, MakerRead(kSubLower));
        step(needed(form_.upperBit, d.UpperTrimValue2), 202, MakerRead(kSubUpper));
        step(needed(form_.offsetBit, d.ZeroTrimValue1), 202, MakerRead(kSubOffset));
        return r;
    }));
}

bool CHighLowTrimDlg::Refused(const std::string& text, const char* emptyKey, const char* caption, plat::UINT style) {
    if (emptyKey && plat::Trim(text).empty()) {
        pcore::DictMessageBox(emptyKey, caption, m_hWnd, style);
        return true;
    }
    if (plat::ParseTypedNumber(text)) return false;
    pcore::DictMessageBox("err_input_data", "error", m_hWnd, pcore::kErrorBox);
    return true;
}

int32_t CHighLowTrimDlg::LimitTrim(bool upper) {
    const std::string text = GetDlgItemText(upper ? kIdUpperEntry : kIdLowerEntry);
    if (Refused(text, upper ? form_.upperEmptyKey : form_.lowerEmptyKey,
                upper ? form_.upperEmptyCaption : form_.lowerEmptyCaption, pcore::kErrorBox))
        return 0;
    const auto v = plat::ParseTypedNumber(text);
    if (!Confirm(upper ? form_.upperQuestion : form_.lowerQuestion)) return 0;
    return Reported(pcore::RunProgressBracket(4, [&]() -> int32_t {
        if (upper) plat::Pause(form_.upperTrimPauseMs);
        int32_t r = pcore::RunPageStep(15);
        if (r != 1) return r;
        // The value goes as typed, in the range unit the device just gave
        // (or with the model's fixed unit byte).
        const uint8_t command = upper ? form_.upperCommand : form_.lowerCommand;
        const uint8_t unit = form_.fixedUnitByte ? form_.fixedUnitByte : RangeUnit();
        if (form_.singleAttemptTrims) pcore::SetHostAttempts(1);
        r = pcore::RunPageStep(command, pcore::HartRequest().Byte(unit).Float(static_cast<float>(*v)));
        if (form_.singleAttemptTrims) pcore::SetHostAttempts(3);
        if (r != 1) return r;
        if ((r = pcore::RunPageStep(202, MakerRead(kSubFlags))) != 1) return r;
        return pcore::RunPageStep(202, MakerRead(upper ? kSubUpper : kSubLower));
    }));
}

int32_t CHighLowTrimDlg::ReadTrimData() {
    return Reported(pcore::RunProgressBracket(4, [&]() -> int32_t {
        for (const auto& [command, q] : {std::pair{uint8_t{15}, pcore::HartRequest()},
                                         std::pair{uint8_t{202}, MakerRead(kSubFlags)},
                                         std::pair{uint8_t{202}, MakerRead(kSubLower)},
                                         std::pair{uint8_t{202}, MakerRead(kSubUpper)}})
            if (const int32_t r = pcore::RunPageStep(command, q); r != 1) return r;
        return 1;
    }));
}

int32_t CHighLowTrimDlg::ReadPointShift() {
    return Reported(pcore::RunProgressBracket(3, [&]() -> int32_t {
        int32_t r = pcore::RunPageStep(15);
        if (r == 1) r = pcore::RunPageStep(202, MakerRead(kSubFlags));
        if (r == 1) r = pcore::RunPageStep(202, MakerRead(kSubOffset));
        return r;
    }));
}

int32_t CHighLowTrimDlg::ReadTrimState() {
    return Reported(pcore::RunProgressBracket(1, [] { return pcore::RunPageStep(202, MakerRead(kSubFlags)); }));
}

int32_t CHighLowTrimDlg::WritePointShift() {
    const std::string collectedText = offsetCollected_.GetWindowText();
    const std::string targetText = GetDlgItemText(kIdOffsetTarget);
    const char* caption = form_.offsetEmptyCaption;
    if (Refused(collectedText, form_.collectedEmptyKey, caption ? caption : "error",
                caption ? pcore::kNoteBox : pcore::kErrorBox) ||
        Refused(targetText, form_.targetEmptyKey, caption ? caption : "note", pcore::kNoteBox))
        return 0;
    const auto collected = plat::ParseTypedNumber(collectedText);
    const auto target = plat::ParseTypedNumber(targetText);
    if (!Confirm(form_.offsetQuestion)) return 0;
    LevelDeviceData& d = LevelData();
    bool refused = false;
    const int32_t result = pcore::RunProgressBracket(form_.offsetSamplesFirst ? 8 : 5, [&]() -> int32_t {
        int32_t r = 1;
        // Without a service PIN the device's own refusal is the test.
        if (Form().writesNeedServicePin) {
            if ((r = ReadMakerCmd239()) != 1) return r;
            if (d.WriteProtect.Int() != 0 || d.ServicePinState.UInt() != 2) {
                refused = true;
                return 1;
            }
            pcore::CallHost(marbolt::HostStepProgress);
        }
        if (form_.offsetSamplesFirst) {
            if ((r = pcore::RunPageStep(15)) != 1) return r;
            if ((r = pcore::RunPageStep(200, pcore::HartRequest().Byte(kRawLevelSelector))) != 1) return r;
        }
        if (form_.rangeUnitValues) {
            const uint8_t unit = RangeUnit();
            r = pcore::RunPageStep(
                201, PvOffsetWrite(ConvertLengthUnitToMm(unit, *collected), ConvertLengthUnitToMm(unit, *target)));
        } else {
            r = pcore::RunPageStep(201, Padded(Guarded()
                                                   .Byte(kSubOffset)
                                                   .Byte(0)
                                                   .Byte(0)
                                                   .Byte(0)
                                                   .Float(static_cast<float>(*collected))
                                                   .Byte(0)
                                                   .Float(static_cast<float>(*target))));
        }
        if (r != 1) return r;
        if ((r = ReadFlagsForWrite()) != 1) return r;
        const uint8_t flags = static_cast<uint8_t>(d.TrimFlags.UInt() | form_.offsetBit);
        if ((r = pcore::RunPageStep(201, MakerFlagsWrite(flags, static_cast<uint8_t>(d.TrimFlags2.UInt())))) != 1)
            return r;
        if ((r = pcore::RunPageStep(201, MakerBareWrite(kSubStore))) != 1) return r;
        return pcore::RunPageStep(201, MakerBareWrite(kSubEnd));
    });
    if (refused) {
        pcore::DictMessageBox("pin_invalid", "error", m_hWnd, pcore::kErrorBox);
        return 1;
    }
    if (result != 1 && form_.offsetFailed.key) {
        pcore::DictFailureBox(form_.offsetFailed.key, form_.offsetFailed.caption, m_hWnd, form_.offsetFailed.style);
        return 0;
    }
    return Reported(result);
}

int32_t CHighLowTrimDlg::CancelTrim() {
    const bool lower = plat::IsDlgButtonChecked(m_hWnd, kIdCancelLower) != 0;
    const bool upper = plat::IsDlgButtonChecked(m_hWnd, kIdCancelUpper) != 0;
    const bool offset = plat::IsDlgButtonChecked(m_hWnd, kIdCancelOffset) != 0;
    const bool anyHeld = std::any_of(std::begin(kCancelBoxes), std::end(kCancelBoxes),
                                     [&](int id) { return plat::IsWindowEnabled(GetDlgItem(id)); });
    if (form_.nothingHeldKey && !anyHeld) {
        pcore::DictMessageBox(form_.nothingHeldKey, "error", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    if (!lower && !upper && !offset) {
        if (form_.noneChosen.key)
            pcore::DictMessageBox(form_.noneChosen.key, form_.noneChosen.caption, m_hWnd, form_.noneChosen.style);
        return 0;
    }
    if (form_.cancelAsks &&
        plat::MessageBox(m_hWnd, CancelQuestion(lower, upper, offset), pcore::GetDictText(form_.cancelCaption),
                         plat::MB_YESNO | plat::MB_ICONWARNING) != plat::IDYES)
        return 0;
    LevelDeviceData& d = LevelData();
    return Reported(pcore::RunProgressBracket(form_.cancelReadsBack ? 4 : 3, [&]() -> int32_t {
        int32_t r = ReadFlagsForWrite();
        if (r != 1) return r;
        uint8_t f = static_cast<uint8_t>(d.TrimFlags.UInt());
        if (lower) f &= form_.cancelLowerMask;
        if (upper) f &= form_.cancelUpperMask;
        if (offset) {
            f &= form_.cancelOffsetMask;
            if (form_.cancelClearsOffset) {
                if ((r = pcore::RunPageStep(201, MakerBareWrite(kSubOffset))) != 1) return r;
                if ((r = pcore::RunPageStep(201, MakerBareWrite(kSubStore))) != 1) return r;
            }
        }
        if ((r = pcore::RunPageStep(201, MakerFlagsWrite(f, static_cast<uint8_t>(d.TrimFlags2.UInt())))) != 1) return r;
        if ((r = pcore::RunPageStep(201, MakerBareWrite(kSubEnd))) != 1 || !form_.cancelReadsBack) return r;
        return pcore::RunPageStep(202, MakerRead(kSubFlags));
    }));
}

std::string CHighLowTrimDlg::CancelQuestion(bool lower, bool upper, bool offset) const {
    std::string q = pcore::GetDictText(form_.cancelQuestionKey);
    if (!form_.cancelNameKeys[0]) return q;
    const bool chosen[] = {lower, upper, offset};
    std::string names;
    for (size_t k = 0; k < 3; ++k) {
        if (!chosen[k]) continue;
        if (!names.empty()) names += ", ";
        names += "\"" + pcore::GetDictText(form_.cancelNameKeys[k]) + "\"";
    }
    return q + names + (form_.cancelQuestionEndKey ? pcore::GetDictText(form_.cancelQuestionEndKey) : "");
}

std::vector<pcore::WorkerClient::WriteOperation> CHighLowTrimDlg::WriteOperations() const {
    const LimitTrimOperations& ops = form_.operations;
    return {{kOpLowerTrim, kOpReadAll}, {kOpUpperTrim, kOpReadAll}, {ops.writeOffset, kOpReadAll},
            {ops.cancelTrim, kOpReadAll}};
}

pcore::OperationResult CHighLowTrimDlg::RunOperation(int32_t operation) {
    const LimitTrimOperations& ops = form_.operations;
    int32_t r = 0;
    if (operation == pcore::kOpEnterRead) r = ReadSettings(pcore::kReadStale);
    else if (operation == kOpReadAll) r = ReadSettings(pcore::kReadAll);
    else if (operation == kOpLowerTrim) r = LimitTrim(false);
    else if (operation == kOpUpperTrim) r = LimitTrim(true);
    else if (operation == ops.readTrimData) r = ReadTrimData();
    else if (operation == ops.readPointShift) r = ReadPointShift();
    else if (operation == ops.writeOffset) r = WritePointShift();
    else if (operation == ops.readTrimState) r = ReadTrimState();
    else if (operation == ops.cancelTrim) r = CancelTrim();
    else return UnservedOperation();
    return pcore::Posted(r);
}

// ---------------------------------------------------------------------------
// Showing (UI thread)

void CHighLowTrimDlg::ShowLimitValues() {
    const LevelDeviceData& d = LevelData();
    const std::pair<pcore::CDDLEdit*, const pcore::HartVariable*> values[] = {
        {&lowerTrimmed_, &d.LowerTrimValue2}, {&lowerCollected_, &d.LowerTrimValue1},
        {&upperTrimmed_, &d.UpperTrimValue2}, {&upperCollected_, &d.UpperTrimValue1}};
    for (auto [edit, v] : values) ShowTrimValue(*edit, *v);
}

void CHighLowTrimDlg::ShowStates(bool limits, bool statics) {
    const uint32_t flags = LevelData().TrimFlags.UInt();
    const bool lower = flags & form_.lowerBit, upper = flags & form_.upperBit, offset = flags & form_.offsetBit;
    if (limits) {
        lowerState_.SetText(TrimText(lower));
        upperState_.SetText(TrimText(upper));
        if (form_.ids.offsetState) offsetState_.SetText(TrimText(offset));
    }
    if (statics) {
        SetDlgItemText(kIdLowerStatic, TrimText(lower));
        SetDlgItemText(kIdUpperStatic, TrimText(upper));
        SetDlgItemText(kIdOffsetStatic, TrimText(offset));
    }
}

void CHighLowTrimDlg::ShowDeviceValues() {
    const LevelDeviceData& d = LevelData();
    const std::string unit = d.PvRangeUnit.FormatText();
    if (form_.rangeUnitValues)
        for (int id : kUnitStatics) SetDlgItemText(id, unit);
    const uint32_t flags = form_.heldTrimsOnly ? d.TrimFlags.UInt() : 0xFF;
    ShowStates(true, true);
    if (flags & form_.lowerBit) {
        ShowTrimValue(lowerTrimmed_, d.LowerTrimValue2);
        ShowTrimValue(lowerCollected_, d.LowerTrimValue1);
    }
    if (flags & form_.upperBit) {
        ShowTrimValue(upperTrimmed_, d.UpperTrimValue2);
        ShowTrimValue(upperCollected_, d.UpperTrimValue1);
    }
    if (flags & form_.offsetBit) ShowTrimValue(offsetCollected_, d.ZeroTrimValue1);
    if (!form_.heldTrimsOnly)
        SetDlgItemText(kIdOffsetTarget, pcore::FormatFloat(ValueOf(d.ZeroTrimValue2), form_.valueDecimals));
    if (form_.rangeUnitValues) {
        SetDlgItemText(kIdCollectedTitle, pcore::GetDictText("DIALOG6_STATIC_S9") + "(" + unit + ")");
        SetDlgItemText(kIdTargetTitle, pcore::GetDictText("DIALOG6_STATIC_S10") + "(" + unit + ")");
    }
    pcore::EnableControlsByWriteProtect(m_hWnd);
    EnableCancelBoxes();
}

void CHighLowTrimDlg::EnableCancelBoxes() {
    if (!form_.cancelBoxesByFlags) return;
    const uint32_t flags = LevelData().TrimFlags.UInt();
    const uint8_t bits[] = {form_.lowerBit, form_.upperBit, form_.offsetBit};
    for (size_t k = 0; k < 3; ++k) {
        plat::EnableWindow(GetDlgItem(kCancelBoxes[k]), (flags & bits[k]) != 0);
        if (!(flags & bits[k])) plat::CheckDlgButton(m_hWnd, kCancelBoxes[k], 0);
    }
}

plat::LRESULT CHighLowTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    if (operation == pcore::kOpEnterRead || operation == kOpReadAll) {
        if (result == 1 || operation == pcore::kOpEnterRead) pcore::ShowPageContent(m_hWnd, result == 1 ? 1 : 0);
        if (result == 1) {
            ShowDeviceValues();
            pcore::RedrawDialogControls(m_hWnd);
        }
        return 0;
    }
    if (result != 1) return 0;
    const LimitTrimOperations& ops = form_.operations;
    if (!form_.heldTrimsOnly) {
        ShowDeviceValues();
    } else if (operation == ops.readTrimData) {
        ShowStates(true, false);
        ShowLimitValues();
    } else if (operation == ops.readTrimState) {
        ShowStates(false, true);
        EnableCancelBoxes();
    } else if (operation == ops.readPointShift) {
        SetDlgItemText(kIdOffsetStatic, TrimText(LevelData().TrimFlags.UInt() & form_.offsetBit));
        ShowTrimValue(offsetCollected_, LevelData().ZeroTrimValue1);
    }
    return 0;
}

void CHighLowTrimDlg::OnCollect() {
    // The popup polls on the page worker: while an operation of the page
    // runs it is not opened, so two requests are never staged at once.
    if (pcore::RefuseWhileWorkerBusy()) return;
    pcore::CCollectPopup popup(form_.collectParams ? form_.collectParams() : LevelCollectParams());
    if (popup.DoModal(m_hWnd) == plat::IDOK)
        offsetCollected_.SetWindowText(pcore::FormatFloat(popup.Value(), form_.collectedDecimals));
}

bool CHighLowTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code != plat::BN_CLICKED) return PageBase::OnCommand(id, code, control);
    const LimitTrimIds& ids = form_.ids;
    const LimitTrimOperations& ops = form_.operations;
    const std::pair<int, int32_t> starts[] = {
        {kIdLowerTrim, kOpLowerTrim},           {kIdUpperTrim, kOpUpperTrim},
        {kIdReadTrimData, ops.readTrimData},    {kIdReadOffset, ops.readPointShift},
        {ids.writeOffset, ops.writeOffset},     {kIdReadState, ops.readTrimState},
        {ids.cancelTrim, ops.cancelTrim}};
    for (auto [button, op] : starts)
        if (id == button) {
            pcore::StartWorkerOperation(this, op);
            return true;
        }
    if (id == ids.collect) {
        OnCollect();
        return true;
    }
    return PageBase::OnCommand(id, code, control);
}

}  // namespace pcore2
