// The level information page: polling address, tag, descriptor, date,
// message and final assembly number, the maker's installation data and
// the factory information (QC inspector, float model, factory and
// installation dates).
#include "platform/text.h"
#include "plugincore/field_checks.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore2/level_lists.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"

namespace pcore2 {

namespace {

// Combos in member order: polling address, installation mode,
// explosion-proof type, interface type, tube type, engineering pressure,
// medium temperature, tube material.
constexpr std::array<int, 8> kComboIds = {15010, 15011, 2017, 19092, 19093, 19094, 19095, 19096};
// These numbers index kComboIds, combos_, the form's lists and the records in ShowDeviceValues, so
// all four have to keep this order. kPressure is 5, for instance: control 19094 and the
// engineering pressure.
enum Combo { kPoll, kInstall, kExplosion, kInterface, kTubeType, kPressure, kMediumTemp, kTubeMaterial };
// Edits in member order (their numbers: InforForm::editIds).
enum Edit { kTag, kFan, kYear, kDescriptor, kMessage, kMonth, kDay, kQc, kFloatModel, kFy, kFm, kFd, kIy, kIm, kId };
// The limits follow from the requests. Packed ASCII puts 4 characters into 3 bytes, so 8, 16 and
// 32 characters fill the 6, 12 and 24 bytes of tag, descriptor and message. Eight digits can
// exceed the three bytes of the final assembly number, whose maximum is 16777215, so CheckValues
// has to test it as well.
constexpr std::array<int, 15> kEditLimits = {8, 8, 4, 16, 32, 2, 2, 8, 8, 4, 2, 2, 4, 2, 2};

// Limit of the edit and length of the request of command 22; unlike the short tag, this text goes
// one byte per character.
constexpr int kLongTagChars = 32;

// The read and write buttons are missing here because their ids come from the form; OnInitDialog
// labels them separately.
constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "DIALOG10_TITLE", false}, {3010, "DIALOG10_STATIC_S0", false},
    {3011, "DIALOG10_STATIC_S1", false},           {3012, "DIALOG10_STATIC_S2", false},
    {3013, "DIALOG10_STATIC_S3", false},           {17084, "DIALOG10_STATIC_S4", false},
    {18221, "DIALOG10_STATIC_S5", false},          {15023, "DIALOG10_STATIC_S6", false},
    {3014, "DIALOG10_STATIC_S7", false},           {18223, "DIALOG10_STATIC_S8", false},
    {18232, "DIALOG10_STATIC_S9", false},          {18225, "DIALOG10_STATIC_S10", false},
    {18226, "DIALOG10_STATIC_S11", false},         {15024, "DIALOG10_STATIC_S12", false},
    {17077, "DIALOG10_STATIC_S13", false},         {17078, "DIALOG10_STATIC_S14", false},
    {15026, "DIALOG10_STATIC_S15", false},         {17079, "DIALOG10_STATIC_S16", false},
    {17076, "DIALOG10_STATIC_S17", false},         {15025, "DIALOG10_STATIC_S18", false},
    {18233, "DIALOG10_STATIC_S19", false},         {18231, "DIALOG10_STATIC_S19", false},
    {18234, "DIALOG10_STATIC_S20", false},
    {pcore::kIdReenterButton, "resend", false},    {pcore::kIdEntryFailedText, "enter_failed", false},
};

}  // namespace

// Edit and button ids are taken from the form, while combo and caption ids are fixed. OnInitDialog
// attaches the members by the same form, so the page has to be created and run with the same one.
plat::DialogTemplate CInforDlg::Template(const InforForm& form) {
    std::vector<plat::ControlTemplate> b;
    // The right column keeps clear of the date notes beside it and its
    // lists show their longest entries whole ("Flameproof ExdIIC6").
    constexpr int kL = 16, kC = 112, kW = 120, kRL = 258, kRC = 354, kRW = 156;
    const auto label = [&](int id, int x, int cx, int y) { b.push_back(plat::LText("", id, x, y + 2, cx, 10)); };
    const auto combo = [&](int id, int x, int cx, int y) {
        b.push_back(plat::ComboBox(id, x, y, cx, 140, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };
    const auto edit = [&](Edit e, int x, int cx, int y, uint32_t style = plat::ES_AUTOHSCROLL) {
        b.push_back(plat::EditText(form.editIds[e], x, y, cx, 12, style));
    };
    // ES_NUMBER stops letters from being typed, but Windows still lets them in by pasting. The
    // checks in CheckValues are therefore needed for these fields too.
    const uint32_t digits = plat::ES_AUTOHSCROLL | plat::ES_NUMBER;
    // Left: the HART identification.
    label(3010, kL, kC - kL - 2, 26);
    combo(15010, kC, 50, 26);
    b.push_back(plat::LText("", 17084, kL, 40, 220, 18));
    label(3011, kL, kC - kL - 2, 60);
    edit(kTag, kC, kW, 60);
    label(3012, kL, kC - kL - 2, 76);
    edit(kFan, kC, kW, 76, digits);
    b.push_back(plat::LText("", 18221, kC, 90, 130, 10));
    label(3013, kL, kC - kL - 2, 104);
    edit(kYear, kC, 30, 104, digits);
    b.push_back(plat::LText("/", plat::IDC_STATIC, kC + 32, 106, 6, 10));
    edit(kMonth, kC + 40, 18, 104, digits);
    b.push_back(plat::LText("/", plat::IDC_STATIC, kC + 60, 106, 6, 10));
    edit(kDay, kC + 68, 18, 104, digits);
    b.push_back(plat::LText("", 18233, kC + 90, 106, 60, 10));
    label(3014, kL, kC - kL - 2, 120);
    edit(kDescriptor, kC, kW, 120);
    label(15023, kL, kC - kL - 2, 136);
    edit(kMessage, kL, 216, 150);
    // Across both columns, below the right one's long tag.
    b.push_back(plat::EtchedLine(15013, 12, 176, kRC + kRW - 12));
    // Below: the factory information.
    label(18223, kL, kC - kL - 2, 178);
    edit(kQc, kC, kW, 178);
    label(18232, kL, kC - kL - 2, 194);
    edit(kFloatModel, kC, kW, 194);
    label(18225, kL, kC - kL - 2, 210);
    edit(kFy, kC, 30, 210, digits);
    b.push_back(plat::LText("/", plat::IDC_STATIC, kC + 32, 212, 6, 10));
    edit(kFm, kC + 40, 18, 210, digits);
    b.push_back(plat::LText("/", plat::IDC_STATIC, kC + 60, 212, 6, 10));
    edit(kFd, kC + 68, 18, 210, digits);
    label(18226, kL, kC - kL - 2, 226);
    edit(kIy, kC, 30, 226, digits);
    b.push_back(plat::LText("/", plat::IDC_STATIC, kC + 32, 228, 6, 10));
    edit(kIm, kC + 40, 18, 226, digits);
    b.push_back(plat::LText("/", plat::IDC_STATIC, kC + 60, 228, 6, 10));
    edit(kId, kC + 68, 18, 226, digits);
    b.push_back(plat::LText("", 18231, kC + 90, 228, 60, 10));
    // Right: the installation data.
    const std::pair<int, int> rows[] = {{15024, 15011}, {17077, 19094}, {17078, 19095}, {15026, 19092},
                                        {17079, 19096}, {17076, 19093}, {15025, 2017}};
    int y = 26;
    // The rows follow the reading order of the page, not the Combo order; each pair names its
    // caption and control, so rows may be rearranged without touching the enum.
    for (auto [labelId, comboId] : rows) {
        label(labelId, kRL, kRC - kRL - 2, y);
        combo(comboId, kRC, kRW, y);
        y += 16;
    }
    // After seven rows of 16 units y is 26 + 112 = 138. The caption row is then at 146 and the
    // edit at 160, ending at 172, above the line at 176. One more combo row would push the long
    // tag across that line.
    if (form.longTag) {
        label(18234, kRL, kRC - kRL - 2, y + 8);
        b.push_back(plat::EditText(kIdLongTag, kRL, y + 22, 186, 12, plat::ES_AUTOHSCROLL));
    }
    b.push_back(plat::EtchedLine(15016, 12, 246, 436));
    b.push_back(plat::PushButton("", form.readButton, kC, 254, 46, 14));
    b.push_back(plat::PushButton("", form.writeButton, kC + 54, 254, 46, 14));
    return pcore::PageTemplate(kDialogId, kRC + kRW + 6, 280, "", std::move(b));
}

plat::BOOL CInforDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    const pcore::DictLabel buttons[] = {{form_.readButton, "read", false}, {form_.writeButton, "write", false}};
    pcore::SetDictLabels(m_hWnd, buttons);
    // One index serves edits_, the form's ids and kEditLimits, so the three have to follow the
    // Edit order.
    for (size_t i = 0; i < edits_.size(); ++i) {
        edits_[i].SubclassDlgItem(form_.editIds[i], m_hWnd);
        edits_[i].LimitText(kEditLimits[i]);
    }
    for (size_t i = 0; i < combos_.size(); ++i) combos_[i].SubclassDlgItem(kComboIds[i], m_hWnd);
    write_.SubclassDlgItem(form_.writeButton, m_hWnd);
    if (form_.longTag) {
        longTag_.SubclassDlgItem(kIdLongTag, m_hWnd);
        longTag_.LimitText(kLongTagChars);
    }
    // A form may bring its own lists, one for each combo in Combo order. Otherwise the shared
    // level lists are used, assigned by name.
    if (form_.lists) {
        const auto lists = form_.lists();
        for (size_t i = 0; i < combos_.size(); ++i) pcore::FillCombo(combos_[i], lists[i]);
    } else {
        const LevelLists& l = Lists();
        pcore::FillCombo(combos_[kPoll], l.pollingAddresses);
        pcore::FillCombo(combos_[kInstall], l.installationModes);
        pcore::FillCombo(combos_[kExplosion], l.explosionProof);
        pcore::FillCombo(combos_[kInterface], l.interfaceTypes);
        pcore::FillCombo(combos_[kTubeType], l.tubeTypes);
        pcore::FillCombo(combos_[kPressure], l.pressureRatings);
        pcore::FillCombo(combos_[kMediumTemp], l.mediumTemperatures);
        pcore::FillCombo(combos_[kTubeMaterial], l.tubeMaterials);
    }
    return plat::TRUE;
}

int32_t CInforDlg::ReadSettings(int mode) {
    LevelDeviceData& d = LevelData();
    std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.WriteProtect}},
        {7, {}, {&d.PollingAddress}},
        {12, {}, {&d.Message}},
        {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
        {16, {}, {&d.FinalAssemblyNumber}},
        {128, {}, {&d.InstallationMode, &d.EngineeringPressure, &d.MediumTemperature, &d.InterfaceType,
                   &d.TubeMaterial, &d.TubeType, &d.ExplosionProofType}},
        {172, {}, {&d.QcInspector, &d.FloatModel, &d.FactoryYear, &d.InstallYear}},
    };
    // Position 4 lies behind the tag, descriptor and date of command 13 and before the final
    // assembly number of command 16. A step added ahead of these would shift the place, so the
    // offset has to move with it.
    if (form_.longTag) list.insert(list.begin() + 4, {20, {}, {&d.LongTag}});
    return RunLevelRead(m_hWnd, 8, mode, list);
}

// Before any write: the date as the device keeps it, the final assembly
// number in its three bytes, the factory and installation dates in theirs,
// and the texts in their fields' codings. A value that would not fit is
// refused instead of wrapped or altered.
int32_t CInforDlg::CheckValues() {
    // Returns 0 itself, so that a failed check can show its message and leave CheckValues in one
    // statement.
    const auto refuse = [this](const char* key) {
        pcore::DictMessageBox(key, "error", m_hWnd, pcore::kErrorBox);
        return 0;
    };
    auto& e = edits_;
    // The three fields are parsed as one date. A change to the day alone therefore tests it
    // against the month and year too, as 31 can be right in one month and wrong in the next.
    const auto date = [&e](Edit y, Edit m, Edit d, int firstYear, int lastYear) {
        return pcore::ParseTypedDate(e[y].GetWindowText(), e[m].GetWindowText(), e[d].GetWindowText(), firstYear,
                                     lastYear)
            .has_value();
    };
    // Tag, descriptor and date share the request of command 18, so a change to one sends the
    // others again. The condition is repeated in WriteSequence and has to stay the same there, or
    // texts could be sent without having been checked.
    const bool hartGroup = e[kTag].IsModified() || e[kYear].IsModified() || e[kMonth].IsModified() ||
                           e[kDay].IsModified() || e[kDescriptor].IsModified();
    if ((e[kYear].IsModified() || e[kMonth].IsModified() || e[kDay].IsModified()) &&
        !date(kYear, kMonth, kDay, pcore::kFirstHartYear, pcore::kLastHartYear))
        return refuse("DIALOG10_MSG_S0");
    if (e[kFan].IsModified() && !pcore::ParseFinalAssemblyNumber(e[kFan].GetWindowText()))
        return refuse("DIALOG10_MSG_S1");
    // The same holds for the inspector, float model and both dates, which go together with command
    // 173. If one of them was edited, both dates have to be valid, the untouched one included.
    bool inspection = false;
    for (Edit x : {kQc, kFloatModel, kFy, kFm, kFd, kIy, kIm, kId}) inspection |= e[x].IsModified();
    if (inspection && (!date(kFy, kFm, kFd, pcore::kFirstMakerYear, pcore::kLastMakerYear) ||
                       !date(kIy, kIm, kId, pcore::kFirstMakerYear, pcore::kLastMakerYear)))
        return refuse("DIALOG10_MSG_S0");
    // The texts that go, each in its field's coding.
    using pcore::TextCoding;
    std::vector<pcore::WrittenText> texts;
    const auto text = [&](Edit x, int label, TextCoding coding) {
        texts.push_back(pcore::TypedText(m_hWnd, form_.editIds[x], label, coding));
    };
    if (hartGroup) {
        text(kTag, 3011, TextCoding::kPackedAscii);
        text(kDescriptor, 3014, TextCoding::kPackedAscii);
    }
    if (e[kMessage].IsModified()) text(kMessage, 15023, TextCoding::kPackedAscii);
    if (form_.longTag && longTag_.IsModified())
        texts.push_back(pcore::TypedText(m_hWnd, kIdLongTag, 18234, TextCoding::kCodePage));
    // Collected together because both texts travel in the same request. They go one byte per
    // character in the code page, not packed like the tag.
    if (inspection) {
        text(kQc, 18223, TextCoding::kCodePage);
        text(kFloatModel, 18232, TextCoding::kCodePage);
    }
    return pcore::CheckWrittenTexts(texts, m_hWnd) ? 1 : 0;
}

// Sends the changed groups one after another and stops with 0 at the first step that does not
// return 1; groups already written stay on the device. It relies on CheckValues having passed,
// because the conversions below narrow values without testing them.
int32_t CInforDlg::WriteSequence() {
    auto& e = edits_;
    const auto byte = [](int32_t v) { return static_cast<uint8_t>(v & 0xFF); };
    if (combos_[kPoll].IsHighlighted() &&
        pcore::RunPageStep(6, pcore::HartRequest().Byte(static_cast<uint8_t>(pcore::SelectedCode(combos_[kPoll])))) != 1)
        return 0;
    if (e[kTag].IsModified() || e[kYear].IsModified() || e[kMonth].IsModified() || e[kDay].IsModified() ||
        e[kDescriptor].IsModified()) {
        uint8_t tag[6], descriptor[12];
        e[kTag].GetPackedAscii(tag, 6);
        e[kDescriptor].GetPackedAscii(descriptor, 12);
        pcore::HartRequest q;
        q.Bytes(tag).Bytes(descriptor);
        // The date goes as day, month and year counted from 1900: 15 March 2024 becomes 15, 3,
        // 124. One byte for the year reaches at most 1900 + 255 = 2155.
        q.Byte(byte(e[kDay].GetIntValue())).Byte(byte(e[kMonth].GetIntValue())).Byte(byte(e[kYear].GetIntValue() - 1900));
        if (pcore::RunPageStep(18, q) != 1) return 0;
    }
    if (form_.longTag && longTag_.IsModified()) {
        char text[kLongTagChars];
        longTag_.GetPaddedAnsiText(text, kLongTagChars);
        pcore::HartRequest q;
        for (char c : text) q.Byte(static_cast<uint8_t>(c));
        if (pcore::RunPageStep(22, q) != 1) return 0;
    }
    // The number is split into three bytes, highest first. 1234567 is 0x12D687 and goes as 0x12,
    // 0xD6, 0x87. Bits above the 24th would be lost in the casts.
    if (e[kFan].IsModified()) {
        const uint32_t fan = static_cast<uint32_t>(e[kFan].GetIntValue());
        pcore::HartRequest q;
        q.Byte(static_cast<uint8_t>(fan >> 16)).Byte(static_cast<uint8_t>(fan >> 8)).Byte(static_cast<uint8_t>(fan));
        if (pcore::RunPageStep(19, q) != 1) return 0;
    }
    if (e[kMessage].IsModified()) {
        uint8_t message[24];
        e[kMessage].GetPackedAscii(message, 24);
        if (pcore::RunPageStep(17, pcore::HartRequest().Bytes(message)) != 1) return 0;
    }
    bool installation = false;
    // Starts at kInstall because the polling address before it has its own command 6 and must not
    // set off the installation request.
    for (size_t c = kInstall; c < combos_.size(); ++c) installation |= combos_[c].IsHighlighted();
    if (installation) {
        pcore::HartRequest q;
        // Command 129 expects the codes in this order, which differs from the Combo order but
        // matches the records listed for command 128. One changed combo sends seven codes followed
        // by four zero bytes, 11 bytes in total.
        for (Combo c : {kInstall, kPressure, kMediumTemp, kInterface, kTubeMaterial, kTubeType, kExplosion})
            q.Byte(static_cast<uint8_t>(pcore::SelectedCode(combos_[c])));
        q.Byte(0).Byte(0).Byte(0).Byte(0);
        if (pcore::RunPageStep(129, q) != 1) return 0;
    }
    bool inspection = false;
    for (Edit x : {kQc, kFloatModel, kFy, kFm, kFd, kIy, kIm, kId}) inspection |= e[x].IsModified();
    if (inspection) {
        char qc[8], model[8];
        e[kQc].GetPaddedAnsiText(qc, 8);
        e[kFloatModel].GetPaddedAnsiText(model, 8);
        pcore::HartRequest q;
        for (char c : qc) q.Byte(static_cast<uint8_t>(c));
        // The device counts years from 2000 and months and days from 0, unlike the date of command
        // 18. 9 May 2023 becomes 23, 4, 8; ShowDeviceValues adds the offsets back.
        q.Byte(byte(e[kFy].GetIntValue() - 2000)).Byte(byte(e[kFm].GetIntValue() - 1)).Byte(byte(e[kFd].GetIntValue() - 1));
        q.Byte(byte(e[kIy].GetIntValue() - 2000)).Byte(byte(e[kIm].GetIntValue() - 1)).Byte(byte(e[kId].GetIntValue() - 1));
        // The model comes after both dates, not beside the inspector: 8 characters, 3 + 3 date
        // bytes and 8 characters make 22 bytes.
        for (char c : model) q.Byte(static_cast<uint8_t>(c));
        if (pcore::RunPageStep(173, q) != 1) return 0;
    }
    return 1;
}

// Returns 0 if CheckValues refuses, in which case nothing is sent and what was typed is not
// replaced from here. The result of the write routine itself is not passed on.
int32_t CInforDlg::WriteSettings() {
    if (CheckValues() != 1) return 0;
    pcore::RunReportedRoutine(6, m_hWnd, [this] { return WriteSequence(); });
    // The page shows the device's values again, a failed write's too.
    return 1;
}

void CInforDlg::ShowDeviceValues() {
    const LevelDeviceData& d = LevelData();
    // Listed in Combo order, since the loop below pairs record and combo by index.
    const pcore::HartVariable* codes[] = {&d.PollingAddress, &d.InstallationMode, &d.ExplosionProofType,
                                          &d.InterfaceType,  &d.TubeType,         &d.EngineeringPressure,
                                          &d.MediumTemperature, &d.TubeMaterial};
    for (size_t i = 0; i < combos_.size(); ++i) combos_[i].SelectByCode(codes[i]->Int());
    auto& e = edits_;
    // The lengths 6, 12 and 24 are byte counts of the packed texts, the same ones WriteSequence
    // packs into.
    e[kTag].SetPackedAsciiText(d.Tag.TextBytes(), 6);
    e[kFan].SetUIntText(d.FinalAssemblyNumber.UInt());
    const pcore::HartDate date = d.Date.Date();
    e[kYear].SetText(plat::SafeFormat("%04d", date.year));
    e[kMonth].SetText(plat::SafeFormat("%02d", date.month));
    e[kDay].SetText(plat::SafeFormat("%02d", date.day));
    e[kDescriptor].SetPackedAsciiText(d.Descriptor.TextBytes(), 12);
    e[kMessage].SetPackedAsciiText(d.Message.TextBytes(), 24);
    if (form_.longTag) longTag_.SetText(DeviceText(d.LongTag));
    e[kQc].SetText(DeviceText(d.QcInspector));
    e[kFloatModel].SetText(DeviceText(d.FloatModel));
    // Undoes the offsets of command 173: stored 23, 4, 8 appears as 2023, 05, 09. The HART date
    // above needs no such correction here, because Date() already supplies the parts.
    e[kFy].SetText(plat::SafeFormat("%04d", static_cast<int>(d.FactoryYear.UInt()) + 2000));
    e[kFm].SetText(plat::SafeFormat("%02d", static_cast<int>(d.FactoryMonth.UInt()) + 1));
    e[kFd].SetText(plat::SafeFormat("%02d", static_cast<int>(d.FactoryDay.UInt()) + 1));
    e[kIy].SetText(plat::SafeFormat("%04d", static_cast<int>(d.InstallYear.UInt()) + 2000));
    e[kIm].SetText(plat::SafeFormat("%02d", static_cast<int>(d.InstallMonth.UInt()) + 1));
    e[kId].SetText(plat::SafeFormat("%02d", static_cast<int>(d.InstallDay.UInt()) + 1));
    pcore::EnableControlsByWriteProtect(m_hWnd);
    // Has to follow the call above, which sets the controls by write protection. The polling
    // address and both buttons are then opened again, so reading and changing the address remain
    // possible on a protected device.
    pcore::EnableControls(m_hWnd, {15010, form_.readButton, form_.writeButton}, true);
}

// Enter starts a write if the polling address, one of the HART fields or the long tag was changed.
// The installation combos and factory fields do not trigger it, but changes in them go along once
// the write runs. The button id comes from the form, as in Template.
plat::LRESULT CInforDlg::OnEnterKey() {
    bool changed = combos_[kPoll].IsHighlighted();
    for (Edit x : {kTag, kFan, kYear, kMonth, kDay, kDescriptor, kMessage}) changed |= edits_[x].IsModified();
    changed |= form_.longTag && longTag_.IsModified();
    if (!changed) return 0;
    write_.StartPushedLook();
    OnCommand(form_.writeButton, plat::BN_CLICKED, write_.GetSafeHwnd());
    return 0;
}

}  // namespace pcore2
