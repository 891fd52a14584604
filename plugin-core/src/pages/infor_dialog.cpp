// The device information page.
#include "plugincore/pages/infor_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_variables.h"
#include "plugincore/language.h"
#include "plugincore/page_worker.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

// The title is looked up by its Chinese text, like the date messages passed as key, whereas other
// boxes in this code use the key "error".
void DateError(const char* key, plat::HWND owner) {
    DictMessageBox(key, "错误", owner, plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace

// Reads what the page shows into g_DeviceData; the controls are filled later by ShowDeviceValues.
// Entering the page passes kReadStale and the read button kReadAll, which RunReadList receives
// together with the list. A failure is reported here and folded to 0.
int32_t InforReadSettings(int mode, plat::HWND owner, const InforProgress& progress, bool longTag) {
    HartDeviceData& d = g_DeviceData;
    // Each step pairs a command with the variables its reply fills. The variables of command 128
    // stand in the same order as kConstruction, so the two lists must be changed together.
    std::vector<ReadStep> steps = {
        {15, {}, {&d.WriteProtect}, true},
        {7, {}, {&d.PollingAddress, &d.LoopCurrentMode}},
        {128, {}, {&d.FlangeType, &d.FlangeMaterial, &d.ORingMaterial, &d.MeterInstalled, &d.DrainVentMaterial,
                   &d.RemoteSealType, &d.RemoteSealFill, &d.RemoteSealIsolator, &d.RemoteSealCount, &d.FillFluid,
                   &d.IsolatorMaterial}},
        {12, {}, {&d.Message}},
        {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
        {20, {}, {&d.LongTag}},
        {16, {}, {&d.FinalAssemblyNumber}},
    };
    // A device without a long tag is not asked for one, which leaves six of the seven steps. This
    // must come before the total is taken from the list's size.
    if (!longTag) std::erase_if(steps, [](const ReadStep& s) { return s.command == 20; });
    // The total covers every request of the list: a model's own figure may
    // leave out the write protection, read whenever it is stale.
    const int32_t total = std::max(progress.read, static_cast<int32_t>(steps.size()));
    // With a model figure of 5 and seven steps in the list, the bracket gets 7, so the progress
    // cannot run past its end.
    const int32_t r = RunProgressBracket(total, [&] { return RunReadList(mode, steps); });
    if (r != 1) ShowSendFailed(owner);
    return r == 1 ? 1 : 0;
}

// Returns null for an acceptable date, otherwise the key of the message for the part that was
// refused. It shows nothing itself, so it can be used without a window.
const char* InforDateRefusal(const InforChanges& c) {
    // The page's dictionary keys (their CN texts).
    static constexpr DateFaultKeys kKeys = {"错误: 年份数据输入不合理!", "错误: 月份数据输入不合理!",
                                            "错误: 日期数据输入不合理!"};
    return TypedDateRefusal(c.year, c.month, c.day, kKeys);
}

// The variant with a message: 1 lets the write go on, 0 stops it.
int32_t InforCheckDate(const InforChanges& c, plat::HWND owner) {
    if (const char* key = InforDateRefusal(c)) {
        DateError(key, owner);
        return 0;
    }
    return 1;
}

namespace {

// A text edit's text, the caption of its label beside it.
WrittenText EditText(const CDDLEdit& edit, int labelId, TextCoding coding) {
    // The label is looked up in the edit's own parent window, so this works for whichever page
    // holds the edit, provided it uses the same label id.
    return {edit.GetWindowText(), coding, FieldCaption(plat::GetParent(edit.GetSafeHwnd()), labelId)};
}

}  // namespace

// Leaves a field empty unless the user changed it, and InforWriteSettings sends no command for an
// empty one. A null longTag stands for a page without that edit. Each collected value also adds
// its text to c.texts, which is checked before anything is sent.
void CollectLongTagAndMessage(InforChanges& c, const CDDLEdit* longTag, const CDDLEdit& message) {
    if (longTag && longTag->IsModified()) {
        // Filled with blanks to the full 32 characters, the fixed length of the long tag in
        // command 22.
        std::string text(32, ' ');
        longTag->GetPaddedAnsiText(text.data(), 32);
        c.longTag = text;
        c.texts.push_back(EditText(*longTag, kIdLongTagLabel, TextCoding::kCodePage));
    }
    if (message.IsModified()) {
        // Packed ASCII puts four characters into three bytes, so the 32 characters of the message
        // take 24 bytes.
        std::array<uint8_t, 24> packed{};
        message.GetPackedAscii(packed.data(), 24);
        c.packedMessage = packed;
        c.texts.push_back(EditText(message, kIdMessageLabel, TextCoding::kPackedAscii));
    }
}

// Command 18 writes tag, descriptor and date together. A change to one of them therefore sends all
// three, and the unchanged ones are collected from their edits too, so that they are written back
// and not lost.
void CollectTagDescriptorDate(InforChanges& c, CDDLEdit& tag, CDDLEdit& descriptor, CDDLEdit& year, CDDLEdit& month,
                              CDDLEdit& day) {
    // Kept apart from the combined flag below, because InforWriteSettings checks the date for a
    // changed date but not for a changed tag alone.
    c.dateChanged = year.IsModified() || month.IsModified() || day.IsModified();
    c.tagDescriptorDateChanged = c.dateChanged || tag.IsModified() || descriptor.IsModified();
    // The array sizes set the lengths: 8 characters of tag become 6 bytes, 16 characters of
    // descriptor become 12.
    tag.GetPackedAscii(c.packedTag.data(), static_cast<int>(c.packedTag.size()));
    descriptor.GetPackedAscii(c.packedDescriptor.data(), static_cast<int>(c.packedDescriptor.size()));
    c.year = year.GetWindowText();
    c.month = month.GetWindowText();
    c.day = day.GetWindowText();
    // Both texts are added for checking even if only the date changed, because both go out in the
    // same request.
    if (c.tagDescriptorDateChanged) {
        c.texts.push_back(EditText(tag, kIdTagLabel, TextCoding::kPackedAscii));
        c.texts.push_back(EditText(descriptor, kIdDescriptorLabel, TextCoding::kPackedAscii));
    }
}

// Collects the text fields for a page that keeps its edits in an InforTextEdits. The long tag is
// always passed on here, so a page that may lack it calls the two collectors separately, as
// CInforDlg::CollectChanges does.
void CollectInforTexts(InforChanges& c, const InforTextEdits& e) {
    CollectTagDescriptorDate(c, e.tag, e.descriptor, e.year, e.month, e.day);
    if (e.finalAssembly.IsModified()) c.finalAssemblyNumber = e.finalAssembly.GetWindowText();
    CollectLongTagAndMessage(c, &e.longTag, e.message);
}

// Builds the 21 data bytes of command 18: the packed tag in bytes 0 to 5, the packed descriptor in
// 6 to 17, then day, month and year. The date goes out in that order, the reverse of the order on
// the page.
std::array<uint8_t, 21> InforTagDescriptorDate(const InforChanges& c) {
    std::array<uint8_t, 21> data{};
    std::copy(c.packedTag.begin(), c.packedTag.end(), data.begin());
    std::copy(c.packedDescriptor.begin(), c.packedDescriptor.end(), data.begin() + 6);
    // The date as checked (InforDateRefusal); one it refuses is never sent.
    data[18] = static_cast<uint8_t>(plat::ParseInt(plat::Trim(c.day)));
    data[19] = static_cast<uint8_t>(plat::ParseInt(plat::Trim(c.month)));
    // The year travels as an offset from kFirstHartYear in a single byte, so 255 is the largest
    // offset that fits.
    data[20] = static_cast<uint8_t>(plat::ParseInt(plat::Trim(c.year)) - kFirstHartYear);
    return data;
}

// Runs the checks first and sends nothing if one of them refuses, so bad input in one field does
// not lead to a partial write. The commands are then gathered in a list, whose order is the order
// of sending, and run in one progress bracket. Fields left empty in c add no command.
int32_t InforWriteSettings(const InforChanges& c, plat::HWND owner, const InforProgress& progress,
                           const InforWriteRules& rules) {
    // An unchanged date is checked only if the model's rules ask for it.
    if ((c.dateChanged || rules.checkDateAlways) && InforCheckDate(c, owner) != 1) return 0;
    // The number is still text at this point. Once this test has passed, the second parse below
    // can be dereferenced without another check.
    if (c.finalAssemblyNumber && !ParseFinalAssemblyNumber(*c.finalAssemblyNumber)) {
        DictMessageBox(rules.finalAssemblyRangeKey ? rules.finalAssemblyRangeKey : "INFOR_DLG_STATIC_S3", "error", owner,
                       plat::MB_OK | plat::MB_ICONERROR);
        return 0;
    }
    if (!CheckWrittenTexts(c.texts, owner)) return 0;
    std::vector<std::pair<uint8_t, HartRequest>> writes;
    if (c.pollingAddress) writes.push_back({6, HartRequest().Byte(*c.pollingAddress)});
    if (c.tagDescriptorDateChanged) writes.push_back({18, HartRequest().Bytes(InforTagDescriptorDate(c))});
    if (c.longTag) {
        // Cuts or pads to exactly 32 bytes whatever the caller supplied, since the structure can
        // also be filled by other code than CollectLongTagAndMessage.
        std::string text = c.longTag->substr(0, 32);
        text.resize(32, ' ');
        writes.push_back({22, HartRequest().Bytes(std::vector<uint8_t>(text.begin(), text.end()))});
    }
    if (c.finalAssemblyNumber) {
        const uint32_t v = *ParseFinalAssemblyNumber(*c.finalAssemblyNumber);
        // Three bytes, highest first: 70000 is hexadecimal 011170 and goes out as 01, 11, 70. The
        // largest value that fits is 16777215, the limit shown on the page.
        writes.push_back({19, HartRequest().Byte(uint8_t(v >> 16)).Byte(uint8_t(v >> 8)).Byte(uint8_t(v))});
    }
    if (c.packedMessage) writes.push_back({17, HartRequest().Bytes(*c.packedMessage)});
    // A model's additional record brings its own command number. CInforDlg::CollectChanges does
    // not fill it.
    if (c.record) writes.push_back({c.record->command, HartRequest().Bytes(c.record->data)});
    if (c.construction) writes.push_back({129, HartRequest().Bytes(*c.construction)});
    // The total covers every write that goes: with everything changed a
    // model's own figure may be one short.
    const int32_t total = std::max(progress.write, static_cast<int32_t>(writes.size()));
    // With nothing changed the list is empty, and the bracket returns 1 without sending a request.
    const int32_t r = RunProgressBracket(total, [&] {
        // Stops at the first failure. Writes sent before it stay in the device, as nothing here
        // takes them back.
        for (const auto& [command, request] : writes)
            if (const int32_t result = RunPageStep(command, request); result != 1) return result;
        return int32_t{1};
    });
    if (r != 1) ShowSendFailed(owner);
    // A failed send still returns 1 unless the rules keep the input. OnOperationDone then calls
    // ShowDeviceValues, which replaces the typed text by the values held for the device. Returning
    // 0 leaves the input on the page for another try. The refusals above return 0 under either
    // rule.
    return r != 1 && rules.failureKeepsInput ? 0 : 1;
}

// ---------------------------------------------------------------------------
// The page

namespace {

constexpr int kIdTitle = 3006;
constexpr int kIdPollingAddress = 15010;
constexpr int kIdTag = 15004, kIdFinalAssembly = 15005, kIdDescriptor = 2013;
constexpr int kIdYear = 15006, kIdMonth = 2015, kIdDay = 15015, kIdMessage = 2014;
constexpr int kIdDateNote = 18222;
constexpr int kIdRead = 12059, kIdWrite = 12060;
// Inclusive: the list offers the 64 addresses from 0 to 63.
constexpr int kMaxPollingAddress = 63;

// The construction items in the byte order of commands 128 and 129.
struct ConstructionItem {
    int combo, label;
    const char* labelKey;
    const char* defaultLabel;
    std::span<EnumEntry> table;
    // A pointer to member, so that one row ties a list to its device variable. ShowDeviceValues
    // reads through it, and OnInitDialog uses it to recognise the isolator material.
    HartChoiceVariable HartDeviceData::*variable;
};
// A row's index is also the index of its list in construction_ and of its byte in command 129.
// Moving a row would therefore send codes in the wrong place. To change the order on the page,
// edit kRightColumn instead.
const ConstructionItem kConstruction[CInforDlg::kConstructionCount] = {
    {19092, 15026, "flange_type", "法兰类型:", g_FlangeTypeOptions, &HartDeviceData::FlangeType},
    {19099, 17081, "flange_material", "法兰材质:", g_FlangeMaterialOptions, &HartDeviceData::FlangeMaterial},
    {19093, 17076, "o_ring_material", "O形圈材质:", g_ORingMaterialOptions, &HartDeviceData::ORingMaterial},
    {19100, 17082, "meter_installation", "表头:", g_MeterOptions, &HartDeviceData::MeterInstalled},
    {19094, 17077, "drain_vent_material", "排气/排液阀材质:", g_DrainVentMaterialOptions, &HartDeviceData::DrainVentMaterial},
    {15011, 15024, "remote_seal_type", "远传类型:", g_RemoteSealTypeOptions, &HartDeviceData::RemoteSealType},
    {19096, 17079, "rmt_press_remote_seal_fill_fluid", "远传填充液:", g_RemoteSealFillOptions, &HartDeviceData::RemoteSealFill},
    {2017, 15025, "remote_seal_isolator_material", "远传膜片材质:", g_RemoteSealIsolatorOptions, &HartDeviceData::RemoteSealIsolator},
    {12116, 17080, "number_of_remote_seals", "远传数量:", g_RemoteSealCountOptions, &HartDeviceData::RemoteSealCount},
    {18026, 17083, "module_fill_fluid", "填充液:", g_FillFluidOptions, &HartDeviceData::FillFluid},
    {19095, 17078, "module_isolator_material", "膜片材质:", g_IsolatorMaterialOptions, &HartDeviceData::IsolatorMaterial},
};
// The right column's order on the page.
constexpr int kRightColumn[] = {5, 7, 0, 2, 4, 10, 6, 8, 1, 3, 9};

// The code stored as item data, or 0 when nothing is selected. For construction items that 0 is
// also what goes into the data of command 129.
uint8_t SelectedCode(const CDDLComboBox& combo) {
    const int sel = combo.GetCurSel();
    return sel < 0 ? 0 : static_cast<uint8_t>(combo.GetItemData(sel));
}

}  // namespace

// Builds the page with or without a long tag. The order of the controls in the list is also the
// order of the Tab key, which is why the long tag is inserted at a given place instead of simply
// being appended.
plat::DialogTemplate CInforDlg::Template(InforLongTag longTag) {
    // The construction lists show their longest entries whole ("Level; 3 in,
    // class 150 (ANSI)"): the page reaches as far right as they do.
    constexpr int kLabelX = 6, kLabelW = 92, kFieldX = 102, kFieldW = 104, kConstructionW = 164;
    std::vector<plat::ControlTemplate> body = {
        plat::RText("短地址:", 3010, kLabelX, 30, kLabelW, 10),
        plat::ComboBox(kIdPollingAddress, kFieldX, 28, 50, 200),
        plat::LText("短地址不为0时, 回路电流固定为4mA.", 17084, kFieldX, 43, kFieldW + 6, 22),
        plat::RText("工位号:", 3011, kLabelX, 70, kLabelW, 10),
        plat::EditText(kIdTag, kFieldX, 68, kFieldW, 13),
        plat::RText("最终装配号:", 3012, kLabelX, 106, kLabelW, 10),
        plat::EditText(kIdFinalAssembly, kFieldX, 104, kFieldW, 13, plat::ES_AUTOHSCROLL | plat::ES_NUMBER),
        plat::LText("范围: 0~16777215.", 18221, kFieldX, 119, kFieldW + 6, 10, plat::SS_LEFTNOWORDWRAP),
        plat::RText("描述符:", 3014, kLabelX, 134, kLabelW, 10),
        plat::EditText(kIdDescriptor, kFieldX, 132, kFieldW, 13),
        plat::RText("日期:", 3013, kLabelX, 152, kLabelW, 10),
        plat::EditText(kIdYear, kFieldX, 150, 30, 13, plat::ES_AUTOHSCROLL | plat::ES_NUMBER),
        plat::LText("年", 17085, kFieldX + 32, 152, 10, 10),
        plat::EditText(kIdMonth, kFieldX + 44, 150, 20, 13, plat::ES_AUTOHSCROLL | plat::ES_NUMBER),
        plat::LText("月", 17086, kFieldX + 66, 152, 10, 10),
        plat::EditText(kIdDay, kFieldX + 78, 150, 20, 13, plat::ES_AUTOHSCROLL | plat::ES_NUMBER),
        plat::LText("日", 18220, kFieldX + 100, 152, 10, 10),
        plat::Hidden(plat::LText("Note: year/month/day", kIdDateNote, kFieldX, 165, kFieldW + 6, 10, plat::SS_LEFTNOWORDWRAP)),
        plat::RText("消息:", 15023, kLabelX, 180, kLabelW, 10),
        plat::EditText(kIdMessage, kFieldX, 178, 308, 13),
    };
    // The long tag's label follows the tag's edit; its edit follows the
    // label before the buttons, otherwise it comes last.
    const plat::ControlTemplate longTagEdit = plat::EditText(longTag.id, kFieldX, 86, kFieldW, 13);
    if (longTag.present) {
        // The search succeeds because the tag's edit is in the list above. The insertion makes
        // this iterator invalid, so the code goes on with the one insert returns.
        const auto tag = std::find_if(body.begin(), body.end(), [](const auto& c) { return c.id == kIdTag; });
        const auto label = body.insert(tag + 1, plat::RText("长工位号:", kIdLongTagLabel, kLabelX, 88, kLabelW, 10));
        if (longTag.beforeButtons) body.insert(label + 1, longTagEdit);
    }
    // The rows follow kRightColumn, not the table: the first shows kConstruction[5], the remote
    // seal type. Eleven rows of 13 units run from 28 to 158. The label sits 2 units lower to line
    // up with the text in the list.
    int y = 28;
    for (int index : kRightColumn) {
        const ConstructionItem& c = kConstruction[index];
        body.push_back(plat::RText(c.defaultLabel, c.label, 214, y + 2, 92, 10));
        body.push_back(plat::ComboBox(c.combo, 310, y, kConstructionW, 200));
        y += 13;
    }
    body.push_back(plat::PushButton("读取", kIdRead, 10, 204, 60, 16));
    body.push_back(plat::PushButton("写入", kIdWrite, 76, 204, 60, 16));
    if (longTag.present && !longTag.beforeButtons) body.push_back(longTagEdit);
    // The width is the left edge of the construction lists, their width and a margin: 310 + 164 +
    // 6 = 480.
    return PageTemplate(kDialogId, 310 + kConstructionW + 6, 300, "设备信息", std::move(body));
}

// Attaches the member objects to the controls before anything is put into them. The lists are
// filled here, but no device value is shown: ShowDeviceValues does that after the first read.
plat::BOOL CInforDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    pollingAddress_.SubclassDlgItem(kIdPollingAddress, m_hWnd);
    for (size_t i = 0; i < construction_.size(); ++i) construction_[i].SubclassDlgItem(kConstruction[i].combo, m_hWnd);
    // Each edit with its id and its limit in characters. The limits of tag, descriptor and message
    // match the packed lengths of 6, 12 and 24 bytes. The long tag is not packed, so its 32
    // characters are 32 bytes.
    const std::pair<CDDLEdit*, std::pair<int, int>> edits[] = {
        {&tag_, {kIdTag, 8}},        {&longTag_, {longTagForm_.id, 32}}, {&finalAssembly_, {kIdFinalAssembly, 8}},
        {&descriptor_, {kIdDescriptor, 16}}, {&message_, {kIdMessage, 32}}, {&year_, {kIdYear, 4}},
        {&month_, {kIdMonth, 2}},    {&day_, {kIdDay, 2}}};
    for (const auto& [edit, idLimit] : edits) {
        // The template has no such control on a page without a long tag, so there is nothing to
        // attach to.
        if (edit == &longTag_ && !longTagForm_.present) continue;
        edit->SubclassDlgItem(idLimit.first, m_hWnd);
        edit->LimitText(idLimit.second);
    }
    write_.SubclassDlgItem(kIdWrite, m_hWnd);
    SetDialogFont(m_hWnd);
    InitDictTexts();
    for (int a = 0; a <= kMaxPollingAddress; ++a)
        pollingAddress_.SetItemData(pollingAddress_.AddString(std::to_string(a)), a);
    for (size_t i = 0; i < construction_.size(); ++i) {
        std::span<const EnumEntry> table = kConstruction[i].table;
        // A model may bring its own isolator materials, which then replace the common table for
        // this one list. If it brings none, the common table stays.
        if (kConstruction[i].variable == &HartDeviceData::IsolatorMaterial && !isolatorMaterials_.empty())
            table = isolatorMaterials_;
        // The code is kept as item data, so the selection does not depend on the entry's position
        // or on the language of its text.
        for (const EnumEntry& e : table) construction_[i].SetItemData(construction_[i].AddString(e.Text()), e.code);
    }
    return plat::TRUE;
}

// The order matters: the page's own labels come first and the model's additions last, so an
// addition with the same id replaces the common text.
void CInforDlg::InitDictTexts() {
    static constexpr DictLabel kLabels[] = {
        {kIdTitle, "INFOR_DLG_TITLE", false},  {17084, "INFOR_DLG_STATIC_S0", false},
        {18221, "INFOR_DLG_STATIC_S3", false}, {3010, "INFOR_DLG_STATIC_S1", true},
        {3011, "INFOR_DLG_STATIC_S2", true},   {3012, "INFOR_DLG_STATIC_S4", true},
        {3014, "INFOR_DLG_STATIC_S5", true},   {3013, "INFOR_DLG_STATIC_S6", true},
        {15023, "INFOR_DLG_STATIC_S7", true},  {17085, "INFOR_DLG_STATIC_S8", false},
        {17086, "INFOR_DLG_STATIC_S9", false}, {18220, "INFOR_DLG_STATIC_S10", false},
        {kIdLongTagLabel, "INFOR_DLG_STATIC_S11", false}, {kIdDateNote, "INFOR_DLG_NOTE", false},
    };
    SetDictLabels(m_hWnd, kLabels, {texts_.otherColon, {}});
    for (const ConstructionItem& c : kConstruction) SetDlgItemDictText(m_hWnd, c.label, c.labelKey, ":");
    SetDlgItemDictText(m_hWnd, kIdRead, "read");
    SetDlgItemDictText(m_hWnd, kIdWrite, "write");
    SetDlgItemDictText(m_hWnd, kIdEntryFailedText, "enter_failed");
    SetDlgItemDictText(m_hWnd, kIdReenterButton, "resend");
    SetDictLabels(m_hWnd, texts_.added);
}

// Gathers what differs from the device, without checking or sending anything. A list counts as
// changed when its selection is not the DeviceSelection, an edit when it reports itself modified.
InforChanges CInforDlg::CollectChanges() {
    InforChanges c;
    if (pollingAddress_.GetCurSel() != pollingAddress_.DeviceSelection()) c.pollingAddress = SelectedCode(pollingAddress_);
    CollectTagDescriptorDate(c, tag_, descriptor_, year_, month_, day_);
    if (finalAssembly_.IsModified()) c.finalAssemblyNumber = finalAssembly_.GetWindowText();
    CollectLongTagAndMessage(c, longTagForm_.present ? &longTag_ : nullptr, message_);
    bool constructionChanged = false;
    std::array<uint8_t, kConstructionCount> codes{};
    // Command 129 carries the eleven codes together, so they are all collected even if one list
    // changed. They are handed over only if at least one did.
    for (size_t i = 0; i < construction_.size(); ++i) {
        constructionChanged |= construction_[i].GetCurSel() != construction_[i].DeviceSelection();
        codes[i] = SelectedCode(construction_[i]);
    }
    if (constructionChanged) c.construction = codes;
    return c;
}

OperationResult CInforDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnterRead: return Posted(InforReadSettings(kReadStale, m_hWnd, progress_, longTagForm_.present));
    case kOpReadAll: return Posted(InforReadSettings(kReadAll, m_hWnd, progress_, longTagForm_.present));
    case kOpWrite: return Posted(InforWriteSettings(CollectChanges(), m_hWnd, progress_, writeRules_));
    default: return Posted(0);
    }
}

// Values are shown only after a result of 1. When a check refused the input, the result is 0 and
// the typed text stays for correction. The entry read is marked separately, since its failure
// concerns the whole page and not single values.
plat::LRESULT CInforDlg::OnOperationDone(int32_t operation, int32_t result) {
    const bool shows = operation == kOpEnterRead || operation == kOpReadAll || operation == kOpWrite;
    ShowOperationOutcome(m_hWnd, shows && result == 1, operation == kOpEnterRead, [this] { ShowDeviceValues(); });
    return 0;
}

// Fills the controls from g_DeviceData and sends no request itself. Called after a read or write,
// it overwrites whatever was typed.
void CInforDlg::ShowDeviceValues() {
    HartDeviceData& d = g_DeviceData;
    pollingAddress_.SelectByCode(d.PollingAddress.Int());
    for (size_t i = 0; i < construction_.size(); ++i) construction_[i].SelectByCode((d.*kConstruction[i].variable).Int());
    // The lengths here and in the next two lines are packed bytes, not characters: 6 for 8
    // characters, 12 for 16 and 24 for 32.
    tag_.SetPackedAsciiText(d.Tag.TextBytes(), 6);
    descriptor_.SetPackedAsciiText(d.Descriptor.TextBytes(), 12);
    message_.SetPackedAsciiText(d.Message.TextBytes(), 24);
    if (longTagForm_.present) longTag_.SetText(d.LongTag.GetAnsiText());
    finalAssembly_.SetText(plat::SafeFormat("%u", d.FinalAssemblyNumber.UInt()));
    const HartDate date = d.Date.Date();
    // Zeros pad the parts to a fixed width, so the 7th of March 2024 appears as "2024", "03" and
    // "07".
    year_.SetText(plat::SafeFormat("%04d", date.year));
    month_.SetText(plat::SafeFormat("%02d", date.month));
    day_.SetText(plat::SafeFormat("%02d", date.day));
    plat::ShowWindow(GetDlgItem(kIdDateNote), g_LanguageDictionary.languageIndex != kLanguageChinese ? plat::SW_SHOW
                                                                                                     : plat::SW_HIDE);
    // Must come before the loop below, which enables three controls again whatever the write
    // protection says.
    EnableControlsByWriteProtect(m_hWnd);
    // The polling address can be written on a write-protected device too.
    for (int id : {kIdPollingAddress, kIdRead, kIdWrite}) plat::EnableWindow(GetDlgItem(id), true);
}

bool CInforDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    // Choosing an address sends nothing yet. The focus moves to the write button, so that arrow
    // keys no longer change the address and the next step is at hand.
    if (id == kIdPollingAddress && code == plat::CBN_SELCHANGE) {
        plat::SetFocus(GetDlgItem(kIdWrite));
        return true;
    }
    return PageBase::OnCommand(id, code, control);
}

// Enter acts as the write button if one of the fields tested here has changed, and otherwise does
// nothing, so it causes no needless write. The message takes the same path as a click: OnCommand
// of this class passes it to PageBase.
plat::LRESULT CInforDlg::OnEnterKey() {
    const bool changed = pollingAddress_.GetCurSel() != pollingAddress_.DeviceSelection() || tag_.IsModified() ||
                         finalAssembly_.IsModified() || year_.IsModified() || descriptor_.IsModified() ||
                         message_.IsModified() || month_.IsModified() || day_.IsModified();
    if (!changed) return 0;
    write_.StartPushedLook();
    SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(kIdWrite, plat::BN_CLICKED), 0);
    return 0;
}

}  // namespace pcore
