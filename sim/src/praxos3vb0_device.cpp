#include "praxos3vb0_device.h"

namespace sim {

PraxoS3VB0Device::PraxoS3VB0Device(const HartIdentity& identity) : PraxoT4Device("PraxoS3VB0", identity) {
    SetTableSizes(21, 11, 11, 11);
}

HartReply PraxoS3VB0Device::MakerRead(const Bytes& r) {
    HartReply reply = PraxoT4Device::MakerRead(r);
    if (r.size() >= 3 && r[2] >= 0x40 && r[2] <= 0x44 && reply.responseCode == rc::kSuccess && reply.data.size() > 1)
        reply.data[1] = 1;
    return reply;
}

}  // namespace sim
