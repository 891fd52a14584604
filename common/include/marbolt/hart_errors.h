// The error code the host's HART master keeps for the last request (byte 0
// of the host's last-reply block, code 164), how a reply's response code
// maps to it, and the key of its text in the dictionary "hart.dct" that
// every plug-in generation shares.
#pragma once

#include <array>
#include <cstdint>

namespace marbolt::hart {

inline constexpr const char* kErrorDictionary = "hart.dct";

enum HartErrorCode : uint8_t {
    HartOk = 0,
    HartBadDelimiter = 3,
    HartBadAddress = 4,
    HartBadCommand = 5,
    HartBadByteCount = 6,
    HartBadChecksum = 7,
    HartTimeout = 8,
    HartCommErrorOther = 9,
    HartShortFrameNotZero = 10,
    HartPortClosed = 11,
    HartCommVerticalParity = 12,
    HartCommOverrun = 13,
    HartCommFraming = 14,
    HartCommLongitudinalParity = 15,
    HartCommBit2Or0 = 16,
    HartCommBufferOverflow = 17,
    // 18 to 23: response codes 2 to 7; 24 to 31: response codes 9 to 16;
    // 32: response code 28.
    HartResponseFirst = 18,
    HartResponseBusy = 33,
    HartResponseNotImplemented = 34,
    HartResponseOther = 35,
};

// The error code for a reply's response code (0 for success). Communication
// errors (bit 7) are tested in a fixed order and the first match decides.
constexpr uint8_t HartErrorForResponse(uint8_t rc) {
    if (rc == 0) return HartOk;
    if (rc & 0x80) {
        if (rc >= 0xC0) return HartCommVerticalParity;
        if (rc & 0x20) return HartCommOverrun;
        if (rc & 0x10) return HartCommFraming;
        if (rc & 0x08) return HartCommLongitudinalParity;
        if (rc & 0x04) return HartCommBit2Or0;
        if (rc & 0x02) return HartCommBufferOverflow;
        if (rc & 0x01) return HartCommBit2Or0;
        return HartCommErrorOther;
    }
    if (rc >= 2 && rc <= 7) return static_cast<uint8_t>(16 + rc);
    if (rc >= 9 && rc <= 16) return static_cast<uint8_t>(15 + rc);
    if (rc == 28) return 32;
    if (rc == 32) return HartResponseBusy;
    if (rc == 64) return HartResponseNotImplemented;
    return HartResponseOther;
}

// Whether the device answered the request and refused it with a response
// code of its own (not a communication error it saw on the line).
constexpr bool IsDeviceRefusal(uint8_t errorCode) {
    return errorCode >= HartResponseFirst && errorCode <= HartResponseOther;
}

// The "hart.dct" key of an error code; 0 and codes above 35 have
// "comm_state_error". The keys are the dictionary's as they stand.
constexpr const char* HartErrorKey(uint8_t errorCode) {
    constexpr std::array<const char*, 36> kKeys = {
        "comm_state_error",  // 0
        "long_addr_is_0x00",
        "long_addr_is_0xFF",
        "frame_limit_error",
        "frame_addr_error",
        "cmd_num_error",
        "data_len_error",
        "checksum_error",
        "no_response",
        "reply_stat_err",
        "frame_type_err",  // 10
        "com_handle_err",
        "parity_err",
        "uart_overwrite",
        "frame_err",
        "l_parity_err",
        "reserved",
        "buffer_overflow",
        "invalid_selection",
        "passed_parameter_too_large",
        "passed_parameter_too_small",  // 20
        "too_few_data_bytes_recieved",
        "cmd_err",
        "in_write_protect_mode",
        "apply_too_high",
        "apply_too_low",
        "excess_correction",
        "upper_end_low",
        "upper_low_over",
        "span_too_small",
        "invalid_data",  // 30
        "command_disabled",
        "analog_output_over",
        "busy",
        "rinvalid_selection",
        "undefined_error",  // 35
    };
    return errorCode < kKeys.size() ? kKeys[errorCode] : kKeys[0];
}

}  // namespace marbolt::hart
