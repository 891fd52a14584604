#include "ombekva5/zigbee_page.h"

#include <cctype>
#include <cstdlib>
#include <limits>

#include "ombekva5/device_data.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/enum_tables.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"

namespace ombekva5 {

using pcore::HartRequest;
using pcore::RunPageStep;

void SetHexValue(pcore::CDDLEdit& edit, uint32_t value) {
    edit.SetText(plat::SafeFormat(plat::SafeFormat("%%0%dX", 4).c_str(), value));
}

uint64_t HexValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])))
        i += 2;
    uint64_t v = 0;
    for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
        const char c = text[i];
        const int digit = c <= '9' ? c - '0' : (std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
        // Saturates: a longer number is still above every field's limit.
        v = v > (std::numeric_limits<uint64_t>::max() >> 4) ? std::numeric_limits<uint64_t>::max()
                                                             : (v << 4) | static_cast<uint64_t>(digit);
    }
    return v;
}

uint32_t GetHexValue(const pcore::CDDLEdit& edit) { return static_cast<uint32_t>(HexValue(edit.GetWindowText())); }

namespace {

constexpr uint8_t kSubCodes[] = {kSubZbPanId,      kSubZbChannel,     kSubZbNetworkKeySwitch,
                                 kSubZbJoinKey,    kSubZbMeterGroup,  kSubZbMeterNumber,
                                 kSubZbVendorNumber, kSubZbNodeName,  kSubZbMacAddress};
constexpr int32_t kReadSteps = 9;
constexpr int32_t kWriteSteps = 8;
constexpr uint64_t kMaxHex16 = 0xFFFF;

HartRequest Two(uint8_t sub, uint64_t v) {
    return HartRequest().Byte(sub).Byte(static_cast<uint8_t>(v >> 8)).Byte(static_cast<uint8_t>(v));
}

int32_t WriteSequence(const ZigBeeForm& f) {
    const auto send = [](const HartRequest& q) { return RunPageStep(167, q) == 1; };
    if (f.panIdChanged) {
        HartRequest q;
        q.Byte(kSubZbPanId).Byte(f.panIdLength);
        for (int shift = 56; shift >= 0; shift -= 8) q.Byte(static_cast<uint8_t>(f.panId >> shift));
        if (!send(q)) return 0;
    }
    if (f.channelChanged && !send(HartRequest().Byte(kSubZbChannel).Byte(f.channel))) return 0;
    if (f.keySwitchChanged && !send(HartRequest().Byte(kSubZbNetworkKeySwitch).Byte(f.keySwitch))) return 0;
    if (f.joinKeyChanged && !send(Two(kSubZbJoinKey, f.joinKey))) return 0;
    if (f.groupChanged && !send(HartRequest().Byte(kSubZbMeterGroup).Byte(static_cast<uint8_t>(f.group)))) return 0;
    if (f.numberChanged && !send(HartRequest().Byte(kSubZbMeterNumber).Byte(static_cast<uint8_t>(f.number))))
        return 0;
    if (f.vendorChanged && !send(Two(kSubZbVendorNumber, f.vendor))) return 0;
    if (f.nodeNameChanged) {
        HartRequest q;
        q.Byte(kSubZbNodeName).Bytes(f.nodeName).Byte(0);
        if (!send(q)) return 0;
    }
    return 1;
}

bool InByteRange(int64_t v) { return v >= 1 && v <= 255; }

}  // namespace

int32_t ReadZigBeeSettings(int mode, plat::HWND owner) {
    const OmbekVA5DeviceData& d = Data();
    return pcore::RunReportedRoutine(kReadSteps, owner, [&]() -> int32_t {
        for (uint8_t sub : kSubCodes) {
            if (mode != pcore::kReadAll && !d.WirelessStale(sub)) continue;
            if (RunPageStep(pcore::kCmdReadAdditional, HartRequest().Byte(sub)) != 1) return 0;
        }
        return 1;
    });
}

int32_t WriteZigBeeSettings(const ZigBeeForm& f, plat::HWND owner) {
    if (!pcore::CheckWrittenTexts(f.texts, owner)) return 0;
    // Numbers that do not fit their field are refused, not cut.
    if ((f.groupChanged && !InByteRange(f.group)) || (f.numberChanged && !InByteRange(f.number))) {
        pcore::DictMessageBox("ZIGBEE_DLG_MSG_S0", "error", owner, pcore::kErrorBox);
        return 0;
    }
    if ((f.joinKeyChanged && f.joinKey > kMaxHex16) || (f.vendorChanged && f.vendor > kMaxHex16)) {
        pcore::DictMessageBox("ZIGBEE_DLG_MSG_S1", "error", owner, pcore::kErrorBox);
        return 0;
    }
    return pcore::RunReportedRoutine(kWriteSteps, owner, [&] { return WriteSequence(f); });
}

// ---------------------------------------------------------------------------
// The page

namespace {

constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdReadButton, "read", false},
    {pcore::kIdWriteButton, "write", false},
    {pcore::kIdEntryFailedText, "enter_failed", false},
    {pcore::kIdReenterButton, "resend", false},
    {pcore::kIdPageTitle, "ZIGBEE_DLG_TITLE", true},
    {30200, "ZIGBEE_DLG_STATIC_S0", true},
    {30199, "ZIGBEE_DLG_STATIC_S1", true},
    {30201, "ZIGBEE_DLG_STATIC_S2", true},
    {30202, "ZIGBEE_DLG_STATIC_S3", true},
    {30209, "ZIGBEE_DLG_STATIC_S4", true},
    {30203, "ZIGBEE_DLG_STATIC_S5", true},
    {30204, "ZIGBEE_DLG_STATIC_S6", true},
    {30205, "ZIGBEE_DLG_STATIC_S7", true},
    {30206, "ZIGBEE_DLG_STATIC_S8", true},
    {30207, "ZIGBEE_DLG_STATIC_S9", true},
    {15028, "ZIGBEE_DLG_STATIC_S10", false},
    {15025, "ZIGBEE_DLG_STATIC_S10", false},
    {15027, "ZIGBEE_DLG_STATIC_S11", false},
    {15026, "ZIGBEE_DLG_STATIC_S11", false},
};

constexpr int kNodeNameChars = 20;
constexpr int kPanIdDigits = 16;
constexpr int kHex16Digits = 4;
constexpr int kNodeNameBytes = 19;

}  // namespace

plat::DialogTemplate CZigBeeDlg::Template() {
    constexpr int kLabel = 24, kControl = 150, kWidth = 110, kNote = kControl + kWidth + 8, kStep = 16;
    constexpr int kPrefix = 14;  // the "0x" ahead of a hexadecimal edit
    std::vector<plat::ControlTemplate> b;
    int y = 30;
    const auto label = [&](int id, const char* text) {
        b.push_back(plat::LText(text, id, kLabel, y + 2, kControl - kLabel - 4, 10));
    };
    const auto combo = [&](int id) {
        b.push_back(plat::ComboBox(id, kControl, y, kWidth, 160,
                                   plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };
    const auto hexEdit = [&](int prefixId, int id) {
        b.push_back(plat::LText("0x", prefixId, kControl, y + 2, kPrefix - 2, 10));
        b.push_back(plat::EditText(id, kControl + kPrefix, y, kWidth - kPrefix, 12, plat::ES_AUTOHSCROLL));
    };
    const auto note = [&](int id, const char* text) { b.push_back(plat::LText(text, id, kNote, y + 2, 120, 10)); };
    // The group holds the rows and the buttons below them (closed after them).
    const size_t group = b.size();
    b.push_back(plat::GroupBox("", 3002, 12, 20, 396, 0));
    label(30200, "PANID有效长度:");
    combo(kIdPanIdLength);
    y += kStep;
    label(30199, "PANID(HEX):");
    hexEdit(30210, kIdPanId);
    y += kStep;
    label(30201, "通道号:");
    combo(kIdChannel);
    y += kStep;
    label(30202, "联网密钥开关:");
    combo(kIdKeySwitch);
    y += kStep;
    label(30209, "入网密钥(HEX):");
    hexEdit(30211, kIdJoinKey);
    note(15028, "(范围: 0~0xFFFF)");
    y += kStep;
    label(30203, "仪表组号:");
    b.push_back(plat::EditText(kIdGroup, kControl, y, kWidth, 12, plat::ES_AUTOHSCROLL));
    note(15027, "(范围: 1~255)");
    y += kStep;
    label(30204, "仪表编号:");
    b.push_back(plat::EditText(kIdNumber, kControl, y, kWidth, 12, plat::ES_AUTOHSCROLL));
    note(15026, "(范围: 1~255)");
    y += kStep;
    label(30205, "厂商编号(HEX):");
    hexEdit(30212, kIdVendor);
    note(15025, "(范围: 0~0xFFFF)");
    y += kStep;
    label(30206, "节点名称:");
    b.push_back(plat::EditText(kIdNodeName, kControl, y, kWidth, 12, plat::ES_AUTOHSCROLL));
    y += kStep;
    label(30207, "MAC地址:");
    b.push_back(plat::EditText(kIdMac, kControl, y, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    y += kStep + 8;
    b.push_back(plat::PushButton("读取", pcore::kIdReadButton, kControl, y, 50, 14));
    b.push_back(plat::PushButton("写入", pcore::kIdWriteButton, kControl + 58, y, 50, 14));
    b[group].cy = y + 14 + 8 - b[group].y;
    return pcore::PageTemplate(kDialogId, 420, 240, "ZigBee参数设置:", std::move(b));
}

plat::BOOL CZigBeeDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    panIdLength_.SubclassDlgItem(kIdPanIdLength, m_hWnd);
    channel_.SubclassDlgItem(kIdChannel, m_hWnd);
    keySwitch_.SubclassDlgItem(kIdKeySwitch, m_hWnd);
    const std::pair<pcore::CDDLEdit*, int> edits[] = {{&panId_, kIdPanId},   {&joinKey_, kIdJoinKey},
                                                      {&group_, kIdGroup},   {&number_, kIdNumber},
                                                      {&vendor_, kIdVendor}, {&nodeName_, kIdNodeName},
                                                      {&mac_, kIdMac}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    pcore::FillCombo(panIdLength_, PanIdLengths());
    pcore::FillCombo(channel_, Channels());
    pcore::FillCombo(keySwitch_, pcore::g_List1);
    nodeName_.LimitText(kNodeNameChars);
    panId_.LimitText(kPanIdDigits);
    joinKey_.LimitText(kHex16Digits);
    vendor_.LimitText(kHex16Digits);
    return plat::TRUE;
}

pcore::OperationResult CZigBeeDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case pcore::kOpEnterRead:
    case pcore::kOpReadAll:
    case pcore::kOpWrite: return SettingsPage::RunOperation(operation);
    default: return pcore::Posted(0);
    }
}

ZigBeeForm CZigBeeDlg::Form() {
    ZigBeeForm f;
    f.panIdChanged = panIdLength_.IsHighlighted() || panId_.IsModified();
    f.panIdLength = static_cast<uint8_t>(pcore::SelectedCode(panIdLength_));
    f.panId = HexValue(panId_.GetWindowText());
    f.channelChanged = channel_.IsHighlighted();
    f.channel = static_cast<uint8_t>(pcore::SelectedCode(channel_));
    f.keySwitchChanged = keySwitch_.IsHighlighted();
    f.keySwitch = static_cast<uint8_t>(pcore::SelectedCode(keySwitch_));
    f.joinKeyChanged = joinKey_.IsModified();
    f.joinKey = HexValue(joinKey_.GetWindowText());
    const auto number = [](const pcore::CDDLEdit& e) {
        return static_cast<int64_t>(std::strtoll(e.GetWindowText().c_str(), nullptr, 10));
    };
    f.groupChanged = group_.IsModified();
    f.group = number(group_);
    f.numberChanged = number_.IsModified();
    f.number = number(number_);
    f.vendorChanged = vendor_.IsModified();
    f.vendor = HexValue(vendor_.GetWindowText());
    f.nodeNameChanged = nodeName_.IsModified();
    nodeName_.GetPaddedAnsiText(f.nodeName.data(), kNodeNameBytes);
    if (f.nodeNameChanged) f.texts.push_back(pcore::TypedText(m_hWnd, kIdNodeName, 30206, pcore::TextCoding::kCodePage));
    return f;
}

void CZigBeeDlg::ShowDeviceValues() {
    const OmbekVA5DeviceData& d = Data();
    panIdLength_.SelectByCode(d.ZbPanIdLength.Int());
    const uint64_t pan = d.ZbPanId.Value64();
    panId_.SetText(plat::SafeFormat("%08X%08X", static_cast<unsigned>(pan >> 32), static_cast<unsigned>(pan)));
    channel_.SelectByCode(d.ZbChannel.Int());
    keySwitch_.SelectByCode(d.ZbNetworkKeySwitch.Int());
    SetHexValue(joinKey_, d.ZbJoinKey.UInt());
    group_.SetUIntText(d.ZbMeterGroup.UInt());
    number_.SetUIntText(d.ZbMeterNumber.UInt());
    SetHexValue(vendor_, d.ZbVendorNumber.UInt());
    nodeName_.SetText(d.ZbNodeName.GetAnsiText());
    std::string mac;
    for (int i = 0; i < 8; ++i) mac += plat::SafeFormat("%02X", d.ZbMacAddress.raw[static_cast<size_t>(i)]);
    mac_.SetText(mac);
    pcore::EnableControlsByWriteProtect(m_hWnd);
}

pcore::PageBase* NewZigBeePage(int) { return new CZigBeeDlg; }

}  // namespace ombekva5
