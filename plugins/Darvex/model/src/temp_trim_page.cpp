// The temperature calibration page and its capture popups.
#include "darvex/temp_trim_page.h"

#include <array>
#include <cmath>
#include <optional>

#include "darvex/dictionary.h"
#include "darvex/registers.h"
#include "darvex/tables.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/page_worker.h"

namespace darvex {

namespace {

constexpr uint16_t kWiringRegister = 0x2028;
constexpr uint16_t kCountRegister = 0x2026;
constexpr uint16_t kUserCollected = 0x2012;
constexpr uint16_t kUserStandard = 0x201C;
constexpr int kIdValueGroup = 3011;
constexpr int kIdValueLabel = 3010;

// Describes one sensor type's factory calibration, so that the template, the write and the display
// share one code path. The four values are floats in consecutive register pairs: from 0x200A they
// lie at 0x200A, 0x200C, 0x200E and 0x2010.
struct FactoryGroup {
    uint16_t reg;                   // low collected, high collected, low standard, high standard
    std::array<int, 4> edits;       // in that order
    std::array<int, 8> controls;    // enabled by the wiring
    const char* failedText;
};
// The order of the controls matters to Template, which takes entries 2 and 5 as the collect
// buttons, 6 as the read button and 7 as the write button. OnCommand uses the same ids as plain
// numbers, so a changed id must be changed there too.
constexpr FactoryGroup kPt100 = {0x200A, {1012, 1013, 1014, 1015}, {1012, 1014, 1141, 1013, 1015, 1028, 1138, 1140},
                                 "错误: Pt100制造商校准写入失败!"};
constexpr FactoryGroup kPt1000 = {0x2030, {1018, 1019, 1020, 1022}, {1018, 1020, 1142, 1019, 1022, 1029, 1139, 1143},
                                  "错误: Pt1000制造商校准写入失败!"};

// Indexed by row. The ids are not consecutive, so they cannot be computed from a first id as those
// of the edits are.
constexpr std::array<int, 5> kUserCollectButtons = {1135, 1023, 1024, 1026, 1027};
// Row i has its collected value in edit 1000 + i and its standard value in 1005 + i, so more than
// five rows would make the two ranges overlap.
constexpr int kIdFirstCollected = 1000;
constexpr int kIdFirstStandard = 1005;
// The capture popups' value edit, OK and Cancel.
const pcore::CollectPopupIds kPopupIds{1000, 1010, 1011};

std::string Number(float v) { return plat::FormatDouble("%.03f", v); }

void ErrorBox(plat::HWND owner, const char* text) {
    plat::MessageBox(owner, FixedText(text), FixedText("错误"), plat::MB_ICONERROR);
}

// The edits' numbers; an empty edit is 0.0, a text that is no number
// none at all.
template <size_t N>
std::optional<std::array<float, N>> Numbers(plat::HWND page, const std::array<int, N>& ids) {
    std::array<float, N> v{};
    for (size_t i = 0; i < N; ++i) {
        const std::string text = plat::Trim(plat::GetDlgItemText(page, ids[i]));
        if (text.empty()) continue;
        const std::optional<double> d = plat::ParseTypedNumber(text);
        // The test is made on the float: 1e39 is a valid double but too large for a float, so it
        // is refused like a text that is no number.
        if (!d || !std::isfinite(static_cast<float>(*d))) return std::nullopt;
        v[i] = static_cast<float>(*d);
    }
    return v;
}

// Fills what the two popups have in common. The callbacks are plain function pointers, so the
// lambdas given for them cannot capture anything.
pcore::CollectPopupParams PopupParams(int dialogId, const char* titleKey, int32_t operation, int32_t (*read)(),
                                      float (*value)(), std::string (*unit)(), const char* groupKey) {
    pcore::CollectPopupParams p;
    p.dialogId = dialogId;
    p.titleKey = titleKey;
    p.pollOperation = operation;
    p.transaction = read;
    p.fields = {pcore::CollectField{kPopupIds.value, value}};
    p.okId = kPopupIds.ok;
    p.cancelId = kPopupIds.cancel;
    p.unitText = unit;
    p.labelKeys = {{kIdValueGroup, groupKey}, {kIdValueLabel, "Dremol_LABEL_SENSOR_VALUE"}};
    p.decimals = 3;
    return p;
}

}  // namespace

// Each poll reads 8 bytes, the floats at 0x4016 and 0x4018, and the value shown is the first minus
// the second: 110.0 and 1.5 give 108.5 ohm.
CSensorColDlg::CSensorColDlg()
    : CCollectPopup(PopupParams(
          kDialogId, "Dremol_TITLE_SENSOR_COLLECT", kPollOperation,
          [] { return ReadModbusRegisters(kReadFunction, 0x4016, 8); },
          [] { return Var(0x4016).Float() - Var(0x4018).Float(); }, [] { return std::string("ohm"); },
          "Dremol_GROUP_SENSOR_COLLECT")) {}

// Each poll reads the single float at 0x400E and shows it as it is, in degC.
CUserColDlg::CUserColDlg()
    : CCollectPopup(PopupParams(
          kDialogId, "Dremol_TITLE_USER_COLLECT", kPollOperation,
          [] { return ReadModbusRegisters(kReadFunction, 0x400E, 4); }, [] { return Var(0x400E).Float(); },
          [] { return std::string("degC"); }, "Dremol_GROUP_USER_COLLECT")) {}

plat::DialogTemplate CSensorColDlg::Template() {
    return pcore::CollectPopupTemplate(kDialogId, "数据采集", false, kPopupIds);
}
plat::DialogTemplate CUserColDlg::Template() {
    return pcore::CollectPopupTemplate(kDialogId, "用户校准数据采集", false, kPopupIds);
}

// Lays the page out from top to bottom with a running y. The groups start at 52 and 138, each 86
// high, so the user part starts at 224. The controls are made from the same id tables that the
// handlers use.
plat::DialogTemplate CTempTrimDlg::Template() {
    using namespace plat;
    std::vector<ControlTemplate> body = {
        RText("传感器接线:", IDC_STATIC, 8, 32, 98, 10),
        ComboBox(kIdWiring, 110, 30, 120, 90),
        PushButton("读取", 1144, 236, 29, 44, 15),
        PushButton("写入", 1149, 284, 29, 44, 15),
    };
    // The two factory groups.
    int y = 52;
    // The loop variable g points to the group's table, so both groups get the same layout and
    // differ only in ids and captions.
    for (const FactoryGroup* g : {&kPt100, &kPt1000}) {
        const bool pt100 = g == &kPt100;
        body.push_back(LText(pt100 ? "Pt100制造商校准:" : "Pt1000制造商校准:", IDC_STATIC, 8, y, 150, 10));
        body.push_back(LText("采集值(ohm)", IDC_STATIC, 110, y + 12, 80, 10));
        body.push_back(LText("标定值(ohm)", IDC_STATIC, 196, y + 12, 80, 10));
        for (int row = 0; row < 2; ++row) {
            const int ry = y + 24 + row * 18;
            body.push_back(RText(row == 0 ? "低点:" : "高点:", IDC_STATIC, 8, ry + 2, 98, 10));
            body.push_back(EditText(g->edits[row], 110, ry, 80, 13));
            // The edits are ordered by column, collected before standard, so the standard value of
            // a row lies two places after the collected one.
            body.push_back(EditText(g->edits[2 + row], 196, ry, 80, 13));
            body.push_back(PushButton(row == 0 ? "采集1" : "采集2", g->controls[row == 0 ? 2 : 5], 282, ry - 1, 46, 15));
        }
        body.push_back(PushButton("读取", g->controls[6], 110, y + 62, 54, 15));
        body.push_back(PushButton("写入", g->controls[7], 170, y + 62, 54, 15));
        y += 86;
    }
    body.push_back(LText("用户校准:", IDC_STATIC, 8, y, 150, 10));
    body.push_back(RText("校准点数:", IDC_STATIC, 8, y + 14, 98, 10));
    body.push_back(ComboBox(kIdPointCount, 110, y + 12, 60, 80));
    body.push_back(LText("采集值(degC)", IDC_STATIC, 110, y + 32, 80, 10));
    body.push_back(LText("标定值(degC)", IDC_STATIC, 196, y + 32, 80, 10));
    const char* collect[kUserRows] = {"采集1", "采集2", "采集3", "采集4", "采集5"};
    for (int i = 0; i < kUserRows; ++i) {
        const int ry = y + 44 + i * 18;
        body.push_back(RText(std::to_string(i + 1), IDC_STATIC, 8, ry + 2, 98, 10));
        // User rows start disabled; EnableUserRows opens them once a point count is known.
        body.push_back(EditText(kIdFirstCollected + i, 110, ry, 80, 13, ES_AUTOHSCROLL | WS_DISABLED));
        body.push_back(EditText(kIdFirstStandard + i, 196, ry, 80, 13, ES_AUTOHSCROLL | WS_DISABLED));
        body.push_back(PushButton(collect[i], kUserCollectButtons[i], 282, ry - 1, 46, 15, WS_DISABLED));
    }
    // The last button row follows from the number of user rows. With five rows it lies at 224 + 44
    // + 90 + 4 = 362, and the page height is 392.
    const int by = y + 44 + kUserRows * 18 + 4;
    body.push_back(PushButton("取消用户校准", 1017, 8, by, 98, 15));
    body.push_back(PushButton("读取", 1010, 110, by, 54, 15));
    body.push_back(PushButton("写入", 1011, 170, by, 54, 15));
    return DarvexPageTemplate(kDialogId, 340, by + 30, "温度校准:", std::move(body));
}

void CTempTrimDlg::InitControls() {
    wiring_.SubclassDlgItem(kIdWiring, m_hWnd);
    wiring_.FillFromTable(RtdWiringList);
    const plat::HWND count = GetDlgItem(kIdPointCount);
    plat::ComboResetContent(count);
    // The count itself is kept as item data, so the code that reads the selection needs no offset.
    // ShowDeviceValues does rely on the order: count n stands at index n - 2.
    for (int n = 2; n <= 5; ++n) plat::ComboSetItemData(count, plat::ComboAddString(count, std::to_string(n)), n);
}

// Turns button clicks into worker operations, except the collect buttons, which open a popup at
// once and return. What is not handled here goes to the base class.
bool CTempTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED) {
        int32_t op = 0;
        switch (id) {
        case 1144:
        case 1138:
        // The read button for the wiring and those of both factory groups start the same
        // operation, which reads the whole page.
        case 1139: op = kOpRead; break;
        case 1010: op = kOpReadUserTrim; break;
        case 1149: op = kOpWrite; break;
        case 1017: op = kOpCancelUserTrim; break;
        case 1011: op = kOpWriteUserTrim; break;
        case 1140: op = kOpWritePt100Trim; break;
        case 1143: op = kOpWritePt1000Trim; break;
        case 1141: Collect(true, 1012); return true;
        case 1028: Collect(true, 1013); return true;
        case 1142: Collect(true, 1018); return true;
        case 1029: Collect(true, 1019); return true;
        default: break;
        }
        for (int i = 0; i < kUserRows; ++i)
            if (id == kUserCollectButtons[i]) {
                Collect(false, kIdFirstCollected + i);
                return true;
            }
        // Op stays 0 for a button that is not known here, and the click then passes on to the base
        // class.
        if (op) {
            pcore::StartWorkerOperation(this, op);
            return true;
        }
    }
    if (id == kIdPointCount && code == plat::CBN_SELCHANGE) {
        const plat::HWND count = GetDlgItem(kIdPointCount);
        const int sel = plat::ComboGetCurSel(count);
        // Changes only which rows can be edited; the count reaches the device with WriteUserTrim.
        if (sel >= 0) EnableUserRows(static_cast<int>(plat::ComboGetItemData(count, sel)));
        return true;
    }
    return DarvexPage::OnCommand(id, code, control);
}

// All three read operations lead to the same full read. WriteFactoryTrim takes true for Pt1000. An
// unknown operation gives the failure result 0.
pcore::OperationResult CTempTrimDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnter:
    case kOpRead:
    case kOpReadUserTrim: return pcore::Posted(ReadSettings());
    case kOpWrite: return pcore::Posted(WriteWiring());
    case kOpCancelUserTrim: return pcore::Posted(CancelUserTrim());
    case kOpWriteUserTrim: return pcore::Posted(WriteUserTrim());
    case kOpWritePt100Trim: return pcore::Posted(WriteFactoryTrim(false));
    case kOpWritePt1000Trim: return pcore::Posted(WriteFactoryTrim(true));
    default: return pcore::Posted(0);
    }
}

// The two factory writes are left out, so the page is not refreshed after them and the edits keep
// the text as typed.
bool CTempTrimDlg::ShowsValuesAfter(int32_t operation) const {
    return operation == kOpEnter || operation == kOpRead || operation == kOpWrite || operation == kOpCancelUserTrim ||
           operation == kOpReadUserTrim || operation == kOpWriteUserTrim;
}

int32_t CTempTrimDlg::ReadSettings() {
    // The step count must match the number of reads in the list below.
    Routine routine(6);
    // Each pair is a start register and a length in bytes. The 6 bytes are the two-byte registers
    // 0x2028 to 0x202A, 16 bytes are the four floats of a factory group, and 20 bytes are the five
    // floats of a user column.
    for (const auto& [start, count] : std::initializer_list<std::pair<int32_t, int32_t>>{
             {kWiringRegister, 6}, {0x200A, 16}, {0x2030, 16}, {kCountRegister, 2}, {kUserCollected, 20}, {kUserStandard, 20}})
        routine.Do([start = start, count = count] { return ReadModbusRegisters(kReadFunction, start, count); });
    const int32_t r = routine.End();
    // Only result 0 brings up the box; any other failure result is returned without a message.
    if (r == 0) DictErrorBox("Dremol_CONFIG_S0");
    return r;
}

int32_t CTempTrimDlg::WriteWiring() {
    // An unchanged wiring counts as success and nothing is sent.
    if (!wiring_.IsChanged()) return 1;
    const uint16_t code = static_cast<uint16_t>(wiring_.GetSelectedCode());
    Routine routine(1);
    routine.Do([code] { return WriteU16(kWiringRegister, code); });
    const int32_t r = routine.End();
    if (r == 0) DictErrorBox("Dremol_CONFIG_S1");
    return r;
}

int32_t CTempTrimDlg::CancelUserTrim() {
    Routine routine(1);
    // A count of 0 means no user calibration. The successful write also sets the stored count to
    // 0, so the refresh that follows clears the selection and disables the user rows.
    routine.Do([] { return WriteU16(kCountRegister, 0); });
    const int32_t r = routine.End();
    if (r == 0) ErrorBox(m_hWnd, "错误: 取消用户校准失败!");
    return r;
}

// Writes the point count, then the five collected values, then the five standard values. Returns 0
// without sending anything if no count is selected or an edit holds no valid number; an empty edit
// goes out as 0.0.
int32_t CTempTrimDlg::WriteUserTrim() {
    const plat::HWND count = GetDlgItem(kIdPointCount);
    const int sel = plat::ComboGetCurSel(count);
    if (sel < 0) return 0;
    const uint16_t n = static_cast<uint16_t>(plat::ComboGetItemData(count, sel));
    constexpr const char* kFailed = "错误: 用户校准写入失败!";
    std::array<int, kUserRows> collectedIds{}, standardIds{};
    for (int i = 0; i < kUserRows; ++i) {
        collectedIds[i] = kIdFirstCollected + i;
        standardIds[i] = kIdFirstStandard + i;
    }
    // Every row goes, whatever the count; a text that is no number stops
    // the write before anything is sent.
    const auto collected = Numbers(m_hWnd, collectedIds);
    const auto standard = Numbers(m_hWnd, standardIds);
    if (!collected || !standard) {
        ErrorBox(m_hWnd, kFailed);
        return 0;
    }
    // Sends one column as a single write of 20 bytes, value i at offset 4 * i, so row 2 of the
    // collected column goes to 0x2014.
    const auto writeFive = [](uint16_t reg, const std::array<float, kUserRows>& v) {
        g_IoBlock.Stage(4 * kUserRows);
        for (int i = 0; i < kUserRows; ++i) g_IoBlock.PutFloat(4 * static_cast<size_t>(i), v[i]);
        return WriteModbusIoBlock(kWriteFunction, reg);
    };
    Routine routine(3);
    // The selected count is sent before the values, as a step of its own.
    routine.Do([n] { return WriteU16(kCountRegister, n); });
    routine.Do([&] { return writeFive(kUserCollected, *collected); });
    routine.Do([&] { return writeFive(kUserStandard, *standard); });
    const int32_t r = routine.End();
    if (r == 0) ErrorBox(m_hWnd, kFailed);
    return r;
}

int32_t CTempTrimDlg::WriteFactoryTrim(bool pt1000) {
    const FactoryGroup& g = pt1000 ? kPt1000 : kPt100;
    // All four edits are parsed before the operation starts, so a bad text brings up the error box
    // without busy state or progress bar.
    const auto values = Numbers(m_hWnd, g.edits);
    if (!values) {
        ErrorBox(m_hWnd, g.failedText);
        return 0;
    }
    Routine routine(1);
    routine.Do([&] {
        g_IoBlock.Stage(16);
        // The offsets 0, 4, 8 and 12 follow the order of the edits, which is also the order of the
        // registers from g.reg on. Changing one without the other would store values in the wrong
        // place.
        for (size_t i = 0; i < 4; ++i) g_IoBlock.PutFloat(4 * i, (*values)[i]);
        return WriteModbusIoBlock(kWriteFunction, g.reg);
    });
    const int32_t r = routine.End();
    if (r == 0) ErrorBox(m_hWnd, g.failedText);
    return r;
}

void CTempTrimDlg::Collect(bool sensor, int targetEdit) {
    // A popup whose poll could not take the worker would end that
    // operation's busy state on OK or Cancel: it does not open then.
    if (pcore::IsWorkerBusy()) return;
    // Stays empty when the popup is left by anything but OK, and the target edit then keeps its
    // text.
    std::optional<float> value;
    if (sensor) {
        CSensorColDlg popup;
        if (popup.DoModal(m_hWnd) == plat::IDOK) value = popup.Value();
    } else {
        CUserColDlg popup;
        if (popup.DoModal(m_hWnd) == plat::IDOK) value = popup.Value();
    }
    // The captured value is only placed in the edit, rounded to three decimals; it reaches the
    // device when the group's write button is used.
    if (value) SetDlgItemText(targetEdit, Number(*value));
}

// Enables the first count rows and disables the rest, so 0 disables all. A count of 3 opens edits
// 1000 to 1002 and 1005 to 1007 and the buttons 1135, 1023 and 1024. Disabled rows keep their
// text, and WriteUserTrim still sends them.
void CTempTrimDlg::EnableUserRows(int count) {
    for (int i = 0; i < kUserRows; ++i) {
        const bool on = i < count;
        for (int id : {kIdFirstCollected + i, kIdFirstStandard + i, kUserCollectButtons[i]})
            plat::EnableWindow(GetDlgItem(id), on);
    }
}

// Fills the page from the stored records and reads nothing from the device, so a read or a
// successful write has to come first. Typed values that were not sent are replaced.
void CTempTrimDlg::ShowDeviceValues() {
    const uint16_t wiring = Var(kWiringRegister).Low16();
    wiring_.SelectByCode(wiring);
    for (const FactoryGroup* g : {&kPt100, &kPt1000})
        for (size_t i = 0; i < 4; ++i) SetDlgItemText(g->edits[i], Number(Var(static_cast<uint16_t>(g->reg + 2 * i)).Float()));
    const int n = Var(kCountRegister).Low16();
    // Any count outside 2 to 5, 0 after a cancel included, shows no selection and disables all
    // user rows. A count of 3 selects index 1.
    const bool counted = n >= 2 && n <= 5;
    plat::ComboSetCurSel(GetDlgItem(kIdPointCount), counted ? n - 2 : -1);
    EnableUserRows(counted ? n : 0);
    for (int i = 0; i < kUserRows; ++i) {
        SetDlgItemText(kIdFirstCollected + i, Number(Var(static_cast<uint16_t>(kUserCollected + 2 * i)).Float()));
        SetDlgItemText(kIdFirstStandard + i, Number(Var(static_cast<uint16_t>(kUserStandard + 2 * i)).Float()));
    }
    // Codes 1 and 17 are the two Pt100 entries of RtdWiringList. Every other code enables the
    // Pt1000 group, so exactly one group is open at a time.
    const bool pt100 = wiring == 1 || wiring == 17;
    for (int id : kPt100.controls) plat::EnableWindow(GetDlgItem(id), pt100);
    for (int id : kPt1000.controls) plat::EnableWindow(GetDlgItem(id), !pt100);
}

}  // namespace darvex
