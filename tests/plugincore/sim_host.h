// A host callback in front of a simulated device model, without a line: it
// stages requests as the host does (codes 131, 129, 130), hands command
// sends (128) to the model's own command handlers, frames the answer as a
// long-frame reply, and records every code and command it was asked for.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "maker_device.h"
#include "models.h"
#include "plugincore/host_link.h"
#include "reply_builder.h"
#include "staged_request.h"

namespace pcore_test {

class SimHost {
public:
    explicit SimHost(const std::string& model = "PraxoP") {
        device_.reset(dynamic_cast<sim::HartDevice*>(sim::ModelRegistry::Instance().Create(model).release()));
        instance_ = this;
        pcore::g_HostCallback = &SimHost::Callback;
    }
    ~SimHost() {
        pcore::g_HostCallback = nullptr;
        instance_ = nullptr;
    }
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    sim::HartDevice& Device() { return *device_; }
    sim::MakerHartDevice& Maker() { return dynamic_cast<sim::MakerHartDevice&>(*device_); }

    std::vector<int32_t> Codes() {
        std::lock_guard<std::mutex> l(m_);
        return codes_;
    }
    std::vector<uint8_t> Commands() {
        std::lock_guard<std::mutex> l(m_);
        return commands_;
    }
    // The data bytes of each command sent (code 128), in order.
    std::vector<std::vector<uint8_t>> RequestData() {
        std::lock_guard<std::mutex> l(m_);
        return requestData_;
    }
    void Clear() {
        std::lock_guard<std::mutex> l(m_);
        codes_.clear();
        commands_.clear();
        requestData_.clear();
        progressTotals_.clear();
    }
    // The step counts of the progress runs started (code 149).
    std::vector<int32_t> ProgressTotals() {
        std::lock_guard<std::mutex> l(m_);
        return progressTotals_;
    }
    std::vector<int32_t> ProgressSet() {
        std::lock_guard<std::mutex> l(m_);
        return progressSet_;
    }
    // The host's progress bar as codes 150 and 151 report it.
    int32_t progressStep = 0;
    int32_t progressTotal = 0;
    // The device does not answer this command (a time-out).
    int silentCommand = -1;
    // The device does not answer the send of this index (0-based, counted
    // from the last Clear).
    int silentSendAt = -1;
    // What the host returns for those unanswered sends: 0, or a host error
    // code of its own (neither 0 nor 1).
    int32_t silentResult = 0;
    int commState = 1;
    // The host's poll address (code 143): where the device was connected.
    int32_t pollAddress = 0;
    // The error code of the last request as code 164 reports it.
    uint8_t lastError = 0;
    // Changes the device's reply to a command before the host hands it on.
    std::function<void(uint8_t command, sim::HartReply& reply)> changeReply;

private:
    static int32_t Callback(int32_t, int32_t code, void* in, int32_t, void* out, int32_t outMax, int32_t* outLen) {
        return instance_->Handle(code, static_cast<uint8_t*>(in), static_cast<uint8_t*>(out), outMax, outLen);
    }

    int32_t Handle(int32_t code, uint8_t* in, uint8_t* out, int32_t outMax, int32_t* outLen) {
        std::lock_guard<std::mutex> l(m_);
        codes_.push_back(code);
        if (StageHostRequest(request_, code, in)) return 1;
        switch (code) {
        case marbolt::HostSendCommand: {
            const uint8_t cmd = in[0];
            commands_.push_back(cmd);
            requestData_.push_back(request_);
            if (out) std::memset(out, 0, static_cast<size_t>(outMax));
            if (cmd == silentCommand || static_cast<int>(requestData_.size()) - 1 == silentSendAt) return silentResult;
            sim::HartReply reply = device_->Handle(cmd, request_);
            if (changeReply) changeReply(cmd, reply);
            if (reply.silent) return 0;
            Frame f{};
            WriteLongReply(f, cmd, reply.data, reply.responseCode);
            if (out) std::memcpy(out, f.data(), std::min<size_t>(f.size(), static_cast<size_t>(outMax)));
            if (outLen) *outLen = 1;
            return reply.responseCode == 0 ? 1 : 0;
        }
        case marbolt::HostIdentifyAtAddress: {
            // Command 0 in a short frame at the address.
            commands_.push_back(0);
            if (out) std::memset(out, 0, static_cast<size_t>(outMax));
            if (!device_->MatchesShortAddress(in[0])) return 0;
            const sim::Bytes data = device_->Command0Data();
            Frame f{};
            f[0] = 0x06;
            f[1] = static_cast<uint8_t>(0x80 | in[0]);
            f[2] = 0;
            f[3] = static_cast<uint8_t>(data.size() + 2);
            std::memcpy(f.data() + 6, data.data(), data.size());
            if (out) std::memcpy(out, f.data(), std::min<size_t>(f.size(), static_cast<size_t>(outMax)));
            return 1;
        }
        case marbolt::HostGetLastReply:
            if (out && outMax > 0) {
                std::memset(out, 0, static_cast<size_t>(outMax));
                out[0] = lastError;
            }
            if (outLen) *outLen = lastError;
            return 1;
        case marbolt::HostGetPollAddress:
            if (outLen) *outLen = pollAddress;
            return 1;
        case marbolt::HostGetCommState:
            if (outLen) *outLen = commState;
            return 1;
        case marbolt::HostGetProgressStep:
            if (out) std::memcpy(out, &progressStep, 4);
            return 1;
        case marbolt::HostGetProgressTotal:
            if (out) std::memcpy(out, &progressTotal, 4);
            return 1;
        case marbolt::HostStartProgress: {
            int32_t v = 0;
            if (in) std::memcpy(&v, in, 4);
            progressTotals_.push_back(v);
            return 1;
        }
        case marbolt::HostSetProgressStep: {
            int32_t v = 0;
            if (in) std::memcpy(&v, in, 4);
            progressSet_.push_back(v);
            return 1;
        }
        default: return 1;
        }
    }

    std::unique_ptr<sim::HartDevice> device_;
    std::mutex m_;
    std::vector<int32_t> codes_;
    std::vector<uint8_t> commands_;
    std::vector<std::vector<uint8_t>> requestData_;
    std::vector<uint8_t> request_;
    std::vector<int32_t> progressSet_;
    std::vector<int32_t> progressTotals_;
    static inline SimHost* instance_ = nullptr;
};

}  // namespace pcore_test
