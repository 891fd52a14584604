// The clone page on screen: its layout, the group choice kept in
// config.ini, the status pictures and bars, the operations the buttons
// start and the clone files.
#include "plugincore/clone/clone_page.h"

#include <algorithm>

#include <filesystem>

#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_controls.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_routines.h"

namespace pcore {

namespace {

// The family's ten rows in a table of kCloneGroupMax.
template <class T>
constexpr std::array<T, kCloneGroupMax> Rows(const std::array<T, kCloneGroupCount>& ten) {
    // Value initialisation leaves the rows beyond the ten at zero ids or null keys, so a table can
    // be larger than the family using it.
    std::array<T, kCloneGroupMax> rows{};
    for (int g = 0; g < kCloneGroupCount; ++g) rows[g] = ten[g];
    return rows;
}

}  // namespace

// The columns are parallel: one group index selects the check box, label, pictures, bar, keys and
// text. Reordering one column alone would pair a group with another group's controls or settings.
const CloneGroupTable kCloneGroups = {
    Rows(CCloneDlg::kCheckIds),
    Rows(CCloneDlg::kLabelIds),
    Rows(CCloneDlg::kReadPictureIds),
    Rows(CCloneDlg::kWritePictureIds),
    Rows(CCloneDlg::kProgressIds),
    Rows(CCloneDlg::kIniKeys),
    Rows(CCloneDlg::kNotReadKeys),
    {"量程设置", "传感器配置", "线性化标定", "温度补偿", "用户标定", "上下限微调", "零点微调", "基本设置", "仪表信息",
     "附加功能"},
    {},
};

// The first string is the config.ini section that remembers the group choice, and the second is
// the pattern for suggested file names, filled with the device id.
const CloneModel kPraxoPCloneModel = {"PraxoP_CONFIG", "Pressure_%d", &kPraxoPCloneLayout};

namespace {

constexpr const char* kCloneFolder = "CloneFiles";
constexpr const char* kCloneExtension = "cf7";

// The folder the file dialogs start in, made when it is missing.
std::string CloneFolder() {
    // The name is appended with no separator, so the path relies on GetAppDirectory ending in one.
    const std::string folder = GetAppDirectory() + kCloneFolder;
    std::error_code ec;
    // The error_code overload reports failure without throwing. The path is returned even when the
    // folder could not be made.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

struct CloneLabel {
    int id;
    const char* key;
    bool colon;
};

// Captions with fixed ids. The read button is absent because its id comes from the group table,
// and InitDictTexts sets it separately.
constexpr CloneLabel kLabels[] = {
    {3006, "CLONE_DLG_TITLE", false},       {3014, "CLONE_DLG_STATIC_S0", false},
    {17080, "CLONE_DLG_STATIC_S1", false},  {17081, "CLONE_DLG_STATIC_S2", false},
    {17082, "CLONE_DLG_STATIC_S3", false},  {17083, "CLONE_DLG_STATIC_S4", false},
    {17084, "CLONE_DLG_STATIC_S5", false},  {18221, "CLONE_DLG_STATIC_S6", false},
    {18222, "CLONE_DLG_STATIC_S7", false},  {17085, "CLONE_DLG_STATIC_S8", false},
    {17086, "CLONE_DLG_STATIC_S9", false},  {18220, "CLONE_DLG_STATIC_S10", false},
    {15023, "read", false},                 {17079, "write", false},
    {3016, "enter_failed", false},          {3015, "resend", false},
    {3008, "CLONE_DLG_STATIC_S11", true},   {3010, "CLONE_DLG_STATIC_S12", true},
    {3011, "CLONE_DLG_STATIC_S13", true},   {3012, "CLONE_DLG_STATIC_S14", true},
    {3013, "CLONE_DLG_STATIC_S15", true},   {15025, "CLONE_DLG_STATIC_S16", true},
    {15026, "CLONE_DLG_STATIC_S17", true},  {19044, "CLONE_DLG_STATIC_S18", false},
    {19046, "CLONE_DLG_STATIC_S20", false},
    {19047, "CLONE_DLG_STATIC_S21", false}, {3001, "write", false},
    {17078, "CLONE_DLG_STATIC_S22", false}, {15024, "CLONE_DLG_STATIC_S23", false},
    {17076, "CLONE_DLG_STATIC_S24", false}, {17077, "CLONE_DLG_STATIC_S25", false},
};

// Searches the first groups entries only, so the zero ids in unused rows cannot match. Returns -1
// when the id belongs to no group.
int IndexOf(const std::array<int, kCloneGroupMax>& ids, int groups, int id) {
    for (int g = 0; g < groups; ++g)
        if (ids[g] == id) return g;
    return -1;
}

}  // namespace

// The record is built from the model's layout, so model.layout must not be null.
CCloneDlg::CCloneDlg(const CloneModel& model) : PageBase(kDialogId), model_(model), record_(*model.layout) {}

void CCloneDlg::AddResources(plat::ModuleResources& resources) {
    resources.bitmaps.push_back({kBitmapBlank, "clone/blank.png"});
    resources.bitmaps.push_back({kBitmapFailed, "clone/failed.png"});
    resources.bitmaps.push_back({kBitmapDone, "clone/done.png"});
}

// Lays out the page for ten groups and pulls everything below the rows up when there are fewer.
// With 7 groups, up is 15 * 3 = 45, so the frame is 132 high instead of 177 and the page 255
// instead of 300.
plat::DialogTemplate CCloneDlg::Template(const CloneGroupTable& table, int groups) {
    constexpr int kReadX = 166, kWriteX = 286, kPictureW = 114, kRowY = 47, kRowStep = 15;
    // Keeps the row index inside the filled part of the table and prevents up from going negative.
    groups = std::clamp(groups, 1, kCloneGroupCount);
    const int up = kRowStep * (kCloneGroupCount - groups);
    std::vector<plat::ControlTemplate> b;
    b.push_back(plat::GroupBox("复制选项", 3014, 12, 24, 396, 177 - up));
    b.push_back(plat::LText("配置组:", 15026, 22, 35, 140, 10));
    b.push_back(plat::Hidden(plat::CText("读取", kIdReadHeading, kReadX, 35, kPictureW, 10)));
    b.push_back(plat::Hidden(plat::CText("写入", kIdWriteHeading, kWriteX, 35, kPictureW, 10)));
    for (int g = 0; g < groups; ++g) {
        const int y = kRowY + kRowStep * g;
        b.push_back(plat::CheckBox("", table.checkIds[g], 22, y, 12, 12));
        // SS_NOTIFY makes the static report clicks, without which OnCommand could not toggle the
        // group from its label.
        b.push_back(plat::LText(table.labelTexts[g], table.labelIds[g], 36, y + 1, 126, 11, plat::SS_NOTIFY));
        b.push_back(plat::Picture(table.readPictureIds[g], kBitmapBlank, kReadX, y, kPictureW, 12,
                                  plat::SS_BITMAP | plat::SS_CENTERIMAGE));
        b.push_back(plat::Picture(table.writePictureIds[g], kBitmapBlank, kWriteX, y, kPictureW, 12,
                                  plat::SS_BITMAP | plat::SS_CENTERIMAGE));
        // One hidden bar per group, placed in the read column at first; ShowGroupProgress moves it
        // to whichever column is active. The offset of 2 centres its height of 8 in the 12-high
        // picture.
        b.push_back(plat::Hidden(
            plat::Control("", table.progressIds[g], "msctls_progress32", 0, kReadX, y + 2, kPictureW, 8)));
    }
    b.push_back(plat::PushButton("全选", kIdSelectAll, 12, 204, 62, 16));
    b.push_back(plat::PushButton("读取变送器", table.readButton, 80, 204, 84, 16));
    b.push_back(plat::PushButton("读取并保存", kIdReadAndSave, 170, 204, 84, 16));
    b.push_back(plat::PushButton("读取文件", kIdOpenFile, 260, 204, 74, 16));
    // Starts disabled, since there is nothing to write until a transmitter read or a file load has
    // succeeded.
    b.push_back(plat::PushButton("写入新变送器", kIdWrite, 340, 204, 68, 16, plat::WS_DISABLED));
    b.push_back(plat::LText("复制文件:", 3013, 12, 226, 62, 10));
    b.push_back(plat::EditText(kIdFilePath, 76, 224, 332, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    b.push_back(plat::LText("操作步骤:", 15025, 12, 242, 396, 10));
    // Each pair is the id of a step's caption and the id of its description, both filled from the
    // dictionary later.
    const int steps[][2] = {{3008, 17078}, {3010, 15024}, {3011, 17076}, {3012, 17077}};
    for (int i = 0; i < 4; ++i) {
        const int y = 254 + 11 * i;
        b.push_back(plat::LText("", steps[i][0], 22, y, 56, 10));
        b.push_back(plat::LText("", steps[i][1], 80, y, 328, 10));
    }
    // The tenth row starts at 47 + 135 = 182, so the 204 threshold separates the group rows, which
    // stay, from the buttons and texts, which move.
    for (plat::ControlTemplate& c : b)
        if (c.y >= 204) c.y -= up;
    return PageTemplate(kDialogId, 420, 300 - up, "组态复制", std::move(b));
}

// Restores the saved group choice, loads the bitmaps and blanks the status columns. The bitmaps
// have to be loaded before the first SetPicture call, which takes its handle from bitmaps_.
plat::BOOL CCloneDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    configPath_ = GetAppDirectory() + "config.ini";
    SetBackgroundColor(kPageBackground);
    SetDialogFont(m_hWnd);
    InitDictTexts();
    for (int g = 0; g < model_.groupCount; ++g) {
        // Without a config section every group starts checked. With one, only a stored 1 checks
        // the box; surrounding blanks are trimmed before the comparison.
        const bool on = !model_.configSection ||
                        plat::Trim(ReadIniString(model_.configSection, Groups().iniKeys[g], configPath_)) == "1";
        plat::ButtonSetCheck(GetDlgItem(Groups().checkIds[g]), on ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    }
    // The array is indexed by the numeric value of Status, so the loading order must match that
    // enumeration.
    bitmaps_[0] = plat::LoadBitmap(GetModule(), kBitmapBlank);
    bitmaps_[1] = plat::LoadBitmap(GetModule(), kBitmapFailed);
    bitmaps_[2] = plat::LoadBitmap(GetModule(), kBitmapDone);
    for (int g = 0; g < model_.groupCount; ++g) {
        SetPicture(Groups().readPictureIds[g], Status::Blank);
        SetPicture(Groups().writePictureIds[g], Status::Blank);
    }
    return plat::TRUE;
}

void CCloneDlg::InitDictTexts() {
    for (const CloneLabel& l : kLabels) SetDlgItemDictText(m_hWnd, l.id, l.key, l.colon ? ":" : "");
    SetDlgItemDictText(m_hWnd, Groups().readButton, "CLONE_DLG_STATIC_S19", "");
    // A null key leaves the label as the template or kLabels set it.
    for (int g = 0; g < model_.groupCount; ++g)
        if (const char* key = Groups().labelKeys[g]) SetDlgItemDictText(m_hWnd, Groups().labelIds[g], key, "");
}

// ---------------------------------------------------------------------------
// Group choice

bool CCloneDlg::Checked(int group) const {
    return plat::ButtonGetCheck(GetDlgItem(Groups().checkIds[group])) == plat::BST_CHECKED;
}

// Stores the state the box has now, so it has to run after the click has changed it. Models
// without a config section keep no choice between sessions.
void CCloneDlg::SaveGroupSelection(int group) {
    if (!model_.configSection) return;
    WriteIniString(model_.configSection, Groups().iniKeys[group], configPath_,
                   plat::SafeFormat("%d", Checked(group) ? 1 : 0));
}

// Setting a check from code raises no click notification, so the choice is written here explicitly
// and not through SaveGroupSelection.
void CCloneDlg::SelectAll() {
    for (int g = 0; g < model_.groupCount; ++g) {
        plat::ButtonSetCheck(GetDlgItem(Groups().checkIds[g]), plat::BST_CHECKED);
        if (model_.configSection) WriteIniString(model_.configSection, Groups().iniKeys[g], configPath_, "1");
    }
}

void CCloneDlg::ToggleGroup(int group) {
    const plat::HWND box = GetDlgItem(Groups().checkIds[group]);
    // The label still receives clicks while its box is disabled, for instance during a write, so
    // the box's state decides whether a toggle is allowed.
    if (!plat::IsWindowEnabled(box)) return;
    plat::ButtonSetCheck(box, Checked(group) ? plat::BST_UNCHECKED : plat::BST_CHECKED);
}

// Handles the page's own buttons, then looks the id up among the group boxes and labels. Other ids
// and notification codes go to PageBase.
bool CCloneDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED) {
        if (id == kIdReadAndSave) {
            StartWorkerOperation(this, kOpCloneReadAndSave);
            return true;
        }
        if (id == kIdOpenFile) {
            OpenFile();
            return true;
        }
        if (id == kIdSelectAll) {
            SelectAll();
            return true;
        }
        if (const int g = IndexOf(Groups().checkIds, model_.groupCount, id); g >= 0) {
            SaveGroupSelection(g);
            return true;
        }
        if (const int g = IndexOf(Groups().labelIds, model_.groupCount, id); g >= 0) {  // STN_CLICKED is 0 as BN_CLICKED
            ToggleGroup(g);
            return true;
        }
    }
    return PageBase::OnCommand(id, code, control);
}

// Locks the group choice and the operation buttons together, so the selection cannot change under
// a running write.
void CCloneDlg::EnableOperationControls(bool enable) {
    for (int g = 0; g < model_.groupCount; ++g) plat::EnableWindow(GetDlgItem(Groups().checkIds[g]), enable);
    for (int id : {Groups().readButton, kIdWrite, kIdSelectAll, kIdReadAndSave, kIdOpenFile})
        plat::EnableWindow(GetDlgItem(id), enable);
}

// ---------------------------------------------------------------------------
// Pictures and bars

void CCloneDlg::SetPicture(int pictureId, Status status) {
    plat::StaticSetBitmap(GetDlgItem(pictureId), bitmaps_[static_cast<int>(status)]);
}

// A picture with no bitmap never matches. Without the null test, an empty picture would equal a
// bitmap that failed to load.
bool CCloneDlg::PictureShows(int pictureId, Status status) const {
    const plat::HBITMAP shown = plat::StaticGetBitmap(GetDlgItem(pictureId));
    return shown && shown == bitmaps_[static_cast<int>(status)];
}

// Replaces a status picture with the group's bar: the left edge comes from the picture, the top
// and height from the bar itself. This lets one bar serve both the read and the write column.
void CCloneDlg::ShowGroupProgress(int pictureId, int group) {
    const plat::HWND picture = GetDlgItem(pictureId), bar = GetDlgItem(Groups().progressIds[group]);
    plat::ShowWindow(picture, plat::SW_HIDE);
    const plat::RECT at = plat::GetWindowRectInParent(picture), own = plat::GetWindowRectInParent(bar);
    plat::MoveWindow(bar, at.left, own.top, kProgressWidth, own.Height(), true);
}

// The flag records that the column has been used, so OnOperationDone does not hide its heading
// again.
void CCloneDlg::ShowHeading(int id) {
    (id == kIdReadHeading ? readHeadingUsed_ : writeHeadingUsed_) = true;
    plat::ShowWindow(GetDlgItem(id), plat::SW_SHOW);
}

// ---------------------------------------------------------------------------
// Operations

OperationResult CCloneDlg::RunOperation(int32_t operation) {
    // Maps an operation code to its routine and posts the numeric result, where 1 is success. An
    // unknown code posts 0 without touching the device.
    switch (operation) {
    case kOpReadAll: return Posted(ReadTransmitter());
    case kOpWrite: return Posted(WriteTransmitter());
    case kOpEnterRead: return Posted(ReadSettings());
    case kOpCloneReadAndSave: return Posted(ReadAndSaveFile());
    default: return Posted(0);
    }
}

// Passes the outcome to the shared display routine along with a callback that restores what should
// stay hidden on this page: idle bars and headings of unused columns.
plat::LRESULT CCloneDlg::OnOperationDone(int32_t operation, int32_t result) {
    // Read-and-save is left out of this condition even when it succeeds, and a failure is flagged
    // only for the entry read.
    const bool shown = result == 1 && (operation == kOpReadAll || operation == kOpWrite || operation == kOpEnterRead);
    ShowOperationOutcome(m_hWnd, shown, result == 0 && operation == kOpEnterRead, [this] {
        EnableControlsByWriteProtect(m_hWnd);
        for (int g = 0; g < model_.groupCount; ++g) plat::ShowWindow(GetDlgItem(Groups().progressIds[g]), plat::SW_HIDE);
        // The column headings appear with the first read and the first write.
        if (!readHeadingUsed_) plat::ShowWindow(GetDlgItem(kIdReadHeading), plat::SW_HIDE);
        if (!writeHeadingUsed_) plat::ShowWindow(GetDlgItem(kIdWriteHeading), plat::SW_HIDE);
    });
    return 0;
}

// Builds the entry read list from the model's switches and runs it with stale-only reading. The
// trim flags and point counts are fetched here in addition to the identity and write protection.
int32_t CCloneDlg::ReadSettings() {
    HartDeviceData& d = g_DeviceData;
    const ReadStep protection{15, {}, {&d.WriteProtect}};
    const ReadStep identity = model_.entryIdentityByDeviceId
                                  ? ReadStep{0, {}, {&d.DeviceId}}
                                  : ReadStep{0, {}, {&d.ManufacturerId, &d.DeviceType, &d.DeviceId}};
    // The shortest entry: write protection and device id, two steps, with none of the trim reads
    // below.
    if (model_.entryReadsIdentityOnly) {
        const std::vector<ReadStep> list = {protection, ReadStep{0, {}, {&d.DeviceId}}};
        return RunReportedRoutine(2, m_hWnd, [&] { return RunReadList(kReadStale, list); });
    }
    std::vector<ReadStep> list;
    // The version read changes the order as well as the length: protection comes before identity
    // here, after it otherwise.
    if (model_.entryReadsVersion)
        list = {protection, identity, MakerReadStep(kSubEndSession, {&d.MakerVersion3})};
    else
        list = {identity, protection};
    list.insert(list.end(), {MakerReadStep(kSubTrimState, {&d.TrimFlags, &d.TrimDirectionFlags}),
                             MakerReadStep(kSubLineTrimCount, {&d.LineTrimPointCount}),
                             MakerReadStep(kSubTempCompCounts, {&d.TempCompTemperatureCount, &d.TempCompPressureCount}),
                             MakerReadStep(kSubUserTrimCount, {&d.UserTrimPointCount})});
    // Progress is taken from the list, so it follows the switches: 3 + 4 = 7 steps with the
    // version read, 2 + 4 = 6 without it.
    return RunReportedRoutine(static_cast<int32_t>(list.size()), m_hWnd, [&] { return RunReadList(kReadStale, list); });
}

// Reads the device into the page and reports the outcome in a message. Writing becomes possible
// only after a result of 1, so a failed read also withdraws a button enabled earlier.
int32_t CCloneDlg::ReadTransmitter() {
    const int32_t r = ReadDevice();
    plat::EnableWindow(GetDlgItem(kIdWrite), r == 1);
    if (r == 1)
        DictMessageBox("CLONE_DLG_MSG_S0", "note", m_hWnd, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    else
        ShowSendFailed(m_hWnd);
    return r;
}

int32_t CCloneDlg::WriteTransmitter() {
    // All checked groups are tested before any control is disabled or anything is sent, so one
    // missing group stops the whole write and not just its own part.
    for (int g = 0; g < model_.groupCount; ++g) {
        if (!Checked(g)) continue;
        // With two status columns, the read picture itself is the record that a group was read: it
        // must show the done bitmap. With one column, only recordComplete_ is consulted.
        if (!recordComplete_ || (!model_.oneStatusColumn && !PictureShows(Groups().readPictureIds[g], Status::Done))) {
            DictMessageBox(Groups().notReadKeys[g], "error", m_hWnd, kErrorBox);
            return 0;
        }
    }
    EnableOperationControls(false);
    const int32_t r = WriteDevice();
    // A write can change values held in g_DeviceData. Marking them stale makes later stale-only
    // reads fetch them again.
    if (model_.staleAfterWrite) g_DeviceData.MarkAllStale();
    CallHost(marbolt::HostRequestViewCommand1015);
    // Reached after failed writes too, so the page does not stay locked.
    EnableOperationControls(true);
    return r;
}

// Asks for the target file and reports through chosen whether the user confirmed. A cancelled
// dialog gives an empty path, so callers test chosen first.
std::string CCloneDlg::SavePath(bool* chosen) {
    // With kPraxoPCloneModel, a device id of 1234 suggests the name Pressure_1234.
    const std::string name =
        plat::SafeFormat(model_.saveNamePattern, static_cast<int64_t>(g_DeviceData.DeviceId.UInt()));
    plat::FileDialog dialog(false, "", name, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, "*.cf7|*.cf7||",
                            m_hWnd);
    dialog.SetInitialFolder(CloneFolder());
    *chosen = dialog.DoModal() == plat::IDOK;
    // A name typed without extension still gets one: the open dialog lists
    // only clone files.
    return *chosen ? plat::ApplyDefaultExtension(dialog.GetPathName(), kCloneExtension) : std::string();
}

int32_t CCloneDlg::ReadAndSaveFile() {
    bool chosen = false;
    // The path is asked for before the device is read, so cancelling costs no communication.
    const std::string path = SavePath(&chosen);
    if (!chosen) return 0;
    const int32_t r = ReadDevice();
    if (r == 1) {
        SaveCloneFile(path);
        // The record now comes from the device, so the path of a previously opened file no longer
        // describes it.
        plat::SetDlgItemText(m_hWnd, kIdFilePath, "");
    }
    plat::EnableWindow(GetDlgItem(kIdWrite), r == 1);
    return r;
}

// Loads a clone file and rebuilds the page state from it. Cancelling or a failed load returns
// early and leaves the path, check marks and pictures as they were.
void CCloneDlg::OpenFile() {
    plat::FileDialog dialog(true, kCloneExtension, "*.cf7", plat::OFN_HIDEREADONLY, "*.cf7|*.cf7|*.cf7|*.cf7||",
                            m_hWnd);
    dialog.SetInitialFolder(CloneFolder());
    if (dialog.DoModal() != plat::IDOK) return;
    const std::string path = dialog.GetPathName();
    if (OpenCloneFile(path) != 1) return;
    const plat::HWND edit = GetDlgItem(kIdFilePath);
    plat::SetWindowText(edit, path);
    // Puts the caret at the end, which scrolls a long path so that the file name is visible.
    if (path.size() > 2) plat::EditSetSel(edit, static_cast<int>(path.size()), static_cast<int>(path.size()));
    plat::EnableWindow(GetDlgItem(kIdWrite), true);
    // With two columns, groups held in the file are marked done and checked, which is the state
    // WriteTransmitter tests for. Write pictures are blanked because nothing from this file has
    // been written yet.
    for (int g = 0; g < model_.groupCount; ++g) {
        if (model_.oneStatusColumn) {
            SetPicture(Groups().writePictureIds[g], Status::Blank);
            continue;
        }
        const bool selected = record_.GroupSelected(g);
        SetPicture(Groups().readPictureIds[g], selected ? Status::Done : Status::Blank);
        plat::ButtonSetCheck(GetDlgItem(Groups().checkIds[g]), selected ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        SetPicture(Groups().writePictureIds[g], Status::Blank);
    }
    ShowHeading(kIdReadHeading);
}

int32_t CCloneDlg::SaveCloneFile(const std::string& path) {
    // The pcore qualifier is needed: inside the class, the plain name would find this member and
    // not the namespace function.
    if (pcore::SaveCloneFile(path, record_, CloneSaveTime::Now())) return 1;
    plat::MessageBox(m_hWnd, plat::SafeFormat(GetDictText("CLONE_DLG_MSG_S10"), path), GetDictText("error"),
                     kErrorBox);
    return 0;
}

int32_t CCloneDlg::OpenCloneFile(const std::string& path) {
    const CloneFileStatus status = LoadCloneFile(path, record_);
    if (status == CloneFileStatus::Loaded) {
        // Set only after a complete load, since WriteTransmitter refuses every checked group while
        // it is false.
        recordComplete_ = true;
        return 1;
    }
    // A file that cannot be opened gets its own message; every other failure status shares the
    // second one.
    const char* key = status == CloneFileStatus::CannotOpen ? "CLONE_DLG_MSG_S10" : "CLONE_DLG_MSG_S11";
    plat::MessageBox(m_hWnd, plat::SafeFormat(GetDictText(key), path), GetDictText("error"), kErrorBox);
    return 0;
}

}  // namespace pcore
