/*
 * Runs the page that corrects the flow by a table of points, each a raw value with its calibrated
 * value. FlowTrimParams describes the page to the common point trim code, while CFlowTrimDlg
 * supplies the layout, the state texts and the reading, writing and cancelling of the table. Entry
 * reads only range, unit and point count; the points follow in ReadTrimState. The stored count
 * steers the page: 0 means that no correction is held, and other counts decide how many rows are
 * read and enabled.
 */
#include "fluvot3v20/flow_trim_page.h"

#include <algorithm>

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/maker_operations.h"
#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_routines.h"

namespace fluvot3v20 {

using namespace pcore;

namespace {

// Edits of the raw and calibrated columns by row, so entry i of one list belongs to entry i of the
// other. Template indexes both up to kFlowTrimPoints, and each list needs at least that many ids.
const std::vector<int> kCollectedIds = {15004, 15005, 15006, 2013, 2014, 2015, 15015, 15007, 19008, 19009, 15008};
const std::vector<int> kCalibratedIds = {19083, 17017, 17018, 17019, 17020, 17021, 19021, 19022, 19023, 19024, 19025};

constexpr int32_t kEntrySteps = 3;
// One step for the count and one for each of up to eleven points. A stored table of 5 points uses
// 6 of them.
constexpr int32_t kTableReadSteps = 12;

// Both functions return a pointer into the device data and not a copy, so a point read later is
// seen through the same pointer. The row counts from 0 and must lie within the table.
HartVariable* CollectedRecord(int i) { return &Data().FlowTrimRaw[static_cast<size_t>(i)]; }
HartVariable* CalibratedRecord(int i) { return &Data().FlowTrimCalibrated[static_cast<size_t>(i)]; }
// Flows are shown and sent as the device keeps them.
double SameValue(double v) { return v; }
float SameDeviceValue(double v, uint8_t) { return static_cast<float>(v); }

// Labels without numbers of their own in the template.
constexpr int kIdCountLabel = 3130, kIdUnitLabel = 3131, kIdLowerLabel = 3132, kIdUpperLabel = 3133;
constexpr int kIdStateLabel = 3134, kIdStoredLabel = 3135;

}  // namespace

TrimPointFileFormat FlowTrimFile() {
    return {"FLOWTRIM_DATA", "ftf", 2, kFlowTrimPoints, "FLOWTRIM_MSG_BAD_FILE"};
}

// Tells the common code which control plays which part, which maker operations and records belong
// to the table and which texts to show. Template must create the controls under the ids given
// here.
PointTrimParams FlowTrimParams() {
    PointTrimParams p;
    p.dialogId = CFlowTrimDlg::kDialogId;
    p.resourceTitle = "流量修正";
    p.rows = kFlowTrimPoints;
    p.collectedIds = kCollectedIds;
    // The calibrated column takes the part of the common code's reference column, here as in
    // referenceRecord and the reference messages.
    p.referenceIds = kCalibratedIds;
    p.countCombo = CFlowTrimDlg::kIdCount;
    p.unitEdit = CFlowTrimDlg::kIdUnit;
    p.lowerRangeEdit = CFlowTrimDlg::kIdLower;
    p.upperRangeEdit = CFlowTrimDlg::kIdUpper;
    p.stateEdit = CFlowTrimDlg::kIdState;
    p.storedCountEdit = CFlowTrimDlg::kIdStoredCount;
    p.distributeButton = CFlowTrimDlg::kIdDistribute;
    p.loadButton = CFlowTrimDlg::kIdLoad;
    p.saveButton = CFlowTrimDlg::kIdSave;
    p.cancelButton = CFlowTrimDlg::kIdCancel;
    p.writeOp = kOpFlowTrimWrite;
    p.readOp = kOpFlowTrimRead;
    p.cancelOp = kOpFlowTrimCancel;
    // The table operations show their outcome themselves.
    p.showOps = {kOpEnterRead};
    p.countSub = kSubFlowTrimCount;
    p.pointSub = kSubFlowTrimPoint;
    // Points at the record itself, so the count is seen as the latest read or write left it.
    p.storedCount = &Data().FlowTrimPointCount;
    p.collectedRecord = CollectedRecord;
    p.referenceRecord = CalibratedRecord;
    p.shownValue = SameValue;
    p.deviceValue = SameDeviceValue;
    // With the conversions above this only makes the even spread single
    // precision, as the device keeps the values.
    p.collectedInKpa = true;
    p.readsUnitBeforeWrite = false;
    // A value that is no number (NaN) fails the order check.
    p.refusesNonFinite = true;
    p.missingNamesPoint = true;
    p.questionIcon = plat::MB_ICONWARNING;
    p.collectedMissingKey = "FLOWTRIM_MSG_COLLECTED_EMPTY";
    p.messages.countMissing = "FLOWTRIM_MSG_SELECT_USER_COUNT";
    p.messages.countMissingForList = "FLOWTRIM_MSG_SELECT_COUNT";
    p.messages.referenceMissing = "FLOWTRIM_MSG_CALIBRATED_EMPTY";
    p.messages.referenceOrder = "FLOWTRIM_MSG_CALIBRATED_ORDER";
    p.messages.collectedOrder = "FLOWTRIM_MSG_COLLECTED_ORDER";
    p.messages.overwrite = "FLOWTRIM_MSG_OVERWRITE";
    p.messages.cancelQuestion = "FLOWTRIM_MSG_CANCEL_ASK";
    p.messages.fileNotSaved = "FLOWTRIM_MSG_FILE_NOT_SAVED";
    p.file = FlowTrimFile();
    // As on the flow computer page, the flag is set for labels whose template text ends in a
    // colon.
    p.texts = {{kIdPageTitle, "FLOWTRIM_TITLE"},
               {3002, "FLOWTRIM_SETTINGS", true},
               {kIdCountLabel, "FLOWTRIM_POINTS", true},
               {kIdUnitLabel, "FLOWCOMP_FLOW_UNIT", true},
               {kIdLowerLabel, "FLOWTRIM_LOWER", true},
               {kIdUpperLabel, "FLOWTRIM_UPPER", true},
               {CFlowTrimDlg::kIdDistribute, "FLOWTRIM_DISTRIBUTE"},
               {15026, "FLOWTRIM_FILE_NOTE"},
               {CFlowTrimDlg::kIdLoad, "FLOWTRIM_LOAD"},
               {CFlowTrimDlg::kIdSave, "FLOWTRIM_SAVE"},
               {3014, "FLOWTRIM_INFO", true},
               {kIdStateLabel, "FLOWTRIM_STATE", true},
               {kIdStoredLabel, "FLOWTRIM_POINTS", true},
               {CFlowTrimDlg::kIdCancel, "FLOWTRIM_CANCEL"},
               {kIdEntryFailedText, "enter_failed"},
               {kIdReenterButton, "resend"}};
    AddPointTrimButtonTexts(p, "");
    return p;
}

// Reads range, flow unit and point count in three steps, which kEntrySteps has to match. The
// points are not among them, so ShowDeviceValues must cope with point records that are still
// stale.
int32_t ReadFlowTrimEntry(plat::HWND owner) {
    FluvoT3V20DeviceData& d = Data();
    return RunReportedRoutine(kEntrySteps, owner, [&] {
        const std::vector<ReadStep> list = {
            {15, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue}},
            {kCmdBlockRead, HartRequest().Bytes(kMakerGuard).Byte(block::kSwitches).Byte(0).Byte(0),
             {&d.FlowUnit, &d.MediumType}},
            {kCmdMakerRead, MakerRequestFrame::Read(kSubFlowTrimCount), {&d.FlowTrimPointCount}},
        };
        return RunReadList(kReadStale, list);
    });
}

plat::DialogTemplate CFlowTrimDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    constexpr int L = 8, LW = 206, X = 98, W = 100;
    const auto field = [&](int labelId, const char* label, int y) {
        b.push_back(plat::LText(label, labelId, L + 8, y + 2, X - L - 10, 10));
    };
    b.push_back(plat::GroupBox("设置校准参数:", 3002, L, 20, LW, 156));
    field(kIdCountLabel, "校准点数:", 34);
    b.push_back(plat::ComboBox(kIdCount, X, 34, 60, 140, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    field(kIdUnitLabel, "流量单位:", 50);
    b.push_back(plat::EditText(kIdUnit, X, 50, W, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    field(kIdLowerLabel, "标定下限:", 65);
    b.push_back(plat::EditText(kIdLower, X, 65, W, 12));
    field(kIdUpperLabel, "标定上限:", 80);
    b.push_back(plat::EditText(kIdUpper, X, 80, W, 12));
    b.push_back(plat::PushButton("平均分配", kIdDistribute, X, 96, 70, 14));
    b.push_back(plat::EtchedLine(15025, L + 8, 116, LW - 16));
    b.push_back(plat::LText("注:   可以将标定值存入到文件, 快速加载标定值数据.", 15026, L + 8, 121, LW - 16, 30));
    b.push_back(plat::PushButton("读取标定值", kIdLoad, L + 8, 155, 92, 14));
    b.push_back(plat::PushButton("保存标定值", kIdSave, L + 106, 155, 92, 14));

    b.push_back(plat::GroupBox("校准信息:", 3014, L, 182, LW, 48));
    field(kIdStateLabel, "是否校准:", 196);
    b.push_back(plat::EditText(kIdState, X, 196, W, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    field(kIdStoredLabel, "校准点数:", 211);
    b.push_back(plat::EditText(kIdStoredCount, X, 211, W, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));

    b.push_back(plat::PushButton("读取", kIdReadButton, L, 240, 50, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, L + 56, 240, 50, 14));
    b.push_back(plat::PushButton("取消流量修正", kIdCancel, L + 112, 240, 94, 14));

    // The two columns, rows numbered.
    constexpr int C = 228, CW = 90, top = 34, step = 14;
    b.push_back(plat::GroupBox("原始值 ():", kIdCollectedGroup, C, 20, CW + 8, 30 + step * kFlowTrimPoints));
    b.push_back(plat::GroupBox("标定值 ():", kIdCalibratedGroup, C + CW + 14, 20, CW + 8, 30 + step * kFlowTrimPoints));
    // Row tops are 14 units apart from 34. With eleven points the last row stands at 174 and ends
    // at 186, inside the frames that end at 204. The edits start disabled; ReadTrimState enables
    // those of a stored table.
    for (int i = 0; i < kFlowTrimPoints; ++i) {
        const int y = top + step * i;
        b.push_back(plat::RText(std::to_string(i + 1), plat::IDC_STATIC, C - 13, y + 2, 12, 10));
        b.push_back(plat::EditText(kCollectedIds[static_cast<size_t>(i)], C + 4, y, CW, 12,
                                   plat::ES_AUTOHSCROLL | plat::WS_DISABLED));
        b.push_back(plat::EditText(kCalibratedIds[static_cast<size_t>(i)], C + CW + 18, y, CW, 12,
                                   plat::ES_AUTOHSCROLL | plat::WS_DISABLED));
    }
    return PageTemplate(kDialogId, 443, 381, "流量修正", std::move(b));
}

plat::BOOL CFlowTrimDlg::OnInitDialog() {
    CPointTrimPage::OnInitDialog();
    for (int i = 0; i < Rows(); ++i) EnableRow(i, false);
    return plat::TRUE;
}

// With a count of 0 the number field is left blank, so that no point count stands beside the text
// for an uncalibrated device.
void CFlowTrimDlg::ShowState(int32_t count) {
    SetDlgItemText(kIdState, GetDictText(count != 0 ? "calibrated" : "not_calibrated"));
    SetDlgItemText(kIdStoredCount, count != 0 ? plat::SafeFormat("%d", count) : "");
}

void CFlowTrimDlg::ShowDeviceValues() {
    const FluvoT3V20DeviceData& d = Data();
    const std::string unit = d.FlowUnit.FormatText();
    Edit(kIdUnit).SetText(unit);
    ShowValue(Edit(kIdLower), d.LowerRangeValue.Float());
    ShowValue(Edit(kIdUpper), d.UpperRangeValue.Float());
    SetDlgItemText(kIdCollectedGroup, plat::SafeFormat(GetDictText("FLOWTRIM_COLLECTED_HEADER"), unit));
    SetDlgItemText(kIdCalibratedGroup, plat::SafeFormat(GetDictText("FLOWTRIM_CALIBRATED_HEADER"), unit));

    const HartVariable& count = d.FlowTrimPointCount;
    int rows = Rows();
    SelectCount(-1);
    // A count outside 2 to Rows() selects nothing, and all rows are gone through below. With 5
    // stored points five rows are handled, but the combo shows 5 only once both records of the
    // first row have been read.
    if (!count.IsStale() && count.Int() >= 2 && count.Int() <= Rows()) {
        rows = count.Int();
        if (!d.FlowTrimRaw[0].IsStale() && !d.FlowTrimCalibrated[0].IsStale()) SelectCount(rows);
    }
    // A device that holds a correction shows empty rows until it is read.
    const bool held = count.Int() != 0;
    for (int i = 0; i < rows; ++i) {
        for (auto [edit, record] : {std::pair{&Collected(i), CollectedRecord(i)}, std::pair{&Reference(i), CalibratedRecord(i)}}) {
            // With a count of 5 the five rows are blanked even if their records are current. With
            // a count of 0 current records are shown and just the stale ones blanked.
            if (held || record->IsStale()) edit->ClearValue();
            else ShowValue(*edit, record->Float());
        }
    }
    // A stale count says nothing about the device, so the state fields are then left as they are.
    if (!count.IsStale()) ShowState(count.Int());
    EnableControlsByWriteProtect(m_hWnd);
}

// Reads the count and then point after point, showing each row as it arrives; after a failure the
// rows read so far stay on the page.
int32_t CFlowTrimDlg::ReadTrimState() {
    ClearAndDisableRows();
    FluvoT3V20DeviceData& d = Data();
    return RunReportedRoutine(kTableReadSteps, m_hWnd, [&]() -> int32_t {
        if (const int32_t r = Stepped(ReadMakerSub(kSubFlowTrimCount)); r != 1) return r;
        const int32_t count = d.FlowTrimPointCount.Int();
        ShowState(count);
        // A count of 0 still reads all rows, but they stay disabled and the combo is set to 2
        // points. A count of 5 reads and enables five rows, and one above Rows() is cut down to
        // Rows().
        const int n = count == 0 ? Rows() : std::min(count, Rows());
        SelectCount(count == 0 ? 2 : n);
        for (int i = 0; i < n; ++i) {
            if (const int32_t r = Stepped(ReadMakerSub(kSubFlowTrimPoint, static_cast<uint8_t>(i))); r != 1) return r;
            ShowValue(Collected(i), CollectedRecord(i)->Float());
            ShowValue(Reference(i), CalibratedRecord(i)->Float());
            if (count != 0) EnableRow(i, true);
        }
        return 1;
    });
}

// Sends count points and shows the outcome in the state fields. Both vectors must hold at least
// count values, and count must fit the arrays of the image, because copy_n checks neither.
int32_t CFlowTrimDlg::WriteCheckedTable(int count, const std::vector<float>& collected,
                                        const std::vector<float>& reference) {
    FlowTrimImage image;
    image.count = count;
    std::copy_n(collected.begin(), count, image.raw.begin());
    std::copy_n(reference.begin(), count, image.calibrated.begin());
    // One step for each point and one for the count, so 5 points make 6 steps. The callback hands
    // each result to Stepped, which keeps the progress in line with the commands.
    const int32_t r = RunReportedRoutine(count + 1, m_hWnd, [&] {
        return WriteFlowTrimTable(image, [](uint32_t, int32_t result, uint32_t, intptr_t) -> uint32_t {
            Stepped(result);
            return 0;
        });
    });
    if (r == 1) {
        ShowState(count);
    } else {
        // A failed write may have replaced some of the points already, so the page claims neither
        // a state nor a count.
        SetDlgItemText(kIdState, "");
        SetDlgItemText(kIdStoredCount, "");
    }
    return r;
}

// Drops the correction by writing a point count of 0; the points themselves are not written. A
// refusal by the user and a failed write both return 0 and leave the combo, rows and state fields
// as they were.
int32_t CFlowTrimDlg::CancelTrim() {
    if (DictMessageBox(params_.messages.cancelQuestion, "note", m_hWnd, kQuestionBox) != plat::IDYES) return 0;
    const int32_t r = RunReportedRoutine(1, m_hWnd, [] { return Stepped(WriteFlowTrimCount(0)); });
    if (r != 1) return 0;
    SelectCount(-1);
    for (int i = 0; i < Rows(); ++i) EnableRow(i, false);
    // The state follows the record and not the request, so it changes only if the device data
    // really holds 0 points after the write.
    if (Data().FlowTrimPointCount.Int() == 0) ShowState(0);
    return 1;
}

}  // namespace fluvot3v20
