#include "address_poll.h"

#include <marbolt/packed_ascii.h>
#include <platform/text.h>

#include "host_dict.h"
#include "my_global.h"

namespace host {

void RunAddressPoll(int first, int last, std::atomic<int>& running, PollObserver& observer) {
    CMyHartComm& h = Global().hart;
    // Each answer re-addresses the master; the connected device (if any)
    // stays the one every later request goes to.
    const CMyHartComm::AddressedDevice connected = h.SaveAddressedDevice();
    running = 1;
    observer.Begin(last - first + 1);
    // One attempt per address keeps a search of silent addresses short.
    h.attempts = 1;
    for (int address = first; address <= last && running == 1; ++address) {
        observer.Step();
        h.BeginRequest(0);
        if (!h.IdentifyAtAddress(static_cast<uint8_t>(address))) continue;
        if (running != 1) break;
        h.BeginRequest(0);
        if (!h.SendLong(13)) continue;
        const std::string tag = marbolt::UnpackPackedAscii(h.tagBlock.data(), 6);
        observer.Found(address, plat::SafeFormat("%s %d: %s", GetDictText("address"), address, tag));
    }
    h.attempts = 3;
    h.RestoreAddressedDevice(connected);
    observer.End();
}

}  // namespace host
