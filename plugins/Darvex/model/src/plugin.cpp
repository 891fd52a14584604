// Dispatcher, start-up, page table and tree of the plug-in.
#include "darvex/plugin.h"

#include <algorithm>
#include <cstring>

#include "darvex/config_pages.h"
#include "darvex/current_trim_page.h"
#include "darvex/level_trim_page.h"
#include "darvex/temp_trim_page.h"
#include "darvex/dictionary.h"
#include "darvex/page.h"
#include "darvex/monitor_page.h"
#include "darvex/registers.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/page_base.h"
#include "plugincore/page_worker.h"
#include "plugincore/plugin_interface.h"

// The framework's own dispatcher is not used here; its model is only the
// resource module's name.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"Darvex", {}, {}, nullptr};
    return model;
}

namespace darvex {

using namespace marbolt;

// Holds the encoded tree menu: ProbeDevice zeroes it, WriteTreeMenu fills it and CopyTreeMenu
// hands it to the host.
std::array<uint8_t, kExchangeBufferSize> g_ExchangeBuffer{};
// Each slot holds the address of a page variable, not the page itself. A page that is closed, and
// its variable cleared, is therefore seen as gone through the table without a change to the slot.
// A null slot has no page.
std::array<pcore::PageBase**, kPageSlots> g_PageTable{};
plat::HWND g_HostWnd = nullptr;

namespace {

constexpr const char* kModuleName = "Darvex";
constexpr uint16_t kMeterTypeRegister = 0x202D;
constexpr plat::COLORREF kPageBackground = 0xF0F0F0;

// Taken from the host's init block. CreatePage uses only x and y from it, since SWP_NOSIZE makes
// SetWindowPos ignore cx and cy.
struct PagePosition {
    int x = 0, y = 0, cx = 0, cy = 0;
} g_PagePosition;

// The seven page variables in creation order.
pcore::PageBase* g_MeterTypeDlg = nullptr;
pcore::PageBase* g_CurrentTrimDlg = nullptr;
pcore::PageBase* g_HighLowTrimDlg = nullptr;
pcore::PageBase* g_LevelConfigDlg = nullptr;
pcore::PageBase* g_TempConfigDlg = nullptr;
pcore::PageBase* g_TempTrimDlg = nullptr;
pcore::PageBase* g_MonitorDlg = nullptr;

// Reaches all the pages, including the level or temperature pair that the table does not point to
// at the moment. Hiding, stopping and closing go through it for that reason.
pcore::PageBase** const kPageVariables[] = {&g_MeterTypeDlg,  &g_CurrentTrimDlg, &g_HighLowTrimDlg, &g_LevelConfigDlg,
                                            &g_TempConfigDlg, &g_TempTrimDlg,    &g_MonitorDlg};

// The tree: group titles, then each group's items.
constexpr uint16_t kTreeItemCounts[] = {2, 2, 1};
// Titles, counts and slots must agree: counts of 2, 2 and 1 give the first two item titles to
// group 0, the next two to group 1 and the last to group 2, in the order in which InitPlugin fills
// the slots.
constexpr const char* kGroupTitles[] = {"传感器配置", "仪表校准", "过程监控"};
constexpr const char* kItemTitles[] = {"仪表类型", "组态配置", "仪表校准", "电流校准", "过程监控"};


plat::ModuleResources Resources() {
    plat::ModuleResources r;
    r.dialogs.push_back(CMeterTypeDlg::Template());
    r.dialogs.push_back(CConfigDlg::Template(LevelConfigForm()));
    r.dialogs.push_back(CConfigDlg::Template(TempConfigForm()));
    r.dialogs.push_back(CCurrentTrimDlg::Template());
    r.dialogs.push_back(CHighLowTrimDlg::Template());
    r.dialogs.push_back(CTempTrimDlg::Template());
    r.dialogs.push_back(CSensorColDlg::Template());
    r.dialogs.push_back(CUserColDlg::Template());
    r.dialogs.push_back(CMonitorDlg::Template());
    return r;
}

void EnsureModule() {
    // A repeated start keeps the module it has; one that is no longer registered is registered
    // anew.
    if (pcore::g_PluginModule != plat::kNoModule && plat::IsModuleRegistered(pcore::g_PluginModule)) return;
    UseEntryView();
    pcore::g_PluginModule = plat::RegisterModule(kModuleName, "", Resources());
}

template <class Page>
void CreatePage(pcore::PageBase*& variable) {
    auto* page = new Page;
    // Set before Create, so that a page whose window could not be made stays reachable and
    // ClosePage can delete it.
    variable = page;
    page->SetPageVariable(&variable);
    if (!page->Create(nullptr)) return;
    if (g_HostWnd) plat::SetParent(page->GetSafeHwnd(), g_HostWnd);
    // The page is placed but stays hidden until the host asks for it through ShowPage or
    // EnterPage.
    plat::SetWindowPos(page->GetSafeHwnd(), plat::HWND_TOP, g_PagePosition.x, g_PagePosition.y, g_PagePosition.cx,
                       g_PagePosition.cy, plat::SWP_NOZORDER | plat::SWP_NOSIZE | plat::SWP_HIDEWINDOW);
}

// Encodes the tree as 16-bit words, low byte first: the number of groups, each group's item count,
// then the group titles and the item titles, each ended by a zero word. The counts here give the
// words 3, 2, 2, 1, so the buffer begins with 03 00 02 00 02 00 01 00 and the first title starts
// at byte 8.
void WriteTreeMenu() {
    size_t at = 0;
    const auto u16 = [&](uint16_t v) {
        // A word that does not fit is dropped and the position stays, so a menu that is too long
        // is cut at the end of the buffer and does not run past it.
        if (at + 2 > g_ExchangeBuffer.size()) return;
        g_ExchangeBuffer[at++] = static_cast<uint8_t>(v & 0xFF);
        g_ExchangeBuffer[at++] = static_cast<uint8_t>(v >> 8);
    };
    const auto text = [&](const char* chinese) {
        std::u16string t = plat::Utf8ToUtf16(FixedText(chinese));
        // Cuts the title in UTF-16 units before the zero word is added, so a cut title is still
        // terminated.
        if (t.size() > kTreeTextMaxChars) t.resize(kTreeTextMaxChars);
        for (char16_t c : t) u16(c);
        u16(0);
    };
    u16(static_cast<uint16_t>(std::size(kTreeItemCounts)));
    for (uint16_t n : kTreeItemCounts) u16(n);
    for (const char* t : kGroupTitles) text(t);
    for (const char* t : kItemTitles) text(t);
}

bool InTable(const PageAddress& a) {
    return a.group >= 0 && a.group < kMaxTreeGroups && a.item >= 0 && a.item < kMaxTreeItems;
}

// A null argument yields group -1 and item -1, which InTable rejects, so the callers need no null
// test of their own. The copy also puts no alignment demand on the host's pointer.
PageAddress AddressOf(const void* in) {
    PageAddress a{-1, -1};
    if (in) std::memcpy(&a, in, sizeof a);
    return a;
}

// Rows are groups and columns are items. There is no range check here: an address from the host
// must pass InTable first, as PageAt does.
pcore::PageBase** Slot(int group, int item) { return g_PageTable[group * kMaxTreeItems + item]; }
void SetSlot(int group, int item, pcore::PageBase** variable) { g_PageTable[group * kMaxTreeItems + item] = variable; }

template <class F>
void ForEachSlotPage(F&& f) {
    for (pcore::PageBase** variable : g_PageTable)
        if (variable && *variable) f(*variable);
}

int32_t ShowPage(const PageAddress& address) {
    // The meter type may have changed since the last call, so the two switchable slots are set
    // again before the lookup. Without this the page of the other meter type could be shown.
    PointSwitchableSlots();
    pcore::PageBase* page = PageAt(address);
    if (!page) return 0;
    // Shown without taking the activation, and without the WM_PAGE_ENTER message, which EnterPage
    // sends.
    if (!page->IsWindowVisible()) page->ShowWindow(plat::SW_SHOWNA);
    return 1;
}

int32_t HidePages() {
    ForEachSlotPage([](pcore::PageBase* page) { page->ShowWindow(plat::SW_HIDE); });
    // The table leads to only one page of each switchable pair. This pass also hides the other,
    // which may still be visible from before the meter type changed.
    for (pcore::PageBase** variable : kPageVariables) {
        if (!*variable) continue;
        (*variable)->ShowWindow(plat::SW_HIDE);
        plat::InvalidateRect((*variable)->GetSafeHwnd(), nullptr, true);
    }
    return 1;
}

int32_t StopVisiblePages() {
    ForEachSlotPage([](pcore::PageBase* page) {
        // Hidden pages get no stop message here, unlike in ClosePages, which stops each page that
        // has a window.
        if (page->IsWindowVisible()) page->SendMessage(WM_PAGE_STOP);
    });
    return 1;
}

// Returns 1 even when the address has no page. It uses the slots as the last PointSwitchableSlots
// call left them.
int32_t EnterPage(const PageAddress& address) {
    if (pcore::PageBase* page = PageAt(address)) {
        page->ShowWindow(plat::SW_SHOWNORMAL);
        page->SendMessage(WM_PAGE_ENTER);
    }
    return 1;
}

// A null target still counts as success and copies nothing. A length of -1 becomes 4294967295 as
// unsigned, so the copy is held to kTreeMenuCopyMax.
int32_t CopyTreeMenu(void* in, int32_t inLen) {
    if (!in) return 1;
    // The length is taken as unsigned: a negative one asks for everything.
    const size_t n = std::min<size_t>(static_cast<uint32_t>(inLen), kTreeMenuCopyMax);
    std::memcpy(in, g_ExchangeBuffer.data(), n);
    return 1;
}

void ClosePage(pcore::PageBase*& variable) {
    pcore::PageBase* page = variable;
    // Cleared before the page is told to close, so a lookup during the close finds no page. It
    // also makes a second call for the same variable do nothing, which ClosePages relies on.
    variable = nullptr;
    if (!page) return;
    if (plat::IsWindow(page->GetSafeHwnd())) page->SendMessage(WM_PAGE_CLOSE);
    else delete page;  // a page whose window could not be made
}

}  // namespace

// Returns null in three cases: an address outside the table, a slot that was not set, and a slot
// whose page has been closed.
pcore::PageBase* PageAt(const PageAddress& address) {
    if (!InTable(address)) return nullptr;
    pcore::PageBase** variable = Slot(address.group, address.item);
    return variable ? *variable : nullptr;
}

void PointSwitchableSlots() {
    // Type 0 selects the level pages and any other value the temperature pages. The value comes
    // from the stored record, not from the device, so before the first read it is 0 and means
    // level.
    const bool level = Var(kMeterTypeRegister).Low16() == 0;
    SetSlot(0, 1, level ? &g_LevelConfigDlg : &g_TempConfigDlg);
    SetSlot(1, 0, level ? &g_HighLowTrimDlg : &g_TempTrimDlg);
}

// Reads the 8 bytes from 0x202C on. They include the meter type register 0x202D, so the slots can
// follow the device's type as soon as this succeeds. On failure the host's result is passed on and
// the buffer, font and brush stay as they were.
int32_t ProbeDevice() {
    const int32_t r = ReadModbusRegisters(kReadFunction, 0x202C, 8);
    if (r != 1) return r;
    // This also wipes a tree menu written earlier; InitPlugin writes it again.
    g_ExchangeBuffer.fill(0);
    g_PluginFont = plat::Font::FromHeight("宋体", 14, plat::FW_NORMAL);
    pcore::g_PageBrush = plat::Brush(kPageBackground);
    return r;
}

// The order matters: the dictionary name and the text source are set before captions and pages
// that use texts, and the module with its templates is registered before any page is created.
// Pages that already exist are kept, so a second call only renews the position, texts, table and
// menu.
int32_t InitPlugin(const PluginInitBlock& block) {
    g_HostWnd = static_cast<plat::HWND>(block.hostWindow);
    g_PagePosition = {block.x, block.y, block.width, block.height};
    SetDictionaryName(plat::Utf16ToUtf8(block.dictName, std::size(block.dictName)));
    pcore::SetDictTextSource(GetDictText);
    // The host's shared texts (a box of the shared page worker) in the
    // program's language.
    pcore::LoadLanguageCode();
    LoadCaptions();
    // The font is looked up at each call and not captured, so one that ProbeDevice makes later is
    // also found.
    pcore::SetComboFontSource([]() -> const plat::Font* { return g_PluginFont ? &*g_PluginFont : nullptr; });
    EnsureModule();
    if (!g_MeterTypeDlg) CreatePage<CMeterTypeDlg>(g_MeterTypeDlg);
    if (!g_CurrentTrimDlg) CreatePage<CCurrentTrimDlg>(g_CurrentTrimDlg);
    if (!g_HighLowTrimDlg) CreatePage<CHighLowTrimDlg>(g_HighLowTrimDlg);
    if (!g_LevelConfigDlg) CreatePage<CLevelConfigDlg>(g_LevelConfigDlg);
    if (!g_TempConfigDlg) CreatePage<CTempConfigDlg>(g_TempConfigDlg);
    if (!g_TempTrimDlg) CreatePage<CTempTrimDlg>(g_TempTrimDlg);
    if (!g_MonitorDlg) CreatePage<CMonitorDlg>(g_MonitorDlg);
    // The table is rebuilt from empty on each start. The switchable slots begin with the level
    // pages, and ShowPage corrects them from the meter type.
    g_PageTable.fill(nullptr);
    SetSlot(0, 0, &g_MeterTypeDlg);
    SetSlot(0, 1, &g_LevelConfigDlg);
    SetSlot(1, 0, &g_HighLowTrimDlg);
    SetSlot(1, 1, &g_CurrentTrimDlg);
    SetSlot(2, 0, &g_MonitorDlg);
    WriteTreeMenu();
    return 1;
}

int32_t ClosePages() {
    // A running operation ends first (a loop is told to stop before any
    // page's own stop, which may wait for the worker), so that no worker is
    // left using a page or this library once it is gone.
    pcore::StopWorkerLoop();
    // Goes over all page variables, not the table, so hidden pages and the pair not in use are
    // stopped too.
    for (pcore::PageBase** variable : kPageVariables)
        if (*variable && plat::IsWindow((*variable)->GetSafeHwnd())) (*variable)->SendMessage(WM_PAGE_STOP);
    // Waits for the worker before any page is closed, since a running operation still uses its
    // page.
    pcore::JoinWorkerThread();
    for (pcore::PageBase** slot : g_PageTable)
        if (slot) ClosePage(*slot);
    // Picks up the pages that the table did not lead to. Those closed just before have null
    // variables by now and are skipped.
    for (pcore::PageBase** variable : kPageVariables) ClosePage(*variable);
    g_PageTable.fill(nullptr);
    // The module goes last, after the pages made from its dialog templates have been told to
    // close. Resetting the handle makes PluginPreTranslate return 0 from then on and lets
    // EnsureModule register again.
    if (pcore::g_PluginModule != plat::kNoModule) {
        plat::UnregisterModule(pcore::g_PluginModule);
        pcore::g_PluginModule = plat::kNoModule;
    }
    return 0;
}

// The host's single entry point. The meaning of the argument and the result depends on the code: a
// PageAddress for the calls on one page, an init block for PluginInit, a message for
// PluginPreTranslate. An unknown code gives 0.
int32_t DLLFuncControl(int32_t, int32_t code, void* in, int32_t inLen, void*, int32_t, int32_t*) {
    switch (code) {
    case PluginCloseAllPages: return ClosePages();
    case PluginPreTranslate:
        if (!in || pcore::g_PluginModule == plat::kNoModule) return 0;
        return plat::WalkPreTranslateTree(pcore::g_PluginModule, *static_cast<plat::MSG*>(in)) ? 1 : 0;
    case PluginInit:
        if (!in) return 0;
        return InitPlugin(*static_cast<const PluginInitBlock*>(in));
    case PluginShowPage: return ShowPage(AddressOf(in));
    case PluginHideAllPages: return HidePages();
    case PluginStopVisiblePages: return StopVisiblePages();
    case PluginEnterPage: return EnterPage(AddressOf(in));
    case PluginIsPageVisible: {
        pcore::PageBase* page = PageAt(AddressOf(in));
        return page && page->IsWindowVisible() ? 1 : 0;
    }
    case PluginSetHostCallback:
        // The argument is itself the function's address, not a pointer to a variable that holds
        // it.
        pcore::g_HostCallback = reinterpret_cast<HostCallback>(in);
        return 1;
    case PluginProbe: return ProbeDevice();
    case PluginGetTreeMenu: return CopyTreeMenu(in, inLen);
    default: return 0;
    }
}

}  // namespace darvex
