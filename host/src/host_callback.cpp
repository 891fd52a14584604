#include "host_callback.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <marbolt/packed_ascii.h>

#include "host_ui.h"
#include "my_global.h"

namespace host {

namespace {

using marbolt::kHartReplyBufferSize;

// Plug-ins declare their buffers' sizes in the length arguments. The host
// never reads or writes past what they declare, and never writes more than
// the block a service defines, whatever capacity is claimed.

// A fixed-size input: present, and not declared shorter than needed (a
// length of 0 or less means "not given", as the plug-ins were written).
bool InputOk(const void* in, int32_t inLen, int32_t need, int32_t code) {
    if (!in) {
        std::fprintf(stderr, "host callback %d: no input block\n", code);
        return false;
    }
    if (inLen > 0 && inLen < need) {
        std::fprintf(stderr, "host callback %d: input of %d bytes, %d needed\n", code, inLen, need);
        return false;
    }
    return true;
}

size_t Capacity(int32_t outMax, size_t blockSize) {
    return outMax <= 0 ? 0 : std::min<size_t>(static_cast<size_t>(outMax), blockSize);
}

void SetOutLen(int32_t* outLen, int32_t v) {
    if (outLen) *outLen = v;
}

// Writes a 32-bit output when there is room (an unspecified capacity of 0
// counts as room: such callers pass an int32).
void WriteInt32Out(void* out, int32_t outMax, int32_t v) {
    if (out && (outMax <= 0 || outMax >= 4)) std::memcpy(out, &v, 4);
}

int32_t ReplyOut(int32_t result, void* out, int32_t outMax, int32_t* outLen) {
    const size_t cap = Capacity(outMax, kHartReplyBufferSize);
    if (out && cap) {
        std::memset(out, 0, cap);
        Global().hart.CopyReply(static_cast<uint8_t*>(out), cap);
    }
    SetOutLen(outLen, result);
    return result;
}

int32_t SendCommand(int32_t, int32_t code, void* in, int32_t inLen, void* out, int32_t outMax, int32_t* outLen) {
    if (!InputOk(in, inLen, 1, code)) return ReplyOut(0, out, outMax, outLen);
    return ReplyOut(Global().hart.SendLong(*static_cast<uint8_t*>(in)), out, outMax, outLen);
}

int32_t SendRawFrame(int32_t, int32_t code, void* in, int32_t inLen, void* out, int32_t outMax, int32_t* outLen) {
    if (!in || inLen <= 0) {
        std::fprintf(stderr, "host callback %d: raw frame without its length\n", code);
        return ReplyOut(0, out, outMax, outLen);
    }
    // ReplyOut hands the reply to the caller, so the master needs no buffer of its own.
    const int r = Global().hart.SendRawFrame(static_cast<uint8_t*>(in), static_cast<size_t>(inLen), nullptr, 0);
    return ReplyOut(r, out, outMax, outLen);
}

int32_t CopyRequestData(int32_t, int32_t, void* in, int32_t inLen, void*, int32_t, int32_t*) {
    if (in && inLen > 0) {
        auto& h = Global().hart;
        std::memcpy(in, h.RequestData(), std::min<size_t>(static_cast<size_t>(inLen), h.RequestLength()));
    }
    return 1;
}

int32_t IdentifyAtAddress(int32_t, int32_t code, void* in, int32_t inLen, void* out, int32_t outMax,
                          int32_t* outLen) {
    if (!InputOk(in, inLen, 1, code)) return ReplyOut(0, out, outMax, outLen);
    auto& h = Global().hart;
    h.BeginRequest(0);
    return ReplyOut(h.IdentifyAtAddress(*static_cast<uint8_t*>(in)), out, outMax, outLen);
}

int32_t SetAttempts(int32_t, int32_t code, void* in, int32_t inLen, void*, int32_t, int32_t*) {
    if (!InputOk(in, inLen, 1, code)) return 0;
    Global().hart.attempts = *static_cast<uint8_t*>(in);
    return 1;
}

int32_t SetRequestByte(int32_t, int32_t code, void* in, int32_t inLen, void*, int32_t, int32_t*) {
    if (!InputOk(in, inLen, 2, code)) return 0;
    auto* b = static_cast<uint8_t*>(in);
    Global().hart.SetRequestByte(b[0], b[1]);
    return 1;
}

int32_t SetRequestUInt32(int32_t, int32_t code, void* in, int32_t inLen, void*, int32_t, int32_t*) {
    if (!InputOk(in, inLen, 5, code)) return 0;
    auto* b = static_cast<uint8_t*>(in);
    uint32_t v;
    std::memcpy(&v, b + 1, 4);
    Global().hart.SetRequestUInt32(b[0], v);
    return 1;
}

int32_t SetRequestPackedAscii(int32_t, int32_t code, void* in, int32_t inLen, void*, int32_t, int32_t*) {
    if (!InputOk(in, inLen, static_cast<int32_t>(sizeof(marbolt::PackedAsciiRequest)), code)) return 0;
    marbolt::PackedAsciiRequest req;
    std::memcpy(&req, in, sizeof req);
    if (!req.text || req.length < 0) return 0;
    // A HART request carries at most 255 data bytes: 340 characters packed.
    const size_t n = std::min<size_t>(static_cast<size_t>(req.length), 340);
    const size_t have = strnlen(req.text, n);
    std::memset(req.text + have, ' ', n - have);
    // The caller sees its text as it was sent: padded and upper-cased.
    std::transform(req.text, req.text + n, req.text, marbolt::UpperPackedAsciiChar);
    uint8_t packed[255];
    const size_t count = marbolt::PackPackedAscii(req.text, n, packed);
    auto& h = Global().hart;
    for (size_t i = 0; i < count; ++i)
        h.SetRequestByte(static_cast<uint8_t>(req.startIndex + static_cast<int32_t>(i)), packed[i]);
    return 1;
}

int32_t BeginRequest(int32_t, int32_t code, void* in, int32_t inLen, void*, int32_t, int32_t*) {
    if (!InputOk(in, inLen, 1, code)) return 0;
    Global().hart.BeginRequest(*static_cast<uint8_t*>(in));
    return 1;
}

int32_t ReadInt32In(const void* in) {
    int32_t v = 0;
    if (in) std::memcpy(&v, in, 4);
    return v;
}

int32_t StartProgress(int32_t, int32_t code, void* in, int32_t inLen, void*, int32_t, int32_t*) {
    if (!InputOk(in, inLen, 4, code)) return 0;
    Ui().Send(UiTarget::Frame, kMsgProgressStart, static_cast<uintptr_t>(ReadInt32In(in)), 0);
    return 1;
}

int32_t AskFrameInt(uint32_t msg, void* out, int32_t outMax) {
    int32_t v = 0;
    Ui().Send(UiTarget::Frame, msg, 0, reinterpret_cast<intptr_t>(&v));
    WriteInt32Out(out, outMax, v);
    return 1;
}

int32_t GetProgressTotal(int32_t, int32_t, void*, int32_t, void* out, int32_t outMax, int32_t*) {
    return AskFrameInt(kMsgProgressGetTotal, out, outMax);
}

int32_t GetProgressStep(int32_t, int32_t, void*, int32_t, void* out, int32_t outMax, int32_t*) {
    return AskFrameInt(kMsgProgressGetStep, out, outMax);
}

int32_t SetProgressStep(int32_t, int32_t code, void* in, int32_t inLen, void*, int32_t, int32_t*) {
    if (in && !InputOk(in, inLen, 4, code)) return 0;
    Ui().Send(UiTarget::Frame, kMsgProgressSetStep, static_cast<uintptr_t>(ReadInt32In(in)), 0);
    return 1;
}

int32_t StepProgress(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t*) {
    Ui().Send(UiTarget::Frame, kMsgProgressStep, 0, 0);
    return 1;
}

int32_t SetBusy(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t*) {
    SetCommStateBusy();
    return 1;
}

int32_t SetIdle(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t*) {
    SetCommStateIdle();
    return 1;
}

int32_t GetCommStateCb(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t* outLen) {
    SetOutLen(outLen, PeekCommState());
    return 1;
}

int32_t GetPollAddress(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t* outLen) {
    SetOutLen(outLen, Global().hart.PollAddress());
    return 1;
}

int32_t SetUniqueId(int32_t, int32_t code, void* in, int32_t inLen, void*, int32_t, int32_t*) {
    if (!InputOk(in, inLen, 5, code)) return 0;
    Global().hart.SetUniqueId(static_cast<uint8_t*>(in));
    return 1;
}

int32_t RequestViewCommand1015(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t*) {
    Ui().Send(UiTarget::View, kMsgViewCommand, kViewIgnored1015, 0);
    return 1;
}

int32_t GetLastReply(int32_t, int32_t, void*, int32_t, void* out, int32_t outMax, int32_t* outLen) {
    auto& h = Global().hart;
    const uint8_t header[4] = {h.ErrorCode(), h.ResponseCode(), h.DeviceStatus(), h.ReplyLength()};
    // An unspecified capacity gets the four header bytes only.
    const size_t cap = outMax <= 0 ? 4 : Capacity(outMax, sizeof(marbolt::LastReplyInfo));
    if (out) {
        auto* o = static_cast<uint8_t*>(out);
        std::memcpy(o, header, std::min<size_t>(cap, 4));
        if (cap > 4 && h.ErrorCode() != HartTimeout)
            std::memcpy(o + 4, h.ReplyFrame(), std::min<size_t>(cap - 4, h.ReplyLength()));
    }
    SetOutLen(outLen, h.ErrorCode());
    return 1;
}

int32_t ShowReadError(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t*) {
    Ui().MessageBox("Read error", "", plat::MB_OK);
    return 1;
}

int32_t RefreshTreeRoot(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t* outLen) {
    SetOutLen(outLen, 1);
    Ui().Send(UiTarget::Frame, kMsgRefreshTreeRoot, 0, 0);
    return 1;
}

int32_t NoEffect(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t*) { return 1; }

constexpr size_t kModbusReplyMax = 2048;

int32_t ModbusRead(int32_t, int32_t code, void* in, int32_t inLen, void* out, int32_t outMax, int32_t* outLen) {
    if (!InputOk(in, inLen, static_cast<int32_t>(sizeof(marbolt::ModbusReadRequest)), code)) return 0;
    marbolt::ModbusReadRequest rq;
    std::memcpy(&rq, in, sizeof rq);
    int32_t len = 0;
    int r = Global().modbus.ReadRegisters(static_cast<uint8_t>(rq.slave), static_cast<uint8_t>(rq.function),
                                          static_cast<uint16_t>(rq.startRegister),
                                          static_cast<uint16_t>(rq.byteCount), static_cast<uint8_t*>(out),
                                          out ? Capacity(outMax, kModbusReplyMax) : 0, &len);
    SetOutLen(outLen, len);
    return r;
}

int32_t ModbusWrite(int32_t, int32_t code, void* in, int32_t inLen, void* out, int32_t outMax, int32_t* outLen) {
    SetOutLen(outLen, 0);
    auto* b = static_cast<uint8_t*>(in);
    if (!b || inLen < 7 || inLen < 7 + b[6]) {
        std::fprintf(stderr, "host callback %d: write request of %d bytes is shorter than its byte count\n", code,
                     inLen);
        return 0;
    }
    int32_t len = 0;
    return Global().modbus.WriteRegisters(b[0], b[1], static_cast<uint16_t>(b[2] << 8 | b[3]),
                                          static_cast<uint16_t>(b[4] << 8 | b[5]), b[6], b + 7,
                                          static_cast<uint8_t*>(out), out ? Capacity(outMax, kModbusReplyMax) : 0,
                                          &len);
}

}  // namespace

const HostCallbackEntry g_HostCallbackTable[27] = {
    {marbolt::HostSendCommand, SendCommand},
    {marbolt::HostSendRawFrame, SendRawFrame},
    {marbolt::HostCopyRequestData, CopyRequestData},
    {marbolt::HostIdentifyAtAddress, IdentifyAtAddress},
    {marbolt::HostSetAttempts, SetAttempts},
    {marbolt::HostSetRequestByte, SetRequestByte},
    {marbolt::HostSetRequestUInt32, SetRequestUInt32},
    {marbolt::HostSetRequestPackedAscii, SetRequestPackedAscii},
    {marbolt::HostBeginRequest, BeginRequest},
    {marbolt::HostStartProgress, StartProgress},
    {marbolt::HostGetProgressTotal, GetProgressTotal},
    {marbolt::HostGetProgressStep, GetProgressStep},
    {marbolt::HostSetProgressStep, SetProgressStep},
    {marbolt::HostStepProgress, StepProgress},
    {marbolt::HostSetBusy, SetBusy},
    {marbolt::HostSetIdle, SetIdle},
    {marbolt::HostGetCommState, GetCommStateCb},
    {marbolt::HostGetPollAddress, GetPollAddress},
    {marbolt::HostSetUniqueId, SetUniqueId},
    {marbolt::HostRequestViewCommand1015, RequestViewCommand1015},
    {marbolt::HostGetLastReply, GetLastReply},
    {marbolt::HostShowReadError, ShowReadError},
    {marbolt::HostShowReadError176, ShowReadError},
    {marbolt::HostRefreshTreeRoot, RefreshTreeRoot},
    {marbolt::HostNoEffect167, NoEffect},
    {marbolt::HostModbusRead, ModbusRead},
    {marbolt::HostModbusWrite, ModbusWrite},
};

int32_t DispatchHostCallback(int32_t reserved, int32_t code, void* in, int32_t inLen, void* out, int32_t outMax,
                             int32_t* outLen) {
    for (const auto& e : g_HostCallbackTable)
        if (e.code == code) return e.handler(reserved, code, in, inLen, out, outMax, outLen);
    return 0;
}

}  // namespace host
