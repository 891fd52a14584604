// A host callback for the plug-in's tests: records every call, answers
// Modbus requests with queued replies and keeps a progress bar the way the
// host's frame does (the step capped at the total).
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "marbolt/plugin_abi.h"
#include "plugincore/host_link.h"

namespace darvextest {

// Stands in for the host program: building a FakeHost installs a static callback in
// pcore::g_HostCallback, and Handle records each call before answering it. Modbus reads and writes
// take their answers from one queue in the order queued, so a test queues replies before it starts
// the traffic. The progress and communication state are plain members that a test can inspect.
// Only one instance may live at a time, because the callback finds it through a single static
// pointer.
struct HostCall {
    int32_t code;
    std::vector<uint8_t> in;  // the input as passed (inLen bytes; code 300: the four fields)
    int32_t inLen;
    int32_t outMax;
};

// The result is what the callback returns; the frame goes to the caller's buffer and stays empty
// for a failure.
struct QueuedReply {
    int32_t result;
    std::vector<uint8_t> frame;
};

class FakeHost {
public:
    FakeHost() {
        current_ = this;
        pcore::g_HostCallback = &FakeHost::Callback;
    }
    ~FakeHost() {
        // The callback goes first, since it uses current_ without a null check.
        pcore::g_HostCallback = nullptr;
        current_ = nullptr;
    }

    // A function-3 reply carrying data (byte count = its size).
    void ReplyRead(const std::vector<uint8_t>& data) {
        // Address 1, function 3, then the byte count in a single byte, so data must stay within
        // 255 bytes. Fourteen data bytes make a frame of 19.
        std::vector<uint8_t> f = {1, 3, static_cast<uint8_t>(data.size())};
        f.insert(f.end(), data.begin(), data.end());
        f.push_back(0);
        f.push_back(0);  // CRC bytes (the host checked them)
        replies.push_back({1, f});
    }
    void ReplyWriteOk() { replies.push_back({1, {1, 16, 0, 0, 0, 0, 0, 0}}); }
    void Fail() { replies.push_back({0, {}}); }

    std::vector<HostCall> Of(int32_t code) const {
        std::vector<HostCall> r;
        for (const auto& c : calls)
            if (c.code == code) r.push_back(c);
        return r;
    }
    std::vector<int32_t> Codes() const {
        std::vector<int32_t> r;
        for (const auto& c : calls) r.push_back(c.code);
        return r;
    }

    std::vector<HostCall> calls;
    std::deque<QueuedReply> replies;
    int32_t total = 0;
    int32_t step = 0;
    int32_t commState = 1;

private:
    static int32_t Callback(int32_t, int32_t code, void* in, int32_t inLen, void* out, int32_t outMax,
                            int32_t* outLen) {
        return current_->Handle(code, in, inLen, out, outMax, outLen);
    }
    int32_t Handle(int32_t code, void* in, int32_t inLen, void* out, int32_t outMax, int32_t* outLen) {
        HostCall call{code, {}, inLen, outMax};
        const auto* b = static_cast<const uint8_t*>(in);
        // A read request is copied by the size of its struct, not by inLen, so tests can copy a
        // whole ModbusReadRequest back out.
        if (code == marbolt::HostModbusRead && in) call.in.assign(b, b + sizeof(marbolt::ModbusReadRequest));
        else if (in && inLen > 0) call.in.assign(b, b + inLen);
        // Recorded before the answer is chosen, so failed and unserved calls are listed too.
        calls.push_back(call);
        const auto int32In = [&] {
            int32_t v = 0;
            if (in) std::memcpy(&v, in, 4);
            return v;
        };
        const auto int32Out = [&](int32_t v) {
            if (out) std::memcpy(out, &v, 4);
        };
        switch (code) {
        case marbolt::HostModbusRead:
        case marbolt::HostModbusWrite: {
            // An empty queue acts as a failed transfer and leaves out and outLen untouched.
            if (replies.empty()) return 0;
            const QueuedReply r = replies.front();
            replies.pop_front();
            if (out && outMax > 0 && !r.frame.empty())
                std::memcpy(out, r.frame.data(), std::min<size_t>(r.frame.size(), static_cast<size_t>(outMax)));
            // A read reports the full frame length, even if the copy above was cut to outMax; a
            // write reports 0 whatever its frame holds.
            if (outLen) *outLen = code == marbolt::HostModbusRead ? static_cast<int32_t>(r.frame.size()) : 0;
            return r.result;
        }
        case marbolt::HostStartProgress: total = int32In(); step = 0; return 1;
        case marbolt::HostGetProgressTotal: int32Out(total); return 1;
        case marbolt::HostGetProgressStep: int32Out(step); return 1;
        // With a total of 7, a step of 9 is kept as 7; a null input sets 0.
        case marbolt::HostSetProgressStep: step = std::min(in ? int32In() : 0, total); return 1;
        case marbolt::HostStepProgress: if (step < total) ++step; return 1;
        // The state comes back through outLen, not through the out buffer.
        case marbolt::HostGetCommState: if (outLen) *outLen = commState; return 1;
        case marbolt::HostSetBusy: commState = 2; return 1;
        case marbolt::HostSetIdle: commState = 1; return 1;
        default: return 0;
        }
    }
    static inline FakeHost* current_ = nullptr;
};

}  // namespace darvextest
