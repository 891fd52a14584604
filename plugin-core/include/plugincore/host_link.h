// The plug-in's one way to the device: the host callback handed over by the
// host, and the command step every device request of the plug-in runs
// through (stage the request data, send, decode a valid reply).
#pragma once

#include <cstdint>
#include <vector>

#include "marbolt/plugin_abi.h"

namespace pcore {

// Set by the host (request code 175 or SetExeFuncPointer); null until then.
extern marbolt::HostCallback g_HostCallback;

// One call of the host callback; 0 (failure) while no callback is set.
int32_t CallHost(int32_t code, void* in = nullptr, int32_t inLen = 0, void* out = nullptr, int32_t outMax = 0,
                 int32_t* outLen = nullptr);

// The data bytes of one HART request, staged in the host byte by byte
// (host code 129) and float by float (code 130, most significant byte first
// on the wire).
class HartRequest {
public:
    struct Item {
        uint8_t index;
        bool isFloat;
        uint8_t byte;
        float value;
    };

    HartRequest& Byte(uint8_t b);
    HartRequest& Float(float f);
    template <typename Range>
    HartRequest& Bytes(const Range& bytes) {
        for (uint8_t b : bytes) Byte(b);
        return *this;
    }

    uint8_t Length() const { return length_; }
    const std::vector<Item>& Items() const { return items_; }
    // The request data as it goes on the wire.
    std::vector<uint8_t> WireBytes() const;

private:
    std::vector<Item> items_;
    uint8_t length_ = 0;
};

// The short (poll) address the host's HART master talks to: the one of
// the last connect (host code 143).
uint8_t HostPollAddress();

// The number of attempts the host's HART master makes for each following
// transaction (host code 158).
int32_t SetHostAttempts(int32_t attempts);

// Stages a request in the host: code 131 with the length, then 129 / 130.
int32_t StageRequest(const HartRequest& request);

// A reply buffer as the host fills it (from the delimiter on).
using HartReplyBuffer = uint8_t[marbolt::kHartReplyBufferSize];

// True for a long-frame reply (delimiter with bit 7 set).
inline bool IsLongFrameReply(const uint8_t* reply) { return (reply[0] & 0x80) != 0; }

// One command step: stage the request, send the command (host code 128)
// into reply (or a buffer of its own when null), decode the reply when the
// host reported success and it is a long frame, and, when stepProgress is
// set, advance the host's progress bar (code 153). Returns the host's
// result of the send (1 success), or 0 for a reply whose data end before
// its command's layout does (a short reply is a failed transaction).
int32_t RunCommandStep(uint8_t command, const HartRequest& request, uint8_t* reply = nullptr,
                       bool stepProgress = false);

// Response codes 8 and 14 are warnings: the device carried the command out
// (set to the nearest possible value, span too small, ...).
inline bool IsHartWarningResponse(uint8_t responseCode) { return responseCode == 8 || responseCode == 14; }

// The universal and common-practice commands that only read (identity,
// variables, settings, status): their warnings fail the step even within a
// write, as everywhere else, as do those of the model's own reads
// (HartDeviceData::OnlyReads).
bool IsHartReadCommand(uint8_t command);

// A warning a step of a write met: the command and its response code.
struct StepWarning {
    uint8_t command;
    uint8_t responseCode;
};

// While one lives on a thread, the command steps of that thread are a
// write's: a reply with a warning response code that holds its command's
// data is a step done (result 1) and its warning is kept here, unless the
// command only reads (g_DeviceData.OnlyReads). Outside one
// such a reply fails the step as the host reported it.
class WriteWarningScope {
public:
    WriteWarningScope();
    ~WriteWarningScope();
    WriteWarningScope(const WriteWarningScope&) = delete;
    WriteWarningScope& operator=(const WriteWarningScope&) = delete;

    const std::vector<StepWarning>& Warnings() const { return warnings_; }
    void Add(StepWarning w) { warnings_.push_back(w); }

private:
    std::vector<StepWarning> warnings_;
};

// What the host kept of the reply of the last command step that failed in
// the operation running now or ended last (false when none failed): what
// its failure box names, whatever the operation sent after it.
bool HeldStepFailure(marbolt::LastReplyInfo& info);
// An operation of the plug-in's on the device: a page worker's operation,
// or what it brackets with the host's busy and idle (codes 139, 140).
// Operations may nest; the outermost that begins forgets the failure held
// from before.
void BeginDeviceOperation();
void EndDeviceOperation();
class DeviceOperation {
public:
    DeviceOperation() { BeginDeviceOperation(); }
    ~DeviceOperation() { EndDeviceOperation(); }
    DeviceOperation(const DeviceOperation&) = delete;
    DeviceOperation& operator=(const DeviceOperation&) = delete;
};

// Whether the last command step failed on a reply short of its command's
// data (found by the plug-in's decoder or by the host).
bool LastReplyShort();
// The result of a read that does not decide its operation (what fails
// stays as it was): 1, unless it failed on a short reply, which stops the
// operation as any failed read does (0).
int32_t ToleratedStep(int32_t result);

}  // namespace pcore
