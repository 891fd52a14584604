// The maker's protocol values: device families, guard bytes and the
// authenticity handshake. They are defined here once and used by the host,
// the plug-ins and the simulated device alike, so that both ends agree.
#pragma once

#include <array>
#include <cstdint>

namespace marbolt::maker {

// Manufacturer codes and device types of the four families that get the
// guarded identification query after command 0.
inline constexpr uint16_t kOwnManufacturer = 0x60A7;   // with universal revision 7
inline constexpr uint16_t kSecondManufacturer = 0x00E1; // with universal revision 5
inline constexpr uint16_t kThirdManufacturer = 0x00E2;
inline constexpr uint16_t kThirdDeviceType = 0x00C5;
inline constexpr uint16_t kFourthManufacturer = 0x00E3;
inline constexpr uint16_t kFourthDeviceType = 0x00D2;

// True when a device with this identity gets the guarded 202 query.
constexpr bool IsGuardedFamily(uint16_t manufacturer, uint16_t deviceType, uint8_t universalRevision) {
    return (manufacturer == kOwnManufacturer && universalRevision == 7) ||
           (manufacturer == kSecondManufacturer && universalRevision == 5) ||
           (manufacturer == kThirdManufacturer && deviceType == kThirdDeviceType) ||
           (manufacturer == kFourthManufacturer && deviceType == kFourthDeviceType);
}

// Two-byte guard prefix of the maker commands 201 and 202.
inline constexpr std::array<uint8_t, 2> kMakerGuard = {0x5A, 0xC3};
// Sub-command of 202 that reports the version bytes.
inline constexpr uint8_t kVersionQuerySub = 0xFF;
// The fixed 5-byte argument of the guarded identification query (202).
inline constexpr std::array<uint8_t, 5> kGuardedQuery = {kMakerGuard[0], kMakerGuard[1], kVersionQuerySub, 0x00,
                                                         0x00};

// The level transmitters' service PIN: the marker byte 2 of the write form
// of command 169 (PIN code and validity time), and the sub-command of maker
// command 201 that sets a new service PIN.
inline constexpr uint8_t kServicePinWriteMarker = 0xFE;
inline constexpr uint8_t kServicePinSetSub = 0x5A;

// The level transmitters' automatic-configuration mode: parameter 0x40 of
// the guarded parameter write (145), set to enter the mode and cleared to
// leave it.
inline constexpr uint8_t kAutoConfigModeParameter = 0x40;
inline constexpr uint8_t kAutoConfigModeEnter = 0x01;
inline constexpr uint8_t kAutoConfigModeLeave = 0x00;
// Sub-command of maker command 201 that reports the signal check's result.
inline constexpr uint8_t kSignalResultSub = 0x50;

// Guard pair leading commands 240 and 132.
inline constexpr std::array<uint8_t, 2> kGuard240 = {0xA5, 0x3C};
// Guard pair leading commands 238 and 239 (and their replies).
inline constexpr std::array<uint8_t, 2> kGuard238 = {0x7E, 0x81};
// A 239 request of the guard's first byte and this selector asks for the
// polynomial-coefficient block; a device without that block answers with
// its custom-unit block.
inline constexpr uint8_t kCoefficientBlockSelector = 0x5C;

// The second maker family (PraxoT4 and the models built on it) reads its
// custom display unit, unit factor and medium density with command 239
// (request: the maker guard prefix) and writes them with command 238, whose
// request and reply open with a pattern byte and a layout marker.
inline constexpr uint8_t kPattern238 = kMakerGuard[0];
inline constexpr uint8_t kLayoutCustomUnit = 0x01;  // text 2-7, factor 8-11
inline constexpr uint8_t kLayoutDensity = 0x02;     // density 2-5
// Bytes of the two 238 requests (and replies).
inline constexpr int kCustomUnit238Length = 17;
inline constexpr int kDensity238Length = 6;

// Authenticity handshake of command 253.
inline constexpr std::array<uint8_t, 2> kChallengeMarker = {0xC9, 0x35};
inline constexpr std::array<uint8_t, 3> kDeviceMarker = {0x51, 0x52, 0x4F};
inline constexpr char kReferenceText[15] = "QORVAT-GENUINE";  // 14 characters compared

// 16-bit check value of the challenge over its bytes 3 to 12.
constexpr uint16_t ChallengeCheck(const uint8_t* challenge15) {
    uint16_t crc = 0xFFFF;
    for (int i = 3; i < 13; ++i) {
        crc ^= static_cast<uint16_t>(challenge15[i]) << 8;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

// Local date and time as the challenge carries them.
struct ChallengeTime {
    uint8_t year;  // years since 2000
    uint8_t month, day, hour, minute, second;
};

inline constexpr uint8_t kChallengeCommand = 253;
inline constexpr int kChallengeLength = 15;

// The 15-byte challenge of command 253: marker, command number, the three
// bytes of the device identifier, date and time, their byte sum, and the
// check value over bytes 3 to 12, most significant byte first.
constexpr std::array<uint8_t, kChallengeLength> BuildChallenge(uint32_t deviceId, ChallengeTime t) {
    std::array<uint8_t, kChallengeLength> c{};
    c[0] = kChallengeMarker[0];
    c[1] = kChallengeMarker[1];
    c[2] = kChallengeCommand;
    c[3] = static_cast<uint8_t>(deviceId >> 16);
    c[4] = static_cast<uint8_t>(deviceId >> 8);
    c[5] = static_cast<uint8_t>(deviceId);
    c[6] = t.year;
    c[7] = t.month;
    c[8] = t.day;
    c[9] = t.hour;
    c[10] = t.minute;
    c[11] = t.second;
    c[12] = static_cast<uint8_t>(t.year + t.month + t.day + t.hour + t.minute + t.second);
    const uint16_t check = ChallengeCheck(c.data());
    c[13] = static_cast<uint8_t>(check >> 8);
    c[14] = static_cast<uint8_t>(check);
    return c;
}

// The seven check words the device answers: word 0 from the challenge's
// check value, each later word from the previous word and two challenge bytes.
constexpr std::array<uint16_t, 7> ExpectedCheckWords(const uint8_t* challenge15) {
    std::array<uint16_t, 7> w{};
    uint16_t v = static_cast<uint16_t>(ChallengeCheck(challenge15) ^ 0x5AA5);
    w[0] = v;
    for (int k = 1; k < 7; ++k) {
        uint16_t mix = static_cast<uint16_t>((challenge15[3 + k] << 8) | challenge15[4 + k]);
        v = static_cast<uint16_t>(((v << 3) | (v >> 13)) ^ mix ^ (0x1357 * k));
        w[k] = v;
    }
    return w;
}

}  // namespace marbolt::maker
