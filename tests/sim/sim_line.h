// Test side of the simulated line: the pseudo-terminal opened as the
// program would open its serial port, raw bytes in and out, and a small
// HART frame builder and reply reader written for the tests on their own.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "field_simulator.h"

namespace simtest {

using Bytes = std::vector<uint8_t>;

class PtyLine {
public:
    PtyLine() = default;
    explicit PtyLine(const std::string& path) { Open(path); }
    ~PtyLine() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Open(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) return false;
        termios t{};
        ::tcgetattr(fd_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(fd_, TCSANOW, &t);
        return true;
    }
    bool Write(const Bytes& b) {
        size_t off = 0;
        while (off < b.size()) {
            const ssize_t n = ::write(fd_, b.data() + off, b.size() - off);
            if (n <= 0) return false;
            off += static_cast<size_t>(n);
        }
        return true;
    }
    // Bytes until the line has been quiet for quietMs after the first byte
    // (or until done says the bytes are complete), or nothing when no byte
    // comes within firstMs.
    template <class Done>
    Bytes Read(int firstMs, int quietMs, Done done) {
        Bytes out;
        int wait = firstMs;
        for (;;) {
            if (!out.empty() && done(out)) return out;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, wait) <= 0) return out;
            uint8_t buf[512];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) return out;
            out.insert(out.end(), buf, buf + n);
            wait = quietMs;
        }
    }
    Bytes Read(int firstMs = 5000, int quietMs = 200) {
        return Read(firstMs, quietMs, [](const Bytes&) { return false; });
    }
    // Writes a request and reads until a complete HART reply came (or the
    // line went quiet, for replies that are meant to be broken).
    Bytes Transact(const Bytes& request, int firstMs = 5000);

private:
    int fd_ = -1;
};

inline uint8_t Xor(const Bytes& b, size_t from = 0) {
    uint8_t x = 0;
    for (size_t i = from; i < b.size(); ++i) x ^= b[i];
    return x;
}

// Request with five preambles; address is one byte (short) or five (long).
inline Bytes HartRequest(const Bytes& address, uint8_t command, const Bytes& data = {}) {
    Bytes f(5, 0xFF);
    f.push_back(address.size() == 5 ? 0x82 : 0x02);
    f.insert(f.end(), address.begin(), address.end());
    f.push_back(command);
    f.push_back(static_cast<uint8_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(Xor(f, 5));
    return f;
}

struct HartReply {
    uint8_t command = 0, responseCode = 0xFF, deviceStatus = 0xFF;
    Bytes data;
};

// A well-formed reply (at least two preambles, delimiter 0x06 or 0x86,
// right byte count and checksum), or nothing.
inline std::optional<HartReply> ParseReply(const Bytes& b) {
    size_t i = 0;
    while (i < b.size() && b[i] == 0xFF) ++i;
    if (i < 2 || i >= b.size() || (b[i] != 0x06 && b[i] != 0x86)) return std::nullopt;
    const size_t start = i, addr = b[i] == 0x86 ? 5 : 1;
    if (b.size() < start + addr + 5) return std::nullopt;
    HartReply r;
    r.command = b[start + 1 + addr];
    const size_t count = b[start + 2 + addr];
    if (count < 2 || b.size() != start + addr + 3 + count + 1) return std::nullopt;
    if (Xor(Bytes(b.begin() + static_cast<long>(start), b.end() - 1)) != b.back()) return std::nullopt;
    r.responseCode = b[start + 3 + addr];
    r.deviceStatus = b[start + 4 + addr];
    r.data.assign(b.begin() + static_cast<long>(start + 5 + addr), b.end() - 1);
    return r;
}

inline Bytes FloatBytes(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return {uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
}
inline float FloatAt(const Bytes& b, size_t i) {
    const uint32_t u = (uint32_t(b[i]) << 24) | (uint32_t(b[i + 1]) << 16) | (uint32_t(b[i + 2]) << 8) | b[i + 3];
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
inline Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes PtyLine::Transact(const Bytes& request, int firstMs) {
    EXPECT_TRUE(Write(request));
    return Read(firstMs, 200, [](const Bytes& b) { return ParseReply(b).has_value(); });
}

// Long addresses of the built-in models as a primary master sends them.
inline const Bytes kPraxoPAddress = {0xA0, 0xA1, 0x0A, 0x1B, 0x2C};
inline const Bytes kHart5Address = {0xA6, 0x03, 0x00, 0x12, 0x34};

// A simulator with the given models on one line and the test's end of it.
class SimLineTest : public ::testing::Test {
protected:
    void Serve(const std::vector<std::pair<std::string, uint8_t>>& models, sim::LineOptions options = {}) {
        sim_ = std::make_unique<sim::FieldSimulator>(options);
        for (const auto& [name, address] : models) sim_->AddModel(name, address);
        std::string error;
        ASSERT_TRUE(sim_->Start(&error)) << error;
        sim_->SetTimeRunning(false);
        ASSERT_TRUE(line_.Open(sim_->PortPath()));
    }
    // A long-frame transaction that must give a well-formed reply.
    HartReply Long(const Bytes& address, uint8_t command, const Bytes& data = {}) {
        auto r = ParseReply(line_.Transact(HartRequest(address, command, data)));
        EXPECT_TRUE(r.has_value()) << "command " << int(command);
        return r.value_or(HartReply{});
    }

    std::unique_ptr<sim::FieldSimulator> sim_;
    PtyLine line_;
};

}  // namespace simtest
