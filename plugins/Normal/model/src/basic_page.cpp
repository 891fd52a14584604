#include "normal/basic_page.h"

#include <vector>

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_variables.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/infor_dialog.h"
#include "normal/device_data.h"

namespace normal {

using pcore::DictLabel;
using pcore::HartRequest;
using pcore::ReadStep;

namespace {

constexpr int32_t kReadSteps = 7;
constexpr int32_t kWriteSteps = 11;

constexpr int kIdTag = 2014, kIdAssembly = 15007, kIdDescriptor = 19009, kIdMessage = 15008;
constexpr int kIdYear = 19008, kIdMonth = 30166, kIdDay = 30167;
constexpr int kIdSensorSerial = 15004, kIdSensorUnit = 15005, kIdLowerSensor = 15006, kIdUpperSensor = 2013;
constexpr int kIdLowerRange = 2015, kIdUpperRange = 15015, kIdDamping = 19010;

constexpr DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "BASIC_DLG_TITLE", true},
    {30164, "BASIC_DLG_STATIC_S0", true},
    {17080, "BASIC_DLG_STATIC_S1", true},
    {18224, "BASIC_DLG_MSG_S0", false},
    {15026, "BASIC_DLG_STATIC_S2", true},
    {17076, "BASIC_DLG_STATIC_S3", true},
    {18227, "BASIC_DLG_MSG_S1", false},
    {17078, "BASIC_DLG_STATIC_S4", true},
    {17077, "BASIC_DLG_STATIC_S5", true},
    {18226, "BASIC_DLG_MSG_S4", false},
    {17079, "BASIC_DLG_STATIC_S6", true},
    {3002, "BASIC_DLG_STATIC_S7", true},
    {3008, "BASIC_DLG_STATIC_S8", false},
    {18228, "BASIC_DLG_MSG_S1", false},
    {3010, "BASIC_DLG_STATIC_S9", true},
    {3011, "BASIC_DLG_STATIC_S10", true},
    {3012, "BASIC_DLG_STATIC_S11", true},
    {3003, "BASIC_DLG_STATIC_S12", true},
    {3013, "BASIC_DLG_STATIC_S13", true},
    {3014, "BASIC_DLG_STATIC_S14", true},
    {15024, "BASIC_DLG_MSG_S2", false},
    {15023, "BASIC_DLG_STATIC_S15", true},
    {15025, "BASIC_DLG_MSG_S3", false},
    {30163, "BASIC_DLG_STATIC_S16", true},
    {17081, "BASIC_DLG_STATIC_S17", true},
    {17082, "BASIC_DLG_STATIC_S18", true},
    {pcore::kIdReadButton, "read", false},
    {pcore::kIdWriteButton, "write", false},
};

}  // namespace

int32_t ReadBasicSettings(int mode, plat::HWND owner) {
    pcore::HartDeviceData& d = pcore::g_DeviceData;
    const std::vector<ReadStep> identity = {{0, {}, {&d.ManufacturerId, &d.DeviceType, &d.UniversalRevision}}};
    const std::vector<ReadStep> address = {{7, {}, {&d.PollingAddress}}};
    const std::vector<ReadStep> settings = {
        {12, {}, {&d.Message}},
        {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit, &d.MinimumSpan}},
        {15, {}, {&d.WriteProtect, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                  &d.Damping}},
        {16, {}, {&d.FinalAssemblyNumber}},
    };
    return pcore::RunReportedRoutine(kReadSteps, owner, [&]() -> int32_t {
        int32_t r = pcore::RunReadList(mode, identity);
        if (r != 1) return r;
        // Command 7 came with revision 6. A HART 5 device has none: its
        // address is the one the host connected at, until a write of
        // command 6 echoes the new one.
        if (d.UniversalRevision.UInt() >= 6) r = pcore::RunReadList(mode, address);
        else if (d.PollingAddress.IsStale()) d.PollingAddress.SetValue(pcore::HostPollAddress());
        return r == 1 ? pcore::RunReadList(mode, settings) : r;
    });
}

int32_t WriteBasicSettings(const BasicChanges& c, plat::HWND owner) {
    // The three bytes of the number and the year byte would wrap a larger
    // value into another one: refused with nothing sent.
    if (c.assembly && !c.assemblyNumber) {
        pcore::DictMessageBox("BASIC_DLG_MSG_S5", "error", owner, pcore::kErrorBox);
        return 0;
    }
    if (c.dateChanged)
        if (const char* key = pcore::TypedDateRefusal(c.year, c.month, c.day,
                                                      {"BASIC_DLG_MSG_S6", "BASIC_DLG_MSG_S7", "BASIC_DLG_MSG_S8"})) {
            pcore::DictMessageBox(key, "error", owner, pcore::kErrorBox);
            return 0;
        }
    if (!pcore::CheckWrittenTexts(c.texts, owner)) return 0;
    return pcore::RunReportedRoutine(kWriteSteps, owner, [&]() -> int32_t {
        struct Write {
            bool wanted;
            uint8_t command;
            HartRequest request;
        };
        const uint32_t n = c.assemblyNumber.value_or(0);
        const Write writes[] = {
            {c.pollingAddress, 6, HartRequest().Byte(c.pollingAddressCode)},
            {c.tagDescriptorDate, 18, HartRequest().Bytes(c.tagDescriptorDateData)},
            {c.assembly, 19, HartRequest().Byte(uint8_t(n >> 16)).Byte(uint8_t(n >> 8)).Byte(uint8_t(n))},
            {c.message, 17, HartRequest().Bytes(c.packedMessage)},
            {c.lowerRange.changed || c.upperRange.changed, 35,
             HartRequest().Byte(uint8_t(c.rangeUnit.code)).Float(c.upperRange.value).Float(c.lowerRange.value)},
            {c.damping.changed, 34, HartRequest().Float(c.damping.value)},
            {c.transferFunction.changed, 47, HartRequest().Byte(uint8_t(c.transferFunction.code))},
        };
        for (const Write& w : writes) {
            if (!w.wanted) continue;
            const int32_t r = pcore::RunPageStep(w.command, w.request);
            if (r != 1) return r;
        }
        return 1;
    });
}

// ---------------------------------------------------------------------------
// The page

namespace {

constexpr int kLabelX = 4, kFieldX = 104, kFieldW = 110;
// The right lists are wider than the edits: their longest entries
// ("inH2O @60DegF") show whole.
constexpr int kRightLabelX = 250, kRightFieldX = 354, kRightFieldW = 90, kRightComboW = 104;

}  // namespace

plat::DialogTemplate CBasicSetDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    const auto label = [&](int id, const char* text, int x, int fieldX, int y) {
        b.push_back(plat::RText(text, id, x, y + 2, fieldX - x - 4, 10));
    };
    const auto heading = [&](int id, const char* text, int x, int y) { b.push_back(plat::LText(text, id, x, y, 180, 10)); };
    const auto edit = [&](int labelId, const char* text, int id, int x, int fieldX, int w, int y, uint32_t style) {
        label(labelId, text, x, fieldX, y);
        b.push_back(plat::EditText(id, fieldX, y, w, 12, plat::ES_AUTOHSCROLL | style));
    };
    const auto note = [&](int id, const char* text, int x, int y, int w, int h = 10) {
        b.push_back(plat::LText(text, id, x, y, w, h));
    };
    const auto combo = [&](int labelId, const char* text, int id, int x, int fieldX, int w, int y) {
        label(labelId, text, x, fieldX, y);
        b.push_back(plat::ComboBox(id, fieldX, y, w, 160, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };

    heading(30164, "设备信息:", kLabelX, 22);
    combo(17080, "短地址:", kIdPollingAddress, kLabelX, kFieldX, 50, 34);
    note(18224, "短地址不为0时, 回路电流固定为4mA.", kFieldX, 48, kFieldW + 30, 20);
    edit(15026, "工位号:", kIdTag, kLabelX, kFieldX, kFieldW, 68, plat::ES_UPPERCASE);
    edit(17076, "最终装配号:", kIdAssembly, kLabelX, kFieldX, kFieldW, 83, plat::ES_NUMBER);
    note(18227, "范围: 0~16777215.", kFieldX, 97, kFieldW + 20);
    edit(17078, "描述符:", kIdDescriptor, kLabelX, kFieldX, kFieldW, 110, plat::ES_UPPERCASE);
    label(17077, "日期:", kLabelX, kFieldX, 125);
    b.push_back(plat::EditText(kIdYear, kFieldX, 125, 30, 12, plat::ES_CENTER | plat::ES_NUMBER));
    note(18223, "/", kFieldX + 33, 127, 6);
    b.push_back(plat::EditText(kIdMonth, kFieldX + 41, 125, 20, 12, plat::ES_CENTER | plat::ES_NUMBER));
    note(18225, "/", kFieldX + 64, 127, 6);
    b.push_back(plat::EditText(kIdDay, kFieldX + 72, 125, 20, 12, plat::ES_CENTER | plat::ES_NUMBER));
    note(18226, "(年/月/日)", kFieldX, 139, kFieldW + 20);
    edit(17079, "消息:", kIdMessage, kLabelX, kFieldX, kFieldW + 20, 152, plat::ES_UPPERCASE);

    heading(3002, "传感器范围:", kRightLabelX, 22);
    edit(3008, "传感器序列号", kIdSensorSerial, kRightLabelX, kRightFieldX, kRightFieldW, 34, plat::ES_READONLY);
    note(18228, "范围: 0~16777215.", kRightFieldX, 48, kRightFieldW + 40);
    edit(3010, "传感器单位:", kIdSensorUnit, kRightLabelX, kRightFieldX, kRightFieldW, 60, plat::ES_READONLY);
    edit(3011, "传感器下限:", kIdLowerSensor, kRightLabelX, kRightFieldX, kRightFieldW, 74, plat::ES_READONLY);
    edit(3012, "传感器上限:", kIdUpperSensor, kRightLabelX, kRightFieldX, kRightFieldW, 88, plat::ES_READONLY);
    heading(3003, "变送器量程:", kRightLabelX, 106);
    combo(3013, "量程单位:", kIdRangeUnit, kRightLabelX, kRightFieldX, kRightComboW, 118);
    edit(3014, "量程下限:", kIdLowerRange, kRightLabelX, kRightFieldX, kRightFieldW, 132, 0);
    note(15024, "= 4 mA", kRightFieldX + kRightFieldW + 3, 134, 40);
    edit(15023, "量程上限:", kIdUpperRange, kRightLabelX, kRightFieldX, kRightFieldW, 146, 0);
    note(15025, "= 20 mA", kRightFieldX + kRightFieldW + 3, 148, 40);
    heading(30163, "输出设置:", kRightLabelX, 164);
    edit(17081, "阻尼:", kIdDamping, kRightLabelX, kRightFieldX, kRightFieldW, 176, 0);
    note(18222, "s", kRightFieldX + kRightFieldW + 3, 178, 20);
    combo(17082, "输出特性:", kIdTransferFunction, kRightLabelX, kRightFieldX, kRightComboW, 190);

    b.push_back(plat::PushButton("读取", pcore::kIdReadButton, kFieldX, 212, 50, 16));
    b.push_back(plat::PushButton("写入", pcore::kIdWriteButton, kFieldX + 56, 212, 50, 16));
    return pcore::PageTemplate(kDialogId, 500, 300, "基本设置", std::move(b));
}

plat::BOOL CBasicSetDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    const std::pair<pcore::CDDLComboBox*, int> combos[] = {
        {&pollingAddress_, kIdPollingAddress}, {&rangeUnit_, kIdRangeUnit}, {&transferFunction_, kIdTransferFunction}};
    for (auto [c, id] : combos) c->SubclassDlgItem(id, m_hWnd);
    const std::pair<pcore::CDDLEdit*, int> edits[] = {
        {&tag_, kIdTag},           {&assembly_, kIdAssembly},       {&descriptor_, kIdDescriptor},
        {&year_, kIdYear},         {&month_, kIdMonth},             {&day_, kIdDay},
        {&message_, kIdMessage},   {&sensorSerial_, kIdSensorSerial}, {&sensorUnit_, kIdSensorUnit},
        {&lowerSensor_, kIdLowerSensor}, {&upperSensor_, kIdUpperSensor}, {&lowerRange_, kIdLowerRange},
        {&upperRange_, kIdUpperRange},   {&damping_, kIdDamping}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    write_.SubclassDlgItem(pcore::kIdWriteButton, m_hWnd);
    // Packed ASCII holds 8, 16 and 32 characters.
    const std::pair<pcore::CDDLEdit*, int> limits[] = {
        {&tag_, 8}, {&descriptor_, 16}, {&message_, 32}, {&year_, 4}, {&month_, 2}, {&day_, 2}};
    for (auto [e, n] : limits) e->LimitText(n);
    pcore::FillCombo(rangeUnit_, pcore::g_HartUnits);
    pcore::FillCombo(pollingAddress_, g_PollingAddresses);
    pcore::FillCombo(transferFunction_, g_TransferFunctions);
    return plat::TRUE;
}

bool CBasicSetDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    // A new range unit goes to the device at once; the range values come
    // back in it.
    if (code == plat::CBN_SELCHANGE && id == kIdRangeUnit) {
        pcore::StartWorkerOperation(this, pcore::kOpWritePvUnit);
        return true;
    }
    return SettingsPage::OnCommand(id, code, control);
}

BasicChanges CBasicSetDlg::Changes() {
    BasicChanges c;
    c.pollingAddress = pollingAddress_.IsHighlighted();
    c.pollingAddressCode = static_cast<uint8_t>(pcore::SelectedCode(pollingAddress_));
    c.dateChanged = year_.IsModified() || month_.IsModified() || day_.IsModified();
    c.tagDescriptorDate = c.dateChanged || tag_.IsModified() || descriptor_.IsModified();
    pcore::InforChanges date;
    tag_.GetPackedAscii(date.packedTag.data(), 6);
    descriptor_.GetPackedAscii(date.packedDescriptor.data(), 12);
    date.year = c.year = year_.GetWindowText();
    date.month = c.month = month_.GetWindowText();
    date.day = c.day = day_.GetWindowText();
    c.tagDescriptorDateData = pcore::InforTagDescriptorDate(date);
    c.assembly = assembly_.IsModified();
    c.assemblyNumber = pcore::ParseFinalAssemblyNumber(assembly_.GetWindowText());
    c.message = message_.IsModified();
    message_.GetPackedAscii(c.packedMessage.data(), 24);
    // The tag and the descriptor go with the date, the message alone.
    using pcore::TextCoding;
    if (c.tagDescriptorDate)
        for (auto [edit, label] : {std::pair{kIdTag, 15026}, std::pair{kIdDescriptor, 17078}})
            c.texts.push_back(pcore::TypedText(m_hWnd, edit, label, TextCoding::kPackedAscii));
    if (c.message) c.texts.push_back(pcore::TypedText(m_hWnd, kIdMessage, 17079, TextCoding::kPackedAscii));
    c.rangeUnit = pcore::ChoiceOf(rangeUnit_);
    c.lowerRange = pcore::ValueOf(lowerRange_);
    c.upperRange = pcore::ValueOf(upperRange_);
    c.damping = pcore::ValueOf(damping_);
    c.transferFunction = pcore::ChoiceOf(transferFunction_);
    return c;
}

int32_t CBasicSetDlg::WriteSettings() { return WriteBasicSettings(Changes(), m_hWnd); }

void CBasicSetDlg::ShowDeviceValues() {
    const pcore::HartDeviceData& d = pcore::g_DeviceData;
    pollingAddress_.SelectByCode(d.PollingAddress.Int());
    rangeUnit_.SelectDeviceCode(d.RangeUnit.Int(), pcore::g_HartUnits);
    transferFunction_.SelectByCode(d.TransferFunction.Int());
    tag_.SetPackedAsciiText(d.Tag.TextBytes(), d.Tag.size);
    descriptor_.SetPackedAsciiText(d.Descriptor.TextBytes(), d.Descriptor.size);
    message_.SetPackedAsciiText(d.Message.TextBytes(), d.Message.size);
    assembly_.SetUIntText(d.FinalAssemblyNumber.UInt());
    sensorSerial_.SetUIntText(d.SensorSerialNumber.UInt());
    sensorUnit_.SetText(d.SensorLimitsUnit.FormatText());
    const std::pair<pcore::CDDLEdit*, const pcore::HartVariable*> values[] = {
        {&lowerSensor_, &d.LowerSensorLimit}, {&upperSensor_, &d.UpperSensorLimit}, {&lowerRange_, &d.LowerRangeValue},
        {&upperRange_, &d.UpperRangeValue},   {&damping_, &d.Damping}};
    for (auto [e, v] : values) pcore::ShowValue(*e, v->Float(), -1);
    const pcore::HartDate date = d.Date.Date();
    year_.SetText(plat::SafeFormat("%04d", date.year));
    month_.SetText(plat::SafeFormat("%02d", date.month));
    day_.SetText(plat::SafeFormat("%02d", date.day));
    pcore::EnableControlsByWriteProtect(m_hWnd);
}

}  // namespace normal
