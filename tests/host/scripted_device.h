// A device stand-in on the master side of a pseudo-terminal: it collects
// each request the host writes (a HART frame, or an 8-byte Modbus read) and
// answers with whatever bytes the test's handler returns for it.
#pragma once

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "pty_line.h"

namespace hosttest {

using Bytes = std::vector<uint8_t>;

struct SeenRequest {
    Bytes bytes;  // as written, preambles included
    bool hart = true;
    bool longFrame = false;
    Bytes address;
    uint8_t command = 0;
    Bytes data;
    std::chrono::steady_clock::time_point at;
};

// A HART reply frame: 5 preambles, delimiter, address, command, count,
// status bytes, data, checksum.
inline Bytes HartReply(const Bytes& address, uint8_t command, uint8_t rc, uint8_t ds, const Bytes& data) {
    Bytes f(5, 0xFF);
    f.push_back(address.size() == 5 ? 0x86 : 0x06);
    f.insert(f.end(), address.begin(), address.end());
    f.push_back(command);
    f.push_back(static_cast<uint8_t>(data.size() + 2));
    f.push_back(rc);
    f.push_back(ds);
    f.insert(f.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (size_t i = 5; i < f.size(); ++i) sum ^= f[i];
    f.push_back(sum);
    return f;
}

// The reply to a request with the request's own address (master bit kept).
inline Bytes ReplyTo(const SeenRequest& r, uint8_t rc, const Bytes& data, uint8_t ds = 0) {
    return HartReply(r.address, r.command, rc, ds, data);
}

class ScriptedDevice {
public:
    using Handler = std::function<Bytes(const SeenRequest&)>;

    explicit ScriptedDevice(Handler h) : handler_(std::move(h)) {
        termios t{};
        tcgetattr(line_.Fd(), &t);
        cfmakeraw(&t);
        tcsetattr(line_.Fd(), TCSANOW, &t);
        thread_ = std::thread([this] { Run(); });
    }
    ~ScriptedDevice() {
        stop_ = true;
        thread_.join();
    }
    const std::string& Path() const { return line_.SlavePath(); }
    std::vector<SeenRequest> Requests() {
        std::lock_guard<std::mutex> l(m_);
        return seen_;
    }

private:
    // Length of a complete request at the start of buf, 0 while incomplete.
    static size_t Complete(const Bytes& buf, SeenRequest& r) {
        size_t i = 0;
        while (i < buf.size() && buf[i] == 0xFF) ++i;
        if (i == 0) {  // Modbus read request
            if (buf.size() < 8) return 0;
            r.hart = false;
            r.bytes.assign(buf.begin(), buf.begin() + 8);
            return 8;
        }
        if (i >= buf.size()) return 0;
        const bool lng = buf[i] & 0x80;
        const size_t alen = lng ? 5 : 1;
        const size_t head = i + 1 + alen + 2;
        if (buf.size() < head) return 0;
        const size_t total = head + buf[head - 1] + 1;
        if (buf.size() < total) return 0;
        r.longFrame = lng;
        r.address.assign(buf.begin() + i + 1, buf.begin() + i + 1 + alen);
        r.command = buf[i + 1 + alen];
        r.data.assign(buf.begin() + head, buf.begin() + total - 1);
        r.bytes.assign(buf.begin(), buf.begin() + total);
        return total;
    }

    void Run() {
        Bytes buf;
        while (!stop_) {
            pollfd p{line_.Fd(), POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            uint8_t tmp[512];
            ssize_t n = read(line_.Fd(), tmp, sizeof tmp);
            if (n <= 0) continue;
            buf.insert(buf.end(), tmp, tmp + n);
            SeenRequest r;
            while (size_t len = Complete(buf, r)) {
                r.at = std::chrono::steady_clock::now();
                buf.erase(buf.begin(), buf.begin() + static_cast<long>(len));
                {
                    std::lock_guard<std::mutex> l(m_);
                    seen_.push_back(r);
                }
                Bytes out = handler_(r);
                if (!out.empty() && write(line_.Fd(), out.data(), out.size()) < 0) break;
                r = SeenRequest{};
            }
        }
    }

    PtyLine line_;
    Handler handler_;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::vector<SeenRequest> seen_;
    std::thread thread_;
};

// Command-0 data of a HART 5 device (12 bytes).
inline Bytes Cmd0DataRev5(uint8_t mfr, uint8_t type, uint8_t swRev, Bytes id = {0x12, 0x34, 0x56}) {
    Bytes d = {0xFE, mfr, type, 5, 5, 3, swRev, 0x08, 0x00};
    d.insert(d.end(), id.begin(), id.end());
    return d;
}

// Command-0 data of a HART 7 device (22 bytes).
inline Bytes Cmd0DataRev7(uint16_t mfr, uint16_t type, uint8_t swRev, Bytes id = {0xAB, 0xCD, 0xEF}) {
    Bytes d = {0xFE, static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type), 5, 7, 2, swRev, 0x08, 0x00};
    d.insert(d.end(), id.begin(), id.end());
    d.insert(d.end(), {5, 4, 0x00, 0x01, 0x00, static_cast<uint8_t>(mfr >> 8), static_cast<uint8_t>(mfr), 0x60,
                       0xA7, 0x01});
    return d;
}

}  // namespace hosttest
