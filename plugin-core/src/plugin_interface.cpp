// Request dispatcher, initialisation, page table and tree description.
#include "plugincore/plugin_interface.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "marbolt/maker_values.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/hart_variables.h"
#include "plugincore/language.h"
#include "plugincore/page_base.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/trend_graph.h"

namespace pcore {

using namespace marbolt;

// Answers the host's numbered requests: it builds the pages a plugin model lists, finds them by
// tree position, describes the tree and takes everything down again. Requests enter through
// DispatchPluginRequest, and PluginInit has to load the language before pages are made, because
// the language code selects the page set. Pages are held in one list of variables per set, while
// g_PageTable points at those variables, so clearing a variable also empties its slots. The tree
// text is written to g_ExchangeBuffer during creation and copied out by a later request.
std::array<uint8_t, kExchangeBufferCapacity> g_ExchangeBuffer{};
// Slot group * kMaxTreeItems + item belongs to one tree position. A null slot has no page
// variable; a slot whose variable is null has a page that is not there at present.
std::array<PageBase**, kPageSlots> g_PageTable{};

namespace {

HartDeviceData& ModelDeviceData() {
    // A model can supply its own device data; otherwise one static instance, made on first use,
    // serves the whole plugin.
    if (const auto own = ThisPluginModel().deviceData) return own();
    static HartDeviceData shared;
    return shared;
}

}  // namespace

// Bound during static initialisation, so ThisPluginModel must already be usable before any request
// arrives.
HartDeviceData& g_DeviceData = ModelDeviceData();

namespace {

// One variable per page of each page set of the model, sized once (the
// page table points into them); set 0 is the model's own, set i + 1 its
// i-th language set.
std::vector<PageBase*>& PageVariables(size_t set) {
    // Built on the first call and not resized afterwards, which keeps the addresses handed to
    // pages and slots valid. A model with two language sets gets three lists.
    static std::vector<std::vector<PageBase*>> variables = [] {
        const PluginModel& model = ThisPluginModel();
        std::vector<std::vector<PageBase*>> v;
        v.emplace_back(model.pages.size(), nullptr);
        for (const LanguagePageSet& s : model.languagePageSets) v.emplace_back(s.pages.size(), nullptr);
        return v;
    }();
    return variables[std::min(set, variables.size() - 1)];
}

// Index of the set PageSetFor chooses (see PageVariables).
size_t PageSetIndex(const PluginModel& model, const std::string& languageCode) {
    for (size_t i = 0; i < model.languagePageSets.size(); ++i)
        if (languageCode == model.languagePageSets[i].languageCode) return i + 1;
    // A language without a set of its own falls back to the model's pages.
    return 0;
}

// Both parts need their own check because the table is flat: an item equal to kMaxTreeItems would
// otherwise land on the first item of the next group.
bool InTable(const PageAddress& a) {
    return a.group >= 0 && a.group < kMaxTreeGroups && a.item >= 0 && a.item < kMaxTreeItems;
}

// The page variables of the language's set.
std::vector<PageBase*>& CurrentPageVariables() {
    // Looked up by the current language code on each call, so changing the code while pages exist
    // would lead to a different list.
    return PageVariables(PageSetIndex(ThisPluginModel(), g_LanguageDictionary.languageCode));
}

// Every page in table order, then the pages of the set no slot leads to
// (one a slot resolver swapped out), each once.
template <typename F>
void ForEachPage(F&& f) {
    // Two slots may lead to the same page, so pages already passed to f are remembered by their
    // pointer.
    std::vector<PageBase*> visited;
    for (PageBase** variable : g_PageTable)
        if (variable && *variable && std::find(visited.begin(), visited.end(), *variable) == visited.end()) {
            visited.push_back(*variable);
            f(*variable);
        }
    for (PageBase* page : CurrentPageVariables())
        if (page && std::find(visited.begin(), visited.end(), page) == visited.end()) f(page);
}

// The folder of this library, where its image resources live.
std::string LibraryFolder() {
    Dl_info info{};
    // Asking for the address of a function in this library yields the library's own path, not that
    // of the host program. If the lookup fails the folder is empty.
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname) return {};
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    // The trailing slash is kept, so a file name can be appended directly.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void EnsureModule() {
    // Repeated initialisation registers once. The registry is asked as well, since a handle that
    // is set may no longer be registered.
    if (g_PluginModule != plat::kNoModule && plat::IsModuleRegistered(g_PluginModule)) return;
    const PluginModel& model = ThisPluginModel();
    g_PluginModule = plat::RegisterModule(model.moduleName, LibraryFolder(),
                                          model.resources ? model.resources() : plat::ModuleResources{});
    RegisterGraphWindowClasses();
}

// Writes the tree description into the exchange buffer; texts that do not
// fit any more are cut at the buffer's end (always zero-terminated).
class TreeWriter {
public:
    // Limited by both the model's size and the real buffer, so a model that asks for more cannot
    // write past the end.
    explicit TreeWriter(size_t size) : size_(std::min(size, g_ExchangeBuffer.size())) {}
    void U16(uint16_t v) {
        // Low byte first whatever the platform: 0x1234 is stored as 34 12.
        Put(static_cast<uint8_t>(v & 0xFF));
        Put(static_cast<uint8_t>(v >> 8));
    }
    void Text(const std::string& utf8) {
        for (char16_t c : plat::Utf8ToUtf16(utf8)) {
            // Four bytes must be free: two for this character and two for the closing zero. With
            // size 10, a character at offset 6 still fits, and at offset 8 only the zero is
            // written.
            if (at_ + 4 > size_) break;
            U16(c);
        }
        U16(0);
    }

private:
    void Put(uint8_t b) {
        if (at_ < size_) g_ExchangeBuffer[at_++] = b;
    }
    size_t size_;
    size_t at_ = 0;
};

std::string TreeTitle(const std::string& key) {
    return ThisPluginModel().missingTextEmpty ? FindDictText(key) : GetDictText(key);
}

void WriteTreeMenu(const LanguagePageSet& set) {
    const PluginModel& model = ThisPluginModel();
    TreeWriter w(model.exchangeBufferSize);
    const size_t groups = std::min<size_t>(set.treeItemCounts.size(), kMaxTreeGroups);
    // Groups without a key use their own index. With groupKeys holding just 4, group 0 reads
    // TREE_MENU_4 and group 1 reads TREE_MENU_1; item titles use the same key.
    const auto key = [&set](size_t g) -> int { return g < set.groupKeys.size() ? set.groupKeys[g] : static_cast<int>(g); };
    w.U16(static_cast<uint16_t>(groups));
    for (size_t g = 0; g < groups; ++g) w.U16(set.treeItemCounts[g]);
    for (size_t g = 0; g < groups; ++g) w.Text(TreeTitle(plat::SafeFormat("TREE_MENU_%d", key(g))));
    const auto itemTitle = [&](size_t g, int i) -> std::string {
        // A title set by the model for this position replaces the numbered key, and the first
        // match wins.
        for (const TreeItemTitle& t : model.itemTitleKeys)
            if (t.group == static_cast<int>(g) && t.item == i) return TreeTitle(t.key);
        return TreeTitle(plat::SafeFormat("TREE_MENU_%d_%d", key(g), i));
    };
    // Texts carry no index, so their order has to match the item counts written above: all items
    // of group 0, then group 1, and so on.
    for (size_t g = 0; g < groups; ++g)
        for (int i = 0; i < set.treeItemCounts[g]; ++i) w.Text(itemTitle(g, i));
    for (const char* extra : model.extraTreeTitleKeys) w.Text(TreeTitle(extra));
}

int32_t CopyTreeMenu(void* in, int32_t inLen) {
    if (!in) return 0;
    // The length is taken as unsigned, so a negative one asks for everything.
    const PluginModel& model = ThisPluginModel();
    // Here "in" is the destination and must have room for n bytes. The smallest of the three
    // limits applies, so a short request may end in the middle of a text.
    const size_t n = std::min({static_cast<size_t>(static_cast<uint32_t>(inLen)), model.treeMenuCopyMax,
                               g_ExchangeBuffer.size()});
    std::memcpy(in, g_ExchangeBuffer.data(), n);
    return 1;
}

}  // namespace

PageBase* PageAt(const PageAddress& address) {
    // Null covers three cases alike: a position outside the tree, an empty slot, and a page that
    // was not made or is already closed.
    if (!InTable(address)) return nullptr;
    PageBase** variable = g_PageTable[address.group * kMaxTreeItems + address.item];
    return variable ? *variable : nullptr;
}

LanguagePageSet PageSetFor(const PluginModel& model, const std::string& languageCode) {
    // Index 0 stands for the model's own set and fails the test, which is why the language sets
    // are shifted by one.
    if (const size_t i = PageSetIndex(model, languageCode)) return model.languagePageSets[i - 1];
    return {"", model.pages, model.treeItemCounts, model.groupKeys};
}

int32_t CreatePages(const PluginInitBlock& block) {
    const PluginModel& model = ThisPluginModel();
    const std::string& language = g_LanguageDictionary.languageCode;
    const LanguagePageSet set = PageSetFor(model, language);
    std::vector<PageBase*>& variables = CurrentPageVariables();
    const plat::HWND host = static_cast<plat::HWND>(block.hostWindow);
    for (size_t i = 0; i < set.pages.size(); ++i) {
        const PageEntry& entry = set.pages[i];
        // Pages that already exist are kept, so a second initialisation makes only those still
        // missing.
        if (!entry.create || variables[i]) continue;
        PageBase* page = entry.create(entry.dialogId);
        // Recorded before the window is made, so that a page whose window fails is still found and
        // deleted by CloseAllPages.
        variables[i] = page;
        page->SetPageVariable(&variables[i]);
        if (!page->Create(nullptr)) continue;
        if (host) plat::SetParent(page->GetSafeHwnd(), host);
        // Pages are placed but stay hidden until the host asks to show or enter one; the width and
        // height of 0 are ignored because of SWP_NOSIZE.
        plat::SetWindowPos(page->GetSafeHwnd(), plat::HWND_TOP, block.x, block.y, 0, 0,
                           plat::SWP_NOSIZE | plat::SWP_HIDEWINDOW);
    }
    WriteTreeMenu(set);
    // The slots are rebuilt from the set each time, which undoes earlier redirections made through
    // PointSlotAt.
    g_PageTable.fill(nullptr);
    for (size_t i = 0; i < set.pages.size(); ++i) {
        const PageEntry& entry = set.pages[i];
        // An entry outside the tree keeps its page but gets no slot. If two entries name the same
        // position, the later one takes it.
        if (entry.create && InTable({entry.group, entry.item}))
            g_PageTable[entry.group * kMaxTreeItems + entry.item] = &variables[i];
    }
    return 1;
}

int32_t InitPlugin(const PluginInitBlock& block) {
    const PluginModel& model = ThisPluginModel();
    g_LanguageDictionary.missingTextEmpty = model.missingTextEmpty;
    g_LanguageDictionary.defaultLanguageCode = model.defaultLanguageCode ? model.defaultLanguageCode : "";
    // Comes early because the device tables, the tree titles and the choice of page set below all
    // depend on the loaded dictionary.
    LoadLanguageDictionary(block, model.upperCaseLanguageCode);
    std::fill_n(g_ExchangeBuffer.begin(), std::min(model.exchangeBufferSize, g_ExchangeBuffer.size()), 0);
    g_PageBrush = plat::Brush(kPageBackground);
    g_PageTable.fill(nullptr);
    InitDeviceTables([](const std::string& key) { return FindDictText(key); });
    // The model's hook runs once the device tables are set up and before any page is created.
    if (const auto initialise = ThisPluginModel().initialise) initialise();
    SetComboFontSource([] { return &DialogFont(); });
    EnsureModule();
    return CreatePages(block);
}

int32_t CloseAllPages() {
    // Loops end first, and a running operation is waited for, so that no
    // worker is left using a page (or this library) once it is gone.
    ForEachPage([](PageBase* page) { plat::SendMessage(page->GetSafeHwnd(), WM_PAGE_STOP); });
    JoinWorkerThread();
    // Takes the variable by reference and clears it, so a page reached again through another slot
    // or the list is closed only once.
    const auto close = [](PageBase*& variable) {
        if (!variable) return;
        PageBase* page = variable;
        // SendMessage returns after the page has handled the message, so the variable is cleared
        // only when the closing is over.
        if (plat::IsWindow(page->GetSafeHwnd())) plat::SendMessage(page->GetSafeHwnd(), WM_PAGE_CLOSE);
        else delete page;  // a page whose window could not be made
        variable = nullptr;
    };
    const PluginModel& model = ThisPluginModel();
    std::vector<PageBase*>& variables = CurrentPageVariables();
    // A close order holds indexes into the page list, not tree positions; indexes beyond the list
    // are skipped.
    if (model.closeOrder.empty()) {
        for (PageBase** variable : g_PageTable)
            if (variable) close(*variable);
    } else {
        for (uint8_t i : model.closeOrder)
            if (i < variables.size()) close(variables[i]);
    }
    // A page no slot leads to (one a resolver has swapped out) goes too.
    for (PageBase*& variable : variables) close(variable);
    if (g_PluginModule != plat::kNoModule) {
        plat::UnregisterModule(g_PluginModule);
        // Resetting the handle makes PluginPreTranslate answer 0 from here on and lets a later
        // initialisation register again.
        g_PluginModule = plat::kNoModule;
    }
    if (model.afterClose) model.afterClose();
    return 0;
}

// Only redirects the slot; no page is made or closed. The page it pointed to stays in the list,
// where stopping and closing still reach it. Invalid positions and indexes are ignored.
void PointSlotAt(int group, int item, size_t pageIndex) {
    if (!InTable({group, item})) return;
    std::vector<PageBase*>& variables = CurrentPageVariables();
    if (pageIndex < variables.size()) g_PageTable[group * kMaxTreeItems + item] = &variables[pageIndex];
}

int32_t StoreHostIdentity(const HostIdentityBlock& block) {
    HartDeviceData& d = g_DeviceData;
    d.ManufacturerId.SetValue(static_cast<uint32_t>(block.field[0]));
    d.DeviceType.SetValue(static_cast<uint32_t>(block.field[1]));
    // For other manufacturers the two version records keep what they held before.
    if (block.field[0] == maker::kOwnManufacturer) {
        d.MakerVersion1.SetValue(static_cast<uint32_t>(block.field[7]));
        d.MakerVersion3.SetValue(static_cast<uint32_t>(block.field[8]));
    }
    return 1;
}

int32_t DecodeHostIdentity(const uint8_t* cmd0Data) {
    if (!cmd0Data) return 1;
    // The block holds the data bytes of a command-0 reply (revision 7: 22
    // bytes; the maker's version bytes lie just behind them).
    constexpr size_t kBlockSize = 24;
    std::array<uint8_t, kBlockSize> d{};
    // Copies the full 24 bytes whatever the revision, so the caller's block must be at least that
    // long.
    std::memcpy(d.data(), cmd0Data, kBlockSize);
    const uint8_t revision = d[4];
    const bool rev7 = revision == 7;
    if (!rev7) d[4] = 5;  // every other revision is read with the revision-5 layout
    DecodeCmd0Response(d.data(), d.size());
    // Puts the true revision back after decoding. For revision 6, byte 4 is decoded as 5 and the
    // record is then set to 6.
    if (!rev7) g_DeviceData.UniversalRevision.SetFromBytes(&revision);
    if (g_DeviceData.ManufacturerId.UInt() == maker::kOwnManufacturer) {
        // The version bytes sit at 21 and 23 in a revision-7 block and at 10 and 12 otherwise; 23
        // is the last byte of the copy.
        g_DeviceData.MakerVersion1.SetFromBytes(&d[rev7 ? 21 : 10]);
        g_DeviceData.MakerVersion3.SetFromBytes(&d[rev7 ? 23 : 12]);
    }
    return 1;
}

int32_t IdentifyAtPollAddress() {
    HartReplyBuffer reply{};
    uint8_t address = HostPollAddress();
    int32_t length = 0;
    const int32_t result = CallHost(HostIdentifyAtAddress, &address, 1, reply, sizeof(reply), &length);
    // Without a good reply nothing is decoded, and the device data keeps the identity it had.
    if (result == 1) DecodeReplyFrame(0, reply);
    return result;
}

int32_t DispatchPluginRequest(int32_t, int32_t code, void* in, int32_t inLen, void* out, int32_t, int32_t*) {
    const auto address = [in]() -> PageAddress {
        // A null pointer becomes position -1, -1, which PageAt turns into null, so the page
        // requests need no check of their own.
        if (!in) return {-1, -1};
        PageAddress a;
        std::memcpy(&a, in, sizeof(a));
        return a;
    };
    const auto resolve = [] {
        // Lets the model redirect slots before a request looks up or hides pages; models without a
        // resolver keep the slots as created.
        if (const auto resolver = ThisPluginModel().resolveSlots) resolver();
    };
    switch (code) {
    case PluginCloseAllPages: return CloseAllPages();
    case PluginNoOp: return 1;
    case PluginStoreIdentity:
        // The identity block arrives through "out", which serves as input for this request.
        if (out && ThisPluginModel().storesHostIdentity)
            StoreHostIdentity(*static_cast<const HostIdentityBlock*>(out));
        return 1;
    case PluginDecodeReply:
        // The command number travels in the low byte of the length argument: 0x010F means command
        // 15.
        if (in) DecodeReplyFrame(static_cast<uint8_t>(inLen & 0xFF), static_cast<const uint8_t*>(in));
        return 1;
    case PluginPreTranslate:
        if (!in || g_PluginModule == plat::kNoModule) return 0;
        return plat::WalkPreTranslateTree(g_PluginModule, *static_cast<plat::MSG*>(in)) ? 1 : 0;
    case PluginDecodeIdentityData: return DecodeHostIdentity(static_cast<const uint8_t*>(out));
    case PluginMarkStale:
        MarkAllVariablesStale();
        return 1;
    case PluginInit:
        if (!in) return 0;
        return InitPlugin(*static_cast<const PluginInitBlock*>(in));
    case PluginShowPage:
        resolve();
        // SW_SHOWNA shows the page without activating it. The answer is 0 whether or not a page
        // was found.
        if (PageBase* page = PageAt(address()); page && !page->IsWindowVisible()) page->ShowWindow(plat::SW_SHOWNA);
        return 0;
    case PluginHideAllPages:
        resolve();
        ForEachPage([](PageBase* page) {
            if (page->IsWindowVisible()) page->ShowWindow(plat::SW_HIDE);
        });
        return 0;
    case PluginStopVisiblePages:
        // Hidden pages get no stop message here, unlike in CloseAllPages, which stops them all.
        ForEachPage([](PageBase* page) {
            if (page->IsWindowVisible()) page->SendMessage(WM_PAGE_STOP);
        });
        return 0;
    case PluginEnterPage:
        resolve();
        if (PageBase* page = PageAt(address())) {
            // The page is made visible before it gets the enter message. The request answers 1
            // even when the position has no page.
            page->ShowWindow(plat::SW_SHOWNORMAL);
            page->SendMessage(WM_PAGE_ENTER);
        }
        return 1;
    case PluginIsPageVisible: {
        resolve();
        PageBase* page = PageAt(address());
        return page && page->IsWindowVisible() ? 1 : 0;
    }
    case PluginSetHostCallback:
        // The argument is itself the function's address, not a pointer to a place that holds it.
        g_HostCallback = reinterpret_cast<HostCallback>(in);
        return 1;
    case PluginProbe: {
        const auto probe = ThisPluginModel().probe;
        return probe ? probe() : 1;
    }
    case PluginGetTreeMenu: return CopyTreeMenu(in, inLen);
    default: return 0;
    }
}

}  // namespace pcore
