// The inspection report page.
#include "plugincore/report/accuracy_page.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_controls.h"
#include "plugincore/hart_variables.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/report/template_normal.h"
#include "plugincore/report/template_v.h"
#include "plugincore/report/template_v3.h"

namespace pcore {

namespace {

// Has to match the number of entries in steps inside InspectionReadSettings. The progress bracket
// gets the count separately, so adding a read means changing both.
constexpr int32_t kReadSteps = 3;
constexpr const char* kTabSection = "TAB_PAGE";
constexpr const char* kTabKey = "VALUE";

// Wraps a default-constructed tab as a factory without arguments, the shape that the CMainDialog
// constructor calls through create().
template <class Tab>
std::unique_ptr<CTemplateTab> MakeTab() {
    return std::make_unique<Tab>();
}

// The variant is a template argument rather than a parameter, so V1 and V2 become two separate
// functions that still take no arguments, although CTemplateV itself receives the variant at run
// time.
template <TemplateVariant V>
std::unique_ptr<CTemplateTab> MakeVariantTab() {
    return std::make_unique<CTemplateV>(V);
}

// The file name is appended without a separator, so the application directory has to end with one.
std::string SettingsFile() { return plat::ResolvePath(GetAppDirectory() + "config.ini"); }

}  // namespace

// The form is built on the first call and lives until the program ends, so the returned reference
// stays valid for dialogs that use it.
const InspectionPageForm& StandardInspectionPage() {
    static const InspectionPageForm form = [] {
        InspectionPageForm f;
        f.tabs = StandardInspectionTabs();
        // Fields run heading flag, control id, text, line count, then the id and text of a second
        // column. List order decides the position on the page, not the ids, which are out of
        // sequence in places.
        f.help = {
            {true, 30039, "1, 报告单模板使用:"},
            {false, 30044, "1.1, 在安装目录Template文件夹下, 使用标准模板, 或修改成用户自定义模板.", 2},
            {false, 30045, "1.2, 标准模板中关键字格式:T+数字. 关键字不可修改, 但可以删除."},
            {false, 30046, "1.3, 用户可以修改标准模板中除关键字以外的文字, 表格等信息."},
            {false, 30047, "1.4, 用户可以删除标准模板中的关键字, 文字等信息."},
            {false, 30048, "1.5, 用户可以使用自己编辑好的模板."},
            {false, 30077, "1.6, 界面会根据用户选择的模板显示界面必须填写的选项."},
            {true, 30056, "2, 示值误差计算方法:"},
            {false, 30057, "I = I1 - I2."},
            {false, 30058, "I:  示值误差"},
            {false, 30059, "I1: 正行程或反行程各个检定点的实际输出值"},
            {false, 30060, "I2: 各个检定点的理论输出值"},
            {true, 30061, "3, 回差计算方法:"},
            {false, 30062, "Ia = | Ib - Ic |."},
            {false, 30063, "Ia:  回差."},
            {false, 30064, "Ib: 正行程检定点的实际输出值."},
            {false, 30065, "Ic: 反行程检定点的实际输出值."},
            {true, 30066, "4, 准确度, 计算值(只做参考, 不写入模板文件):"},
            {false, 30082, "4.1, \"示值误差\"最大允许误差 = \"示值误差\"实测值 ÷ 量程."},
            {false, 30083, "4.2, 准确度等级表(大于1.5级, 计算值显示未知)"},
            {false, 30067, "准确度等级", 1, 30068, "\"示值误差\"最大允许误差"},
            {false, 30069, "0.05级", 1, 30070, "±0.05%"},
            {false, 30071, "0.075级", 1, 30072, "±0.075%"},
            {false, 30073, "0.1级", 1, 30074, "±0.1%"},
            {false, 30085, "... ...", 1, 30084, "... ..."},
            {true, 30075, "5, 合格不合格判定:"},
            {false, 30079, "5.1, \"示值误差\"的\"实测值\"是示值误差各检定点的最大误差值."},
            {false, 30080, "5.2, \"回差\"的\"实测值\"是回差各检定点的最大误差值."},
            {false, 30076, "5.3, 合格: \"示值误差\"和\"回差\"的实测值误差小于最大允许值."},
            {false, 30078, "5.4, 不合格: \"示值误差\"和\"回差\"的实测值误差大于最大允许值."},
            {true, 30049, "6, 操作说明:"},
            {false, 30055, "6.1, 使用该功能, 要求计算机必须安装WPS."},
            {false, 30050, "6.2, 在界面\"报告单模板\"项中, 选择'标准模板'或者编辑好的模板."},
            {false, 30051, "6.3, 在界面上填写检验信息, 选择\"检定类型\", \"行程组数\"和\"检定点数\"."},
            {false, 30052, "6.4, 点击采集按钮, 采集每个行程对应的数据."},
            {false, 30081, "6.5, 每个行程必须完成正反两个行程的采集."},
            {false, 30053, "6.6, 所有行程采集完成后, 点击\"计算检定结果\"按钮."},
            {false, 30054, "6.7, 点击\"输出报告单\"按钮, 软件将会根据模板输出报告单."},
        };
        return f;
    }();
    return form;
}

// The position in this list is the tab index that OnNotify stores in config.ini. Reordering the
// entries makes an already saved number reopen a different tab. The entries carry factories, so no
// tab object exists until a dialog calls them.
std::vector<InspectionTab> StandardInspectionTabs() {
    return {{"INSPECTION_TAB_S0", MakeTab<CTemplateNormal>},
            {"INSPECTION_TAB_S1", MakeVariantTab<TemplateVariant::V1>},
            {"INSPECTION_TAB_S2", MakeVariantTab<TemplateVariant::V2>},
            {"INSPECTION_TAB_S3", MakeTab<CTemplateV3>}};
}

// Reads identity, sensor limits and range with HART commands 0, 14 and 15, using fields of the
// global device data as targets. The mode goes through to the read list unchanged, and the result
// is returned even after the failure message was shown.
int32_t InspectionReadSettings(int mode, plat::HWND owner) {
    HartDeviceData& d = g_DeviceData;
    const std::vector<ReadStep> steps = {
        {0, {}, {&d.ManufacturerId, &d.DeviceType, &d.DeviceId}},
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
        {15, {}, {&d.RangeUnit, &d.LowerRangeValue, &d.UpperRangeValue, &d.WriteProtect}},
    };
    const int32_t r = RunProgressBracket(kReadSteps, [&] { return RunReadList(mode, steps); });
    // 0 is the failure value here, while OnOperationDone accepts 1 as success.
    if (r == 0) ShowSendFailed(owner);
    return r;
}

// Creates the tab objects in form order, so tabs_[i] belongs to form_.tabs[i]. Their windows
// follow later in InitTemplateTabs, because they need the tab control as parent.
CMainDialog::CMainDialog(const InspectionPageForm& form) : PageBase(form.dialogId), form_(form) {
    for (const InspectionTab& t : form_.tabs) tabs_.push_back(t.create());
}

CMainDialog::~CMainDialog() = default;

// The tab area on the left has a fixed size; a wider form gives its extra width to the help
// column, which starts right of the vertical line at 568.
plat::DialogTemplate CMainDialog::Template(const InspectionPageForm& form) {
    plat::DialogTemplate t;
    t.id = form.dialogId;
    t.cx = form.width;
    t.cy = 704;
    t.style = plat::WS_CHILD;
    const int right = form.width - 6;
    // A title that is not literal gets a Chinese placeholder here, which OnInitDialog replaces
    // with the dictionary text.
    t.controls.push_back(plat::LText(form.title.literal ? form.title.value : "检定报告", kIdPageTitle, 10, 6, 540, 10));
    t.controls.push_back(plat::EtchedLine(kIdSeparator, 10, 18, form.width - 20));
    t.controls.push_back(plat::Control("", kIdTabControl, "SysTabControl32", 0, 6, 30, 559, 666));
    t.controls.push_back(plat::Control("", kIdHelpSeparator, "Static", plat::SS_ETCHEDVERT, 568, 28, 1, 668));
    int y = 28;
    for (const InspectionHelpLine& e : form.help) {
        // The test keeps the extra gap away from a heading at the very top of the column.
        if (e.head && y > 28) y += 4;
        const int x = e.head ? 577 : (e.second ? 593 : 586);
        // A line of more than one keeps the room below its last letters.
        t.controls.push_back(
            plat::LText(e.text, e.id, x, y, e.second ? 66 : right - x, 10 * e.lines + (e.lines > 1 ? 2 : 0)));
        if (e.second) t.controls.push_back(plat::LText(e.secondText, e.second, 661, y, right - 666, 10));
        // A two-line body entry advances by 13 + 10 = 23 units while its control is 22 high, so
        // the next entry starts just below it.
        y += (e.head ? 14 : 13) + 10 * (e.lines - 1);
    }
    return t;
}

// Supplies one dialog template for each tab of StandardInspectionTabs; the two variants of
// CTemplateV need one each.
void CMainDialog::AddTabTemplates(plat::ModuleResources& resources) {
    resources.dialogs.push_back(CTemplateNormal::Template());
    resources.dialogs.push_back(CTemplateV::Template(TemplateVariant::V1));
    resources.dialogs.push_back(CTemplateV::Template(TemplateVariant::V2));
    resources.dialogs.push_back(CTemplateV3::Template());
}

plat::BOOL CMainDialog::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    ShowHelpTexts();
    SetDialogFont(m_hWnd);
    // A literal title already stands in the template, so in Chinese it needs no further work.
    if (!form_.title.literal) SetDlgItemDictText(m_hWnd, kIdPageTitle, form_.title.value);
    else if (g_LanguageDictionary.languageIndex != kLanguageChinese) SetDlgItemText(kIdPageTitle, form_.title.Get());
    // Runs after SetDialogFont, so the font chosen for the tab control is the last one set.
    InitTemplateTabs();
    return plat::TRUE;
}

void CMainDialog::InitTemplateTabs() {
    const plat::HWND tab = GetDlgItem(kIdTabControl);
    plat::SetWindowFont(tab, GetLanguageFont(g_LanguageDictionary.languageIndex == kLanguageRussian ? 10 : 11), true);
    const plat::RECT client = plat::GetClientRect(tab);
    for (size_t i = 0; i < form_.tabs.size(); ++i)
        plat::TabInsertItem(tab, static_cast<int>(i), form_.tabs[i].caption.Get());
    // The 25 at the top leaves room for the captions. A client area of 800 by 900 gives tab
    // windows of 794 by 873 at (2, 25).
    const plat::RECT area{client.left + 2, client.top + 25, client.right - 4, client.bottom - 2};
    // All tab windows are created up front as children of the tab control, so switching merely
    // shows and hides them and typed values survive.
    for (auto& t : tabs_) {
        t->Create(tab);
        plat::MoveWindow(t->GetSafeHwnd(), area.left, area.top, area.right - area.left, area.bottom - area.top, true);
    }
    // Comes first so that a stored index that fails the check below still leaves a page visible.
    ShowTab(0);
    // A missing, non-numeric or unknown remembered tab leaves the first.
    const int remembered = plat::ParseInt(ReadIniString(kTabSection, kTabKey, SettingsFile()));
    if (remembered >= 0 && remembered < TabCount()) ShowTab(remembered);
}

// Does no range check: an index outside the list would hide all pages. Selecting a tab from code
// sends no TCN_SELCHANGE, so the pages are switched here and nothing is written to config.ini.
void CMainDialog::ShowTab(int index) {
    for (int i = 0; i < TabCount(); ++i)
        plat::ShowWindow(tabs_[static_cast<size_t>(i)]->GetSafeHwnd(), i == index ? plat::SW_SHOW : plat::SW_HIDE);
    plat::TabSetCurSel(GetDlgItem(kIdTabControl), index);
}

bool CMainDialog::OnNotify(const plat::NMHDR& hdr, plat::LRESULT& result) {
    if (static_cast<int>(hdr.idFrom) != kIdTabControl || hdr.code != plat::TCN_SELCHANGE)
        return PageBase::OnNotify(hdr, result);
    // With TCN_SELCHANGE the control already reports the new selection. It gives -1 when no tab is
    // selected, and then the visible page stays and nothing is stored.
    const int index = plat::TabGetCurSel(GetDlgItem(kIdTabControl));
    if (index >= 0 && index < TabCount())
        for (int i = 0; i < TabCount(); ++i)
            plat::ShowWindow(tabs_[static_cast<size_t>(i)]->GetSafeHwnd(), i == index ? plat::SW_SHOW : plat::SW_HIDE);
    if (index >= 0) WriteIniString(kTabSection, kTabKey, SettingsFile(), plat::SafeFormat("%d", index));
    result = 0;
    return true;
}

// Hides the vertical line and the help column outside Chinese for forms that ask for it; other
// forms are left untouched. Runs at start and again after a successful read.
void CMainDialog::ShowHelpTexts() {
    if (!form_.helpChineseOnly) return;
    const bool chinese = g_LanguageDictionary.languageIndex == kLanguageChinese;
    const auto show = [&](int id) {
        if (plat::HWND h = GetDlgItem(id)) plat::ShowWindow(h, chinese ? plat::SW_SHOW : plat::SW_HIDE);
    };
    show(kIdHelpSeparator);
    for (const InspectionHelpLine& e : form_.help) {
        show(e.id);
        if (e.second) show(e.second);
    }
}

// An unknown operation yields 0, which in OnOperationDone counts neither as a success nor as a
// failed entry read.
OperationResult CMainDialog::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnterRead: return Posted(InspectionReadSettings(kReadStale, m_hWnd));
    case kOpReadAll: return Posted(InspectionReadSettings(kReadAll, m_hWnd));
    default: return Posted(0);
    }
}

plat::LRESULT CMainDialog::OnOperationDone(int32_t operation, int32_t result) {
    // A failed kOpReadAll sets neither flag; InspectionReadSettings has already told the user.
    ShowOperationOutcome(m_hWnd, result == 1 && (operation == kOpReadAll || operation == kOpEnterRead),
                         result == 0 && operation == kOpEnterRead, [this] {
                             // Hidden tabs are refreshed too, since a tab change does not call
                             // ShowRange.
                             for (auto& t : tabs_) t->ShowRange();
                             ShowHelpTexts();
                         });
    return 0;
}

}  // namespace pcore
