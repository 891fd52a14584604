// The plug-in's boundary: the dispatcher behind DataExchangeEx, the
// start-up work of codes 178 and 168 (resources, dictionary, pages, tree),
// the page table that maps the host's tree onto the pages and the closing
// of code 135.
#pragma once

#include <array>
#include <cstdint>

#include "marbolt/plugin_abi.h"
#include "platform/ui_types.h"

namespace pcore {
class PageBase;
}

namespace darvex {

inline constexpr size_t kExchangeBufferSize = 8192;
inline constexpr size_t kTreeMenuCopyMax = 2048;
inline constexpr size_t kTreeTextMaxChars = 32;
inline constexpr int kPageSlots = marbolt::kMaxTreeGroups * marbolt::kMaxTreeItems;

// Cleared by code 178; the tree description after code 168.
extern std::array<uint8_t, kExchangeBufferSize> g_ExchangeBuffer;
// [group * 8 + item]: the address of a page variable, or null.
extern std::array<pcore::PageBase**, kPageSlots> g_PageTable;
extern plat::HWND g_HostWnd;

int32_t DLLFuncControl(int32_t reserved, int32_t code, void* in, int32_t inLen, void* out, int32_t outMax,
                       int32_t* outLen);

// Code 178: reads 0x202C to 0x202F; on success clears the exchange buffer
// and makes the font and brush of the pages. Returns the read's result.
int32_t ProbeDevice();
// Code 168.
int32_t InitPlugin(const marbolt::PluginInitBlock& block);
// Code 169's slot switch: {0,1} and {1,0} show the level pages while the
// stored meter type is 0, else the temperature pages.
void PointSwitchableSlots();
// Code 135: waits for a running operation, then closes every page.
int32_t ClosePages();
// The page of a slot; null for an empty slot or an address outside the table.
pcore::PageBase* PageAt(const marbolt::PageAddress& address);

}  // namespace darvex
