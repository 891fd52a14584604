// The sensor trim page.
#include "plugincore/calibration/sensor_trim_page.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_variables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"

namespace pcore {

// StandardTrim reads upperTrimPauseMs from here at the start of an upper trim; a lower trim starts
// without a pause.
SensorTrimTiming g_SensorTrimTiming;

namespace {

// Only these three ids are fixed here. The others come from operations_ at run time, which is why
// RunOperation and OnCommand search small tables instead of using a switch.
enum SensorTrimOperation : int32_t {
    kOpReadTrimData = 14,
    kOpWriteShift = 15,
    kOpZeroTrim = 27,
};

// Controls.
constexpr int kIdLowerInput = 15004, kIdUpperInput = 19008, kIdShiftInput = 15007;
// InitDictTexts repeats the button ids of this line and the next as plain numbers, so an id
// changed here has to be changed there too, or the button stays without a caption.
constexpr int kIdLowerButton = 3030, kIdUpperButton = 19045, kIdReadData = 19046, kIdZero = 12086;
constexpr int kIdReadShift = 3001, kIdWriteShift = 30020, kIdReadState = 19047, kIdCancel = 30021;
constexpr int kIdLowerStateText = 15015, kIdUpperStateText = 19009, kIdShiftStateText = 15009;
constexpr int kIdLowerRaw = 2015, kIdUpperRaw = 2013, kIdLowerStandard = 2014, kIdUpperStandard = 15006;
constexpr int kIdShiftValue = 15008;
constexpr int kIdLowerState = 18225, kIdUpperState = 18226, kIdZeroState = 18227;
constexpr int kIdCancelLower = 19073, kIdCancelUpper = 13002, kIdCancelShift = 13003;
// The same eight ids that Template passes to its unit helper. ShowDeviceValues rewrites them
// together, so a new unit label has to be added in both places.
constexpr int kUnitStatics[] = {3011, 3012, 3013, 3014, 15023, 15024, 3010, 3008};

constexpr uint8_t kCmdSensorLimits = 14, kCmdPvOutput = 15, kCmdPvZero = 43;
// The upper trim has the lower number of the pair. StandardTrim picks between the two by its upper
// argument.
constexpr uint8_t kCmdUpperTrim = 130, kCmdLowerTrim = 131, kCmdWriteAdditional = 167;
constexpr uint8_t kShiftSubCode = 9;
// ZeroTrimPv refuses to run while the PV unit has this code.
constexpr uint8_t kSpecialUnit = 253;

// Looks at g_DeviceData on each call, so within a routine the result changes once a trim state
// read has succeeded. Take a copy where one consistent value is needed, as ShowDeviceValues does.
uint8_t Flags() { return static_cast<uint8_t>(g_DeviceData.TrimFlags.UInt()); }
uint8_t RangeUnitCode() { return static_cast<uint8_t>(g_DeviceData.RangeUnit.UInt()); }

// One step of the frame: the command, and a progress step after success
// unless it is a routine's last step that takes none.
int32_t Step(uint8_t command, const HartRequest& request = {}, bool progress = true) {
    // A result of 1 is success. Anything else goes back unchanged and sends no progress, so
    // callers compare with 1 and not with "non-zero".
    const int32_t r = RunCommandStep(command, request);
    if (r == 1 && progress) CallHost(marbolt::HostStepProgress);
    return r;
}
int32_t MakerReadStep(uint8_t sub, bool progress = true) { return Step(kCmdMakerRead, MakerRequestFrame::Read(sub), progress); }

// The routines' frame: host busy, progress, the steps (the first failure
// ends them and is the result), end of progress, host idle; a result of 0
// is reported.
int32_t Frame(plat::HWND owner, int32_t steps, const std::function<int32_t()>& body) {
    // The steps value only announces the length of the progress display; body decides which
    // commands really run and may end early.
    const int32_t r = RunProgressBracket(steps, body);
    // Other results that are not 1 are returned without a message here, so the caller still has to
    // tell them from success.
    if (r == 0) ShowSendFailed(owner);
    return r;
}

bool Confirm(const char* key, const char* caption, plat::HWND owner) {
    return DictMessageBox(key, caption, owner, plat::MB_YESNO | plat::MB_ICONWARNING) == plat::IDYES;
}

void Refuse(const char* key, const char* caption, plat::HWND owner) {
    DictMessageBox(key, caption, owner, plat::MB_OK | plat::MB_ICONERROR);
}

// A device value (kPa, or the model's unit) in the PV unit, computed in
// double and rounded to a float.
float ToPvUnit(const HartVariable& v) { return static_cast<float>(DeviceToRangeUnit(v.Float(), RangeUnitCode())); }

// Sets the visible text and the stored number together. The text is limited to the given decimals
// while the stored number stays v itself, so 1.23456 at 3 decimals keeps its further digits in the
// stored value.
void ShowDeviceNumber(CDDLEdit& edit, double v, int decimals) {
    edit.SetText(FormatFloat(v, decimals));
    edit.SetStoredValue(v);
}

}  // namespace

// All three masks clear bit 0x20; the lower one also clears 0x10 and the upper one 0x08.
// Cancelling either trim therefore drops the shift's bit as well. From 0x38, lower alone gives
// 0x08, upper alone 0x10, shift alone 0x18, and lower with upper 0x00. The masks only clear bits,
// so their order does not matter and bits outside 0x38 are kept.
uint8_t CancelledTrimFlags(uint8_t flags, bool lower, bool upper, bool shift) {
    uint8_t n = flags;
    if (lower) n &= 0xCF;
    if (upper) n &= 0xD7;
    if (shift) n &= 0xDF;
    return n;
}

// The unit given here is only the starting text; ShowDeviceValues replaces it with the unit of the
// device's range.
plat::DialogTemplate CHighLowTrimDlg::Template() { return Template("kPa"); }

plat::DialogTemplate CHighLowTrimDlg::Template(const char* unitText) {
    using namespace plat;
    // The lower column starts at 96 and the upper one at 180, so a state field ends at 96 + 78 =
    // 174. A width above 84 would run into the upper column.
    constexpr int kStateWidth = 78;
    std::vector<ControlTemplate> b;
    // Texts are 10 units high and fields 12, so the y + 1 here and in the unit helper centres them
    // on the field of the same row.
    const auto label = [&](int id, int x, int y, int cx) { b.push_back(RText("", id, x, y + 1, cx, 10)); };
    const auto unit = [&](int id, int x, int y) { b.push_back(LText(unitText, id, x, y + 1, 24, 10)); };
    const auto edit = [&](int id, int x, int y, bool readOnly) {
        b.push_back(EditText(id, x, y, 56, 12, ES_AUTOHSCROLL | (readOnly ? ES_READONLY : 0u)));
    };
    // Lower and upper trim.
    b.push_back(LText("", 15025, 10, 26, 240, 10));
    label(15026, 10, 40, 82);
    edit(kIdLowerInput, 96, 40, false);
    unit(3011, 154, 40);
    b.push_back(PushButton("", kIdLowerButton, 184, 39, 70, 14));
    label(17076, 10, 58, 82);
    edit(kIdUpperInput, 96, 58, false);
    unit(3012, 154, 58);
    b.push_back(PushButton("", kIdUpperButton, 184, 57, 70, 14));
    // The trim data the device keeps.
    b.push_back(LText("", 17086, 10, 80, 240, 10));
    b.push_back(CText("", 17081, 96, 92, 56, 10));
    b.push_back(CText("", 17082, 180, 92, 56, 10));
    // The state texts are longer than the values and have no unit beside
    // them: their edits reach over the unit column.
    label(17083, 10, 104, 82);
    b.push_back(EditText(kIdLowerStateText, 96, 104, kStateWidth, 12, ES_AUTOHSCROLL | ES_READONLY));
    b.push_back(EditText(kIdUpperStateText, 180, 104, kStateWidth, 12, ES_AUTOHSCROLL | ES_READONLY));
    label(17085, 10, 120, 82);
    edit(kIdLowerRaw, 96, 120, true);
    unit(3014, 154, 120);
    edit(kIdUpperRaw, 180, 120, true);
    unit(15024, 238, 120);
    label(17084, 10, 136, 82);
    edit(kIdLowerStandard, 96, 136, true);
    unit(3013, 154, 136);
    edit(kIdUpperStandard, 180, 136, true);
    unit(15023, 238, 136);
    b.push_back(PushButton("", kIdReadData, 96, 154, 56, 14));
    // PV zero.
    b.push_back(LText("", 17087, 10, 180, 240, 10));
    b.push_back(PushButton("", kIdZero, 96, 192, 86, 14));
    // Any-point shift.
    b.push_back(Control("", IDC_STATIC, "Static", SS_ETCHEDVERT, 264, 26, 1, 230));
    // The right half starts at 270, beyond the divider at 264. The left half's last unit labels
    // end at 238 + 24 = 262, which leaves no room to widen them.
    b.push_back(LText("", 17078, 270, 26, 140, 10));
    label(17088, 270, 40, 62);
    b.push_back(EditText(kIdShiftStateText, 336, 40, 76, 12, ES_AUTOHSCROLL | ES_READONLY));
    label(17079, 270, 56, 62);
    edit(kIdShiftInput, 336, 56, false);
    unit(3008, 394, 56);
    label(17080, 270, 72, 62);
    edit(kIdShiftValue, 336, 72, true);
    unit(3010, 394, 72);
    b.push_back(PushButton("", kIdReadShift, 336, 90, 36, 14));
    b.push_back(PushButton("", kIdWriteShift, 376, 90, 36, 14));
    // Trim state and cancel.
    b.push_back(LText("", 18220, 270, 116, 140, 10));
    label(18221, 270, 130, 62);
    b.push_back(LText("", kIdLowerState, 336, 131, 76, 10));
    label(18222, 270, 144, 62);
    b.push_back(LText("", kIdUpperState, 336, 145, 76, 10));
    label(18223, 270, 158, 62);
    b.push_back(LText("", kIdZeroState, 336, 159, 76, 10));
    b.push_back(PushButton("", kIdReadState, 336, 174, 56, 14));
    b.push_back(CheckBox("", kIdCancelLower, 270, 196, 142, 12));
    b.push_back(CheckBox("", kIdCancelUpper, 270, 210, 142, 12));
    b.push_back(CheckBox("", kIdCancelShift, 270, 224, 142, 12));
    b.push_back(PushButton("", kIdCancel, 270, 242, 142, 14));
    return PageTemplate(kDialogId, 420, 300, "传感器校准", std::move(b));
}

plat::BOOL CHighLowTrimDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    // Ties each edit member to its template control by id. The routines and ShowDeviceValues work
    // through these members, so a new edit field needs a line here as well as one in Template.
    const std::pair<CDDLEdit*, int> edits[] = {
        {&lowerState_, kIdLowerStateText}, {&upperState_, kIdUpperStateText}, {&lowerRaw_, kIdLowerRaw},
        {&upperRaw_, kIdUpperRaw},         {&lowerStandard_, kIdLowerStandard}, {&upperStandard_, kIdUpperStandard},
        {&shiftInput_, kIdShiftInput},     {&lowerInput_, kIdLowerInput},      {&upperInput_, kIdUpperInput},
        {&shiftValue_, kIdShiftValue}};
    for (const auto& [edit, id] : edits) edit->SubclassDlgItem(id, m_hWnd);
    // Only the three fields the engineer types into get a number range; the other seven are
    // created read-only.
    for (CDDLEdit* typed : {&shiftInput_, &lowerInput_, &upperInput_}) typed->SetNumberRange();
    SetDialogFont(m_hWnd);
    InitDictTexts();
    return plat::TRUE;
}

// Template creates its labels and buttons with empty captions, and this fills them from the
// dictionary. The three state texts start as "not_trimed" until a read shows the real state. The
// spelling of the keys is part of the lookup and must match the dictionary.
void CHighLowTrimDlg::InitDictTexts() {
    struct Text {
        int id;
        const char* key;
        bool colon;
    };
    static const Text kTexts[] = {
        {3006, "HIGHLOW_DLG_TITLE", true},      {15025, "HIGHLOW_DLG_STATIC_S0", true},
        {15026, "HIGHLOW_DLG_STATIC_S1", true}, {17076, "HIGHLOW_DLG_STATIC_S2", true},
        {3030, "HIGHLOW_DLG_BTN_S0", false},    {19045, "HIGHLOW_DLG_BTN_S1", false},
        {17078, "HIGHLOW_DLG_STATIC_S7", true}, {3001, "read", false},
        {19046, "read", false},                 {19047, "read", false},
        {30020, "write", false},                {18220, "HIGHLOW_DLG_STATIC_S3", true},
        {18221, "HIGHLOW_DLG_STATIC_S9", true}, {18222, "HIGHLOW_DLG_STATIC_S10", true},
        {18223, "HIGHLOW_DLG_STATIC_S11", true}, {18225, "not_trimed", false},
        {18226, "not_trimed", false},           {18227, "not_trimed", false},
        {17085, "HIGHLOW_DLG_STATIC_S4", true}, {17084, "HIGHLOW_DLG_STATIC_S8", true},
        {17079, "HIGHLOW_DLG_STATIC_S8", true}, {17081, "HIGHLOW_DLG_STATIC_S14", false},
        {17082, "HIGHLOW_DLG_STATIC_S15", false}, {30021, "HIGHLOW_DLG_BTN_S2", false},
        {17087, "HIGHLOW_DLG_STATIC_S5", true}, {12086, "HIGHLOW_DLG_STATIC_S6", false},
        {17080, "HIGHLOW_DLG_STATIC_S12", true}, {17086, "HIGHLOW_DLG_STATIC_S13", true},
        {19073, "HIGHLOW_DLG_CHK_S0", false},   {13002, "HIGHLOW_DLG_CHK_S1", false},
        {13003, "HIGHLOW_DLG_CHK_S2", false},
    };
    for (const Text& t : kTexts) SetDlgItemDictText(m_hWnd, t.id, t.key, t.colon ? ":" : "");
    // These two labels stay out of the table because their key comes from a call on this object,
    // while the table is static and built once for all.
    for (int id : {17088, 17083}) SetDlgItemDictText(m_hWnd, id, TrimStateKey(), ":");
}

// Lists the five routines that change the device, each with the full read kOpReadAll. The three
// routines that only read are left out. A new routine that writes belongs in this list.
std::vector<WorkerClient::WriteOperation> CHighLowTrimDlg::WriteOperations() const {
    const SensorTrimOperations& o = operations_;
    return {{o.lowerTrim, kOpReadAll},
            {o.upperTrim, kOpReadAll},
            {kOpZeroTrim, kOpReadAll},
            {kOpWriteShift, kOpReadAll},
            {o.cancelTrims, kOpReadAll}};
}

OperationResult CHighLowTrimDlg::RunOperation(int32_t operation) {
    // The table is built on each call because half of its ids are members of operations_. The
    // search stops at the first match, so two routines given the same id would leave the later one
    // unreachable.
    const SensorTrimOperations& o = operations_;
    const std::pair<int32_t, int32_t (CHighLowTrimDlg::*)()> kRoutines[] = {
        {o.lowerTrim, &CHighLowTrimDlg::LowerTrim},         {o.upperTrim, &CHighLowTrimDlg::UpperTrim},
        {kOpReadTrimData, &CHighLowTrimDlg::ReadTrimData},  {kOpZeroTrim, &CHighLowTrimDlg::ZeroTrimPv},
        {kOpWriteShift, &CHighLowTrimDlg::WritePointShift}, {o.readShift, &CHighLowTrimDlg::ReadPointShift},
        {o.cancelTrims, &CHighLowTrimDlg::CancelTrim},      {o.readTrimState, &CHighLowTrimDlg::ReadTrimState}};
    // An operation found nowhere below keeps this 0 and so counts as failed, without the message
    // Frame would show.
    int32_t r = 0;
    if (operation == kOpEnterRead) r = ReadSettings(kReadStale);
    else if (operation == kOpReadAll) r = ReadSettings(kReadAll);
    else
        for (const auto& [op, routine] : kRoutines)
            if (op == operation) {
                r = (this->*routine)();
                break;
            }
    return Posted(r);
}

bool CHighLowTrimDlg::TakesTypedNumbers(int id) const {
    return id == kIdLowerButton || id == kIdUpperButton || id == kIdWriteShift;
}

// Ties each button to the one field its routine sends, so the content of the other two fields has
// no bearing on it.
bool CHighLowTrimDlg::TakesTypedNumber(int id, const CDDLEdit& field) const {
    return (id == kIdLowerButton && &field == &lowerInput_) || (id == kIdUpperButton && &field == &upperInput_) ||
           (id == kIdWriteShift && &field == &shiftInput_);
}

// The keys are the same ones StandardTrim and WritePointShift use for their own refusals, so a bad
// entry gets the same text whichever check finds it.
const char* CHighLowTrimDlg::InputMessageKeyOf(const CDDLEdit& field) const {
    if (&field == &lowerInput_) return "HIGHLOW_DLG_MSG_S0";
    if (&field == &upperInput_) return "HIGHLOW_DLG_MSG_S2";
    return "err_input_trim_dat";
}

void CHighLowTrimDlg::ShowInputMessage(const CDDLEdit& field) {
    // The lower trim's message has its own caption.
    Refuse(InputMessageKeyOf(field), &field == &lowerInput_ ? "错误" : "error", m_hWnd);
}

// Clicks on the eight listed buttons start an operation and end here. All else goes to the base
// class, including clicks on the cancel boxes, whose ticks CancelTrim reads when it runs.
bool CHighLowTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED) {
        const SensorTrimOperations& o = operations_;
        const std::pair<int, int32_t> kButtons[] = {
            {kIdLowerButton, o.lowerTrim}, {kIdUpperButton, o.upperTrim},   {kIdReadData, kOpReadTrimData},
            {kIdReadShift, o.readShift},   {kIdWriteShift, kOpWriteShift},  {kIdZero, kOpZeroTrim},
            {kIdReadState, o.readTrimState}, {kIdCancel, o.cancelTrims}};
        for (const auto& [button, op] : kButtons) {
            if (id != button) continue;
            StartWorkerOperation(this, op);
            return true;
        }
    }
    return PageBase::OnCommand(id, code, control);
}

plat::LRESULT CHighLowTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    const SensorTrimOperations& o = operations_;
    // An operation missing from this list finishes without any outcome shown and without a refresh
    // of the page, so a new routine has to be added here as well as in RunOperation.
    const int32_t shown[] = {kOpReadAll,  kOpEnterRead,    kOpReadTrimData, kOpWriteShift, kOpZeroTrim,
                             o.cancelTrims, o.readTrimState, o.readShift,     o.lowerTrim,   o.upperTrim};
    if (std::find(std::begin(shown), std::end(shown), operation) != std::end(shown))
        ShowOperationOutcome(m_hWnd, result == 1, operation == kOpEnterRead, [this] { ShowDeviceValues(); });
    return 0;
}

// ---------------------------------------------------------------------------
// Routines (worker thread)

int32_t CHighLowTrimDlg::ReadSettings(int mode) {
    HartDeviceData& d = g_DeviceData;
    // A full read forces only the sensor limits and the PV output. Trim flags, trim values,
    // density and zero shift are read only where they are stale, in either mode.
    const bool all = mode == kReadAll;
    // One command serves a whole group of variables, so a single stale member is enough to send
    // it.
    const auto stale = [](std::initializer_list<const HartVariable*> vs) {
        for (const HartVariable* v : vs)
            if (v->IsStale()) return true;
        return false;
    };
    const bool density = g_CalibrationModel.readsDensity;
    return Frame(m_hWnd, EntrySteps(), [&]() -> int32_t {
        // With nothing stale no command is sent, and this 1 makes the empty read a success.
        int32_t r = 1;
        if (all || stale({&d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}))
            if ((r = Step(kCmdSensorLimits)) != 1) return r;
        if (all || stale({&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}))
            if ((r = Step(kCmdPvOutput)) != 1) return r;
        // Has to come before the value reads below, which use the flags to decide whether a trim
        // has a value to fetch. An untrimmed sensor skips them even when the values are stale.
        if (stale({&d.TrimFlags, &d.TrimDirectionFlags}))
            if ((r = MakerReadStep(kSubTrimState)) != 1) return r;
        // The trims' values as the flags read above say.
        if ((Flags() & TrimFlags::kLowerTrim) && d.LowerTrimValue2.IsStale())
            if ((r = MakerReadStep(kSubLowerTrim)) != 1) return r;
        if ((Flags() & TrimFlags::kUpperTrim) && d.UpperTrimValue2.IsStale())
            if ((r = MakerReadStep(kSubUpperTrim)) != 1) return r;
        // The medium density, by the model's own read where it has one.
        if (density && d.MediumDensity.IsStale()) {
            // RunCommandStep is called directly here, so the progress call that Step makes on
            // success follows by hand, after the check of the result.
            r = RunCommandStep(g_CalibrationModel.densityRead.command, RequestOf(g_CalibrationModel.densityRead));
            if (r != 1) return r;
            CallHost(marbolt::HostStepProgress);
        }
        if ((Flags() & TrimFlags::kZeroTrim) && d.ZeroShiftValue.IsStale())
            if ((r = MakerReadStep(kSubZeroShift)) != 1) return r;
        return r;
    });
}

int CHighLowTrimDlg::EntrySteps() const { return g_CalibrationModel.readsDensity ? 6 : 5; }

// StandardTrim and ShowDeviceValues both convert through here, so a trim value has the same unit
// after a trim as after a read.
float CHighLowTrimDlg::ShownValue(const HartVariable& kpa) const { return ToPvUnit(kpa); }

// Both trims run through here: check the entry, ask, send, then show what the device holds. A bad
// entry or a declined question returns 0 before Frame is entered, so nothing is sent and no send
// error appears.
int32_t CHighLowTrimDlg::StandardTrim(bool upper) {
    CDDLEdit& input = upper ? upperInput_ : lowerInput_;
    const std::string text = input.GetWindowText();
    // A text that is no number is refused like a missing one: it would
    // trim to 0.
    const std::optional<double> typed = plat::ParseTypedNumber(text);
    if (!typed) {
        if (upper) Refuse("HIGHLOW_DLG_MSG_S2", "error", m_hWnd);
        else Refuse("HIGHLOW_DLG_MSG_S0", "错误", m_hWnd);
        return 0;
    }
    if (!(upper ? Confirm("HIGHLOW_DLG_MSG_S3", "note", m_hWnd) : Confirm("HIGHLOW_DLG_MSG_S1", "提示", m_hWnd)))
        return 0;
    // Taken from the text read before the question, so a change to the field while the question is
    // open does not alter what is sent.
    const float standard = static_cast<float>(*typed);
    const int32_t r = Frame(m_hWnd, 4, [&]() -> int32_t {
        if (upper) plat::Pause(g_SensorTrimTiming.upperTrimPauseMs);
        // Command 15 renews the range unit, whose code goes out in the next request. With an
        // outdated code the device would take the typed number in the wrong unit.
        int32_t s = Step(kCmdPvOutput);
        if (s != 1) return s;
        // The standard value in the PV unit; the device converts it.
        if ((s = Step(upper ? kCmdUpperTrim : kCmdLowerTrim, HartRequest().Byte(RangeUnitCode()).Float(standard))) != 1)
            return s;
        // Reads back the flags and then the trim's values, since the trim has just changed both
        // and the display is drawn from g_DeviceData.
        if ((s = MakerReadStep(kSubTrimState)) != 1) return s;
        return MakerReadStep(upper ? kSubUpperTrim : kSubLowerTrim);
    });
    // The entry is replaced by the value read back from the device, converted to the PV unit, so
    // the field shows what was accepted and not what was typed.
    if (r == 1) ShowDeviceNumber(input, ShownValue(upper ? g_DeviceData.UpperTrimValue2 : g_DeviceData.LowerTrimValue2), 3);
    return r;
}

int32_t CHighLowTrimDlg::LowerTrim() { return StandardTrim(false); }
int32_t CHighLowTrimDlg::UpperTrim() { return StandardTrim(true); }

// Asks for both trims' values whatever the flags say, unlike ReadSettings. ShowDeviceValues still
// leaves the values of an untrimmed side blank.
int32_t CHighLowTrimDlg::ReadTrimData() {
    return Frame(m_hWnd, 4, [] {
        int32_t r = Step(kCmdPvOutput);
        if (r == 1) r = MakerReadStep(kSubTrimState);
        if (r == 1) r = MakerReadStep(kSubLowerTrim);
        if (r == 1) r = MakerReadStep(kSubUpperTrim);
        return r;
    });
}

int32_t CHighLowTrimDlg::ZeroTrimPv() {
    // The unit as last read: no command 15 first.
    if (RangeUnitCode() == kSpecialUnit) {
        Refuse("err_trim_unit_not_be_spcl", "error", m_hWnd);
        return 0;
    }
    if (!Confirm("HIGHLOW_DLG_MSG_S4", "note", m_hWnd)) return 0;
    // Three steps are announced but only two progress calls are made, because the last read passes
    // false; the end of the bracket follows it directly.
    return Frame(m_hWnd, 3, [] {
        int32_t r = Step(kCmdPvZero);
        if (r == 1) r = MakerReadStep(kSubTrimState);
        if (r == 1) r = MakerReadStep(kSubZeroShift, false);
        return r;
    });
}

// The entry is parsed once, before the question, and that number is the one sent. An empty or
// unreadable entry and a declined question both return 0 with no command sent.
int32_t CHighLowTrimDlg::WritePointShift() {
    const std::optional<double> typed = shiftInput_.TypedNumber();
    if (shiftInput_.IsEmpty() || !typed) {
        Refuse("err_input_trim_dat", "error", m_hWnd);
        return 0;
    }
    if (!Confirm("HIGHLOW_DLG_MSG_S5", "note", m_hWnd)) return 0;
    const int32_t r = Frame(m_hWnd, PointShiftSteps(), [&] { return SendPointShift(*typed); });
    // The value the device took, as it echoed it; else the entry as typed
    // now counts as the device's (no longer changed).
    if (r == 1 && EchoesPointShift()) ShowDeviceNumber(shiftInput_, g_DeviceData.Sub9Value.Float(), 3);
    else if (r == 1) shiftInput_.SetText(shiftInput_.GetWindowText());
    return r;
}

// Command 15 goes first because the write carries the range unit's code. The request is the
// sub-code, the unit byte and a four-byte float, 6 bytes in all. The two reads after it bring the
// flags and the shift value up to date for the display.
int32_t CHighLowTrimDlg::SendPointShift(double value) {
    int32_t s = Step(kCmdPvOutput);
    if (s == 1)
        s = Step(kCmdWriteAdditional,
                 HartRequest().Byte(kShiftSubCode).Byte(RangeUnitCode()).Float(static_cast<float>(value)));
    if (s == 1) s = MakerReadStep(kSubTrimState);
    if (s == 1) s = MakerReadStep(kSubZeroShift, false);
    return s;
}

// The flags are read along with the value because ShowDeviceValues shows the shift only when its
// flag is set; the value alone could stay hidden.
int32_t CHighLowTrimDlg::ReadPointShift() {
    return Frame(m_hWnd, 2, [] {
        const int32_t r = MakerReadStep(kSubTrimState);
        return r == 1 ? MakerReadStep(kSubZeroShift, false) : r;
    });
}

int32_t CHighLowTrimDlg::CancelTrim() {
    const int boxes[] = {kIdCancelLower, kIdCancelUpper, kIdCancelShift};
    // The two conditions are collected over all boxes, so the enabled box and the ticked one need
    // not be the same here. They agree because ShowDeviceValues unticks each box it disables.
    bool anyEnabled = false, anyChecked = false;
    for (int id : boxes) {
        anyEnabled = anyEnabled || plat::IsWindowEnabled(GetDlgItem(id));
        anyChecked = anyChecked || plat::IsDlgButtonChecked(m_hWnd, id) == plat::BST_CHECKED;
    }
    if (!anyEnabled || !anyChecked) {
        Refuse("HIGHLOW_DLG_MSG_S6", "error", m_hWnd);
        return 0;
    }
    if (!Confirm("HIGHLOW_DLG_MSG_S7", "note", m_hWnd)) return 0;
    // Evaluated when the new flags are put together, after the question and the read, so the ticks
    // at that moment decide what is cancelled.
    const auto checked = [&](int id) { return plat::IsDlgButtonChecked(m_hWnd, id) == plat::BST_CHECKED; };
    return Frame(m_hWnd, 3, [&] {
        // The write below replaces the whole flag byte, so it has to start from the device's
        // present flags. An older copy could bring back or wipe out bits that have changed since.
        int32_t r = ReadAfresh({&g_DeviceData.TrimFlags, &g_DeviceData.TrimDirectionFlags},
                               [] { return MakerReadStep(kSubTrimState); });
        if (r != 1) return r;
        // With 0x38 read from the device and only the lower box ticked, 0x08 is written: the upper
        // trim's bit stays, while the lower and shift bits go.
        const uint8_t flags =
            CancelledTrimFlags(Flags(), checked(kIdCancelLower), checked(kIdCancelUpper), checked(kIdCancelShift));
        // The write frame carries both state bytes, so the second is sent back just as it was
        // read.
        const uint8_t second = static_cast<uint8_t>(g_DeviceData.TrimDirectionFlags.UInt());
        if ((r = Step(kCmdMakerWrite, MakerRequestFrame::Write(kSubTrimState, flags, second))) != 1) return r;
        // Runs after the flags are written. If it fails, the routine returns a failure although
        // the device may already have taken the new flags.
        return Step(kCmdMakerWrite, MakerRequestFrame::Write(kSubEndSession));
    });
}

// Updates only the three state texts by itself. The values, the read-only state fields and the
// cancel boxes are left to ShowDeviceValues, which OnOperationDone hands on for this operation
// too.
int32_t CHighLowTrimDlg::ReadTrimState() {
    const int32_t r = Frame(m_hWnd, 1, [] { return MakerReadStep(kSubTrimState); });
    if (r == 1) {
        const auto text = [](uint8_t bit) { return GetDictText(Flags() & bit ? "trimed" : "not_trimed"); };
        SetDlgItemText(kIdLowerState, text(TrimFlags::kLowerTrim));
        SetDlgItemText(kIdUpperState, text(TrimFlags::kUpperTrim));
        SetDlgItemText(kIdZeroState, text(TrimFlags::kZeroTrim));
    }
    return r;
}

// ---------------------------------------------------------------------------
// Display (UI thread)

void CHighLowTrimDlg::ShowDeviceValues() {
    // The whole display is drawn from g_DeviceData and sends no command, so it is only as recent
    // as the last read.
    const std::string unit = g_DeviceData.RangeUnit.FormatText();
    for (int id : kUnitStatics) SetDlgItemText(id, unit);
    const std::string trimmed = GetDictText("trimed"), notTrimmed = GetDictText("not_trimed");
    const uint8_t flags = Flags();
    // Handles one side's two state texts and two values, so they change together.
    const auto show = [&](bool on, int stateId, int stateTextId, CDDLEdit& standard, CDDLEdit& raw,
                          const HartVariable& standardValue, const HartVariable& rawValue, int decimals) {
        SetDlgItemText(stateId, on ? trimmed : notTrimmed);
        SetDlgItemText(stateTextId, on ? trimmed : notTrimmed);
        if (on) {
            ShowDeviceNumber(standard, ShownValue(standardValue), decimals);
            ShowDeviceNumber(raw, ShownValue(rawValue), decimals);
        } else {
            // Without the clearing, the numbers of a cancelled trim would stay on the page beside
            // the "not_trimed" text.
            standard.ClearValue();
            raw.ClearValue();
        }
    };
    const HartDeviceData& d = g_DeviceData;
    // Value2 is the standard value and Value1 the raw one, the reverse of their numbering. The
    // lower side takes its decimals from LowerTrimDecimals(), while the upper side uses a fixed 3.
    show(flags & TrimFlags::kLowerTrim, kIdLowerState, kIdLowerStateText, lowerStandard_, lowerRaw_, d.LowerTrimValue2,
         d.LowerTrimValue1, LowerTrimDecimals());
    show(flags & TrimFlags::kUpperTrim, kIdUpperState, kIdUpperStateText, upperStandard_, upperRaw_, d.UpperTrimValue2,
         d.UpperTrimValue1, 3);
    const bool zero = flags & TrimFlags::kZeroTrim;
    SetDlgItemText(kIdZeroState, zero ? trimmed : notTrimmed);
    SetDlgItemText(kIdShiftStateText, zero ? trimmed : notTrimmed);
    if (zero) ShowDeviceNumber(shiftValue_, ShownValue(d.ZeroShiftValue), 3);
    else shiftValue_.ClearValue();

    // Goes before the loop over the cancel boxes, so that the loop has the last word on whether
    // those three are enabled.
    EnableControlsByWriteProtect(m_hWnd);
    // A cancel box is offered only for a trim in force on a writable device;
    // a box taken away is also unticked, so that a cancel never clears a
    // trim the engineer can no longer see chosen.
    const bool writable = IsWriteProtected() == 0;
    const std::pair<int, uint8_t> boxes[] = {{kIdCancelLower, TrimFlags::kLowerTrim},
                                             {kIdCancelUpper, TrimFlags::kUpperTrim},
                                             {kIdCancelShift, TrimFlags::kZeroTrim}};
    for (const auto& [id, bit] : boxes) {
        // On a writable device with only the lower trim in force, the lower box is enabled and the
        // other two are disabled and unticked. Any result of IsWriteProtected() other than 0
        // withholds all three.
        const bool offered = writable && (flags & bit) != 0;
        plat::EnableWindow(GetDlgItem(id), offered);
        if (!offered) plat::CheckDlgButton(m_hWnd, id, plat::BST_UNCHECKED);
    }
}

}  // namespace pcore
