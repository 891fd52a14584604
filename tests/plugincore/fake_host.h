// A host callback for the plug-in framework tests: it stages requests as the
// host does (codes 131, 129, 130), answers command sends (128) from a
// scripted maker device, and records everything the plug-in asked for.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "plugincore/host_link.h"
#include "reply_builder.h"
#include "staged_request.h"

namespace pcore_test {

struct SentRequest {
    uint8_t command;
    std::vector<uint8_t> data;
};

inline float FloatAt(const std::vector<uint8_t>& d, size_t off) {
    const uint32_t bits = (uint32_t{d[off]} << 24) | (uint32_t{d[off + 1]} << 16) | (uint32_t{d[off + 2]} << 8) |
                          d[off + 3];
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

inline void PutFloat(std::vector<uint8_t>& d, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int k = 0; k < 4; ++k) d.push_back(static_cast<uint8_t>(bits >> (24 - 8 * k)));
}

// The maker's trim state and tables as a device keeps them.
struct MakerDevice {
    uint8_t flags = 0;
    uint8_t directions = 0;
    uint8_t tempCount = 0, pressureCount = 0, lineCount = 0, userCount = 0;
    std::array<std::array<float, 3>, 21> line{}, user{};
    std::array<float, 3> lower{}, upper{}, shift{};
    std::array<std::array<float, 3>, 11> temps{};
    std::array<std::array<float, 3>, 5> pressureRef{};
    std::array<std::array<std::array<float, 3>, 5>, 11> cells{};
    int tempStores = 0, lineStores = 0, userStores = 0;
    float density = 1.0f;
    uint8_t sensor[0x45] = {};

    std::array<float, 3>* Floats(uint8_t sub, uint8_t i1, uint8_t i2) {
        switch (sub) {
        case 0x04: return i1 < 21 ? &line[i1] : nullptr;
        case 0x05: return i1 < 21 ? &user[i1] : nullptr;
        case 0x06: return &lower;
        case 0x07: return &upper;
        case 0x09: return &shift;
        case 0x0B: return i1 < 11 ? &temps[i1] : nullptr;
        case 0x0C: return i1 < 5 ? &pressureRef[i1] : nullptr;
        case 0x0D: return i1 < 11 && i2 < 5 ? &cells[i1][i2] : nullptr;
        default: return nullptr;
        }
    }

    // Commands and sub-commands of a model answered before the ones above:
    // reply data, or nullopt to leave the request to them.
    std::function<std::optional<std::vector<uint8_t>>(uint8_t cmd, const std::vector<uint8_t>& req)> model;

    // Reply data to a command, or nullopt for no answer.
    std::optional<std::vector<uint8_t>> Answer(uint8_t cmd, const std::vector<uint8_t>& req) {
        if (model)
            if (auto r = model(cmd, req)) return r;
        if (cmd == 201 && req.size() >= 5) return Write(req);
        if (cmd == 202 && req.size() >= 5) return Read(req);
        if (cmd == 166) {
            // The density's sub-code, or the one asked for.
            std::vector<uint8_t> r = {req.empty() ? uint8_t{1} : req[0], 0x5B};
            PutFloat(r, density);
            return r;
        }
        if (cmd == 40) return req;
        // Any other command: zeros, as many as the longest layout read here
        // holds (a whole number of 6-byte device-variable slots), after the
        // code its request opens with where the reply repeats it (the
        // sub-code of 167, the guard pair of 132, 238 and 239).
        std::vector<uint8_t> r(36, 0);
        const size_t code = cmd == 167 ? 1 : cmd == 132 || cmd == 238 || cmd == 239 ? 2 : 0;
        std::copy_n(req.begin(), std::min(code, req.size()), r.begin());
        return r;
    }

    std::vector<uint8_t> Write(const std::vector<uint8_t>& q) {
        const uint8_t sub = q[2], p1 = q[3], p2 = q[4];
        switch (sub) {
        case 0x00: flags = p1; directions = p2; break;
        case 0x01: tempCount = p1; pressureCount = p2; break;
        case 0x02: lineCount = p1; break;
        case 0x03: userCount = p1; break;
        case 0xF9: ++tempStores; break;
        case 0xFA: ++lineStores; break;
        case 0xFB: ++userStores; break;
        default:
            if (auto* f = Floats(sub, p1, p2); f && q.size() >= 20) {
                *f = {FloatAt(q, 6), FloatAt(q, 11), FloatAt(q, 16)};
            } else if (sub < sizeof sensor) {
                sensor[sub] = p1;
            }
            break;
        }
        return q;  // a write reply echoes the request
    }

    // A read reply is a whole maker frame: the sub-command, two parameters
    // and three unit and float slots, the unused ones 0.
    std::vector<uint8_t> Read(const std::vector<uint8_t>& q) {
        std::vector<uint8_t> r = ReadBody(q);
        if (r.size() < 18) r.resize(18, 0);
        return r;
    }
    std::vector<uint8_t> ReadBody(const std::vector<uint8_t>& q) {
        const uint8_t sub = q[2], i1 = q[3], i2 = q[4];
        std::vector<uint8_t> r = {sub};
        switch (sub) {
        case 0x00: r.insert(r.end(), {flags, directions}); return r;
        case 0x01: r.insert(r.end(), {tempCount, pressureCount}); return r;
        case 0x02: r.push_back(lineCount); return r;
        case 0x03: r.push_back(userCount); return r;
        case 0xFF: r.insert(r.end(), {1, 2, 3}); return r;
        default: break;
        }
        r.insert(r.end(), {i1, i2});
        if (auto* f = Floats(sub, i1, i2)) {
            for (float v : *f) {
                r.push_back(sub == 0x0B ? 32 : 12);
                PutFloat(r, v);
            }
        } else if (sub < sizeof sensor) {
            r[1] = sensor[sub];
        }
        return r;
    }
};

class FakeHost {
public:
    FakeHost() {
        instance_ = this;
        pcore::g_HostCallback = &FakeHost::Callback;
    }
    ~FakeHost() {
        pcore::g_HostCallback = nullptr;
        instance_ = nullptr;
    }
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    MakerDevice device;
    std::vector<SentRequest> sent;
    std::vector<int32_t> codes;
    // Index of the send (0-based) that times out, or -1.
    int failSendAt = -1;
    // The step counts of the progress runs started.
    std::vector<int32_t> progressTotals;

    int Sends(uint8_t command, uint8_t sub) const {
        int n = 0;
        for (const SentRequest& s : sent) n += s.command == command && s.data.size() > 2 && s.data[2] == sub;
        return n;
    }

private:
    static int32_t Callback(int32_t, int32_t code, void* in, int32_t, void* out, int32_t outMax, int32_t* outLen) {
        return instance_->Handle(code, static_cast<uint8_t*>(in), static_cast<uint8_t*>(out), outMax, outLen);
    }

    int32_t Handle(int32_t code, uint8_t* in, uint8_t* out, int32_t outMax, int32_t* outLen) {
        codes.push_back(code);
        if (StageHostRequest(request_, code, in)) return 1;
        switch (code) {
        case marbolt::HostSendCommand: {
            const uint8_t cmd = in[0];
            const int index = static_cast<int>(sent.size());
            sent.push_back({cmd, request_});
            std::memset(out, 0, static_cast<size_t>(outMax));
            if (index == failSendAt) {
                *outLen = 0;
                return 0;
            }
            auto data = device.Answer(cmd, request_);
            if (!data) return 0;
            Frame f{};
            WriteLongReply(f, cmd, *data);
            std::memcpy(out, f.data(), std::min<size_t>(f.size(), static_cast<size_t>(outMax)));
            *outLen = 1;
            return 1;
        }
        case marbolt::HostStepProgress: return 1;
        case marbolt::HostStartProgress: {
            int32_t total = 0;
            std::memcpy(&total, in, sizeof total);
            progressTotals.push_back(total);
            return 1;
        }
        default: return 0;
        }
    }

    static inline FakeHost* instance_ = nullptr;
    std::vector<uint8_t> request_;
};

}  // namespace pcore_test
