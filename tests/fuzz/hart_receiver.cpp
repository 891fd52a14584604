// The HART master's receiver fed any bytes in chunks of any size, as the
// serial read thread hands them over: first the armed command, the poll
// address, the unique id and the chunk size, then the line's bytes.
#include <array>

#include "fuzz_support.h"
#include "my_hart_comm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    host::CMyHartComm h;
    const uint8_t command = in.U8();
    h.SetPollAddress(in.U8() & 0x3F);
    uint8_t id[5];
    for (uint8_t& b : id) b = in.U8();
    h.SetUniqueId(id);
    const size_t chunk = 1 + in.U8() % 64;
    h.ArmReceiver(command);
    fuzz::FeedInChunks(h, in.Rest(), chunk);
    std::array<uint8_t, 300> reply{};
    h.CopyReply(reply.data(), reply.size());
    (void)h.ReceiverResult();
    (void)h.ErrorCode();
    return 0;
}
