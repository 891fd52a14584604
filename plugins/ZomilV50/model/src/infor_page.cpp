#include "zomilv50/infor_page.h"

#include <cstdlib>
#include <tuple>

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "zomilv50/device_data.h"

namespace zomilv50 {

using namespace pcore;

namespace {

constexpr int32_t kReadSteps = 8;
constexpr int32_t kWriteSteps = 5;
constexpr int kLongTagBytes = 32;
constexpr int kRecordTextBytes = 8;

// The page sets no texts of its own: its Chinese resource texts are the
// keys of their translations.
constexpr DictLabel kLabels[] = {
    {kIdPageTitle, "变送器信息", false},
    {3010, "短地址:", false},
    {17084, "短地址不为0时, 回路电流固定为4mA.", false},
    {3011, "工位号:", false},
    {3017, "长位号:", false},
    {3012, "装配代码:", false},
    {18221, "范围: 0~16777215.", false},
    {3013, "日期:", false},
    {15023, "产品编号:", false},
    {3014, "仪表型号:", false},
    {3018, "检验员:", false},
    {3019, "浮子号:", false},
    {3020, "出厂日期:", false},
    {3021, "安装日期:", false},
    {3022, "安装形式:", false},
    {3023, "工程压力:", false},
    {3024, "被测介质温度:", false},
    {3025, "接口形式:", false},
    {3026, "测量管材质:", false},
    {3027, "测量管类型:", false},
    {3028, "防爆形式:", false},
    {18222, "注: 年/月/日", false},
    {18223, "注: 年/月/日", false},
    {kIdReadButton, "读取", false},
    {kIdWriteButton, "写入", false},
    {kIdEntryFailedText, "读取设备参数失败。", false},
    {kIdReenterButton, "重新进入", false},
};

const std::span<const EnumEntry> kConstructionTables[kConstructionCodes] = {
    g_Installations, g_PressureRatings, g_MediumTemperatures, g_ProcessConnections,
    g_TubeMaterials, g_TubeTypes,       g_ExplosionProtections};

std::array<HartChoiceVariable*, kConstructionCodes> ConstructionRecords(ZomilV50DeviceData& d) {
    return {&d.InstallationType, &d.PressureRating, &d.MediumTemperatureRange, &d.ProcessConnection,
            &d.TubeMaterial,     &d.TubeType,       &d.ExplosionProtection};
}

// A typed whole number within [low, high]; anything else (empty, signs,
// other characters, out of range) is not.
bool NumberWithin(const std::string& text, long long low, long long high) {
    return plat::ParseTypedInteger(text, low, high).has_value();
}

bool ProductionDateValid(const TypedDate& d) {
    return ParseTypedDate(d.year, d.month, d.day, kMinProductionYear, kMaxProductionYear).has_value();
}

std::string PaddedText(const std::string& text) {
    std::string s = text.substr(0, kRecordTextBytes);
    s.resize(kRecordTextBytes, ' ');
    return s;
}

}  // namespace

const char* CheckInforValues(const InforChanges& c) {
    if (c.shared.dateChanged && !NumberWithin(c.shared.year, kMinHartYear, kMaxHartYear)) return "INFOR_DLG_MSG_S4";
    if (c.shared.finalAssemblyNumber && !ParseFinalAssemblyNumber(*c.shared.finalAssemblyNumber))
        return "INFOR_DLG_MSG_S3";
    if (c.productionChanged && (!ProductionDateValid(c.factory) || !ProductionDateValid(c.install)))
        return "INFOR_DLG_MSG_S5";
    return nullptr;
}

std::array<uint8_t, 22> ProductionRecordBytes(const InforChanges& c) {
    std::array<uint8_t, 22> b{};
    const std::string inspector = PaddedText(c.inspector), floatNumber = PaddedText(c.floatNumber);
    std::copy(inspector.begin(), inspector.end(), b.begin());
    const auto date = [&b](const TypedDate& d, size_t at) {
        b[at] = static_cast<uint8_t>(plat::ParseInt(d.year) - kMinProductionYear);
        b[at + 1] = static_cast<uint8_t>(plat::ParseInt(d.month) - 1);
        b[at + 2] = static_cast<uint8_t>(plat::ParseInt(d.day) - 1);
    };
    date(c.factory, 8);
    date(c.install, 11);
    std::copy(floatNumber.begin(), floatNumber.end(), b.begin() + 14);
    return b;
}

int32_t ReadInformation(int mode, plat::HWND owner) {
    ZomilV50DeviceData& d = Data();
    std::vector<const HartVariable*> construction;
    for (const HartVariable* v : ConstructionRecords(d)) construction.push_back(v);
    const std::vector<ReadStep> steps = {
        {15, {}, {&d.WriteProtect}, true},
        {7, {}, {&d.PollingAddress, &d.LoopCurrentMode}},
        {kCmdReadConstruction, {}, construction},
        {12, {}, {&d.Message}},
        {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
        {20, {}, {&d.LongTag}},
        {16, {}, {&d.FinalAssemblyNumber}},
        {kCmdReadProduction,
         {},
         {&d.Inspector, &d.FactoryYear, &d.FactoryMonth, &d.FactoryDay, &d.InstallYear, &d.InstallMonth,
          &d.InstallDay, &d.FloatNumber}},
    };
    return RunReportedRoutine(kReadSteps, owner, [&] { return RunReadList(mode, steps); });
}

int32_t WriteInformation(const InforChanges& c, plat::HWND owner) {
    // Values the bytes cannot carry are refused rather than sent wrapped:
    // a year outside them with the page's own message, then what the
    // shared check finds wrong in the date.
    if (const char* refused = CheckInforValues(c)) {
        DictMessageBox(refused, "error", owner, kErrorBox);
        return 0;
    }
    if (c.shared.dateChanged && InforCheckDate(c.shared, owner) != 1) return 0;
    pcore::InforChanges writes = c.shared;
    writes.dateChanged = false;  // checked above
    if (c.productionChanged) {
        const auto record = ProductionRecordBytes(c);
        writes.record = pcore::InforChanges::RecordWrite{kCmdWriteProduction, {record.begin(), record.end()}};
    }
    return InforWriteSettings(writes, owner, {kReadSteps, kWriteSteps});
}

plat::DialogTemplate CInforDlg::Template() {
    constexpr int kLabelL = 8, kFieldL = 98, kLabelR = 228, kFieldR = 322, kRow = 17, kLabelW = 88, kRightW = 92;
    // The construction lists show their longest entries whole
    // ("Intrinsic safety ExiaIICT6"): the page reaches as far right.
    constexpr int kConstructionW = 136;
    std::vector<plat::ControlTemplate> b;
    const auto label = [&](int id, const char* text, int x, int y, int w) {
        b.push_back(plat::LText(text, id, x, y + 2, w, 10));
    };
    const auto edit = [&](int id, int x, int y, int w, uint32_t style = 0) {
        b.push_back(plat::EditText(id, x, y, w, 12, plat::ES_AUTOHSCROLL | style));
    };
    const auto date = [&](int y, int x, int idY, int idM, int idD, int slash) {
        edit(idY, x, y, 28, plat::ES_NUMBER | plat::ES_CENTER);
        b.push_back(plat::LText("/", slash, x + 30, y + 2, 5, 10));
        edit(idM, x + 36, y, 18, plat::ES_NUMBER | plat::ES_CENTER);
        b.push_back(plat::LText("/", slash + 1, x + 56, y + 2, 5, 10));
        edit(idD, x + 62, y, 18, plat::ES_NUMBER | plat::ES_CENTER);
    };
    // Left: the HART data.
    int y = 26;
    label(3010, "短地址:", kLabelL, y, kLabelW);
    b.push_back(plat::ComboBox(kIdPollAddress, kFieldL, y, 44, 200, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    b.push_back(plat::LText("短地址不为0时, 回路电流固定为4mA.", 17084, kFieldL, y + 14, 124, 20));
    y += 38;
    label(3011, "工位号:", kLabelL, y, kLabelW);
    edit(kIdTag, kFieldL, y, 120, plat::ES_UPPERCASE);
    y += kRow;
    label(3017, "长位号:", kLabelL, y, kLabelW);
    edit(kIdLongTag, kFieldL, y, 120);
    y += kRow;
    label(3012, "装配代码:", kLabelL, y, kLabelW);
    edit(kIdFinalAssembly, kFieldL, y, 120, plat::ES_NUMBER);
    b.push_back(plat::LText("范围: 0~16777215.", 18221, kFieldL, y + 13, 124, 10));
    y += kRow + 10;
    label(3013, "日期:", kLabelL, y, kLabelW);
    date(y, kFieldL, kIdYear, kIdMonth, kIdDay, 17085);
    b.push_back(plat::LText("注: 年/月/日", 18222, kFieldL, y + 14, 124, 10));
    y += kRow + 10;
    label(15023, "产品编号:", kLabelL, y, kLabelW);
    edit(kIdMessage, kFieldL, y, 120, plat::ES_UPPERCASE);
    y += kRow;
    label(3014, "仪表型号:", kLabelL, y, kLabelW);
    edit(kIdDescriptor, kFieldL, y, 120, plat::ES_UPPERCASE);

    // Right: the production record and the construction codes.
    y = 26;
    label(3018, "检验员:", kLabelR, y, kRightW);
    edit(kIdInspector, kFieldR, y, 94);
    y += kRow;
    label(3019, "浮子号:", kLabelR, y, kRightW);
    edit(kIdFloatNumber, kFieldR, y, 94);
    y += kRow;
    label(3020, "出厂日期:", kLabelR, y, kRightW);
    date(y, kFieldR, kIdFactoryYear, kIdFactoryMonth, kIdFactoryDay, 17087);
    y += kRow;
    label(3021, "安装日期:", kLabelR, y, kRightW);
    date(y, kFieldR, kIdInstallYear, kIdInstallMonth, kIdInstallDay, 17089);
    b.push_back(plat::LText("注: 年/月/日", 18223, kFieldR, y + 14, 96, 10, plat::SS_LEFTNOWORDWRAP));
    y += kRow + 12;
    const char* const construction[kConstructionCodes] = {"安装形式:",   "工程压力:",   "被测介质温度:", "接口形式:",
                                                          "测量管材质:", "测量管类型:", "防爆形式:"};
    for (int i = 0; i < kConstructionCodes; ++i, y += kRow) {
        label(3022 + i, construction[i], kLabelR, y, kRightW);
        b.push_back(plat::ComboBox(kIdConstruction[i], kFieldR, y, kConstructionW, 160,
                                   plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    }
    y += 6;
    b.push_back(plat::PushButton("读取", kIdReadButton, kFieldR - 60, y, 50, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, kFieldR, y, 50, 14));
    return PageTemplate(kDialogId, kFieldR + kConstructionW + 6, y + 24, "变送器信息", std::move(b));
}

plat::BOOL CInforDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    const std::tuple<CDDLEdit*, int, int> edits[] = {
        {&tag_, kIdTag, 8},           {&longTag_, kIdLongTag, kLongTagBytes},
        {&finalAssembly_, kIdFinalAssembly, 8}, {&descriptor_, kIdDescriptor, 16},
        {&message_, kIdMessage, 32},  {&year_, kIdYear, 4},
        {&month_, kIdMonth, 2},       {&day_, kIdDay, 2},
        {&inspector_, kIdInspector, 0}, {&floatNumber_, kIdFloatNumber, 0},
        {&factoryYear_, kIdFactoryYear, 0}, {&factoryMonth_, kIdFactoryMonth, 0},
        {&factoryDay_, kIdFactoryDay, 0}, {&installYear_, kIdInstallYear, 0},
        {&installMonth_, kIdInstallMonth, 0}, {&installDay_, kIdInstallDay, 0},
    };
    for (auto [e, id, limit] : edits) {
        e->SubclassDlgItem(id, m_hWnd);
        if (limit > 0) e->LimitText(limit);
    }
    pollAddress_.SubclassDlgItem(kIdPollAddress, m_hWnd);
    FillCombo(pollAddress_, g_PollingAddresses);
    for (int i = 0; i < kConstructionCodes; ++i) {
        construction_[i].SubclassDlgItem(kIdConstruction[i], m_hWnd);
        FillCombo(construction_[i], kConstructionTables[i]);
    }
    write_.SubclassDlgItem(kIdWriteButton, m_hWnd);
    return plat::TRUE;
}

InforChanges CInforDlg::Changes() {
    InforChanges c;
    pcore::InforChanges& s = c.shared;
    if (pollAddress_.IsHighlighted()) s.pollingAddress = static_cast<uint8_t>(SelectedCode(pollAddress_));
    CollectInforTexts(s, {tag_, descriptor_, year_, month_, day_, finalAssembly_, message_, longTag_});
    for (const CDDLEdit* e : {&inspector_, &floatNumber_, &factoryYear_, &factoryMonth_, &factoryDay_, &installYear_,
                              &installMonth_, &installDay_})
        c.productionChanged = c.productionChanged || e->IsModified();
    std::string inspector(kRecordTextBytes, ' '), floatNumber(kRecordTextBytes, ' ');
    inspector_.GetPaddedAnsiText(inspector.data(), kRecordTextBytes);
    floatNumber_.GetPaddedAnsiText(floatNumber.data(), kRecordTextBytes);
    c.inspector = inspector;
    c.floatNumber = floatNumber;
    if (c.productionChanged)
        for (auto [edit, label] : {std::pair{kIdInspector, 3018}, std::pair{kIdFloatNumber, 3019}})
            s.texts.push_back(TypedText(m_hWnd, edit, label, TextCoding::kCodePage));
    c.factory = {factoryYear_.GetWindowText(), factoryMonth_.GetWindowText(), factoryDay_.GetWindowText()};
    c.install = {installYear_.GetWindowText(), installMonth_.GetWindowText(), installDay_.GetWindowText()};
    bool optionsChanged = false;
    std::array<uint8_t, kConstructionCodes> codes{};
    for (int i = 0; i < kConstructionCodes; ++i) {
        optionsChanged = optionsChanged || construction_[i].IsHighlighted();
        codes[i] = static_cast<uint8_t>(SelectedCode(construction_[i]));
    }
    if (optionsChanged) {
        std::array<uint8_t, pcore::CInforDlg::kConstructionCount> bytes{};  // the codes, then zeros
        std::copy(codes.begin(), codes.end(), bytes.begin());
        c.shared.construction = bytes;
    }
    return c;
}

void CInforDlg::ShowDeviceValues() {
    ZomilV50DeviceData& d = Data();
    pollAddress_.SelectByCode(d.PollingAddress.Int());
    const auto records = ConstructionRecords(d);
    for (int i = 0; i < kConstructionCodes; ++i) construction_[i].SelectByCode(records[i]->Int());
    tag_.SetPackedAsciiText(d.Tag.TextBytes(), 6);
    longTag_.SetText(d.LongTag.GetAnsiText());
    finalAssembly_.SetUIntText(d.FinalAssemblyNumber.UInt());
    const HartDate date = d.Date.Date();
    year_.SetText(plat::SafeFormat("%04d", static_cast<int>(date.year)));
    month_.SetText(plat::SafeFormat("%02d", static_cast<int>(date.month)));
    day_.SetText(plat::SafeFormat("%02d", static_cast<int>(date.day)));
    descriptor_.SetPackedAsciiText(d.Descriptor.TextBytes(), 12);
    message_.SetPackedAsciiText(d.Message.TextBytes(), 24);
    inspector_.SetText(d.Inspector.GetAnsiText());
    floatNumber_.SetText(d.FloatNumber.GetAnsiText());
    const auto showDate = [](CDDLEdit& y, CDDLEdit& m, CDDLEdit& dd, const HartVariable& yv, const HartVariable& mv,
                             const HartVariable& dv) {
        y.SetText(plat::SafeFormat("%04d", static_cast<int>(yv.UInt()) + kMinProductionYear));
        m.SetText(plat::SafeFormat("%02d", static_cast<int>(mv.UInt()) + 1));
        dd.SetText(plat::SafeFormat("%02d", static_cast<int>(dv.UInt()) + 1));
    };
    showDate(factoryYear_, factoryMonth_, factoryDay_, d.FactoryYear, d.FactoryMonth, d.FactoryDay);
    showDate(installYear_, installMonth_, installDay_, d.InstallYear, d.InstallMonth, d.InstallDay);
    EnableControlsByWriteProtect(m_hWnd);
    EnableControls(m_hWnd, {kIdPollAddress, kIdReadButton, kIdWriteButton}, true);
}

plat::LRESULT CInforDlg::OnEnterKey() {
    bool changed = pollAddress_.IsHighlighted();
    for (const CDDLEdit* e : {&tag_, &finalAssembly_, &year_, &descriptor_, &message_, &month_, &day_})
        changed = changed || e->IsModified();
    if (!changed) return 0;
    write_.StartPushedLook();
    OnCommand(kIdWriteButton, plat::BN_CLICKED, write_.GetSafeHwnd());
    return 0;
}

}  // namespace zomilv50
