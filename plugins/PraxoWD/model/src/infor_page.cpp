/*
 * Reads, shows, checks and writes the device's identification: polling address, tags, descriptor,
 * date, final assembly number and message. ReadInformation fills the shared device data, and
 * ShowDeviceValues copies it into the controls once an operation has succeeded. In the other
 * direction Changes collects the edits into an InforChanges, and WriteInformation checks them all
 * before it sends a command for each changed group. The date needs special care, because it shares
 * one write command with tag and descriptor.
 */
#include "praxowd/infor_page.h"

#include <ctime>

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "praxowd/device_data.h"
#include "praxowd/page_outcome.h"

namespace praxowd {

using namespace pcore;

namespace {

// One step for each of the commands 15, 12, 13, 16 and 20; the occasional date repair is not
// counted.
constexpr int32_t kReadSteps = 5;
// The most a write can need, with commands 6, 18, 19, 17 and 22 all due; unchanged groups are left
// out.
constexpr int32_t kWriteSteps = 5;
constexpr int kLongTagBytes = 32;

constexpr DictLabel kLabels[] = {
    {kIdPageTitle, "INFOR_DLG_TITLE", false}, {17084, "INFOR_DLG_STATIC_S0", false},
    {3010, "INFOR_DLG_STATIC_S1", true},    {3011, "INFOR_DLG_STATIC_S2", true},
    {18221, "INFOR_DLG_STATIC_S3", false},   {3012, "INFOR_DLG_STATIC_S4", true},
    {3014, "INFOR_DLG_STATIC_S5", true},    {3013, "INFOR_DLG_STATIC_S6", true},
    {15023, "INFOR_DLG_STATIC_S7", true},   {3017, "INFOR_DLG_STATIC_S11", true},
    {18222, "INFOR_DLG_STATIC_S12", false},  {kIdReadButton, "read", false},
    {kIdWriteButton, "write", false},        {kIdEntryFailedText, "enter_failed", false},
    {kIdReenterButton, "resend", false},
};

// Today's date as HART 18 carries it: day, month, year - 1900.
std::array<uint8_t, 3> Today() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_mon counts from 0 and needs the 1, while tm_year already counts from 1900. 5 March 2024
    // becomes 5, 3, 124.
    return {static_cast<uint8_t>(tm.tm_mday), static_cast<uint8_t>(tm.tm_mon + 1), static_cast<uint8_t>(tm.tm_year)};
}

// An impossible date becomes today's, tag and descriptor as the device has
// them. The entry read does not depend on it.
void RepairDate() {
    const PraxoWDDeviceData& d = Data();
    // Nothing is sent without a valid date to judge, or while IsWriteProtected gives anything but
    // 0. The tag and descriptor must have been read already, since command 18 rewrites them
    // together with the date.
    if (!d.Date.IsValid() || !DateWantsRepair(d.Date.Date()) || IsWriteProtected() != 0) return;
    HartRequest q;
    q.Bytes(std::span<const uint8_t>(d.Tag.TextBytes(), 6)).Bytes(std::span<const uint8_t>(d.Descriptor.TextBytes(), 12));
    q.Bytes(Today());
    RunCommandStep(18, q);
}

}  // namespace

// Judges the raw bytes by their upper limits, so a day or month of 255 qualifies.
bool DateWantsRepair(const HartDate& date) { return date.day > 31 || date.month > 12; }

const char* CheckInforChanges(const InforChanges& c) {
    // Returns the dictionary key of the first refusal, or null when all is well. The date is
    // tested only if it was edited, so a strange date already in the device does not block other
    // changes.
    if (c.dateChanged)
        if (const char* key = TypedDateRefusal(c.year, c.month, c.day,
                                               {"INFOR_DLG_MSG_S0", "INFOR_DLG_MSG_S1", "INFOR_DLG_MSG_S2"},
                                               kMinYear, kMaxYear))
            return key;
    if (c.finalAssemblyNumber && !ParseFinalAssemblyNumber(*c.finalAssemblyNumber)) return "INFOR_DLG_MSG_S3";
    return nullptr;
}

int32_t ReadInformation(int mode, plat::HWND owner) {
    const PraxoWDDeviceData& d = Data();
    return RunReportedRoutine(kReadSteps, owner, [&]() -> int32_t {
        // Command 15 supplies the write protection and 13 the tag, descriptor and date. RepairDate
        // relies on both, so they belong in this first list.
        const int32_t r = RunReadList(mode, {
            {15, {}, {&d.WriteProtect}, true},
            {12, {}, {&d.Message}},
            {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
        });
        // A failed read ends here, before the repair could write back a tag or descriptor that was
        // not read.
        if (r != 1) return r;
        RepairDate();
        return RunReadList(mode, {{16, {}, {&d.FinalAssemblyNumber}}, {20, {}, {&d.LongTag}}});
    });
}

int32_t WriteInformation(const InforChanges& c, plat::HWND owner) {
    // Both checks come before the first command, so refused input leaves the device untouched. The
    // return value 0 means just that refusal; once the routine has run the function returns 1,
    // whatever the single steps gave.
    if (const char* refused = CheckInforChanges(c)) {
        DictMessageBox(refused, "error", owner, kErrorBox);
        return 0;
    }
    if (!CheckWrittenTexts(c.texts, owner)) return 0;
    RunReportedRoutine(kWriteSteps, owner, [&]() -> int32_t {
        std::vector<std::pair<uint8_t, HartRequest>> writes;
        if (c.pollingAddress) writes.push_back({6, HartRequest().Byte(*c.pollingAddress)});
        // One command carries all three fields, so an edit to any of them sends the other two
        // along.
        if (c.tagDescriptorDateChanged) writes.push_back({18, HartRequest().Bytes(InforTagDescriptorDate(c))});
        if (c.finalAssemblyNumber) {
            // Dereferenced without a test because CheckInforChanges has refused any number that
            // does not parse. It goes out as three bytes, high byte first: 70000 is 0x011170 and
            // is sent as 01, 11, 70.
            const uint32_t v = *ParseFinalAssemblyNumber(*c.finalAssemblyNumber);
            writes.push_back({19, HartRequest().Byte(uint8_t(v >> 16)).Byte(uint8_t(v >> 8)).Byte(uint8_t(v))});
        }
        if (c.packedMessage) writes.push_back({17, HartRequest().Bytes(*c.packedMessage)});
        if (c.longTag) writes.push_back({22, HartRequest().Bytes(*c.longTag)});
        for (const auto& [command, request] : writes)
            if (RunPageStep(command, request) != 1) return 0;
        return 1;
    });
    return 1;
}

plat::DialogTemplate CInforDlg::Template() {
    constexpr int kLabel = 20, kField = 124, kWidth = 130;
    std::vector<plat::ControlTemplate> b;
    const auto label = [&](int id, const char* text, int y) {
        // Two units lower than the field, which levels the text with the 12-unit edit box beside
        // it.
        b.push_back(plat::LText(text, id, kLabel, y + 2, kField - kLabel - 4, 10));
    };
    const auto edit = [&](int id, int y, int width, uint32_t style) {
        b.push_back(plat::EditText(id, kField, y, width, 12, plat::ES_AUTOHSCROLL | style));
    };
    label(3010, "短地址:", 28);
    b.push_back(plat::ComboBox(kIdPollAddress, kField, 28, 50, 200, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    b.push_back(plat::LText("注: 短地址不为0时, 回路电流固定为4mA.", 17084, kField + 56, 30, 240, 20));
    label(3011, "工位号:", 52);
    // Packed ASCII has no lower-case letters, so tag, descriptor and message are forced to upper
    // case. The long tag is not packed and takes both.
    edit(kIdTag, 52, kWidth, plat::ES_UPPERCASE);
    label(3017, "长工位号:", 68);
    edit(kIdLongTag, 68, 220, 0);
    label(3012, "最终装配号:", 84);
    edit(kIdFinalAssembly, 84, kWidth, plat::ES_NUMBER);
    b.push_back(plat::LText("范围: 0~16777215.", 18221, kField + kWidth + 6, 86, 140, 10));
    label(3014, "描述符:", 100);
    edit(kIdDescriptor, 100, kWidth, plat::ES_UPPERCASE);
    label(3013, "日期:", 116);
    edit(kIdYear, 116, 30, plat::ES_NUMBER | plat::ES_CENTER);
    b.push_back(plat::LText("/", 17085, kField + 33, 118, 6, 10));
    b.push_back(plat::EditText(kIdMonth, kField + 41, 116, 20, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER | plat::ES_CENTER));
    b.push_back(plat::LText("/", 17086, kField + 64, 118, 6, 10));
    b.push_back(plat::EditText(kIdDay, kField + 72, 116, 20, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER | plat::ES_CENTER));
    b.push_back(plat::LText("(年/月/日)", 18222, kField + 98, 118, 140, 10));
    label(15023, "消息:", 132);
    edit(kIdMessage, 132, 220, plat::ES_UPPERCASE);
    b.push_back(plat::PushButton("读取", kIdReadButton, kField, 156, 50, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, kField + 60, 156, 50, 14));
    return PageTemplate(kDialogId, 420, 190, "设备信息", std::move(b));
}

plat::BOOL CInforDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    pollAddress_.SubclassDlgItem(kIdPollAddress, m_hWnd);
    // The limits follow the device's storage. Packed ASCII puts four characters into three bytes,
    // so 8, 16 and 32 characters fill 6, 12 and 24 bytes; 8 digits suffice for 16777215.
    const std::tuple<CDDLEdit*, int, int> edits[] = {
        {&tag_, kIdTag, 8},       {&longTag_, kIdLongTag, kLongTagBytes}, {&finalAssembly_, kIdFinalAssembly, 8},
        {&descriptor_, kIdDescriptor, 16}, {&year_, kIdYear, 4}, {&month_, kIdMonth, 2},
        {&day_, kIdDay, 2},       {&message_, kIdMessage, 32}};
    for (auto [e, id, limit] : edits) {
        e->SubclassDlgItem(id, m_hWnd);
        e->LimitText(limit);
    }
    write_.SubclassDlgItem(kIdWriteButton, m_hWnd);
    FillCombo(pollAddress_, kPollAddressList);
    return plat::TRUE;
}

InforChanges CInforDlg::Changes() {
    InforChanges c;
    // An address that was not picked anew leaves the optional empty, and WriteInformation then
    // sends no command 6.
    if (pollAddress_.IsHighlighted()) c.pollingAddress = static_cast<uint8_t>(SelectedCode(pollAddress_));
    CollectInforTexts(c, {tag_, descriptor_, year_, month_, day_, finalAssembly_, message_, longTag_});
    return c;
}

void CInforDlg::ShowDeviceValues() {
    const PraxoWDDeviceData& d = Data();
    pollAddress_.SelectByCode(d.PollingAddress.Int());
    tag_.SetPackedAsciiText(d.Tag.TextBytes(), 6);
    descriptor_.SetPackedAsciiText(d.Descriptor.TextBytes(), 12);
    message_.SetPackedAsciiText(d.Message.TextBytes(), 24);
    longTag_.SetText(d.LongTag.GetAnsiText());
    finalAssembly_.SetUIntText(d.FinalAssemblyNumber.UInt());
    const HartDate date = d.Date.Date();
    year_.SetText(plat::SafeFormat("%04d", static_cast<int>(date.year)));
    month_.SetText(plat::SafeFormat("%02d", static_cast<int>(date.month)));
    day_.SetText(plat::SafeFormat("%02d", static_cast<int>(date.day)));
    // The long tag stays writable whatever the protection.
    const bool unprotected = IsWriteProtected() == 0;
    EnableControls(m_hWnd, {kIdPollAddress, kIdTag, kIdFinalAssembly, kIdYear, kIdDescriptor, kIdMessage, kIdMonth,
                            kIdDay, kIdWriteButton},
                   unprotected);
}

plat::LRESULT CInforDlg::OnEnterKey() {
    // The long tag takes part only through the Write button.
    bool changed = pollAddress_.IsHighlighted();
    for (const CDDLEdit* e : {&tag_, &finalAssembly_, &year_, &descriptor_, &message_, &month_, &day_})
        changed = changed || e->IsModified();
    // With nothing edited the key does nothing; otherwise it goes through the same OnCommand path
    // as a click on Write.
    if (!changed) return 0;
    write_.StartPushedLook();
    OnCommand(kIdWriteButton, plat::BN_CLICKED, write_.GetSafeHwnd());
    return 0;
}

plat::LRESULT CInforDlg::OnOperationDone(int32_t operation, int32_t result) {
    // Successful reads and writes both refresh the fields. The failure flag is raised only by an
    // entry read that returned 0, so a failed write does not bring up the entry failure display.
    const bool settings = operation == kOpEnterRead || operation == kOpReadAll || operation == kOpWrite;
    ShowEntryOutcome(m_hWnd, result == 1 && settings, result == 0 && operation == kOpEnterRead,
                     [this] { ShowDeviceValues(); });
    return 0;
}

}  // namespace praxowd
