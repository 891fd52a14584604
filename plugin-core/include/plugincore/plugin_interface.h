// The plug-in side of the host interface: the request dispatcher behind the
// exported entries, the initialisation of code 168, the page table and the
// tree description the host shows. What differs per plug-in (its pages,
// their tree addresses, its tree and its resources) is its PluginModel.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "marbolt/plugin_abi.h"
#include "platform/ui_dialog.h"
#include "plugincore/host_link.h"

namespace pcore2 {
struct LevelForm;
}

namespace pcore {

class PageBase;
class HartDeviceData;

using PageFactory = PageBase* (*)(int dialogId);

// One page of the plug-in: created in table order at code 168, entered by
// its tree address. An entry without a factory keeps its slot empty.
struct PageEntry {
    const char* className;
    int dialogId;
    int group;
    int item;
    PageFactory create;
};

// The factory of a page class with a fixed dialog number (its own
// constructor knows it).
template <class Page>
PageBase* NewPage(int /*dialogId*/) {
    return new Page;
}

// A page set that one language gets in place of the model's own pages and
// tree (a page that exists in one language only).
struct LanguagePageSet {
    const char* languageCode;  // as config.ini gives it, trimmed and upper case
    std::span<const PageEntry> pages;
    std::span<const uint16_t> treeItemCounts;
    // The number in the title keys of each tree group ("TREE_MENU_%d",
    // "TREE_MENU_%d_%d"); empty: the group's position. A set that leaves a
    // group out keeps the keys of the groups after it.
    std::span<const uint8_t> groupKeys = {};
};

// A tree item whose title is not its own "TREE_MENU_<group key>_<item>":
// the text of a key of its own (a page put in between the others, or a
// fixed title that has no place in the numbered keys).
struct TreeItemTitle {
    int group;
    int item;
    const char* key;
};

struct PluginModel {
    const char* moduleName;                 // the resource module's name
    std::span<const PageEntry> pages;       // in creation order
    std::span<const uint16_t> treeItemCounts;  // items per tree group
    plat::ModuleResources (*resources)();   // the module's dialog templates and images
    // The model's device data: its records and, through their virtual
    // decoder, the decoding of every reply the framework receives. The
    // object must live as long as the library (a function-local static);
    // without one the plug-in has the shared record set.
    HartDeviceData& (*deviceData)() = nullptr;
    // The model's part of code 168 (record sizes, choice tables, maker
    // limits), run after the shared tables are filled and before the pages
    // are created.
    void (*initialise)() = nullptr;
    // The title key numbers of the groups of pages/treeItemCounts (empty:
    // the group's position).
    std::span<const uint8_t> groupKeys = {};
    // Page sets of particular languages; every other language has the
    // model's pages above.
    std::span<const LanguagePageSet> languagePageSets = {};
    // The language code of config.ini is upper-cased as well as trimmed.
    bool upperCaseLanguageCode = false;
    // The language code when config.ini names none (null: none, English).
    const char* defaultLanguageCode = nullptr;

    // The part of the exchange buffer the tree description is written into
    // (cleared at code 168; at most kExchangeBufferCapacity) and the most
    // that code 1024 copies out of it.
    size_t exchangeBufferSize = marbolt::kExchangeBufferSize;
    size_t treeMenuCopyMax = marbolt::kTreeMenuCopyMax;
    // Title keys written after the item titles, which no item count covers.
    std::span<const char* const> extraTreeTitleKeys = {};
    // Items with a title key of their own, or a fixed title.
    std::span<const TreeItemTitle> itemTitleKeys = {};
    // A key the dictionary lacks gives an empty text (tree titles and
    // GetDictText) instead of the key itself.
    bool missingTextEmpty = false;
    // False: code 145 leaves the identity records alone (the model takes
    // its identity from the device's own replies) and still returns 1.
    bool storesHostIdentity = true;

    // Code 178: the probe's answer; a model that reads the device there
    // returns its send's result. None: 1.
    int32_t (*probe)() = nullptr;
    // Run before codes 169, 170, 173 and 174 look pages up: points the
    // slots whose page follows the device's state at that page
    // (PointSlotAt).
    void (*resolveSlots)() = nullptr;
    // Code 135 closes the pages in this order (indices into pages, creation
    // order); empty: in page-table order. Pages in no slot close last.
    std::span<const uint8_t> closeOrder = {};
    // Run by code 135 once every page is closed (a model's own resources
    // that live from code 168 to 135, such as a log file).
    void (*afterClose)() = nullptr;
    // The pages' font in points by language index: Chinese, other, Russian.
    std::array<int, 3> dialogFontPoints = {11, 11, 10};
    // The level framework's settings (plugin-core2); none for the first
    // framework's plug-ins.
    const pcore2::LevelForm* levelForm = nullptr;
};

// Defined once by every plug-in library.
const PluginModel& ThisPluginModel();

// The page set of a language code: the model's set for that code, else its
// own pages and tree.
LanguagePageSet PageSetFor(const PluginModel& model, const std::string& languageCode);

inline constexpr int kPageSlots = marbolt::kMaxTreeGroups * marbolt::kMaxTreeItems;

// The largest exchange buffer a model may ask for.
inline constexpr size_t kExchangeBufferCapacity = 8192;
// The exchange buffer that holds the tree description for code 1024; a
// model uses its first exchangeBufferSize bytes.
extern std::array<uint8_t, kExchangeBufferCapacity> g_ExchangeBuffer;
// 128 slots [group * 8 + item], each pointing to a page variable or null.
extern std::array<PageBase**, kPageSlots> g_PageTable;

// The page at an address; null for an address outside the table, an empty
// slot or a slot whose page is gone.
PageBase* PageAt(const marbolt::PageAddress& address);

// Points the slot {group, item} at the page of creation index pageIndex of
// the current page set (a slot resolver's step); an address outside the
// table or an index past the set changes nothing.
void PointSlotAt(int group, int item, size_t pageIndex);

// DLLFuncControl: every request code of the host.
int32_t DispatchPluginRequest(int32_t reserved, int32_t code, void* in, int32_t inLen, void* out, int32_t outMax,
                              int32_t* outLen);

// Code 168; returns the result of CreatePages.
int32_t InitPlugin(const marbolt::PluginInitBlock& block);
// Creates the pages that do not exist yet, fills the page table and writes
// the tree description. Returns 1.
int32_t CreatePages(const marbolt::PluginInitBlock& block);
// Code 135: closes every page; returns 0.
int32_t CloseAllPages();
// Code 145 and 160.
int32_t StoreHostIdentity(const marbolt::HostIdentityBlock& block);
int32_t DecodeHostIdentity(const uint8_t* cmd0Data);
// Command 0 through the host at the short address the device was connected
// at (the host's poll address); decodes the reply.
int32_t IdentifyAtPollAddress();

}  // namespace pcore

// The three exports of a first-generation plug-in library, forwarding to
// the framework. Put once into one source file of the plug-in.
#define PCORE_DEFINE_PLUGIN_EXPORTS()                                                                          \
    MARBOLT_EXPORT int32_t DLLFuncControl(int32_t reserved, int32_t code, void* in, int32_t inLen, void* out, \
                                          int32_t outMax, int32_t* outLen) {                                  \
        return pcore::DispatchPluginRequest(reserved, code, in, inLen, out, outMax, outLen);                   \
    }                                                                                                          \
    MARBOLT_EXPORT int32_t DataExchangeEx(int32_t reserved, int32_t code, void* in, int32_t inLen, void* out, \
                                          int32_t outMax, int32_t* outLen) {                                  \
        return DLLFuncControl(reserved, code, in, inLen, out, outMax, outLen);                                 \
    }                                                                                                          \
    MARBOLT_EXPORT int32_t SetExeFuncPointer(marbolt::HostCallback callback) {                                \
        pcore::g_HostCallback = callback;                                                                      \
        return 1;                                                                                              \
    }
