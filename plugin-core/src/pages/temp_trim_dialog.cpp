// The temperature-compensation page.
#include "plugincore/pages/temp_trim_dialog.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "marbolt/plugin_abi.h"
#include "platform/sqlite.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_variables.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/calibration/temp_collect_popup.h"

namespace pcore {

// ---------------------------------------------------------------------------
// Control numbers

namespace temp_trim_ids {

namespace {

constexpr int kRefPressure[kTempTrimMaxColumns] = {15004, 15005, 15006, 2013,  2014,  2015,  15015, 15007,
                                                   19008, 19009, 15008, 19011, 19034, 19035, 17058};
constexpr int kRefPressureHeading[kTempTrimMaxColumns] = {17086, 18220, 18221, 18222, 18223, 18224, 18225, 18226,
                                                          18227, 18228, 18229, 18230, 18231, 18232, 18242};
constexpr int kCellHeading[kTempTrimMaxColumns] = {18255, 18236, 18237, 18238, 18239, 17087, 18241, 18256,
                                                   3031,  3032,  17088, 17089, 18257, 17090, 30190};
constexpr int kRefTemperature[kTempTrimMaxRows] = {19012, 19013, 19014, 19083, 17017, 17018,
                                                   17019, 17020, 17021, 19021, 19022};
constexpr int kCollectedTemperature[kTempTrimMaxRows] = {19023, 19024, 19025, 19026, 19027, 19028,
                                                         19029, 19030, 2018,  19032, 19033};
constexpr int kCellRow0[kTempTrimMaxColumns] = {2019,  2020,  15009, 15022, 15021, 2016,  15020, 18383,
                                                18384, 18385, 18386, 18387, 18388, 18389, 18390};
constexpr int kButtonRow0[kTempTrimMaxColumns] = {18258, 18259, 17053, 17054, 17055, 17048, 19101, 19103,
                                                  17092, 17093, 18260, 18261, 18262, 17096, 3001};
constexpr int kButtonRow1[kTempTrimMaxColumns] = {18264, 18265, 18407, 18408, 18409, 18410, 18411, 18412,
                                                  18413, 18414, 18416, 18417, 18418, 18415, 18263};
// Rows from 2 on: offsets from the row's base number by column.
constexpr int kButtonOffset[kTempTrimMaxColumns] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 10, -1};

bool InGrid(int row, int column) {
    return row >= 0 && row < kTempTrimMaxRows && column >= 0 && column < kTempTrimMaxColumns;
}

}  // namespace

int RefPressure(int c) { return c >= 0 && c < kTempTrimMaxColumns ? kRefPressure[c] : 0; }
int RefPressureHeading(int c) { return c >= 0 && c < kTempTrimMaxColumns ? kRefPressureHeading[c] : 0; }
int CellHeading(int c) { return c >= 0 && c < kTempTrimMaxColumns ? kCellHeading[c] : 0; }
int RefTemperature(int r) { return r >= 0 && r < kTempTrimMaxRows ? kRefTemperature[r] : 0; }
int CollectedTemperature(int r) { return r >= 0 && r < kTempTrimMaxRows ? kCollectedTemperature[r] : 0; }

int Cell(int r, int c) {
    if (!InGrid(r, c)) return 0;
    if (r == 0) return kCellRow0[c];
    if (r == 1) return 18392 + c;
    return 18557 + 15 * (r - 2) + c;
}

int CollectButton(int r, int c) {
    if (!InGrid(r, c)) return 0;
    if (r == 0) return kButtonRow0[c];
    if (r == 1) return kButtonRow1[c];
    return 18420 + 15 * (r - 2) + kButtonOffset[c];
}

}  // namespace temp_trim_ids

namespace {

using namespace temp_trim_ids;

constexpr plat::COLORREF kCursorColour = 0x00FFFF;
constexpr uint32_t kOfnExplorer = 0x00080000;
constexpr const char* kPlanFilter = "*.ttf|*.ttf|*.ttf|*.ttf||";

// Grid geometry in dialog units.
constexpr int kLeft = 8;
// Wide enough for a raw temperature signal of five digits and three decimals.
constexpr int kTempWidth = 54;
constexpr int kGridLeft = kLeft + 2 * (kTempWidth + 2) + 4;
constexpr int kColumnPitch = 62;
constexpr int kCellWidth = 50;
constexpr int kButtonWidth = 10;
constexpr int kRowHeight = 12;
constexpr int kRowPitch = 15;
constexpr int kStateLeft = 534, kStateMinWidth = 264;
constexpr int kRefHeadingTop = 44, kRefTop = 55, kCellHeadingTop = 71, kFirstRowTop = 84;

void Error(const std::string& key, plat::HWND owner) {
    DictMessageBox(key, "error", owner, plat::MB_OK | plat::MB_ICONERROR);
}

void ErrorText(const std::string& text, plat::HWND owner) {
    plat::MessageBox(owner, text, GetDictText("error"), plat::MB_OK | plat::MB_ICONERROR);
}

uint8_t Flags() { return static_cast<uint8_t>(g_DeviceData.TrimFlags.UInt()); }
bool CompensationApplied() { return (Flags() & TrimFlags::kTempCompensation) != 0; }

// A pressure from the device (kPa) in the range unit, by the form's
// conversion or the unit table's.
double InRangeUnit(const HartVariable& v, const TempTrimForm& form) {
    if (form.toDisplayUnit) return form.toDisplayUnit(v.Float(), static_cast<uint8_t>(g_DeviceData.RangeUnit.UInt()));
    return static_cast<float>(DeviceToRangeUnit(v.Float()));
}

// The number an edit stands for in the database: none for an empty text or
// a value that is not finite, else what "%f" of it reads back as.
std::optional<double> StoredNumber(CDDLEdit& edit) {
    const std::string text = edit.GetSqlFloatText();
    if (text == "NULL") return std::nullopt;
    return plat::ParseDouble(text);
}

int BottomTop(const TempTrimLayout& l) { return kFirstRowTop + l.rows * kRowPitch + 6; }

}  // namespace

CTempTrimDlg::CTempTrimDlg(TempTrimForm form) : PageBase(kDialogId), form_(std::move(form)) {
    form_.layout.rows = std::clamp(form_.layout.rows, 1, kTempTrimMaxRows);
    form_.layout.columns = std::clamp(form_.layout.columns, 1, kTempTrimMaxColumns);
    dbPath_ = GetAppDirectory() + TempTrimDatabase::kRelativePath;
}

plat::DialogTemplate CTempTrimDlg::Template(const TempTrimLayout& layout) {
    const uint32_t off = plat::WS_DISABLED;
    const int rows = std::clamp(layout.rows, 1, kTempTrimMaxRows);
    const int columns = std::clamp(layout.columns, 1, kTempTrimMaxColumns);
    // A narrow grid still leaves the state text its room.
    const int width = std::max(kGridLeft + columns * kColumnPitch + 4, kStateLeft + kStateMinWidth + 8);
    const int bottom = BottomTop(layout);
    std::vector<plat::ControlTemplate> b = {
        plat::RText("温度点数:", kTempCountLabel, kLeft, 28, 110, 10),
        plat::ComboBox(kTempCount, 120, 26, 36, 140),
        plat::RText("压力点数:", kPresCountLabel, 162, 28, 92, 10),
        plat::ComboBox(kPresCount, 256, 26, 36, 160),
        plat::PushButton("从文件载入", kLoadFile, 302, 25, 80, 14),
        plat::PushButton("保存到文件", kSaveFile, 386, 25, 80, 14),
        plat::RText("补偿状态:", kStateLabel, kStateLeft - 62, 28, 60, 10),
        plat::EditText(kState, kStateLeft, 26, width - kStateLeft - 8, 13, plat::ES_AUTOHSCROLL | plat::ES_READONLY),
        plat::LText("degC / kPa", kUnit, kLeft, kRefTop + 2, 2 * kTempWidth + 2, 10),
        plat::CText("标准温度", kRefTempHeading, kLeft, kCellHeadingTop, kTempWidth, 10),
        plat::CText("传感器温度", kSensorTempHeading, kLeft + kTempWidth + 2, kCellHeadingTop, kTempWidth, 10),
    };
    for (int c = 0; c < columns; ++c) {
        const int x = kGridLeft + c * kColumnPitch;
        b.push_back(plat::LText(plat::SafeFormat("标准点%d", c + 1), RefPressureHeading(c), x, kRefHeadingTop,
                                kColumnPitch - 2, 10));
        b.push_back(plat::EditText(RefPressure(c), x, kRefTop, kCellWidth, kRowHeight, plat::ES_AUTOHSCROLL | off));
        b.push_back(plat::LText(plat::SafeFormat("采集点%d", c + 1), CellHeading(c), x, kCellHeadingTop,
                                kColumnPitch - 2, 10));
    }
    for (int r = 0; r < rows; ++r) {
        const int y = kFirstRowTop + r * kRowPitch;
        b.push_back(plat::EditText(RefTemperature(r), kLeft, y, kTempWidth, kRowHeight, plat::ES_AUTOHSCROLL | off));
        b.push_back(plat::EditText(CollectedTemperature(r), kLeft + kTempWidth + 2, y, kTempWidth, kRowHeight,
                                   plat::ES_AUTOHSCROLL | off));
        for (int c = 0; c < columns; ++c) {
            const int x = kGridLeft + c * kColumnPitch;
            b.push_back(plat::EditText(Cell(r, c), x, y, kCellWidth, kRowHeight, plat::ES_AUTOHSCROLL | off));
            plat::ControlTemplate button = plat::Control("", CollectButton(r, c), "Button",
                                                         plat::BS_PUSHBUTTON | plat::BS_BITMAP | off,
                                                         x + kCellWidth + 1, y, kButtonWidth, kRowHeight);
            button.imageId = kCollectBitmapNormal;
            b.push_back(button);
        }
    }
    b.push_back(plat::LText("按顺序采集:", kHelp1, kLeft, bottom + 2, 130, 10));
    b.push_back(plat::RText("温度点:", kNextTempLabel, 140, bottom + 2, 96, 10));
    b.push_back(plat::ComboBox(kNextTemp, 238, bottom, 36, 140, plat::CBS_DROPDOWNLIST | off));
    b.push_back(plat::RText("压力点:", kNextPresLabel, 280, bottom + 2, 90, 10));
    b.push_back(plat::ComboBox(kNextPres, 372, bottom, 36, 160, plat::CBS_DROPDOWNLIST | off));
    b.push_back(plat::PushButton("采集", kCollectNext, 416, bottom - 1, 70, 14, off));
    b.push_back(plat::LText("每个采集值立即保存到数据库。", kHelp2, kLeft, bottom + 18, width - 16, 10));
    b.push_back(plat::PushButton("继续未完成的标定", kContinue, kLeft, bottom + 34, 110, 16));
    b.push_back(plat::PushButton("读取", kIdReadButton, width - 326, bottom + 34, 70, 16));
    b.push_back(plat::PushButton("写入", kIdWriteButton, width - 250, bottom + 34, 70, 16));
    b.push_back(plat::PushButton("取消温度补偿", kCancelCompensation, width - 174, bottom + 34, 166, 16));
    return PageTemplate(kDialogId, width, bottom + 58, "温度补偿", std::move(b));
}

void CTempTrimDlg::AddPictures(plat::ModuleResources& resources) {
    for (int id : {kCollectBitmapPressed, kCollectBitmapNormal, kCollectBitmapDisabled})
        resources.bitmaps.push_back({id, plat::SafeFormat("tempcomp/collect_%d.bmp", id)});
}

plat::BOOL CTempTrimDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    SetDialogFont(m_hWnd);
    for (int c = 0; c < layout_.columns; ++c) {
        presReference_[c].SubclassDlgItem(RefPressure(c), m_hWnd);
        presReference_[c].SetNumberRange();
    }
    for (int r = 0; r < layout_.rows; ++r) {
        tempReference_[r].SubclassDlgItem(RefTemperature(r), m_hWnd);
        tempCollected_[r].SubclassDlgItem(CollectedTemperature(r), m_hWnd);
        tempReference_[r].SetNumberRange();
        tempCollected_[r].SetNumberRange();
        for (int c = 0; c < layout_.columns; ++c) {
            cells_[r][c].SubclassDlgItem(Cell(r, c), m_hWnd);
            cells_[r][c].SetNumberRange();
            // The grid's own colour marks the collection cursor.
            cells_[r][c].SetHighlighting(false);
            plat::ButtonSetBitmap(GetDlgItem(CollectButton(r, c)), plat::LoadBitmap(GetModule(), kCollectBitmapNormal),
                                  0xFF00FF);
        }
    }
    tempCount_.SubclassDlgItem(kTempCount, m_hWnd);
    presCount_.SubclassDlgItem(kPresCount, m_hWnd);
    nextTemp_.SubclassDlgItem(kNextTemp, m_hWnd);
    nextPres_.SubclassDlgItem(kNextPres, m_hWnd);
    state_.SubclassDlgItem(kState, m_hWnd);
    InitDictTexts();
    for (int n = layout_.minRows; n <= layout_.rows; ++n)
        plat::ComboSetItemData(GetDlgItem(kTempCount), plat::ComboAddString(GetDlgItem(kTempCount), plat::SafeFormat("%d", n)), n);
    for (int n = layout_.minColumns; n <= layout_.columns; ++n)
        plat::ComboSetItemData(GetDlgItem(kPresCount), plat::ComboAddString(GetDlgItem(kPresCount), plat::SafeFormat("%d", n)), n);
    std::string error;
    bool inUse = false;
    dbAvailable_ = Database().CheckTable(&error, &inUse) ? 1 : 0;
    if (!dbAvailable_) {
        ErrorText(plat::SafeFormat(GetDictText(inUse ? "format_db_in_use" : "TEMPTRIM_DLG_MSG_S6"), dbPath_) + "\n" + error,
                  m_hWnd);
        plat::EnableWindow(GetDlgItem(kContinue), false);
    }
    work_.Clear();
    ClearGrid();
    return plat::TRUE;
}

void CTempTrimDlg::InitDictTexts() {
    SetDlgItemDictText(m_hWnd, kTitle, "TEMPTRIM_DLG_TITLE", ":");
    const std::pair<int, const char*> labels[] = {{kTempCountLabel, "TEMPTRIM_DLG_STATIC_S0"},
                                                  {kPresCountLabel, "TEMPTRIM_DLG_STATIC_S1"},
                                                  {kStateLabel, "TEMPTRIM_DLG_STATIC_S2"},
                                                  {kNextTempLabel, "TEMPTRIM_DLG_STATIC_S7"},
                                                  {kNextPresLabel, "TEMPTRIM_DLG_STATIC_S8"}};
    for (const auto& [id, key] : labels) SetDlgItemDictText(m_hWnd, id, key, ":");
    const std::pair<int, const char*> texts[] = {
        {kLoadFile, "TEMPTRIM_DLG_BTN_S1"},      {kSaveFile, "TEMPTRIM_DLG_BTN_S2"},
        {kContinue, "TEMPTRIM_DLG_BTN_S0"},      {kCancelCompensation, "TEMPTRIM_DLG_BTN_S3"},
        {kRefTempHeading, "TEMPTRIM_DLG_STATIC_S3"}, {kSensorTempHeading, "TEMPTRIM_DLG_STATIC_S4"},
        {kHelp1, "TEMPTRIM_DLG_STATIC_S5"},      {kHelp2, "TEMPTRIM_DLG_STATIC_S6"},
        {kCollectNext, "TEMPTRIM_DLG_STATIC_S9"}, {kIdReadButton, "read"},
        {kIdWriteButton, "write"}};
    for (const auto& [id, key] : texts) SetDlgItemDictText(m_hWnd, id, key);
    for (int c = 0; c < layout_.columns; ++c) {
        SetDlgItemDictText(m_hWnd, RefPressureHeading(c), plat::SafeFormat("cali_pt_%d", c + 1));
        SetDlgItemDictText(m_hWnd, CellHeading(c), plat::SafeFormat("snsr_pt_%d", c + 1));
    }
}

// ---------------------------------------------------------------------------
// Showing values

void CTempTrimDlg::ShowValue(CDDLEdit& edit, double value, int decimals, bool enable) {
    edit.SetText(FormatFloat(value, decimals));
    edit.SetStoredValue(value);
    plat::EnableWindow(edit.GetSafeHwnd(), enable);
}

void CTempTrimDlg::ShowDevicePressure(CDDLEdit& edit, const HartVariable& kpa, bool enable) {
    ShowValue(edit, InRangeUnit(kpa, form_), -1, enable);
    edit.SetDeviceValue(kpa.Float());
}

void CTempTrimDlg::ClearEdit(CDDLEdit& edit, bool enable) {
    edit.ClearValue();
    plat::EnableWindow(edit.GetSafeHwnd(), enable);
}

void CTempTrimDlg::EnableCell(int row, int column, bool on) {
    plat::EnableWindow(cells_[row][column].GetSafeHwnd(), on);
    plat::EnableWindow(GetDlgItem(CollectButton(row, column)), on);
}

int CTempTrimDlg::SelectedCount(int comboId) const {
    const plat::HWND combo = GetDlgItem(comboId);
    const int sel = plat::ComboGetCurSel(combo);
    return sel < 0 ? 0 : static_cast<int>(plat::ComboGetItemData(combo, sel));
}

void CTempTrimDlg::SelectCount(int comboId, int64_t count) {
    CDDLComboBox& combo = comboId == kTempCount ? tempCount_ : presCount_;
    combo.SelectByCode(count > 0 && count <= 0x7FFFFFFF ? static_cast<int32_t>(count) : -1);
}

void CTempTrimDlg::ShowDeviceValues() {
    HartDeviceData& d = g_DeviceData;
    SetDlgItemText(kUnit, plat::SafeFormat("degC / %s", d.RangeUnit.FormatText()));
    const bool applied = d.TrimFlags.IsValid() && CompensationApplied();
    const bool firstRowRead = d.TempCompTemperatureA[0].IsValid() && d.TempCompTemperatureB[0].IsValid();
    int rows = layout_.rows, columns = layout_.columns;
    const auto choose = [&](const HartVariable& count, int comboId, int minimum, int& used) {
        if (count.IsStale()) {
            SelectCount(comboId, -1);
            return;
        }
        const int n = static_cast<int>(count.UInt());
        used = n < minimum || n > used ? used : n;
        SelectCount(comboId, applied && firstRowRead ? n : -1);
    };
    choose(d.TempCompTemperatureCount, kTempCount, layout_.minRows, rows);
    choose(d.TempCompPressureCount, kPresCount, layout_.minColumns, columns);

    const auto shown = [&](const HartVariable& v) { return applied && v.IsValid(); };
    for (int r = 0; r < layout_.rows; ++r) {
        const bool used = r < rows;
        if (used && shown(d.TempCompTemperatureB[r]))
            ShowValue(tempReference_[r], d.TempCompTemperatureB[r].Float(), 2, true);
        else
            ClearEdit(tempReference_[r], false);
        if (used && shown(d.TempCompTemperatureA[r]))
            ShowValue(tempCollected_[r], d.TempCompTemperatureA[r].Float(), 3, true);
        else
            ClearEdit(tempCollected_[r], false);
    }
    for (int c = 0; c < layout_.columns; ++c) {
        if (c < columns && shown(d.TempCompPressureReference[c]))
            ShowDevicePressure(presReference_[c], d.TempCompPressureReference[c], true);
        else
            ClearEdit(presReference_[c], false);
    }
    for (int r = 0; r < layout_.rows; ++r) {
        for (int c = 0; c < layout_.columns; ++c) {
            const bool show = r < rows && c < columns && shown(d.TempCompCell(r, c));
            if (show)
                ShowDevicePressure(cells_[r][c], d.TempCompCell(r, c), true);
            else
                ClearEdit(cells_[r][c], false);
            plat::EnableWindow(GetDlgItem(CollectButton(r, c)), show);
        }
    }
    if (IsWriteProtected() != 0) EnableControlsByWriteProtect(m_hWnd);
    if (d.TrimFlags.IsValid()) {
        const bool counts = d.TempCompTemperatureCount.IsValid() && d.TempCompPressureCount.IsValid();
        SetStateText(CompensationApplied() && counts
                         ? TempTrimStateText(d.TempCompTemperatureCount.Int(), d.TempCompPressureCount.Int())
                         : GetDictText("TEMPTRIM_DLG_MSG_S1"));
    }
}

void CTempTrimDlg::ClearGrid() {
    for (int r = 0; r < layout_.rows; ++r) {
        ClearEdit(tempReference_[r], false);
        ClearEdit(tempCollected_[r], false);
        for (int c = 0; c < layout_.columns; ++c) {
            ClearEdit(cells_[r][c], false);
            EnableCell(r, c, false);
        }
    }
    for (int c = 0; c < layout_.columns; ++c) ClearEdit(presReference_[c], false);
}

void CTempTrimDlg::ResetPage() {
    SetStateText("");
    SelectCount(kTempCount, -1);
    SelectCount(kPresCount, -1);
    ClearGrid();
}

void CTempTrimDlg::SetStateText(const std::string& text) { state_.SetText(text); }

void CTempTrimDlg::ShowPointCounts(int temperatures, int pressures, bool selectTemperatures, bool selectPressures) {
    HartDeviceData& d = g_DeviceData;
    work_.tempPointCount = temperatures;
    work_.presPointCount = pressures;
    SelectCount(kTempCount, selectTemperatures ? temperatures : -1);
    SelectCount(kPresCount, selectPressures ? pressures : -1);
    SetStateText(CompensationApplied()
                     ? TempTrimStateText(d.TempCompTemperatureCount.Int(), d.TempCompPressureCount.Int())
                     : GetDictText("TEMPTRIM_DLG_MSG_S1"));
}

void CTempTrimDlg::ShowTemperaturePoint(int row) {
    if (row < 0 || row >= layout_.rows) return;
    const bool on = CompensationApplied() || writing_;
    ShowValue(tempReference_[row], g_DeviceData.TempCompTemperatureB[row].Float(), 3, on);
    ShowValue(tempCollected_[row], g_DeviceData.TempCompTemperatureA[row].Float(), 3, on);
}

void CTempTrimDlg::ShowPressureReferences(int first) {
    const bool on = CompensationApplied() || writing_;
    for (int c = first; c < first + 3 && c < work_.presPointCount && c < layout_.columns; ++c)
        if (c >= 0) ShowDevicePressure(presReference_[c], g_DeviceData.TempCompPressureReference[c], on);
}

void CTempTrimDlg::ShowCollectedRow(int row, int first) {
    if (row < 0 || row >= layout_.rows || row >= work_.tempPointCount) return;
    const bool on = CompensationApplied() || writing_;
    for (int c = first; c < first + 3 && c < work_.presPointCount && c < layout_.columns; ++c) {
        if (c < 0) continue;
        ShowDevicePressure(cells_[row][c], g_DeviceData.TempCompCell(row, c), on);
        plat::EnableWindow(GetDlgItem(CollectButton(row, c)), on);
    }
}

// ---------------------------------------------------------------------------
// Grid enabling and the collection cursor

void CTempTrimDlg::UpdateGridEnable() {
    const int t = SelectedCount(kTempCount), p = SelectedCount(kPresCount);
    if (t == 0 || p == 0) return;
    for (int c = 0; c < layout_.columns; ++c) plat::EnableWindow(presReference_[c].GetSafeHwnd(), c < p);
    plat::SetFocus(presReference_[0].GetSafeHwnd());
    for (int r = 0; r < layout_.rows; ++r) {
        plat::EnableWindow(tempReference_[r].GetSafeHwnd(), r < t);
        plat::EnableWindow(tempCollected_[r].GetSafeHwnd(), r < t);
        for (int c = 0; c < layout_.columns; ++c) EnableCell(r, c, r < t && c < p);
    }
    FillPointCombos();
}

void CTempTrimDlg::FillPointCombos() {
    const int t = SelectedCount(kTempCount), p = SelectedCount(kPresCount);
    if (!layout_.RowsInRange(t) || !layout_.ColumnsInRange(p)) return;
    const auto fill = [](plat::HWND combo, int n) {
        plat::ComboResetContent(combo);
        for (int i = 1; i <= n; ++i) plat::ComboSetItemData(combo, plat::ComboAddString(combo, plat::SafeFormat("%d", i)), i);
        plat::ComboSetCurSel(combo, 0);
        plat::EnableWindow(combo, true);
    };
    fill(GetDlgItem(kNextTemp), t);
    fill(GetDlgItem(kNextPres), p);
    HighlightCell(0, 0);
    plat::EnableWindow(GetDlgItem(kCollectNext), true);
}

void CTempTrimDlg::HighlightCell(int row, int column) {
    for (int r = 0; r < layout_.rows; ++r)
        for (int c = 0; c < layout_.columns; ++c)
            if (cells_[r][c].BackgroundColour() != kEditColour && !(r == row && c == column))
                cells_[r][c].SetBaseColour(kEditColour);
    if (row >= 0 && row < layout_.rows && column >= 0 && column < layout_.columns &&
        cells_[row][column].BackgroundColour() != kCursorColour)
        cells_[row][column].SetBaseColour(kCursorColour);
}

void CTempTrimDlg::AdvanceToNextCell(int row, int column) {
    const int tc = plat::ComboGetCount(GetDlgItem(kNextTemp));
    const int pc = plat::ComboGetCount(GetDlgItem(kNextPres));
    int r = 0, c = 0;
    if (column + 1 < pc) {
        r = row;
        c = column + 1;
    } else if (row + 1 < tc) {
        r = row + 1;
    }
    plat::ComboSetCurSel(GetDlgItem(kNextTemp), r);
    plat::ComboSetCurSel(GetDlgItem(kNextPres), c);
    const int t = SelectedCount(kNextTemp), p = SelectedCount(kNextPres);
    HighlightCell(t - 1, p - 1);
}

// ---------------------------------------------------------------------------
// Collecting

int CTempTrimDlg::CollectCellValue(int row, int column) {
    if (row < 0 || row >= layout_.rows || column < 0 || column >= layout_.columns) return 2;
    if (ReportEmpty(tempReference_[row], "TEMPTRIM_DLG_MSG_S2") ||
        ReportEmpty(presReference_[column], "TEMPTRIM_DLG_MSG_S3"))
        return 2;
    if (form_.readsDensity && g_DeviceData.MediumDensity.IsStale()) {
        CallHost(marbolt::HostSetBusy);
        plat::BeginWaitCursor();
        const int32_t r = TempTrimReadDensity();
        CallHost(marbolt::HostSetIdle);
        plat::EndWaitCursor();
        if (r != 1) {
            Error("TEMPTRIM_DLG_MSG_S4", m_hWnd);
            return 2;
        }
    }
    CTempCollectDlg popup(form_.collect ? form_.collect() : TempCollectParams());
    if (popup.DoModal() != plat::IDOK) return 2;
    ShowValue(tempCollected_[row], popup.SampleTemperature(), 2, true);
    ShowValue(cells_[row][column], popup.SamplePressure(), -1, true);
    SaveToDatabase();
    return 1;
}

bool CTempTrimDlg::FindCollectButton(int id, int& row, int& column) const {
    for (int r = 0; r < layout_.rows; ++r)
        for (int c = 0; c < layout_.columns; ++c)
            if (CollectButton(r, c) == id) {
                row = r;
                column = c;
                return true;
            }
    return false;
}

// ---------------------------------------------------------------------------
// Checks and the working copy

bool CTempTrimDlg::ReportEmpty(CDDLEdit& edit, const char* key) {
    if (!edit.IsEmpty()) return false;
    Error(key, m_hWnd);
    return true;
}

bool CTempTrimDlg::SelectedCounts(int& t, int& p) {
    t = std::min(SelectedCount(kTempCount), layout_.rows);
    p = std::min(SelectedCount(kPresCount), layout_.columns);
    if (t > 0 && p > 0) return true;
    Error("err_sel_trim_pts", m_hWnd);
    return false;
}

int CTempTrimDlg::CheckReferenceInputs() {
    int t = 0, p = 0;
    if (!SelectedCounts(t, p)) return 1;
    for (int r = 0; r < t; ++r)
        if (ReportEmpty(tempReference_[r], "TEMPTRIM_DLG_MSG_S8")) return 1;
    for (int c = 0; c < p; ++c)
        if (ReportEmpty(presReference_[c], "TEMPTRIM_DLG_MSG_S9")) return 1;
    return 0;
}

int CTempTrimDlg::CheckCollectedInputs() {
    int t = 0, p = 0;
    if (!SelectedCounts(t, p)) return 1;
    for (int r = 0; r < t; ++r)
        if (ReportEmpty(tempReference_[r], "TEMPTRIM_DLG_MSG_S8") ||
            ReportEmpty(tempCollected_[r], "TEMPTRIM_DLG_MSG_S10"))
            return 1;
    for (int c = 0; c < p; ++c)
        if (ReportEmpty(presReference_[c], "TEMPTRIM_DLG_MSG_S9")) return 1;
    for (int r = 0; r < t; ++r)
        for (int c = 0; c < p; ++c)
            if (ReportEmpty(cells_[r][c], "TEMPTRIM_DLG_MSG_S11")) return 1;
    return 0;
}

void CTempTrimDlg::CollectGridValues() {
    work_.Clear();
    work_.tempPointCount = std::min(SelectedCount(kTempCount), layout_.rows);
    work_.presPointCount = std::min(SelectedCount(kPresCount), layout_.columns);
    for (int r = 0; r < work_.tempPointCount; ++r) {
        work_.tempReference[r] = tempReference_[r].GetFloatValue();
        work_.tempCollected[r] = tempCollected_[r].GetFloatValue();
        for (int c = 0; c < work_.presPointCount; ++c) {
            work_.presCollected[r][c] = cells_[r][c].GetDoubleValue();
            work_.presCollectedKpa[r][c] = cells_[r][c].UnchangedDeviceValue();
        }
    }
    for (int c = 0; c < work_.presPointCount; ++c) {
        work_.presReference[c] = presReference_[c].GetDoubleValue();
        work_.presReferenceKpa[c] = presReference_[c].UnchangedDeviceValue();
    }
}

// ---------------------------------------------------------------------------
// Database

TempTrimDatabase CTempTrimDlg::Database() const {
    return TempTrimDatabase(dbPath_, layout_, g_TempTrimTimings.databaseBusyMs);
}

TempTrimRecord CTempTrimDlg::GridRecord() {
    TempTrimRecord g;
    g.tempPoints = SelectedCount(kTempCount);
    g.presPoints = SelectedCount(kPresCount);
    for (int r = 0; r < layout_.rows; ++r) {
        g.tempReference[r] = StoredNumber(tempReference_[r]);
        g.tempCollected[r] = StoredNumber(tempCollected_[r]);
        for (int c = 0; c < layout_.columns; ++c) g.cells[r][c] = StoredNumber(cells_[r][c]);
    }
    for (int c = 0; c < layout_.columns; ++c) g.presReference[c] = StoredNumber(presReference_[c]);
    return g;
}

bool CTempTrimDlg::SaveToDatabase() {
    try {
        Database().Save(TempTrimKeyOf(), GridRecord(), TempTrimTimeText());
        return true;
    } catch (const plat::SqliteError& e) {
        ErrorText(TempTrimDatabaseErrorText(dbPath_, e, "TEMPTRIM_DB_FAILED"), m_hWnd);
        return false;
    }
}

void CTempTrimDlg::LoadFromDatabase() {
    std::optional<TempTrimRecord> row;
    try {
        row = Database().Load(TempTrimKeyOf());
    } catch (const plat::SqliteError& e) {
        ErrorText(TempTrimDatabaseErrorText(dbPath_, e, "TEMPTRIM_DB_FAILED"), m_hWnd);
        return;
    }
    if (!row) {
        const HartDeviceData& d = g_DeviceData;
        ErrorText(plat::SafeFormat(GetDictText("TEMPTRIM_DLG_MSG_S18"), d.ManufacturerId.Int(), d.DeviceType.Int(),
                                   d.DeviceId.Int()),
                  m_hWnd);
        return;
    }
    // Read first, then change the page: a failed read leaves the grid.
    CallHost(marbolt::HostSetBusy);
    plat::Pause(g_TempTrimTimings.loadPauseMs);
    ResetPage();
    SelectCount(kTempCount, row->tempPoints.value_or(-1));
    SelectCount(kPresCount, row->presPoints.value_or(-1));
    const int t = static_cast<int>(std::clamp<int64_t>(row->tempPoints.value_or(0), 0, layout_.rows));
    const int p = static_cast<int>(std::clamp<int64_t>(row->presPoints.value_or(0), 0, layout_.columns));
    const auto show = [&](CDDLEdit& edit, const std::optional<double>& v, int decimals) {
        if (v)
            ShowValue(edit, *v, decimals, true);
        else
            ClearEdit(edit, true);
    };
    for (int c = 0; c < p; ++c) show(presReference_[c], row->presReference[c], -1);
    for (int r = 0; r < t; ++r) {
        show(tempReference_[r], row->tempReference[r], 2);
        show(tempCollected_[r], row->tempCollected[r], 3);
        for (int c = 0; c < p; ++c) {
            show(cells_[r][c], row->cells[r][c], -1);
            EnableCell(r, c, true);
        }
    }
    FillPointCombos();
    CallHost(marbolt::HostSetIdle);
}

// ---------------------------------------------------------------------------
// Test-plan file

void CTempTrimDlg::OnBnClickedSaveFile() {
    plat::FileDialog dlg(false, "ttf", "*.ttf", kOfnExplorer, kPlanFilter, nullptr);
    if (dlg.DoModal() != plat::IDOK) return;
    const int t = SelectedCount(kTempCount), p = SelectedCount(kPresCount);
    if (t == 0) {
        Error("TEMPTRIM_DLG_MSG_S21", m_hWnd);
        return;
    }
    if (p == 0) {
        Error("TEMPTRIM_DLG_MSG_S22", m_hWnd);
        return;
    }
    TempTrimPlan plan;
    plan.tempPoints = t;
    plan.presPoints = p;
    for (int r = 0; r < layout_.rows; ++r) plan.tempValues.push_back(tempReference_[r].GetWindowText());
    for (int c = 0; c < layout_.columns; ++c) plan.presValues.push_back(presReference_[c].GetWindowText());
    if (!SaveTempTrimPlan(dlg.GetPathName(), layout_, plan))
        ErrorText(plat::SafeFormat(GetDictText("TEMPTRIM_FILE_SAVE_FAILED"), dlg.GetPathName()), m_hWnd);
}

void CTempTrimDlg::OnBnClickedLoadFile() {
    plat::FileDialog dlg(true, "ttf", "*.ttf", kOfnExplorer, kPlanFilter, nullptr);
    if (dlg.DoModal() != plat::IDOK) return;
    TempTrimPlan plan;
    switch (LoadTempTrimPlan(dlg.GetPathName(), layout_, plan)) {
    case TempTrimPlanError::TempPoints: Error("TEMPTRIM_DLG_MSG_S19", m_hWnd); return;
    case TempTrimPlanError::PresPoints: Error("TEMPTRIM_DLG_MSG_S20", m_hWnd); return;
    case TempTrimPlanError::None: break;
    }
    SelectCount(kTempCount, plan.tempPoints);
    SelectCount(kPresCount, plan.presPoints);
    UpdateGridEnable();
    for (int r = 0; r < plan.tempPoints; ++r) {
        tempReference_[r].SetWindowText(plan.tempValues[r]);
        plat::EnableWindow(tempReference_[r].GetSafeHwnd(), true);
    }
    for (int c = 0; c < plan.presPoints; ++c) {
        presReference_[c].SetWindowText(plan.presValues[c]);
        plat::EnableWindow(presReference_[c].GetSafeHwnd(), true);
    }
}

// ---------------------------------------------------------------------------
// Operations

int32_t CTempTrimDlg::WriteTrimData() {
    if (CheckReferenceInputs() != 0 || CheckCollectedInputs() != 0) return 0;
    CollectGridValues();
    writing_ = true;
    const int32_t r = TempTrimWriteTable(form_, work_, *this, [this] { return SaveToDatabase(); }, m_hWnd);
    writing_ = false;
    return r;
}

int32_t CTempTrimDlg::ReadTrimState() {
    const int32_t r = TempTrimReadState(form_, m_hWnd);
    if (r != 1) {
        ShowDeviceValues();
        SetStateText("");
        Error("TEMPTRIM_DLG_MSG_S17", m_hWnd);
        return r;
    }
    LoadFromDatabase();
    const HartDeviceData& d = g_DeviceData;
    if (d.TrimFlags.IsValid()) {
        const bool counts = d.TempCompTemperatureCount.IsValid() && d.TempCompPressureCount.IsValid();
        SetStateText(CompensationApplied() && counts
                         ? TempTrimStateText(d.TempCompTemperatureCount.Int(), d.TempCompPressureCount.Int())
                         : GetDictText("not_calibrated"));
    }
    return r;
}

std::vector<WorkerClient::WriteOperation> CTempTrimDlg::WriteOperations() const {
    return {{kOpTempWrite, kOpTempContinue}, {kOpTempCancel, kOpTempContinue}};
}

OperationResult CTempTrimDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnterRead: return Posted(TempTrimReadSettings(form_, m_hWnd));
    case kOpTempReadTables: return Posted(TempTrimReadTables(form_, *this, m_hWnd));
    case kOpTempWrite: return Posted(WriteTrimData());
    case kOpTempCancel: return Posted(TempTrimCancelCompensation(m_hWnd));
    case kOpTempContinue: return Posted(ReadTrimState());
    default: return Posted(0);
    }
}

plat::LRESULT CTempTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    ShowOperationOutcome(m_hWnd, result == 1 && (operation == kOpEnterRead || operation == kOpTempCancel),
                         result != 1 && operation == kOpEnterRead, [this] { ShowDeviceValues(); });
    return 0;
}

bool CTempTrimDlg::TakesTypedNumbers(int id) const { return id == kIdWriteButton; }

const char* CTempTrimDlg::InputMessageKeyOf(const CDDLEdit& field) const {
    const auto in = [&](const auto& edits) {
        return std::any_of(edits.begin(), edits.end(), [&](const CDDLEdit& e) { return &e == &field; });
    };
    if (in(tempReference_)) return "TEMPTRIM_DLG_MSG_S8";
    if (in(tempCollected_)) return "TEMPTRIM_DLG_MSG_S10";
    if (in(presReference_)) return "TEMPTRIM_DLG_MSG_S9";
    return "TEMPTRIM_DLG_MSG_S11";
}

bool CTempTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && (id == kTempCount || id == kPresCount)) {
        UpdateGridEnable();
        plat::SetFocus(GetDlgItem(kSaveFile));
        return true;
    }
    if (code != plat::BN_CLICKED) return PageBase::OnCommand(id, code, control);
    switch (id) {
    case kIdReadButton: StartWorkerOperation(this, kOpTempReadTables); return true;
    case kIdWriteButton: StartWorkerOperation(this, kOpTempWrite); return true;
    case kContinue: StartWorkerOperation(this, kOpTempContinue); return true;
    case kCancelCompensation: StartWorkerOperation(this, kOpTempCancel); return true;
    case kLoadFile: OnBnClickedLoadFile(); return true;
    case kSaveFile: OnBnClickedSaveFile(); return true;
    case kCollectNext: {
        const int t = SelectedCount(kNextTemp), p = SelectedCount(kNextPres);
        if (t == 0 || p == 0) return true;
        if (CollectCellValue(t - 1, p - 1) == 1) AdvanceToNextCell(t - 1, p - 1);
        return true;
    }
    default: break;
    }
    int row = 0, column = 0;
    if (FindCollectButton(id, row, column)) {
        if (CollectCellValue(row, column) == 1) AdvanceToNextCell(row, column);
        return true;
    }
    return PageBase::OnCommand(id, code, control);
}

plat::LRESULT CTempTrimDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == plat::WM_MOUSEWHEEL) RedrawDialogControls(m_hWnd);
    return PageBase::WindowProc(msg, wParam, lParam);
}

}  // namespace pcore
