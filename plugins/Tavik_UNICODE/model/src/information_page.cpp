/*
 * Shows and changes the identity of the device: polling address, tag, descriptor, message, date,
 * final assembly number and construction codes. ReadSettings fills the shared device records on
 * the worker and notes whether the device may be written; ShowDeviceValues copies the records into
 * the controls. For a write, CollectChanges gathers what the operator altered, RefusedInformation
 * checks it, and the remaining set is sent. The table kSeals ties each construction code to its
 * byte, combo and texts throughout.
 */
#include "tavik/information_page.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_pages.h"
#include "soreb/information_page.h"
#include "tavik/device_data.h"
#include "tavik/tables.h"

namespace tavik {

namespace {

constexpr int kIdPolling = 15010, kIdTag = 15004, kIdFinalAssembly = 15005, kIdYear = 15006;
constexpr int kIdDescriptor = 2013, kIdMessage = 2014, kIdMonth = 2015, kIdDay = 15009;
constexpr int kInformationReadSteps = 7, kInformationWriteSteps = 5;
constexpr int kMaxPollingAddress = 63;

// One construction code: its combo and label, the label's key and its
// list's key family with the list's length (entry i has code i and the
// text of the family's key for i), in the byte order of commands 128 and
// 129.
struct SealItem {
    int combo, label;
    const char* key;
    const char* family;
    int entries;
};
// The position in this table is the index into SealInfoByte and so the byte in the command;
// reordering rows would send codes to the wrong bytes. The order on screen is set by kColumnOrder
// alone, whose first entry, 5, puts the RemoteType list on top.
constexpr SealItem kSeals[kSealInfoCodes] = {
    {19092, 15026, "DIALOG10_STATIC_S22", "FlameType_S%d", 13},
    {19099, 17081, "DIALOG10_STATIC_S28", "FlameMaterial_S%d", 7},
    {19093, 17076, "DIALOG10_STATIC_S23", "OMaterial_S%d", 7},
    {19100, 17082, "DIALOG10_STATIC_S29", "Meter_S%d", 4},
    {19094, 17077, "DIALOG10_STATIC_S24", "Drain_S%d", 6},
    {2012, 15024, "DIALOG10_STATIC_S20", "RemoteType_S%d", 10},
    {19096, 17079, "DIALOG10_STATIC_S26", "RemoteFill_S%d", 10},
    {2017, 15025, "DIALOG10_STATIC_S21", "RemoteIsolated_S%d", 6},
    {19097, 17080, "DIALOG10_STATIC_S27", "RemoteNum_S%d", 5},
    {18026, 17083, "DIALOG10_STATIC_S30", "Fill_S%d", 3},
    {19095, 17078, "DIALOG10_STATIC_S25", "IsolatedMaterial_S%d", 8},
};
// The right column's order on the page (indices of kSeals).
constexpr size_t kColumnOrder[] = {5, 7, 0, 2, 4, 10, 6, 8, 1, 3, 9};

constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "DIALOG10_TITLE", false}, {3010, "DIALOG10_STATIC_S0", false},
    {17084, "DIALOG10_STATIC_S4", false},           {3011, "DIALOG10_STATIC_S1", false},
    {3012, "DIALOG10_STATIC_S2", false},            {18221, "DIALOG10_STATIC_S5", false},
    {3014, "DIALOG10_STATIC_S7", false},            {3013, "DIALOG10_STATIC_S3", false},
    {18222, "DIALOG10_STATIC_S19", false},          {15023, "DIALOG10_STATIC_S6", false},
    {kIdRead, "read", false},                       {kIdWrite, "write", false},
    {pcore::kIdEntryFailedText, "enter_failed", false}, {pcore::kIdReenterButton, "resend", false},
};

}  // namespace

// Returns the first refusal, the date before the final assembly number. An empty Refusal has a
// null key, which WriteSettings takes as accepted. A field the operator did not change is not
// checked, so an odd value already in the device does not block other changes.
Refusal RefusedInformation(const pcore::InforChanges& c) {
    if (c.dateChanged) {
        if (const char* key = pcore::InforDateRefusal(c)) return {key, "错误"};
    }
    if (c.finalAssemblyNumber && !pcore::ParseFinalAssemblyNumber(*c.finalAssemblyNumber))
        return {"DIALOG10_MSG_S1", "error"};
    return {};
}

plat::DialogTemplate CHInforDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    // The seal lists show their longest entries whole ("Level; 3 in, class
    // 150 (ANSI)"): the page reaches as far right as they do.
    constexpr int kL = 12, kC = 120, kW = 124, kRL = 262, kRC = 396, kRW = 162;
    // Label text sits two units below the row's y so that it lines up with the taller edit or
    // combo beside it.
    const auto label = [&](int id, int x, int cx, int y) { b.push_back(plat::LText("", id, x, y + 2, cx, 10)); };
    const auto edit = [&](int id, int x, int cx, int y, uint32_t style) {
        b.push_back(plat::EditText(id, x, y, cx, 12, plat::ES_AUTOHSCROLL | style));
    };
    const uint32_t digits = plat::ES_NUMBER, upper = plat::ES_UPPERCASE;
    label(3010, kL, kC - kL - 2, 26);
    b.push_back(plat::ComboBox(kIdPolling, kC, 26, 50, 140, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    b.push_back(plat::LText("", 17084, kC, 41, 136, 28));
    label(3011, kL, kC - kL - 2, 72);
    edit(kIdTag, kC, kW, 72, upper);
    label(3012, kL, kC - kL - 2, 88);
    edit(kIdFinalAssembly, kC, kW, 88, digits);
    b.push_back(plat::LText("", 18221, kC, 102, 136, 10));
    label(3014, kL, kC - kL - 2, 116);
    edit(kIdDescriptor, kC, kW, 116, upper);
    label(3013, kL, kC - kL - 2, 132);
    edit(kIdYear, kC, 30, 132, digits);
    b.push_back(plat::LText("/", plat::IDC_STATIC, kC + 32, 134, 6, 10));
    edit(kIdMonth, kC + 40, 18, 132, digits);
    b.push_back(plat::LText("/", plat::IDC_STATIC, kC + 60, 134, 6, 10));
    edit(kIdDay, kC + 68, 18, 132, digits);
    b.push_back(plat::LText("", 18222, kC, 146, 136, 10));
    label(15023, kL, kC - kL - 2, 160);
    edit(kIdMessage, kL, 242, 174, upper);
    int y = 26;
    // Eleven rows of 15 units starting at 26 put the last at 176, above the line at 196. The combo
    // height of 140 includes the dropped-down list.
    for (size_t i : kColumnOrder) {
        label(kSeals[i].label, kRL, kRC - kRL - 2, y);
        b.push_back(plat::ComboBox(kSeals[i].combo, kRC, y, kRW, 140,
                                   plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
        y += 15;
    }
    b.push_back(plat::EtchedLine(15016, 12, 196, kRC + kRW - 12));
    b.push_back(plat::PushButton("", kIdRead, kC, 204, 50, 14));
    b.push_back(plat::PushButton("", kIdWrite, kC + 58, 204, 50, 14));
    // The width follows the right column: 396 + 162 + 6 = 564.
    return pcore::PageTemplate(kDialogId, kRC + kRW + 6, 228, "", std::move(b));
}

plat::BOOL CHInforDlg::OnInitDialog() {
    TavikSettingsPage::OnInitDialog();
    InitPage(kLabels);
    for (const SealItem& s : kSeals) pcore::SetDlgItemDictText(m_hWnd, s.label, s.key, ":");
    // The limits for tag, descriptor and message follow from packed ASCII, which takes six bits a
    // character: 8, 16 and 32 characters fill 6, 12 and 24 bytes, the sizes ShowDeviceValues
    // unpacks. For the final assembly number the limit bounds just the digits; the value is
    // checked in RefusedInformation.
    const std::pair<pcore::CDDLEdit*, std::pair<int, int>> edits[] = {
        {&tag_, {kIdTag, 8}},           {&finalAssembly_, {kIdFinalAssembly, 8}}, {&year_, {kIdYear, 4}},
        {&descriptor_, {kIdDescriptor, 16}}, {&message_, {kIdMessage, 32}},    {&month_, {kIdMonth, 2}},
        {&day_, {kIdDay, 2}}};
    for (const auto& [e, idLimit] : edits) {
        e->SubclassDlgItem(idLimit.first, m_hWnd);
        e->LimitText(idLimit.second);
    }
    polling_.SubclassDlgItem(kIdPolling, m_hWnd);
    // Addresses run from 0 to 63 inclusive, which makes 64 entries, each with its address as item
    // data.
    for (int a = 0; a <= kMaxPollingAddress; ++a) polling_.SetItemData(polling_.AddString(std::to_string(a)), a);
    for (size_t i = 0; i < kSealInfoCodes; ++i) {
        seals_[i].SubclassDlgItem(kSeals[i].combo, m_hWnd);
        // The code is kept as item data, so selecting and reading back go by code and not by list
        // position. The family string is a format with one %d; code 3 of "Fill_S%d" would need a
        // longer list, as its three entries are 0 to 2.
        for (int code = 0; code < kSeals[i].entries; ++code)
            seals_[i].SetItemData(seals_[i].AddString(pcore::GetDictText(plat::SafeFormat(kSeals[i].family, code))), code);
    }
    write_.SubclassDlgItem(kIdWrite, m_hWnd);
    return plat::TRUE;
}

// The construction combos are found through kSeals, so a row added there is recognised without a
// change here.
bool CHInforDlg::IsSettingCombo(int id) const {
    if (id == kIdPolling) return true;
    for (const SealItem& s : kSeals)
        if (s.combo == id) return true;
    return false;
}

int32_t CHInforDlg::ReadSettings(int mode) {
    TavikDeviceData& d = Data();
    std::vector<const pcore::HartVariable*> seals;
    // The pointers follow byte order, as command 128 fills these records from its first bytes on.
    for (size_t i = 0; i < kSealInfoCodes; ++i) seals.push_back(&d.SealInfoByte[i]);
    const std::vector<pcore::ReadStep> identity = {
        {15, {}, {&d.WriteProtect}, true},
        {7, {}, {&d.PollingAddress}},
        {128, {}, seals},
        {12, {}, {&d.Message}},
        {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
    };
    const std::vector<pcore::ReadStep> rest = {{16, {}, {&d.FinalAssemblyNumber}}};
    // The seven steps are command 239, the five reads of identity and the one in rest. Since 239
    // runs outside a read list, its progress step is reported by hand. A result other than 1 ends
    // the routine at once and is returned as it is.
    const int32_t r = pcore::RunReportedRoutine(kInformationReadSteps, m_hWnd, [&]() -> int32_t {
        int32_t result = pcore2::ReadMakerCmd239();
        if (result != 1) return result;
        pcore::CallHost(marbolt::HostStepProgress);
        if ((result = pcore::RunReadList(mode, identity)) != 1) return result;
        // Comes after the identity list because command 13 in that list brings in the date.
        if ((result = soreb::RepairDeviceDate()) != 1) return result;
        return pcore::RunReadList(mode, rest);
    });
    // Taken here on the worker: the window thread then sends nothing.
    if (r == 1) writable_ = soreb::Writable();
    return r;
}

// Optional fields are filled just for controls the operator changed; an unset one means nothing to
// write. The null pointer stands for the long tag, for which this page has no edit.
pcore::InforChanges CHInforDlg::CollectChanges() {
    const TavikDeviceData& d = Data();
    pcore::InforChanges c;
    if (soreb::ChoiceChanged(polling_)) c.pollingAddress = static_cast<uint8_t>(pcore::SelectedCode(polling_));
    pcore::CollectTagDescriptorDate(c, tag_, descriptor_, year_, month_, day_);
    if (finalAssembly_.IsModified()) c.finalAssemblyNumber = finalAssembly_.GetWindowText();
    pcore::CollectLongTagAndMessage(c, nullptr, message_);
    // All eleven go when one changed; a combo without a choice (a code its
    // list lacks) keeps the device's code.
    bool changed = false;
    std::array<uint8_t, kSealInfoCodes> codes{};
    for (size_t i = 0; i < kSealInfoCodes; ++i) {
        // The loop runs to the end even after a change is found, because every code is needed. If
        // one list goes from 1 to 4, the write carries that 4 and the present codes of the other
        // ten.
        changed |= soreb::ChoiceChanged(seals_[i]);
        codes[i] = soreb::ChosenCode(seals_[i], d.SealInfoByte[i]);
    }
    if (changed) c.construction = codes;
    return c;
}

// Runs the refusal check before anything is sent, so one bad field holds back the whole set. The
// pair of step counts goes along for the progress display.
int32_t CHInforDlg::WriteSettings() {
    const pcore::InforChanges c = CollectChanges();
    if (const Refusal refused = RefusedInformation(c); refused.key) {
        pcore::DictMessageBox(refused.key, refused.caption, m_hWnd, pcore::kErrorBox);
        return 0;
    }
    return pcore::InforWriteSettings(c, m_hWnd, {kInformationReadSteps, kInformationWriteSteps});
}

void CHInforDlg::ShowDeviceValues() {
    const TavikDeviceData& d = Data();
    polling_.SelectByCode(d.PollingAddress.Int());
    for (size_t i = 0; i < kSealInfoCodes; ++i) seals_[i].SelectByCode(d.SealInfoByte[i].Int());
    // The byte counts are the packed sizes: 6 bytes give 8 characters, 12 give 16 and 24 give 32.
    tag_.SetPackedAsciiText(d.Tag.TextBytes(), 6);
    descriptor_.SetPackedAsciiText(d.Descriptor.TextBytes(), 12);
    message_.SetPackedAsciiText(d.Message.TextBytes(), 24);
    finalAssembly_.SetUIntText(d.FinalAssemblyNumber.UInt());
    const pcore::HartDate date = d.Date.Date();
    // Padding with zeros keeps the fields at the widths their edits allow, for example 0007 for a
    // year of 7 and 03 for March.
    year_.SetText(plat::SafeFormat("%04d", date.year));
    month_.SetText(plat::SafeFormat("%02d", date.month));
    day_.SetText(plat::SafeFormat("%02d", date.day));
    // When writable_ is false, the text edits and construction lists are locked; the polling
    // address and both buttons stay enabled. writable_ dates from the last successful read, so no
    // request is sent here.
    std::vector<int> guarded = {kIdTag, kIdFinalAssembly, kIdYear, kIdDescriptor, kIdMessage, kIdMonth, kIdDay};
    for (const SealItem& s : kSeals) guarded.push_back(s.combo);
    for (int id : guarded) plat::EnableWindow(GetDlgItem(id), writable_);
    pcore::EnableControls(m_hWnd, {kIdPolling, kIdRead, kIdWrite}, true);
}

// Names the same seven edits as the guarded list and the table in OnInitDialog; a new edit has to
// be added in all three places.
plat::LRESULT CHInforDlg::OnEnterKey() {
    WriteOnEnter(write_, {kIdDescriptor, kIdMessage, kIdMonth, kIdTag, kIdFinalAssembly, kIdYear, kIdDay});
    return 0;
}

}  // namespace tavik
