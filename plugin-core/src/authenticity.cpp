// Device identification and the maker's authenticity handshake.
#include "plugincore/authenticity.h"

#include <cstring>
#include <ctime>

#include "platform/sync.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/hart_variables.h"
#include "plugincore/host_link.h"
#include "plugincore/maker_commands.h"

namespace pcore {

namespace mk = marbolt::maker;

namespace {

std::array<uint8_t, mk::kChallengeLength> g_LastChallenge{};
bool g_HaveChallenge = false;

// tm_year counts from 1900 and tm_mon from 0, so a date in March 2025 gives 125 % 100 = 25 and 2 +
// 1 = 3.
mk::ChallengeTime LocalClock() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {static_cast<uint8_t>(local.tm_year % 100), static_cast<uint8_t>(local.tm_mon + 1),
            static_cast<uint8_t>(local.tm_mday), static_cast<uint8_t>(local.tm_hour),
            static_cast<uint8_t>(local.tm_min), static_cast<uint8_t>(local.tm_sec)};
}

ChallengeClock g_Clock = LocalClock;

// Command 0 without a request; a short-frame reply (a device that answers
// at its poll address) carries its data from byte 6.
int32_t ReadIdentity() {
    HartReplyBuffer reply{};
    const int32_t result = RunCommandStep(0, HartRequest{}, reply);
    if (result == 1 && !IsLongFrameReply(reply))
        DecodeCmd0Response(reply + kShortFrameData, sizeof(reply) - kShortFrameData);
    return result;
}

int32_t SendChallenge() {
    const HartDeviceData& d = g_DeviceData;
    // The id is put together high byte first: raw bytes 12 34 56 (hex) give 0x123456.
    const uint32_t id = (static_cast<uint32_t>(d.DeviceId.raw[0]) << 16) |
                        (static_cast<uint32_t>(d.DeviceId.raw[1]) << 8) | d.DeviceId.raw[2];
    // Kept because CheckDeviceAuthenticity works out the expected check words from these same
    // bytes, clock reading included.
    g_LastChallenge = mk::BuildChallenge(id, g_Clock());
    g_HaveChallenge = true;
    HartRequest request;
    request.Bytes(g_LastChallenge);
    return RunCommandStep(mk::kChallengeCommand, request);
}

}  // namespace

const std::array<uint8_t, mk::kChallengeLength>& LastChallenge() { return g_LastChallenge; }

// A null clock restores LocalClock.
void SetChallengeClockForTesting(ChallengeClock clock) { g_Clock = clock ? clock : LocalClock; }

// Returns 0 on a match, 1 when the challenge exchange fails, 2 for the marker, 3 for the reference
// text, and 4 + k for the first wrong check word k (0 to 6). Code 4 also stands for no challenge
// sent yet.
int32_t CheckDeviceAuthenticity() {
    HartDeviceData& d = g_DeviceData;
    // One stale record is enough for a new challenge; with all four fresh, the stored answers are
    // compared without any exchange.
    if (d.AuthMarker.IsStale() || d.AuthTextB.IsStale() || d.AuthTextA.IsStale() || d.AuthFlag.IsStale()) {
        if (SendChallenge() != 1) return 1;
    }
    if (std::memcmp(d.AuthMarker.TextBytes(), mk::kDeviceMarker.data(), mk::kDeviceMarker.size()) != 0) return 2;
    if (std::memcmp(d.AuthTextB.TextBytes(), mk::kReferenceText, 14) != 0) return 3;
    // Check words are only meaningful against a challenge this plug-in sent.
    if (!g_HaveChallenge) return 4;
    const auto expected = mk::ExpectedCheckWords(g_LastChallenge.data());
    const uint8_t* words = d.AuthTextA.TextBytes();
    for (int k = 0; k < 7; ++k) {
        // Each word arrives high byte first: 0x12, 0x34 is 0x1234.
        const uint16_t got = static_cast<uint16_t>((words[2 * k] << 8) | words[2 * k + 1]);
        if (got != expected[k]) return 4 + k;
    }
    return 0;
}

// Returns 1 for success, the reverse of CheckDeviceAuthenticity; elapsedMs may be null and is left
// untouched on failure.
int32_t VerifyDeviceAuthenticity(uint32_t* elapsedMs) {
    const uint32_t start = plat::GetTickCount();
    // The identity comes first because the challenge is built from DeviceId.
    if (g_DeviceData.DeviceId.IsStale()) {
        if (ReadIdentity() != 1) return 0;
    }
    if (g_MakerModel.checksAuthenticity && CheckDeviceAuthenticity() != 0) return 0;
    // Unsigned subtraction stays right across a counter wrap: 0x10 - 0xFFFFFFF0 is 32.
    if (elapsedMs) *elapsedMs = plat::GetTickCount() - start;
    return 1;
}

}  // namespace pcore
