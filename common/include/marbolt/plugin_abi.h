// The binary interface between the host program and its plug-in libraries.
// Every block keeps its field order and types; pointers are pointer-sized and
// texts in blocks are UTF-16 (char16_t).
#pragma once

#include <cstddef>
#include <cstdint>

#define MARBOLT_EXPORT extern "C" __attribute__((visibility("default")))

namespace marbolt {

// Seven-argument shape shared by the host callback and the plug-in entries:
// reserved (0), code, input pointer, input length, output pointer,
// output capacity, pointer to output length (or a second result).
using HostCallback = int32_t (*)(int32_t reserved, int32_t code, void* in, int32_t inLen,
                                 void* out, int32_t outMax, int32_t* outLen);
using PluginEntry = HostCallback;

inline constexpr const char* kPluginEntryName = "DataExchangeEx";

// Services of the host callback.
enum HostCode : int32_t {
    HostSendCommand = 128,
    HostSetRequestByte = 129,
    HostSetRequestUInt32 = 130,
    HostBeginRequest = 131,
    HostSetBusy = 139,
    HostSetIdle = 140,
    HostGetCommState = 141,
    HostGetPollAddress = 143,
    HostSetRequestPackedAscii = 144,
    HostStartProgress = 149,
    HostGetProgressTotal = 150,
    HostGetProgressStep = 151,
    HostSetProgressStep = 152,
    HostStepProgress = 153,
    HostSetUniqueId = 154,
    HostIdentifyAtAddress = 155,
    HostSetAttempts = 158,
    HostCopyRequestData = 161,
    HostSendRawFrame = 162,
    HostRequestViewCommand1015 = 163,
    HostGetLastReply = 164,
    HostShowReadError = 165,
    HostRefreshTreeRoot = 166,
    HostNoEffect167 = 167,
    HostShowReadError176 = 176,
    HostModbusRead = 300,
    HostModbusWrite = 301,
};

// Requests of DataExchangeEx / DLLFuncControl.
enum PluginCode : int32_t {
    PluginCloseAllPages = 135,
    PluginNoOp = 136,
    PluginStoreIdentity = 145,
    PluginDecodeReply = 147,
    PluginPreTranslate = 157,
    PluginDecodeIdentityData = 160,
    PluginMarkStale = 163,
    PluginInit = 168,
    PluginShowPage = 169,
    PluginHideAllPages = 170,
    PluginStopVisiblePages = 171,
    PluginEnterPage = 173,
    PluginIsPageVisible = 174,
    PluginSetHostCallback = 175,
    PluginProbe = 178,
    PluginGetTreeMenu = 1024,
};

// Input of code 168. hostWindow is the platform window handle of the host's
// view (may be null); the dictionary base name starts right after the four
// int32 fields.
struct PluginInitBlock {
    void* hostWindow;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    char16_t dictName[500];
};
static_assert(offsetof(PluginInitBlock, x) == sizeof(void*));
static_assert(offsetof(PluginInitBlock, dictName) == sizeof(void*) + 16);

struct PageAddress {
    int32_t group;
    int32_t item;
};

inline constexpr int kMaxTreeGroups = 16;
inline constexpr int kMaxTreeItems = 8;
inline constexpr int kExchangeBufferSize = 4096;
inline constexpr int kTreeMenuCopyMax = 2048;

// Input of host code 144.
struct PackedAsciiRequest {
    int32_t startIndex;
    char* text;  // 8-bit text, padded and upper-cased in place by the host
    int32_t length;
};

// Output of host code 164: four header bytes, then the reply frame.
struct LastReplyInfo {
    uint8_t errorCode;
    uint8_t responseCode;
    uint8_t deviceStatus;
    uint8_t replyLength;
    uint8_t frame[252];
};
static_assert(sizeof(LastReplyInfo) == 256);

// Input of host code 300.
struct ModbusReadRequest {
    int32_t slave;
    int32_t function;
    int32_t startRegister;
    int32_t byteCount;
};

// Input of host code 145: int32 fields; [0] manufacturer, [1] device type,
// [7] and [8] two maker version values.
struct HostIdentityBlock {
    int32_t field[9];
};

inline constexpr int kHartReplyBufferSize = 256;

// Window messages.
inline constexpr uint32_t WM_USER_BASE = 0x0400;
inline constexpr uint32_t WM_PAGE_ENTER = WM_USER_BASE + 257;
inline constexpr uint32_t WM_PAGE_CLOSE = WM_USER_BASE + 258;
inline constexpr uint32_t WM_PAGE_STOP = WM_USER_BASE + 259;
inline constexpr uint32_t WM_PAGE_SAMPLE = WM_USER_BASE + 261;
inline constexpr uint32_t WM_PAGE_OPDONE = WM_USER_BASE + 262;
inline constexpr uint32_t WM_PAGE_KEYTEST = WM_USER_BASE + 263;
inline constexpr uint32_t WM_PAGE_ENTERKEY = WM_USER_BASE + 264;
// Typed numbers: an edit answers 1 when it takes only a number; a page,
// when the operation of the button whose id is wParam takes the number
// field whose window is lParam (they are checked before it starts; 0: any
// of the page's), answers the dictionary key of its input message for that
// field (a const char*), else 0.
inline constexpr uint32_t WM_NUMBER_FIELD = WM_USER_BASE + 270;
inline constexpr uint32_t WM_TAKES_NUMBERS = WM_USER_BASE + 271;
// The same question for an empty or blank text in the field: the key of the
// message the page shows for it, else 0 (the button takes no typed numbers
// there, or an empty field leaves that value as it is).
inline constexpr uint32_t WM_EMPTY_NUMBER = WM_USER_BASE + 272;

// Tree item data: -1 root, -2 group, group * 65536 + item for a page.
inline constexpr int32_t kTreeItemRoot = -1;
inline constexpr int32_t kTreeItemGroup = -2;
inline constexpr int32_t TreeItemData(int group, int item) { return group * 65536 + item; }

}  // namespace marbolt
