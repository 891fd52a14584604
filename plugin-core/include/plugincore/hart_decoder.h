// The HART reply decoder: stores the values of a reply into the device
// variables. Pages never parse replies themselves; after a transaction they
// read the variables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "marbolt/plugin_abi.h"
#include "plugincore/hart_variables.h"

namespace pcore {

// Positions in a long-frame reply as the host copies it (from the delimiter).
inline constexpr size_t kLongFrameByteCount = 7;
inline constexpr size_t kLongFrameResponseCode = 8;
inline constexpr size_t kLongFrameDeviceStatus = 9;
inline constexpr size_t kLongFrameData = 10;
// A short frame has four address bytes fewer.
inline constexpr size_t kShortFrameByteCount = 3;
inline constexpr size_t kShortFrameResponseCode = 4;
inline constexpr size_t kShortFrameData = 6;

// True when a reply with this response code carries no command data: a
// communication error (bit 7) or a command error. Success (0) and the
// warnings (8 to 15, 24 to 31, 96 to 127) carry data.
bool IsHartErrorResponse(uint8_t responseCode);

// Decodes a long-frame reply to command into data: the reply status always;
// the command's values only when the response code is not an error, and
// only the fields that lie wholly within the reply's byte count, so a short
// reply leaves the variables it does not carry as they were. False when the
// reply's data end before a field of the command's layout (the layout the
// model's decoder reads): a short reply, which is a failed transaction.
// Data after the layout are ignored. request: the data bytes of the request
// the reply answers, where known; a list with one slot per code asked for
// (33, 233) is read for those codes alone.
bool DecodeHartResponse(uint8_t command, const uint8_t* frame, size_t frameLen = marbolt::kHartReplyBufferSize,
                        HartDeviceData& data = g_DeviceData, std::span<const uint8_t> request = {});

// False when a long-frame reply without an error response code holds less
// data than the model's device data needs for the command and its request
// (HartDeviceData::LeastReplyData): a failed transaction.
bool ReplyHoldsItsLayout(uint8_t command, std::span<const uint8_t> request, const uint8_t* frame,
                         size_t frameLen = marbolt::kHartReplyBufferSize, const HartDeviceData& data = g_DeviceData);

// False when a long-frame reply without an error response code answers
// another request than the one sent (HartDeviceData::AnswersRequest: a maker
// reply of another sub-command or table index): a failed transaction.
bool ReplyAnswersRequest(uint8_t command, std::span<const uint8_t> request, const uint8_t* frame,
                         size_t frameLen = marbolt::kHartReplyBufferSize, const HartDeviceData& data = g_DeviceData);

// One device variable of a reply made of 6-byte slots {device-variable
// code, unit, float} (commands 33 and 233): the records its code fills; a
// null unit record ignores the unit.
struct DeviceVariableSlot {
    uint8_t code;
    HartVariable* unit;
    HartVariable* value;
};
// Stores every slot of the reply whose code is listed (the slots asked
// for, at most `most`: ReplyData::SlotsAsked); other codes are skipped. A
// slot asked for that the byte count cuts off, or no slot at all, makes the
// reply short; bytes after the slots asked for are ignored.
void DecodeDeviceVariableSlots(const detail::ReplyData& r, std::span<const DeviceVariableSlot> slots,
                               size_t most = SIZE_MAX);

// Decodes command-0 reply data (d[0] the expansion code, d[4] the universal
// revision) of dataLen bytes: revisions 5 and 7; any other stores nothing.
// False when the data end before the revision's layout does.
bool DecodeCmd0Response(const uint8_t* d, size_t dataLen, HartDeviceData& data = g_DeviceData);

// Decodes a reply frame whatever its form: a long frame goes to
// DecodeHartResponse; a short-frame reply to command 0 (the identity paths)
// to DecodeCmd0Response on its data; anything else is ignored. False for a
// short reply, as DecodeHartResponse.
bool DecodeReplyFrame(uint8_t command, const uint8_t* frame, size_t frameLen = marbolt::kHartReplyBufferSize,
                      HartDeviceData& data = g_DeviceData);

}  // namespace pcore
