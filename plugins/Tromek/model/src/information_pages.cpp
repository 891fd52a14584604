/*
 * Builds and runs two settings pages of a HART device, one for its identification (polling
 * address, tag, dates, free texts) and one for its materials and production record. On both pages
 * Template() lays out controls with empty captions, OnInitDialog() binds the members to them,
 * ReadSettings() fills the shared record behind Data(), and ShowDeviceValues() formats that record
 * into the fields. WriteSettings() goes the other way: it gathers what the user changed, refuses
 * what the device's bytes cannot hold, and then sends it. The read must come before the show,
 * since the show functions send no request and take whatever Data() holds. Control ids, limits and
 * byte orders are repeated between these steps and have to be changed together.
 */
#include "tromek/information_pages.h"

#include <ctime>
#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/infor_dialog.h"
#include "plugincore2/level_lists.h"
#include "plugincore2/level_model.h"
#include "tromek/device_data.h"
#include "tromek/tables.h"

namespace tromek {

namespace {

// The key of every refused date (and of a maintenance date out of the
// device's bytes), and of a final assembly number beyond its three bytes.
constexpr const char* kDateRefused = "INFO_DLG_S9";
constexpr const char* kAssemblyRefused = "INFO_DLG_S10";

// The first year is also the zero point of the year byte: WriteSettings() subtracts it and
// ShowDeviceValues() adds it back. Changing it shifts stored dates as well as moving the accepted
// range.
constexpr int kMaintenanceYearFirst = pcore::kFirstMakerYear, kMaintenanceYearLast = pcore::kLastMakerYear;
// Fills the four bytes that follow the seven material codes in command 129.
constexpr uint8_t kUnusedMaterialByte = 0xFF;

// Compares list positions, not codes. Both pages use this to decide whether a combo's value has to
// be sent.
bool SelectionChanged(const pcore::CDDLComboBox& combo) { return combo.GetCurSel() != combo.DeviceSelection(); }

// A date typed in three edits: the year within the years the device's
// byte holds, a month and a day of the calendar.
bool DateFits(const pcore::CDDLEdit& year, const pcore::CDDLEdit& month, const pcore::CDDLEdit& day, int firstYear,
              int lastYear) {
    // The parsed date is dropped, as the callers want a yes or no; the bytes to send are built
    // from the edits elsewhere.
    return pcore::ParseTypedDate(year.GetWindowText(), month.GetWindowText(), day.GetWindowText(), firstYear, lastYear)
        .has_value();
}

// Shows the message and nothing more. The caller still has to return 0 itself so that nothing is
// sent.
void Refuse(const char* key, plat::HWND owner) { pcore::DictMessageBox(key, "error", owner, pcore::kErrorBox); }

// The computer's date as command 18 carries it: day, month, year - 1900.
std::array<uint8_t, 3> Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, so 15 March 2024 gives 15, 3, 124.
    return {static_cast<uint8_t>(local.tm_mday), static_cast<uint8_t>(local.tm_mon + 1),
            static_cast<uint8_t>(local.tm_year & 0xFF)};
}

// Lays out year / month / day in a strip 90 units wide: the year covers x to x + 30, the month x +
// 40 to x + 60, the day x + 70 to x + 90, with the slashes in the gaps. A page with two dates has
// to pass different slash ids for each, or its control ids would repeat.
std::vector<plat::ControlTemplate> DateEdits(int yearId, int monthId, int dayId, int x, int y,
                                             std::array<int, 2> slashIds) {
    const uint32_t digits = plat::ES_AUTOHSCROLL | plat::ES_NUMBER | plat::ES_CENTER;
    return {plat::EditText(yearId, x, y, 30, 12, digits), plat::CText("/", slashIds[0], x + 31, y + 2, 8, 10),
            plat::EditText(monthId, x + 40, y, 20, 12, digits), plat::CText("/", slashIds[1], x + 61, y + 2, 8, 10),
            plat::EditText(dayId, x + 70, y, 20, 12, digits)};
}

// Takes the list by value and moves its entries out, so a temporary such as the result of
// DateEdits() is added without copying the controls.
void Append(std::vector<plat::ControlTemplate>& b, std::vector<plat::ControlTemplate> more) {
    for (auto& c : more) b.push_back(std::move(c));
}

// ---------------------------------------------------------------------------
// Device information

using Infor = CInforDlg;

// Ties control ids to dictionary keys; the two Chinese strings are keys too, not finished
// captions. The captions differ from the HART names of the fields beside them: 15023 (product
// number) labels the message edit, and 3014 (instrument model) the descriptor edit. Id 18222 is
// missing here because ShowDeviceValues() sets its text.
constexpr pcore::DictLabel kInforLabels[] = {
    {pcore::kIdPageTitle, "INFO_DLG_TITLE", false},
    {3010, "INFO_DLG_S5", false},
    {17084, "INFO_DLG_S6", false},
    {3011, "INFO_DLG_S0", false},
    {3012, "INFO_DLG_S1", false},
    {18221, "INFO_DLG_S7", false},
    {3013, "INFO_DLG_S2", false},
    {15023, "产品编号:", false},
    {3014, "仪表型号:", false},
    {pcore::kIdReadButton, "read", false},
    {pcore::kIdWriteButton, "write", false},
    {pcore::kIdReenterButton, "resend", false},
    {pcore::kIdEntryFailedText, "enter_failed", false},
};

// Used by both pages' templates, so moving a column here moves it on the maintenance page too,
// where the material combos end at 112 + 150 = 262, just short of the right column at 270.
constexpr int kLabelX = 16, kFieldX = 112, kFieldW = 130;

}  // namespace

plat::DialogTemplate CInforDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    const auto label = [&](int id, int y) { b.push_back(plat::LText("", id, kLabelX, y + 2, kFieldX - kLabelX - 2, 10)); };
    // HART's packed ASCII has no lower-case letters, so the three text fields turn typing into
    // capitals at once.
    const uint32_t upper = plat::ES_AUTOHSCROLL | plat::ES_UPPERCASE;
    label(3010, 26);
    b.push_back(plat::ComboBox(kIdPollingAddress, kFieldX, 26, 50, 140,
                               plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    b.push_back(plat::LText("", 17084, kFieldX + 56, 26, 200, 20));
    label(3011, 50);
    b.push_back(plat::EditText(kIdTag, kFieldX, 50, kFieldW, 12, upper));
    label(3012, 66);
    b.push_back(plat::EditText(kIdFinalAssembly, kFieldX, 66, kFieldW, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER));
    b.push_back(plat::LText("", 18221, kFieldX + kFieldW + 6, 68, 90, 10));
    label(3013, 82);
    Append(b, DateEdits(kIdYear, kIdMonth, kIdDay, kFieldX, 82, {17085, 17086}));
    b.push_back(plat::LText("", 18222, kFieldX + kFieldW + 6, 84, 120, 10));
    label(3014, 98);
    b.push_back(plat::EditText(kIdDescriptor, kFieldX, 98, kFieldW, 12, upper));
    label(15023, 114);
    b.push_back(plat::EditText(kIdMessage, kFieldX, 114, 220, 12, upper));
    b.push_back(plat::EtchedLine(15013, 10, 134, 370));
    b.push_back(plat::PushButton("", pcore::kIdReadButton, kFieldX, 142, 56, 15));
    b.push_back(plat::PushButton("", pcore::kIdWriteButton, kFieldX + 62, 142, 56, 15));
    return pcore::PageTemplate(kDialogId, 390, 166, "", std::move(b));
}

plat::BOOL CInforDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kInforLabels);
    polling_.SubclassDlgItem(kIdPollingAddress, m_hWnd);
    // The text limits follow from packed ASCII, which puts four characters in three bytes: 8
    // characters fill the tag's 6 bytes, 16 the descriptor's 12 and 32 the message's 24. The
    // assembly number's 8 digits can still exceed three bytes (at most 16777215), which is why
    // WriteSettings() checks it again.
    const std::pair<pcore::CDDLEdit*, std::pair<int, int>> edits[] = {
        {&tag_, {kIdTag, 8}},       {&finalAssembly_, {kIdFinalAssembly, 8}}, {&descriptor_, {kIdDescriptor, 16}},
        {&message_, {kIdMessage, 32}}, {&year_, {kIdYear, 4}},            {&month_, {kIdMonth, 2}},
        {&day_, {kIdDay, 2}},
    };
    for (auto [edit, idLimit] : edits) {
        edit->SubclassDlgItem(idLimit.first, m_hWnd);
        edit->LimitText(idLimit.second);
    }
    write_.SubclassDlgItem(pcore::kIdWriteButton, m_hWnd);
    pcore::FillCombo(polling_, pcore2::Lists().pollingAddresses);
    return plat::TRUE;
}

// Besides reading, this can write to the device: an impossible date found by command 13 is
// replaced through command 18 before the final assembly number is read. A result of 1 means
// success; any other ends the sequence and is handed back, so the later commands are not sent.
int32_t CInforDlg::ReadSettings(int mode) {
    TromekDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.WriteProtect}, true},
        {12, {}, {&d.Message}},
        {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
    };
    return pcore::RunReportedRoutine(6, m_hWnd, [&]() -> int32_t {
        if (const int32_t r = pcore::RunReadList(mode, list); r != 1) return r;
        // A date the device holds that no calendar has: today's in its place,
        // with the tag and descriptor as they were read.
        const pcore::HartDate date = d.Date.Date();
        // The test has to follow the first read list, because d.Date is filled by command 13 in
        // it.
        if (date.day > 31 || date.month > 12) {
            const std::array<uint8_t, 3> today = Today();
            // Command 18 carries tag, descriptor and date together, 6 + 12 + 3 = 21 bytes. The
            // first two must therefore be repeated from the record just read, or correcting the
            // date would overwrite them.
            pcore::HartRequest q;
            q.Bytes(std::span<const uint8_t>(d.Tag.TextBytes(), 6));
            q.Bytes(std::span<const uint8_t>(d.Descriptor.TextBytes(), 12));
            q.Bytes(today);
            if (const int32_t r = pcore::RunPageStep(18, q); r != 1) return r;
        }
        return pcore::RunReadList(mode, {{16, {}, {&d.FinalAssemblyNumber}}});
    });
}

// Collects the changes into one InforChanges, where an untouched polling address or assembly
// number stays unset. Both checks come before InforWriteSettings(), so a refused value stops the
// other changes as well and the device is left as it was.
int32_t CInforDlg::WriteSettings() {
    pcore::InforChanges c;
    if (SelectionChanged(polling_)) c.pollingAddress = static_cast<uint8_t>(pcore::SelectedCode(polling_));
    pcore::CollectTagDescriptorDate(c, tag_, descriptor_, year_, month_, day_);
    if (finalAssembly_.IsModified()) c.finalAssemblyNumber = finalAssembly_.GetWindowText();
    pcore::CollectLongTagAndMessage(c, nullptr, message_);
    // What the device's bytes cannot hold is refused, not wrapped.
    if (c.dateChanged && !DateFits(year_, month_, day_, pcore::kFirstHartYear, pcore::kLastHartYear)) {
        Refuse(kDateRefused, m_hWnd);
        return 0;
    }
    if (c.finalAssemblyNumber && !pcore::ParseFinalAssemblyNumber(*c.finalAssemblyNumber)) {
        Refuse(kAssemblyRefused, m_hWnd);
        return 0;
    }
    pcore::InforWriteRules rules;
    rules.failureKeepsInput = true;
    return pcore::InforWriteSettings(c, m_hWnd, {6, 5}, rules);
}

void CInforDlg::ShowDeviceValues() {
    const TromekDeviceData& d = Data();
    polling_.SelectByCode(d.PollingAddress.Int());
    // The lengths are packed bytes, not characters: 6, 12 and 24 bytes unpack to 8, 16 and 32
    // characters, the same as the edits' limits.
    tag_.SetPackedAsciiText(d.Tag.TextBytes(), 6);
    descriptor_.SetPackedAsciiText(d.Descriptor.TextBytes(), 12);
    message_.SetPackedAsciiText(d.Message.TextBytes(), 24);
    finalAssembly_.SetUIntText(d.FinalAssemblyNumber.UInt());
    const pcore::HartDate date = d.Date.Date();
    year_.SetText(plat::SafeFormat("%04d", date.year));
    month_.SetText(plat::SafeFormat("%02d", date.month));
    day_.SetText(plat::SafeFormat("%02d", date.day));
    // Set here and not with the other captions, so this text stays blank until device values are
    // shown.
    SetDlgItemText(18222, pcore::GetDictText("INFO_DLG_S8"));
    pcore::RedrawDialogControls(m_hWnd);
    pcore::EnableControls(m_hWnd, {kIdPollingAddress, pcore::kIdWriteButton}, true);
}

// Enter acts as a click on Write, but does nothing while no combo or edit differs from what was
// shown. A new input field has to be added to this test as well as to WriteSettings(), or Enter
// will ignore a change made in it alone.
plat::LRESULT CInforDlg::OnEnterKey() {
    bool changed = SelectionChanged(polling_);
    for (const pcore::CDDLEdit* e : {&tag_, &finalAssembly_, &year_, &month_, &day_, &descriptor_, &message_})
        changed |= e->IsModified();
    if (!changed) return 0;
    write_.StartPushedLook();
    // Goes through the normal button command, so Enter and a mouse click share one path to the
    // write.
    SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(pcore::kIdWriteButton, plat::BN_CLICKED), 0);
    return 0;
}

// ---------------------------------------------------------------------------
// Maintenance information

namespace {

using Maintenance = CMaintenanceInfoDlg;

// Index i means the same material in this array, kMaterialKeys, kIdMaterials, materials_,
// MaterialRecords() and the tables in OnInitDialog(). Reordering one of them alone would put a
// value under the wrong caption or in the wrong byte. The ids are not consecutive: 16013 is
// skipped, so they cannot be computed from the first.
constexpr std::array<int, 7> kMaterialLabels = {16010, 16011, 16012, 16014, 16015, 16016, 16017};
constexpr std::array<const char*, 7> kMaterialKeys = {"MAINTANCE_DLG_S2", "MAINTANCE_DLG_S5", "MAINTANCE_DLG_S6",
                                                      "MAINTANCE_DLG_S7", "MAINTANCE_DLG_S8", "MAINTANCE_DLG_S9",
                                                      "MAINTANCE_DLG_S10"};

constexpr int kIdInspectorLabel = 26014, kIdNumberLabel = 26005, kIdFactoryLabel = 26006, kIdInstallLabel = 26007;

constexpr pcore::DictLabel kMaintenanceLabels[] = {
    {pcore::kIdPageTitle, "MAINTANCE_DLG_TITLE", false},
    {17084, "MAINTANCE_DLG_S3", false},
    {17089, "MAINTANCE_DLG_S12", false},
    {kIdInspectorLabel, "MAINTANCE_DLG_S13", false},
    {kIdNumberLabel, "MAINTANCE_DLG_S0", false},
    {kIdFactoryLabel, "MAINTANCE_DLG_S1", false},
    {kIdInstallLabel, "MAINTANCE_DLG_S11", false},
    {Maintenance::kIdHint, "MAINTANCE_DLG_S4", false},
    {pcore::kIdReadButton, "read", false},
    {pcore::kIdWriteButton, "write", false},
    {pcore::kIdReenterButton, "resend", false},
    {pcore::kIdEntryFailedText, "enter_failed", false},
};

// The order is also the byte order on the line: command 128 is read into these records in turn,
// and command 129 sends the codes in the same sequence.
std::array<pcore::HartChoiceVariable*, 7> MaterialRecords(TromekDeviceData& d) {
    return {&d.InstallationForm,      &d.NominalPressure,   &d.MediumTemperature,  &d.ConnectionType,
            &d.MeasuringTubeMaterial, &d.MeasuringTubeType, &d.ExplosionProtection};
}

}  // namespace

plat::DialogTemplate CMaintenanceInfoDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    // The material lists show their longest entries whole ("Intrinsic
    // safety ExiaIICT6"); the production record stands right of them.
    constexpr int kRightX = 270, kMaterialW = 150;
    const auto label = [&](int id, int x, int y) { b.push_back(plat::LText("", id, x + 6, y + 2, 90, 10)); };
    b.push_back(plat::LText("", 17084, kLabelX - 6, 26, 200, 10));
    int y = 40;
    for (size_t i = 0; i < kIdMaterials.size(); ++i, y += 16) {
        label(kMaterialLabels[i], kLabelX - 6, y);
        b.push_back(plat::ComboBox(kIdMaterials[i], kFieldX, y, kMaterialW, 160,
                                   plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    }
    // Seven rows of 16 units from 40 put this at 152. The line, the buttons and the page height
    // are measured from it, so another material row pushes them down by itself.
    const int bottom = y;
    b.push_back(plat::LText("", 17089, kRightX, 26, 200, 10));
    const int fieldX = kRightX + 100;
    label(kIdInspectorLabel, kRightX, 40);
    b.push_back(plat::EditText(kIdInspector, fieldX, 40, 90, 12, plat::ES_AUTOHSCROLL | plat::ES_UPPERCASE));
    label(kIdNumberLabel, kRightX, 56);
    b.push_back(plat::EditText(kIdDisplacerNumber, fieldX, 56, 90, 12, plat::ES_AUTOHSCROLL));
    label(kIdFactoryLabel, kRightX, 72);
    Append(b, DateEdits(kIdFactoryYear, kIdFactoryMonth, kIdFactoryDay, fieldX, 72, {17085, 17086}));
    label(kIdInstallLabel, kRightX, 88);
    Append(b, DateEdits(kIdInstallYear, kIdInstallMonth, kIdInstallDay, fieldX, 88, {17087, 17088}));
    b.push_back(plat::LText("", kIdHint, fieldX, 104, 120, 10));
    // As far as the Write button reaches.
    b.push_back(plat::EtchedLine(15019, 10, bottom + 4, fieldX + 118 - 10));
    b.push_back(plat::PushButton("", pcore::kIdReadButton, fieldX, bottom + 12, 56, 15));
    b.push_back(plat::PushButton("", pcore::kIdWriteButton, fieldX + 62, bottom + 12, 56, 15));
    return pcore::PageTemplate(kDialogId, fieldX + 130, bottom + 36, "", std::move(b));
}

plat::BOOL CMaintenanceInfoDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    // The material captions are joined to the fixed ones in a single list, because InitPage() is
    // called once with the whole set.
    std::vector<pcore::DictLabel> labels(std::begin(kMaintenanceLabels), std::end(kMaintenanceLabels));
    for (size_t i = 0; i < kMaterialLabels.size(); ++i) labels.push_back({kMaterialLabels[i], kMaterialKeys[i], false});
    InitPage(labels);
    for (size_t i = 0; i < materials_.size(); ++i) materials_[i].SubclassDlgItem(kIdMaterials[i], m_hWnd);
    const std::pair<pcore::CDDLEdit*, std::pair<int, int>> edits[] = {
        {&inspector_, {kIdInspector, 8}},      {&displacerNumber_, {kIdDisplacerNumber, 8}},
        {&factoryYear_, {kIdFactoryYear, 4}},  {&factoryMonth_, {kIdFactoryMonth, 2}},
        {&factoryDay_, {kIdFactoryDay, 2}},    {&installYear_, {kIdInstallYear, 4}},
        {&installMonth_, {kIdInstallMonth, 2}}, {&installDay_, {kIdInstallDay, 2}},
    };
    for (auto [edit, idLimit] : edits) {
        edit->SubclassDlgItem(idLimit.first, m_hWnd);
        edit->LimitText(idLimit.second);
    }
    const TromekLists& l = Lists();
    // Must keep the order of MaterialRecords(): the code stored with a chosen entry is sent in the
    // byte of the same index.
    const std::array<std::span<const pcore::EnumEntry>, 7> tables = {
        l.installationForms, l.nominalPressures, l.mediumTemperatures, l.connectionTypes,
        l.tubeMaterials,     l.tubeTypes,        l.explosionProtections};
    for (size_t i = 0; i < materials_.size(); ++i) pcore::FillCombo(materials_[i], tables[i]);
    return plat::TRUE;
}

// The request to write the PV unit is answered here with Posted(0) and does not reach the base
// class; other operations run as on any settings page.
pcore::OperationResult CMaintenanceInfoDlg::RunOperation(int32_t operation) {
    if (operation == pcore::kOpWritePvUnit) return pcore::Posted(0);
    return SettingsPage::RunOperation(operation);
}

int32_t CMaintenanceInfoDlg::ReadSettings(int mode) {
    TromekDeviceData& d = Data();
    const auto m = MaterialRecords(d);
    // The records stand in the order of the reply's fields. For command 172 that is inspector,
    // factory date, install date, displacer number, and WriteSettings() builds command 173 in the
    // same order.
    const std::vector<pcore::ReadStep> list = {
        {128, {}, {m.begin(), m.end()}},
        {172, {}, {&d.Inspector, &d.FactoryDateYear, &d.FactoryDateMonth, &d.FactoryDateDay, &d.InstallDateYear,
                   &d.InstallDateMonth, &d.InstallDateDay, &d.DisplacerNumber}},
    };
    return pcore::RunReportedRoutine(2, m_hWnd, [&] { return pcore::RunReadList(mode, list); });
}

// Prepares up to two commands, 129 for the materials and 173 for the production record, and sends
// those whose group has a change. Both requests are complete and checked before the first is sent,
// so a refused date or text also holds back a material change. With nothing changed no command
// goes out and the routine still yields 1.
int32_t CMaintenanceInfoDlg::WriteSettings() {
    TromekDeviceData& d = Data();
    const auto records = MaterialRecords(d);
    bool materials = false;
    pcore::HartRequest materialRequest;
    // The request is built from all seven combos even if one changed, since command 129 carries
    // the full set: 7 codes and 4 filler bytes, 11 in all.
    for (size_t i = 0; i < materials_.size(); ++i) {
        materials |= SelectionChanged(materials_[i]);
        // A combo without a choice keeps the device's code.
        const int sel = materials_[i].GetCurSel();
        materialRequest.Byte(static_cast<uint8_t>(sel < 0 ? records[i]->UInt() : materials_[i].GetItemData(sel)));
    }
    for (int i = 0; i < 4; ++i) materialRequest.Byte(kUnusedMaterialByte);

    bool maintenance = false;
    for (const pcore::CDDLEdit* e : {&inspector_, &displacerNumber_, &factoryYear_, &factoryMonth_, &factoryDay_,
                                     &installYear_, &installMonth_, &installDay_})
        maintenance |= e->IsModified();
    pcore::HartRequest maintenanceRequest;
    // One modified edit brings in the whole record, because command 173 replaces it as a unit.
    // Both dates must then fit, even if just the inspector was retyped.
    if (maintenance) {
        // The dates travel as year - 2000, month - 1, day - 1 in a byte each:
        // what does not fit is refused before anything is sent.
        if (!DateFits(factoryYear_, factoryMonth_, factoryDay_, kMaintenanceYearFirst, kMaintenanceYearLast) ||
            !DateFits(installYear_, installMonth_, installDay_, kMaintenanceYearFirst, kMaintenanceYearLast)) {
            Refuse(kDateRefused, m_hWnd);
            return 0;
        }
        const pcore::WrittenText texts[] = {
            pcore::TypedText(m_hWnd, kIdInspector, kIdInspectorLabel, pcore::TextCoding::kCodePage),
            pcore::TypedText(m_hWnd, kIdDisplacerNumber, kIdNumberLabel, pcore::TextCoding::kCodePage)};
        if (!pcore::CheckWrittenTexts(texts, m_hWnd)) return 0;
        // Exactly the field's width, with no room for a terminating zero. The loops below
        // therefore send all 8 characters and must not treat the buffer as a C string.
        char text[8];
        inspector_.GetPaddedAnsiText(text, 8);
        for (char c : text) maintenanceRequest.Byte(static_cast<uint8_t>(c));
        for (const pcore::CDDLEdit* e : {&factoryYear_, &factoryMonth_, &factoryDay_, &installYear_, &installMonth_,
                                         &installDay_}) {
            // The two year edits are recognised by address; months and days count from 1. With the
            // year base of 2000, 2024/03/15 is sent as 24, 2, 14.
            const int base = e == &factoryYear_ || e == &installYear_ ? kMaintenanceYearFirst : 1;
            maintenanceRequest.Byte(static_cast<uint8_t>(e->GetIntValue() - base));
        }
        displacerNumber_.GetPaddedAnsiText(text, 8);
        for (char c : text) maintenanceRequest.Byte(static_cast<uint8_t>(c));
    }
    return pcore::RunReportedRoutine(2, m_hWnd, [&]() -> int32_t {
        // The materials go first, and a failure there keeps command 173 from being sent. If 173
        // fails, the result is 0 although the materials have already been accepted.
        if (materials && pcore::RunPageStep(129, materialRequest) != 1) return 0;
        if (maintenance && pcore::RunPageStep(173, maintenanceRequest) != 1) return 0;
        return 1;
    });
}

void CMaintenanceInfoDlg::ShowDeviceValues() {
    TromekDeviceData& d = Data();
    const auto records = MaterialRecords(d);
    for (size_t i = 0; i < materials_.size(); ++i) materials_[i].SelectByCode(records[i]->Int());
    inspector_.SetText(d.Inspector.GetAnsiText());
    displacerNumber_.SetText(d.DisplacerNumber.GetAnsiText());
    // Undoes the offsets of WriteSettings(): bytes 24, 2, 14 appear as 2024, 03, 15. The base
    // given here must equal the one subtracted there, or a date would shift with every read and
    // write.
    const auto show = [](pcore::CDDLEdit& e, const pcore::HartVariable& v, const char* format, int base) {
        e.SetText(plat::SafeFormat(format, static_cast<int>(v.UInt()) + base));
    };
    show(factoryYear_, d.FactoryDateYear, "%04d", kMaintenanceYearFirst);
    show(factoryMonth_, d.FactoryDateMonth, "%02d", 1);
    show(factoryDay_, d.FactoryDateDay, "%02d", 1);
    show(installYear_, d.InstallDateYear, "%04d", kMaintenanceYearFirst);
    show(installMonth_, d.InstallDateMonth, "%02d", 1);
    show(installDay_, d.InstallDateDay, "%02d", 1);
    // This page's own read list does not ask for the write protection, so the state used here
    // comes from what was read elsewhere.
    pcore::EnableControlsByWriteProtect(m_hWnd, pcore2::IsWriteProtected());
    // The order hint is for English readers alone (the page's content was
    // just shown whole).
    plat::ShowWindow(GetDlgItem(kIdHint),
                     pcore::g_LanguageDictionary.languageCode == "EN" ? plat::SW_SHOW : plat::SW_HIDE);
}

}  // namespace tromek
