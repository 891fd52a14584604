// The search over HART short addresses: command 0 at each address and, for
// every device that answers, command 13 for its tag.
#pragma once

#include <atomic>
#include <string>

namespace host {

class PollObserver {
public:
    virtual ~PollObserver() = default;
    virtual void Begin(int total) = 0;  // number of addresses
    virtual void Step() = 0;            // one address started
    virtual void Found(int address, const std::string& line) = 0;
    virtual void End() = 0;
};

// Runs on the poll thread until last is done or running turns 0. Devices
// are listed as "<address text> <address>: <tag>" with the tag's 8
// characters, trailing spaces kept. Restores 3 attempts and the device the
// master was addressing (see CMyHartComm::SaveAddressedDevice) at the end.
void RunAddressPoll(int first, int last, std::atomic<int>& running, PollObserver& observer);

}  // namespace host
