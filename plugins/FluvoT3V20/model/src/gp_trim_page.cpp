// The static-pressure sensor page: frame, linearisation and zero trim (the
// compensation section is in gp_comp_section.cpp).
#include "fluvot3v20/gp_trim_page.h"

#include "gp_steps.h"

#include <functional>
#include <vector>

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/gp_collect_popups.h"
#include "fluvot3v20/gp_database.h"
#include "fluvot3v20/maker_operations.h"
#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_page.h"
#include "plugincore/pages/temp_trim_dialog.h"

namespace fluvot3v20 {

using namespace gp_ids;
using pcore::CDDLEdit;

// One object holds the pauses of both sections: lineCommitMs for the linearisation write and
// loadPauseMs for the database load.
GpTrimWaits g_GpTrimWaits;

namespace {

constexpr int kIdTitle = 3006;
// Labels of the page's own.
constexpr int kIdLineSection = 24101, kIdLineCountLabel = 24102, kIdLineStateLabel = 24103;
constexpr int kIdLineCollectedHeading = 24104, kIdLineCalibratedHeading = 24105;
constexpr int kIdCompSection = 24111, kIdTempCountLabel = 24112, kIdPresCountLabel = 24113, kIdCompStateLabel = 24114;
constexpr int kIdRefPressureLabel = 24115, kIdRefTempHeading = 24116, kIdSensorTempHeading = 24117;
constexpr std::array<int, 2> kIdCellHeading = {24118, 24119};
constexpr std::array<int, 5> kIdRowLabel = {24121, 24122, 24123, 24124, 24125};
constexpr int kIdZeroSection = 24131, kIdZeroStateLabel = 24132, kIdZeroValueLabel = 24133;

constexpr const char* kCollectKey = "采集%d";
constexpr const char* kLineStateKey = "经过%d点校准";

// The codes are the counts themselves, so what SelectedCode returns can be used directly as a loop
// limit and as the byte sent to the device.
const std::array<pcore::EnumEntry, 4> kLineCounts = {{{2, u"2"}, {3, u"3"}, {4, u"4"}, {5, u"5"}}};
const std::array<pcore::EnumEntry, 4> kTempCounts = {{{2, u"2"}, {3, u"3"}, {4, u"4"}, {5, u"5"}}};
const std::array<pcore::EnumEntry, 2> kPresCounts = {{{1, u"1"}, {2, u"2"}}};

// Gives the flag byte without asking whether the record is valid. The write steps call it right
// after a successful state read; for display use HasBit.
uint8_t TrimState() { return static_cast<uint8_t>(Data().BlockTrimState.UInt()); }
// A bit of a record that is not valid counts as clear, so the page says "not calibrated" until the
// state has been read.
bool HasBit(uint8_t bit) { return Data().BlockTrimState.IsValid() && (TrimState() & bit) != 0; }

using gp::ReadBlock;
using gp::Stepped;
using gp::RunSequence;
using gp::WriteBlock;

// An answer other than Yes counts as a refusal, and the callers then leave before sending a
// request.
bool Ask(const std::string& key, plat::HWND owner) {
    return pcore::DictMessageBox(key, "提示", owner, plat::MB_YESNO | plat::MB_ICONWARNING) == plat::IDYES;
}
void Refuse(const std::string& key, const std::string& caption, plat::HWND owner) {
    pcore::DictMessageBox(key, caption, owner, plat::MB_OK | plat::MB_ICONERROR);
}

// The routines' frame: busy, progress, the requests, idle; a failure is
// reported after idle.
int32_t Frame(plat::HWND owner, int32_t steps, const std::function<int32_t()>& body) {
    // The bracket's result can be some other failure code; callers get 1 for success and 0 for the
    // rest.
    const int32_t r = pcore::RunProgressBracket(steps, body);
    if (r != 1) pcore::ShowSendFailed(owner);
    return r == 1 ? 1 : 0;
}

// Builds one block read for a read list: the guard bytes, the group and two zero bytes, with the
// records that belong to the reply. ReadSettings also uses it with no records, just to get the
// request.
pcore::ReadStep BlockStep(uint8_t group, std::initializer_list<const pcore::HartVariable*> records) {
    return {kCmdBlockRead, pcore::HartRequest().Bytes(kMakerGuard).Byte(group).Byte(0).Byte(0), records};
}

}  // namespace

// Tells whether the first count values rise throughout or fall throughout. The first pair sets the
// direction: 5, 3, 1 passes, while 1, 3, 2 fails at its last step. Fewer than two values are in
// order by definition. The caller must pass at least count values.
bool StrictlyOrdered(const float* v, int count) {
    if (count < 2) return true;
    const bool rising = v[1] > v[0];
    // The loop starts with the pair that set the direction so that equal values are caught there:
    // 1, 1 counts as falling and then fails because 1 is not below 1. A NaN fails as well, since
    // comparisons with it are false.
    for (int i = 1; i < count; ++i)
        if (rising ? !(v[i] > v[i - 1]) : !(v[i] < v[i - 1])) return false;
    return true;
}

CGPSnsrTrimDlg::CGPSnsrTrimDlg() : PageBase(kDialogId) {}

// Builds the page in three sections: linearisation at the left, zero trim at the right,
// compensation below. The texts are starting values, which InitDictTexts replaces from the
// dictionary, and the ids must match those that OnInitDialog subclasses.
plat::DialogTemplate CGPSnsrTrimDlg::Template() {
    using namespace plat;
    // Row edits and collect buttons start closed; choosing a count or reading the device opens the
    // rows in use.
    const uint32_t off = WS_DISABLED;
    const uint32_t ro = ES_AUTOHSCROLL | ES_READONLY;
    std::vector<ControlTemplate> b;
    // Linearisation, left.
    b.push_back(GroupBox("压力线性化", kIdLineSection, 8, 24, 262, 170));
    b.push_back(RText("标定点数:", kIdLineCountLabel, 14, 40, 84, 10));
    b.push_back(ComboBox(kLineCount, 102, 38, 40, 80));
    b.push_back(RText("标定状态:", kIdLineStateLabel, 14, 58, 84, 10));
    b.push_back(EditText(kLineState, 102, 56, 160, 13, ro));
    b.push_back(CText("采集值(mV)", kIdLineCollectedHeading, 102, 76, 76, 10));
    b.push_back(CText("标定值(kPa)", kIdLineCalibratedHeading, 184, 76, 78, 10));
    for (int i = 0; i < 5; ++i) {
        // Rows are 16 units apart: the fifth starts at 88 + 4 * 16 = 152 and ends at 165, clear of
        // the buttons at 172.
        const int y = 88 + i * 16;
        b.push_back(PushButton(SafeFormat("采集%d", i + 1), kLineCollect[i], 14, y - 1, 84, 14, off));
        b.push_back(EditText(kLineCollected[i], 102, y, 76, 13, ES_AUTOHSCROLL | off));
        b.push_back(EditText(kLineCalibrated[i], 184, y, 78, 13, ES_AUTOHSCROLL | off));
    }
    b.push_back(PushButton("读取", kLineRead, 102, 172, 76, 16));
    b.push_back(PushButton("写入", kLineWrite, 184, 172, 78, 16));
    // Zero trim, right.
    b.push_back(GroupBox("零点校准", kIdZeroSection, 278, 24, 246, 170));
    b.push_back(RText("零点状态:", kIdZeroStateLabel, 284, 40, 84, 10));
    b.push_back(EditText(kZeroState, 372, 38, 144, 13, ro));
    b.push_back(RText("零点值(kPa):", kIdZeroValueLabel, 284, 58, 84, 10));
    b.push_back(EditText(kZeroValue, 372, 56, 144, 13));
    b.push_back(PushButton("零点校准", kZeroTrim, 284, 84, 112, 16));
    b.push_back(PushButton("取消零点校准", kZeroCancel, 400, 84, 118, 16));
    b.push_back(PushButton("读取", kZeroRead, 284, 172, 112, 16));
    b.push_back(PushButton("写入", kZeroWrite, 404, 172, 112, 16));
    // Compensation, below.
    constexpr int top = 202;
    b.push_back(GroupBox("压力温度补偿", kIdCompSection, 1, top, 523, 206));
    b.push_back(RText("温度点数:", kIdTempCountLabel, 14, top + 16, 110, 10));
    b.push_back(ComboBox(kTempCount, 128, top + 14, 40, 80));
    b.push_back(RText("压力点数:", kIdPresCountLabel, 174, top + 16, 100, 10));
    b.push_back(ComboBox(kPresCount, 278, top + 14, 40, 60));
    b.push_back(RText("补偿状态:", kIdCompStateLabel, 14, top + 34, 110, 10));
    b.push_back(EditText(kCompState, 128, top + 32, 388, 13, ro));
    // One column takes an 84-wide edit, a gap of 2 and a 14-wide button, 100 in all, so a pitch of
    // 104 leaves 4 units between the columns at 220 and 324.
    constexpr int cellX = 220, cellW = 84, pitch = 104, headings = top + 70;
    b.push_back(RText("参考压力(kPa):", kIdRefPressureLabel, 14, top + 52, 200, 10));
    b.push_back(CText("参考温度(°C)", kIdRefTempHeading, 14, headings, 100, 10));
    b.push_back(CText("传感器温度(°C)", kIdSensorTempHeading, 116, headings, 100, 10));
    for (int c = 0; c < 2; ++c) {
        const int x = cellX + c * pitch;
        b.push_back(EditText(kRefPressure[c], x, top + 50, cellW, 13, ES_AUTOHSCROLL | off));
        b.push_back(CText(SafeFormat("压力%d(kPa)", c + 1), kIdCellHeading[c], x, headings, cellW, 10));
    }
    for (int r = 0; r < 5; ++r) {
        // With top at 202 the headings lie at 272 and the rows run from 284 to 348, above the
        // buttons at 384.
        const int y = headings + 12 + r * 16;
        b.push_back(RText(SafeFormat("%d", r + 1), kIdRowLabel[r], 2, y + 2, 10, 10));
        b.push_back(EditText(kRefTemperature[r], 14, y, 100, 13, ES_AUTOHSCROLL | off));
        b.push_back(EditText(kSensorTemperature[r], 116, y, 100, 13, ES_AUTOHSCROLL | off));
        for (int c = 0; c < 2; ++c) {
            const int x = cellX + c * pitch;
            b.push_back(EditText(kCell[c][r], x, y, cellW, 13, ES_AUTOHSCROLL | off));
            ControlTemplate button = Control("", kCellCollect[c][r], "Button", BS_PUSHBUTTON | BS_BITMAP | off,
                                             x + cellW + 2, y, 14, 13);
            // The button has no text, so the picture is its whole face; OnInitDialog sets the same
            // bitmap on the live button.
            button.imageId = pcore::kCollectBitmapNormal;
            b.push_back(button);
        }
    }
    b.push_back(PushButton("继续未完成校准", kContinue, 14, top + 182, 150, 16));
    b.push_back(PushButton("读取", kCompRead, 344, top + 182, 80, 16));
    b.push_back(PushButton("写入", kCompWrite, 436, top + 182, 80, 16));
    // The height follows from top, so moving the compensation section resizes the page with it.
    return pcore::PageTemplate(kDialogId, 532, top + 214, "压力传感器校准", std::move(b));
}

// Attaches the members to their controls, then fills in texts and combos and checks the database.
// The attaching has to come first, because the later calls work on the members and not on control
// ids.
plat::BOOL CGPSnsrTrimDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    pcore::LayoutReenterControls(m_hWnd);
    pcore::SetDialogFont(m_hWnd);
    const auto sub = [&](CDDLEdit& e, int id) { e.SubclassDlgItem(id, m_hWnd); };
    sub(compState_, kCompState);
    sub(zeroValue_, kZeroValue);
    sub(lineState_, kLineState);
    sub(zeroState_, kZeroState);
    for (int i = 0; i < 5; ++i) {
        sub(lineCollected_[i], kLineCollected[i]);
        sub(lineCalibrated_[i], kLineCalibrated[i]);
        sub(refTemperature_[i], kRefTemperature[i]);
        sub(sensorTemperature_[i], kSensorTemperature[i]);
        for (int c = 0; c < 2; ++c) {
            // cells_ is indexed by row and then column, kCell by column and then row; the crossed
            // indexes are intended.
            sub(cells_[i][c], kCell[c][i]);
            plat::ButtonSetBitmap(GetDlgItem(kCellCollect[c][i]),
                                  plat::LoadBitmap(GetModule(), pcore::kCollectBitmapNormal), 0xFF00FF);
        }
    }
    for (int c = 0; c < 2; ++c) sub(refPressure_[c], kRefPressure[c]);
    // The three write buttons are named once in this call; the calls in the loop below add the
    // edits of the rows with an empty button list.
    TakeTypedNumbers({kLineWrite, kCompWrite, kZeroWrite}, {&zeroValue_, &refPressure_[0], &refPressure_[1]});
    for (int i = 0; i < 5; ++i)
        TakeTypedNumbers({}, {&lineCollected_[i], &lineCalibrated_[i], &refTemperature_[i], &sensorTemperature_[i],
                              &cells_[i][0], &cells_[i][1]});
    tempCount_.SubclassDlgItem(kTempCount, m_hWnd);
    presCount_.SubclassDlgItem(kPresCount, m_hWnd);
    lineCount_.SubclassDlgItem(kLineCount, m_hWnd);
    InitDictTexts();
    // The path is fixed here for the life of the page; saving, loading and the database messages
    // use it later.
    dbPath_ = pcore::GetAppDirectory() + kGpDatabaseRelativePath;
    std::string error;
    bool inUse = false;
    // A failed check is reported but does not stop the page: the device can still be read. inUse
    // separates a database held by someone else from one that cannot be found.
    if (!GpDatabase(dbPath_).CheckTable(&error, &inUse))
        ShowDatabaseError(plat::SafeFormat(pcore::GetDictText(inUse ? "format_db_in_use" : "format_cannot_find_db"),
                                           dbPath_) +
                          "\n" + error);
    pcore::FillCombo(tempCount_, kTempCounts);
    pcore::FillCombo(presCount_, kPresCounts);
    pcore::FillCombo(lineCount_, kLineCounts);
    return plat::TRUE;
}

// Replaces the template's texts with those of the current dictionary. Captions go in as they are,
// labels in front of a field get a colon, and numbered texts are formatted with their number
// counted from 1.
void CGPSnsrTrimDlg::InitDictTexts() {
    const std::pair<int, const char*> texts[] = {
        {kIdTitle, "压力传感器校准"},          {kIdLineSection, "压力线性化"},
        {kIdLineCollectedHeading, "采集值(mV)"}, {kIdLineCalibratedHeading, "标定值(kPa)"},
        {kLineRead, "read"},                    {kLineWrite, "write"},
        {kIdZeroSection, "零点校准"},           {kZeroTrim, "零点校准"},
        {kZeroCancel, "取消零点校准"},          {kZeroRead, "read"},
        {kZeroWrite, "write"},                  {kIdCompSection, "压力温度补偿"},
        {kIdRefTempHeading, "参考温度(°C)"},    {kIdSensorTempHeading, "传感器温度(°C)"},
        {kContinue, "继续未完成校准"},          {kCompRead, "read"},
        {kCompWrite, "write"}};
    for (const auto& [id, key] : texts) pcore::SetDlgItemDictText(m_hWnd, id, key);
    const std::pair<int, const char*> labels[] = {
        {kIdLineCountLabel, "标定点数"}, {kIdLineStateLabel, "标定状态"},   {kIdZeroStateLabel, "零点状态"},
        {kIdZeroValueLabel, "零点值(kPa)"}, {kIdTempCountLabel, "温度点数"}, {kIdPresCountLabel, "压力点数"},
        {kIdCompStateLabel, "补偿状态"}, {kIdRefPressureLabel, "参考压力(kPa)"}};
    for (const auto& [id, key] : labels) pcore::SetDlgItemDictText(m_hWnd, id, key, ":");
    // The dictionary text is itself the format, so a translation must keep exactly one %d.
    for (int i = 0; i < 5; ++i)
        SetDlgItemText(kLineCollect[i], plat::SafeFormat(pcore::GetDictText(kCollectKey), i + 1));
    for (int c = 0; c < 2; ++c)
        SetDlgItemText(kIdCellHeading[c], plat::SafeFormat(pcore::GetDictText("压力%d(kPa)"), c + 1));
}

// Pairs each write with the read of its section. The three zero operations share one read, because
// they change the same flag and value.
std::vector<pcore::WorkerClient::WriteOperation> CGPSnsrTrimDlg::WriteOperations() const {
    return {{kOpGpLineWrite, kOpGpLineRead},
            {kOpGpCompWrite, kOpGpCompRead},
            {kOpGpZeroTrim, kOpGpZeroRead},
            {kOpGpZeroCancel, kOpGpZeroRead},
            {kOpGpZeroWrite, kOpGpZeroRead}};
}

// Maps an operation number to its routine and wraps the 1 or 0 it returns. A new operation needs a
// case here, a button in OnCommand and a place in the range that OnOperationDone tests.
pcore::OperationResult CGPSnsrTrimDlg::RunOperation(int32_t operation) {
    int32_t r = 0;
    switch (operation) {
    case pcore::kOpEnterRead: r = ReadSettings(pcore::kReadStale); break;
    case pcore::kOpReadAll: r = ReadSettings(pcore::kReadAll); break;
    case kOpGpLineRead: r = ReadLineTrim(); break;
    case kOpGpLineWrite: r = WriteLineTrim(); break;
    case kOpGpCompRead: r = ReadTempTrim(); break;
    case kOpGpCompWrite: r = WriteTempTrim(); break;
    case kOpGpZeroTrim: r = ZeroTrim(); break;
    case kOpGpZeroCancel: r = CancelZeroTrim(); break;
    case kOpGpZeroRead: r = ReadZeroTrim(); break;
    case kOpGpZeroWrite: r = WriteZeroTrim(); break;
    // An unknown number is answered as not posted, which differs from a routine that ran and
    // failed.
    default: return pcore::NotPosted();
    }
    return pcore::Posted(r);
}

// Returns true for what the page has handled itself; the rest goes to the base class.
bool CGPSnsrTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE) {
        if (id == kLineCount) {
            OnCbnSelchangeLinePoints();
            return true;
        }
        if (id == kTempCount || id == kPresCount) {
            UpdateGridEnable();
            return true;
        }
    }
    if (code == plat::BN_CLICKED) {
        // Buttons in this table start a device operation through the worker client. The collect
        // buttons and the database load are called directly from this handler instead.
        static const std::pair<int, int32_t> kButtons[] = {
            {kLineRead, kOpGpLineRead},  {kLineWrite, kOpGpLineWrite},   {kCompRead, kOpGpCompRead},
            {kCompWrite, kOpGpCompWrite}, {kZeroTrim, kOpGpZeroTrim},     {kZeroCancel, kOpGpZeroCancel},
            {kZeroRead, kOpGpZeroRead},  {kZeroWrite, kOpGpZeroWrite}};
        for (const auto& [button, op] : kButtons)
            if (id == button) {
                pcore::StartWorkerOperation(this, op);
                return true;
            }
        for (int i = 0; i < 5; ++i) {
            if (id == kLineCollect[i]) {
                CollectLinePoint(i);
                return true;
            }
            for (int c = 0; c < 2; ++c)
                if (id == kCellCollect[c][i]) {
                    // The row comes first in the call although the id array has the column first.
                    CollectTempPoint(i, c);
                    return true;
                }
        }
        if (id == kContinue) {
            LoadFromDatabase();
            return true;
        }
    }
    return PageBase::OnCommand(id, code, control);
}

plat::LRESULT CGPSnsrTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    // The range test relies on the page's operation numbers being consecutive from line read to
    // zero write; one numbered outside would end without an outcome being shown.
    const bool own = operation == pcore::kOpReadAll || operation == pcore::kOpEnterRead ||
                     (operation >= kOpGpLineRead && operation <= kOpGpZeroWrite);
    // The refresh covers the three state lines and the zero value. The table rows are filled by
    // the read routines themselves.
    if (own) pcore::ShowOperationOutcome(m_hWnd, result == 1, operation == pcore::kOpEnterRead, [this] { ShowDeviceValues(); });
    return 0;
}

// ---------------------------------------------------------------------------
// Showing values

void CGPSnsrTrimDlg::ShowNumber(CDDLEdit& edit, double value, bool enable) {
    // The edit gets both the formatted text and the number behind it. They must be set together,
    // or the edit would show one value and hold another.
    edit.SetText(pcore::FormatFloat(value, -1));
    edit.SetStoredValue(value);
    plat::EnableWindow(edit.GetSafeHwnd(), enable);
}

// No selection gives 0, so loops that use the result as their limit do nothing.
int CGPSnsrTrimDlg::SelectedCode(const pcore::CDDLComboBox& combo) const {
    const int sel = combo.GetCurSel();
    return sel < 0 ? 0 : static_cast<int>(combo.GetItemData(sel));
}

// Shows what Data() holds and sends no request. The flags decide what is shown, so counts and a
// zero left over from an earlier calibration stay hidden once their bit is clear.
void CGPSnsrTrimDlg::ShowDeviceValues() {
    const FluvoT3V20DeviceData& d = Data();
    lineState_.SetText(HasBit(BlockTrimFlags::kGpLinearisation)
                           ? plat::SafeFormat(pcore::GetDictText(kLineStateKey), d.GpLinePointCount.Int())
                           : pcore::GetDictText("not_calibrated"));
    compState_.SetText(HasBit(BlockTrimFlags::kGpTempCompensation)
                           ? plat::SafeFormat(pcore::GetDictText("经过%d点温度%d点压力校准"), d.GpCompTempCount.Int(),
                                              d.GpCompPresCount.Int())
                           : pcore::GetDictText("not_calibrated"));
    if (HasBit(BlockTrimFlags::kGpZeroTrim)) {
        zeroState_.SetText(pcore::GetDictText("calibrated"));
        ShowNumber(zeroValue_, d.GpZeroTrimValue.Float(), true);
    } else {
        zeroState_.SetText(pcore::GetDictText("not_calibrated"));
        zeroValue_.ClearValue();
    }
}

// ---------------------------------------------------------------------------
// Entry read

int32_t CGPSnsrTrimDlg::ReadSettings(int mode) {
    FluvoT3V20DeviceData& d = Data();
    // The identity in this list is also what the database message prints when no row is found for
    // the device.
    const std::vector<pcore::ReadStep> head = {
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
        {0, {}, {&d.ManufacturerId, &d.DeviceType, &d.DeviceId}},
        {15, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}}};
    const std::vector<pcore::ReadStep> tail = {
        pcore::MakerReadStep(pcore::kSubEndSession, {&d.MakerVersion1, &d.MakerVersion3}),
        BlockStep(block::kTrimState, {&d.BlockTrimState}),
        BlockStep(block::kGpLineCount, {&d.GpLinePointCount}),
        BlockStep(block::kGpCompCounts, {&d.GpCompTempCount, &d.GpCompPresCount}),
        BlockStep(block::kGpZeroTrim, {&d.GpZeroTrimValue})};
    // Nine steps: three requests in the head, the work mode block and five in the tail.
    return Frame(m_hWnd, 9, [&]() -> int32_t {
        int32_t r = pcore::RunReadList(mode, head);
        if (r != 1) return r;
        // The work mode is requested in a full read or when its record is stale. The unit tables
        // are bound again after it has been read, and before the tail, so they follow the mode
        // just received.
        if (mode == pcore::kReadAll || d.WorkMode.IsStale()) {
            if ((r = pcore::RunPageStep(kCmdBlockRead, BlockStep(block::kWorkMode, {}).request)) != 1) return r;
            BindPvUnitTables();
        }
        return pcore::RunReadList(mode, tail);
    });
}

// ---------------------------------------------------------------------------
// Linearisation

void CGPSnsrTrimDlg::OnCbnSelchangeLinePoints() {
    // Without a selection the rows keep their state; treating it as a count of 0 would close them
    // all.
    if (lineCount_.GetCurSel() < 0) return;
    const int count = SelectedCode(lineCount_);
    for (int i = 0; i < 5; ++i) {
        // A count of 3 opens rows 0 to 2 and closes rows 3 and 4. Text in the closed rows is kept,
        // so raising the count again brings it back.
        const bool on = i < count;
        plat::EnableWindow(GetDlgItem(kLineCollected[i]), on);
        plat::EnableWindow(GetDlgItem(kLineCalibrated[i]), on);
        plat::EnableWindow(GetDlgItem(kLineCollect[i]), on);
    }
}

// Shows the row's values in either case but opens the row just when the device is linearised and
// the row is within its count. With 3 points, rows 3 and 4 show their numbers in closed edits. The
// row must be 0 to 4.
void CGPSnsrTrimDlg::ShowLineRow(int row) {
    const FluvoT3V20DeviceData& d = Data();
    const bool on = HasBit(BlockTrimFlags::kGpLinearisation) && row < d.GpLinePointCount.Int();
    ShowNumber(lineCollected_[row], d.GpLineCollected[row].Float(), on);
    ShowNumber(lineCalibrated_[row], d.GpLineCalibrated[row].Float(), on);
    plat::EnableWindow(GetDlgItem(kLineCollect[row]), on);
}

// A failed request ends the read with the failure message; the rows not
// read keep what they showed.
int32_t CGPSnsrTrimDlg::ReadLineTrim() {
    // The old selection goes before the first request, so a read that fails early does not leave a
    // count that looks current.
    lineCount_.SetCurSel(-1);
    return Frame(m_hWnd, 7, [this] {
        return ReadPressureLinearisation([this](uint32_t step, int32_t result, uint32_t row, intptr_t) {
            if (result != 1) return 0;
            // ReadPressureLinearisation is not built from the Stepped helpers, so its callback
            // advances the progress for each successful request.
            pcore::CallHost(marbolt::HostStepProgress);
            const FluvoT3V20DeviceData& d = Data();
            if (step == kStepGpLineCountRead) {
                // The count reply has meaning when the linearisation bit is set; otherwise no
                // count is selected, whatever number came.
                if (HasBit(BlockTrimFlags::kGpLinearisation)) {
                    lineState_.SetText(plat::SafeFormat(pcore::GetDictText(kLineStateKey), d.GpLinePointCount.Int()));
                    lineCount_.SelectByCode(d.GpLinePointCount.Int());
                } else {
                    lineState_.SetText(pcore::GetDictText("not_calibrated"));
                    lineCount_.SetCurSel(-1);
                }
            } else if (step == kStepGpLinePointRead && row < 5) {
                // The row arrives as an unsigned number from the callback; the test above keeps it
                // inside the five edits.
                ShowLineRow(static_cast<int>(row));
            }
            return 0;
        });
    });
}

// Checks the input, asks, then sends the count, the points, the state flag and two commits. Both
// checks come before the question, so the user is not asked to confirm data that will be refused.
int32_t CGPSnsrTrimDlg::WriteLineTrim() {
    if (lineCount_.GetCurSel() < 0) {
        Refuse("err_sel_trim_pts", "error", m_hWnd);
        return 0;
    }
    const int count = SelectedCode(lineCount_);
    std::array<float, 5> collected{}, calibrated{};
    for (int i = 0; i < 5; ++i) {
        collected[i] = lineCollected_[i].GetFloatValue();
        calibrated[i] = lineCalibrated_[i].GetFloatValue();
    }
    // The collected values must rise or fall throughout, and two equal ones are refused. The
    // calibrated values are not compared, and rows beyond count play no part.
    if (!StrictlyOrdered(collected.data(), count)) {
        Refuse("err_col_value_sort", "error", m_hWnd);
        return 0;
    }
    if (pcore::DictMessageBox("note_trim_data_overwrite", "note", m_hWnd, plat::MB_YESNO | plat::MB_ICONWARNING) !=
        plat::IDYES)
        return 0;
    // The steps hold references to count and the two arrays; these stay alive because the bracket
    // runs the sequence before this function returns. The point number in the loop below changes,
    // so it is copied into its step.
    std::vector<std::function<int32_t()>> steps = {
        [&] { return WriteBlock(block::kGpLineCount, static_cast<uint8_t>(count)); }};
    for (int p = 0; p < count; ++p)
        steps.push_back([&, p] {
            return WriteBlock(block::kGpLinePoint, static_cast<uint8_t>(p), 0, collected[p], calibrated[p]);
        });
    // Reading the flags inside the sequence matters: the next step builds its byte from them, and
    // a failure here ends the sequence before old bits could be sent.
    steps.push_back([] { return Stepped(ReadTrimStateBlock()); });
    steps.push_back([] {
        // The mask clears bits 1 and 2 and keeps the others: 0x07 becomes 0x01 before the
        // linearisation bit is set. Writing new points therefore also drops whatever those two
        // bits stood for.
        return WriteBlock(block::kTrimState, static_cast<uint8_t>((TrimState() & 0xF9) | BlockTrimFlags::kGpLinearisation));
    });
    steps.push_back([] { return WriteBlock(block::kCommitGpLine); });
    steps.push_back([] {
        // The wait separates the linearisation commit from the general one. It runs inside the
        // bracket, so the page stays busy meanwhile.
        plat::Pause(g_GpTrimWaits.lineCommitMs);
        return WriteBlock(block::kCommit);
    });
    // The count, the state read, the state write and the two commits make 5, plus one request per
    // point: 3 points give 8 steps.
    int32_t r = pcore::RunProgressBracket(count + 5, [&] { return RunSequence(steps); });
    if (r == 1) {
        lineState_.SetText(plat::SafeFormat(pcore::GetDictText(kLineStateKey), Data().GpLinePointCount.Int()));
        return 1;
    }
    // After a failure the line says "not calibrated", wherever the sequence stopped. The requests
    // that had already succeeded are not undone here, so a new read is needed to see what the
    // device holds.
    lineState_.SetText(pcore::GetDictText("not_calibrated"));
    pcore::ShowSendFailed(m_hWnd);
    return 0;
}

// Takes one sample from the popup into the collected column; the calibrated value beside it
// remains for the user to type. Unlike a compensation cell, the sample is not saved to the
// database.
void CGPSnsrTrimDlg::CollectLinePoint(int point) {
    if (point < 0 || point >= 5) return;
    CGPLineTrimCollectDlg popup;
    if (popup.DoModal() != plat::IDOK) return;
    // ShowNumber sets the enabled state as well, so the edit's present state is passed back in to
    // leave it unchanged.
    ShowNumber(lineCollected_[point], popup.Value(), plat::IsWindowEnabled(lineCollected_[point].GetSafeHwnd()));
}

// ---------------------------------------------------------------------------
// Zero trim

int32_t CGPSnsrTrimDlg::ZeroTrim() {
    // The question comes before the frame, so a refusal sends nothing and shows no failure
    // message.
    if (!Ask("提示: 确定要进行零点校准吗?", m_hWnd)) return 0;
    FluvoT3V20DeviceData& d = Data();
    // Five steps: the reading, the zero value, the state read, the state write and the commit. The
    // value is written before its flag, so a failure in between does not mark a zero that was not
    // stored.
    return Frame(m_hWnd, 5, [&] {
        return RunSequence({[&] {
                                // The zero is the reading of this request: one
                                // that was not decoded must not be written.
                                d.MakerReading6.status = pcore::kVariableStale;
                                const int32_t r = pcore::RunCommandStep(kCmdReadings, pcore::HartRequest().Byte(6));
                                // A reply that succeeded without giving a valid reading turns into
                                // 0, which ends the sequence before the zero is written; other
                                // failure codes pass through unchanged.
                                return gp::Stepped(r == 1 && d.MakerReading6.IsValid() ? 1 : (r == 1 ? 0 : r));
                            },
                            [&] { return WriteBlock(block::kGpZeroTrim, 0, 0, d.MakerReading6.Float()); },
                            [] { return Stepped(ReadTrimStateBlock()); },
                            [] {
                                // Adds the zero bit to the flags just read, so linearisation and
                                // compensation stay as they were.
                                return WriteBlock(block::kTrimState,
                                                  static_cast<uint8_t>(TrimState() | BlockTrimFlags::kGpZeroTrim));
                            },
                            [] { return WriteBlock(block::kCommit); }});
    });
}

// Cancelling clears the flag and commits; no zero value is sent. Three steps: state read, state
// write and commit.
int32_t CGPSnsrTrimDlg::CancelZeroTrim() {
    if (!Ask("提示: 确定要取消零点校准吗?", m_hWnd)) return 0;
    return Frame(m_hWnd, 3, [] {
        return RunSequence({[] { return Stepped(ReadTrimStateBlock()); },
                            [] {
                                // Removes the one bit from the flags read in the step before;
                                // sending a byte built from an older record could undo another
                                // section's trim.
                                return WriteBlock(block::kTrimState,
                                                  static_cast<uint8_t>(TrimState() & ~BlockTrimFlags::kGpZeroTrim));
                            },
                            [] { return WriteBlock(block::kCommit); }});
    });
}

// Fills the records without touching the edits; ShowDeviceValues puts the state and the value on
// the page.
int32_t CGPSnsrTrimDlg::ReadZeroTrim() {
    return Frame(m_hWnd, 2, [] {
        return RunSequence(
            {[] { return Stepped(ReadTrimStateBlock()); }, [] { return ReadBlock(block::kGpZeroTrim); }});
    });
}

int32_t CGPSnsrTrimDlg::WriteZeroTrim() {
    // An empty edit is refused instead of being taken as 0, because 0 is a value the user may
    // really want to write.
    if (zeroValue_.IsBlank()) {
        Refuse(kZeroValueMissingKey, "错误", m_hWnd);
        return 0;
    }
    // The value is taken before the question, so what is sent is what stood in the edit when the
    // button was pressed.
    const float value = zeroValue_.GetFloatValue();
    if (!Ask("提示: 是否进行零点校准?", m_hWnd)) return 0;
    // The bracket is used directly and not through Frame, because a failure must clear the two
    // edits before the message appears.
    const int32_t r = pcore::RunProgressBracket(5, [&] {
        return RunSequence({[&] { return WriteBlock(block::kGpZeroTrim, 0, 0, value); },
                            [] { return Stepped(ReadTrimStateBlock()); },
                            [] {
                                return WriteBlock(block::kTrimState,
                                                  static_cast<uint8_t>(TrimState() | BlockTrimFlags::kGpZeroTrim));
                            },
                            [] { return WriteBlock(block::kCommit); }});
    });
    if (r == 1) {
        zeroState_.SetText(pcore::GetDictText("calibrated"));
        // Shows the zero from the device record instead of the typed text, and leaves the edit
        // open for another value.
        ShowNumber(zeroValue_, Data().GpZeroTrimValue.Float(), true);
        return 1;
    }
    // After a failure it is open which requests took effect, so both edits are emptied and neither
    // the typed number nor the old state passes for the device's.
    zeroState_.ClearValue();
    zeroValue_.ClearValue();
    pcore::ShowSendFailed(m_hWnd);
    return 0;
}

// Takes finished text, not a dictionary key, since the callers have already put the path, the
// device numbers or the database error into it; just the caption is looked up here.
void CGPSnsrTrimDlg::ShowDatabaseError(const std::string& text) {
    plat::MessageBox(m_hWnd, text, pcore::GetDictText("error"), plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace fluvot3v20
