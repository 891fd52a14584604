// The host callback and the command step.
#include "plugincore/host_link.h"

#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "marbolt/hart_errors.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/maker_commands.h"

namespace pcore {

marbolt::HostCallback g_HostCallback = nullptr;

namespace {

// Whether the last command step's reply came without the data its command
// holds as the plug-in's decoder found it.
bool g_LastReplyShort = false;

bool HostFoundShort() {
    marbolt::LastReplyInfo info{};
    int32_t len = 0;
    return CallHost(marbolt::HostGetLastReply, nullptr, 0, &info, sizeof(info), &len) == 1 &&
           info.errorCode == marbolt::hart::HartBadByteCount;
}

// The writes whose steps run now, innermost last, with their threads. Not a
// thread_local: this code is linked into plug-ins that are unloaded while the
// program runs, and a thread's storage of an unloaded library is left behind
// in that thread.
std::mutex g_ScopesMutex;
std::vector<std::pair<std::thread::id, WriteWarningScope*>> g_Scopes;

// The innermost write whose steps run on this thread, if any.
WriteWarningScope* ThisThreadsWrite() {
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(g_ScopesMutex);
    for (auto it = g_Scopes.rbegin(); it != g_Scopes.rend(); ++it)
        if (it->first == self) return it->second;
    return nullptr;
}

// The reply of the last command step that failed in the operation running
// now or, after it, until the next begins; outside an operation, of the
// step before. A transfer that goes on after a failed step (the remaining
// points of a table, the other half of a trim) or reads the device again
// before it tells of its failure names the failure that decided it, not
// the reply of the request it sent last.
std::mutex g_FailureMutex;
marbolt::LastReplyInfo g_HeldFailure{};
bool g_FailureHeld = false;
int g_OperationDepth = 0;

void NoteBusyChange(int32_t code) {
    if (code == marbolt::HostSetBusy) BeginDeviceOperation();
    else if (code == marbolt::HostSetIdle) EndDeviceOperation();
}

void NoteStepOutcome(bool failed) {
    marbolt::LastReplyInfo info{};
    if (failed) {
        int32_t len = 0;
        if (CallHost(marbolt::HostGetLastReply, nullptr, 0, &info, sizeof(info), &len) != 1) info = {};
    }
    std::lock_guard<std::mutex> lock(g_FailureMutex);
    if (failed) {
        g_HeldFailure = info;
        g_FailureHeld = true;
    } else if (g_OperationDepth == 0) {
        g_FailureHeld = false;
    }
}

}  // namespace

void BeginDeviceOperation() {
    std::lock_guard<std::mutex> lock(g_FailureMutex);
    if (g_OperationDepth++ == 0) g_FailureHeld = false;
}

void EndDeviceOperation() {
    std::lock_guard<std::mutex> lock(g_FailureMutex);
    if (g_OperationDepth > 0) --g_OperationDepth;
}

bool HeldStepFailure(marbolt::LastReplyInfo& info) {
    std::lock_guard<std::mutex> lock(g_FailureMutex);
    if (g_FailureHeld) info = g_HeldFailure;
    return g_FailureHeld;
}

bool IsHartReadCommand(uint8_t command) {
    static constexpr uint8_t kReads[] = {0,  1,  2,  3,  7,  8,  9,  11, 12, 13, 14, 15, 16, 20, 21,
                                         33, 48, 50, 54, 57, 61, 63, 70, 76, 78, 80, 110};
    for (const uint8_t c : kReads)
        if (c == command) return true;
    return false;
}

bool HartDeviceData::OnlyReads(uint8_t command) const {
    // The basic settings' maker reads beside 166: fault current direction,
    // display variables, alarm and saturation currents.
    constexpr uint8_t kSettingsReads[] = {162, 164, 189};
    for (const uint8_t c : kSettingsReads)
        if (c == command) return true;
    return IsHartReadCommand(command) || command == kCmdMakerRead || command == kCmdReadAdditional;
}

WriteWarningScope::WriteWarningScope() {
    std::lock_guard<std::mutex> lock(g_ScopesMutex);
    g_Scopes.emplace_back(std::this_thread::get_id(), this);
}

WriteWarningScope::~WriteWarningScope() {
    std::lock_guard<std::mutex> lock(g_ScopesMutex);
    for (auto it = g_Scopes.begin(); it != g_Scopes.end(); ++it)
        if (it->second == this) {
            g_Scopes.erase(it);
            break;
        }
}

bool LastReplyShort() { return g_LastReplyShort || HostFoundShort(); }

int32_t ToleratedStep(int32_t result) { return result == 1 || !LastReplyShort() ? 1 : 0; }

int32_t CallHost(int32_t code, void* in, int32_t inLen, void* out, int32_t outMax, int32_t* outLen) {
    if (!g_HostCallback) return 0;
    NoteBusyChange(code);
    int32_t dummy = 0;
    return g_HostCallback(0, code, in, inLen, out, outMax, outLen ? outLen : &dummy);
}

HartRequest& HartRequest::Byte(uint8_t b) {
    items_.push_back({length_, false, b, 0.0f});
    length_ = static_cast<uint8_t>(length_ + 1);
    return *this;
}

HartRequest& HartRequest::Float(float f) {
    items_.push_back({length_, true, 0, f});
    length_ = static_cast<uint8_t>(length_ + 4);
    return *this;
}

std::vector<uint8_t> HartRequest::WireBytes() const {
    std::vector<uint8_t> out(length_, 0);
    for (const Item& it : items_) {
        if (!it.isFloat) {
            out[it.index] = it.byte;
            continue;
        }
        uint32_t bits;
        std::memcpy(&bits, &it.value, 4);
        for (int k = 0; k < 4; ++k) out[it.index + k] = static_cast<uint8_t>(bits >> (24 - 8 * k));
    }
    return out;
}

uint8_t HostPollAddress() {
    int32_t pollAddress = 0;
    CallHost(marbolt::HostGetPollAddress, nullptr, 0, nullptr, 0, &pollAddress);
    return static_cast<uint8_t>(pollAddress & 0x3F);
}

int32_t SetHostAttempts(int32_t attempts) {
    uint8_t n = static_cast<uint8_t>(attempts);
    return CallHost(marbolt::HostSetAttempts, &n, 1);
}

int32_t StageRequest(const HartRequest& request) {
    uint8_t length = request.Length();
    if (CallHost(marbolt::HostBeginRequest, &length, 1) != 1) return 0;
    for (const HartRequest::Item& it : request.Items()) {
        if (it.isFloat) {
            // Index, then the float's bits in this machine's memory order;
            // the host writes them most significant byte first.
            uint8_t block[5];
            block[0] = it.index;
            uint32_t bits;
            std::memcpy(&bits, &it.value, 4);
            std::memcpy(block + 1, &bits, 4);
            if (CallHost(marbolt::HostSetRequestUInt32, block, 5) != 1) return 0;
        } else {
            uint8_t block[2] = {it.index, it.byte};
            if (CallHost(marbolt::HostSetRequestByte, block, 2) != 1) return 0;
        }
    }
    return 1;
}

int32_t RunCommandStep(uint8_t command, const HartRequest& request, uint8_t* reply, bool stepProgress) {
    HartReplyBuffer own{};
    uint8_t* buffer = reply ? reply : own;
    if (StageRequest(request) != 1) return 0;
    int32_t replyLength = 0;
    int32_t result = CallHost(marbolt::HostSendCommand, &command, 1, buffer, marbolt::kHartReplyBufferSize,
                              &replyLength);
    // The host takes only code 0 as success; a write's warning is a step
    // done, its reply decoded as any other.
    WriteWarningScope* const write = result != 1 ? ThisThreadsWrite() : nullptr;
    const bool warned = write && !g_DeviceData.OnlyReads(command) && IsLongFrameReply(buffer) &&
                        IsHartWarningResponse(buffer[kLongFrameResponseCode]);
    if (warned) result = 1;
    // A reply without the data its command's layout holds failed as a
    // communication failure does: nothing it lacks is taken as read. The
    // model's own least length (what the request asked for) is checked
    // first, then what its decoder reads.
    const std::vector<uint8_t> sent = request.WireBytes();
    const bool whole = result != 1 || !IsLongFrameReply(buffer) ||
                       (ReplyHoldsItsLayout(command, sent, buffer) &&
                        DecodeHartResponse(command, buffer, marbolt::kHartReplyBufferSize, g_DeviceData, sent));
    g_LastReplyShort = !whole;
    if (warned && whole) write->Add({command, buffer[kLongFrameResponseCode]});
    NoteStepOutcome(!whole || result != 1);
    if (stepProgress) CallHost(marbolt::HostStepProgress);
    return whole ? result : 0;
}

}  // namespace pcore
