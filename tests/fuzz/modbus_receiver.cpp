// The Modbus master's receiver fed any bytes in chunks of any size against
// a request of any slave, function and start register: first the request's
// six bytes and the chunk size, then the line's bytes.
#include <algorithm>
#include <array>
#include <vector>

#include "fuzz_support.h"
#include "my_modbus_comm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    host::CMyModbusComm m;
    std::vector<uint8_t> request(6);
    for (uint8_t& b : request) b = in.U8();
    const uint16_t crc = host::ModbusCrc(request.data(), request.size());
    request.push_back(static_cast<uint8_t>(crc));
    request.push_back(static_cast<uint8_t>(crc >> 8));
    const size_t chunk = 1 + in.U8() % 64;
    m.ArmReceiver(request);
    fuzz::FeedInChunks(m, in.Rest(), chunk);
    (void)m.FrameResult();
    std::array<uint8_t, 600> reply{};
    const int n = m.ReplyLength();
    if (n < 0 || n > 2048) fuzz::Finding("reply length " + std::to_string(n));
    std::memcpy(reply.data(), m.ReplyFrame(), std::min<size_t>(reply.size(), static_cast<size_t>(n)));
    return 0;
}
