// The key test of the self-test page: the key byte the device reports and
// the texts it shows for the S, M and Z keys.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "page_e2e_fixture.h"

namespace pagee2e {

struct KeyCase {
    uint8_t keys;
    std::string s, m, z;
};

// Puts each case's key byte on the device with setKeys and waits for the
// page's S, M and Z texts (30011 to 30013) to show it.
template <class SetKeys>
void ExpectKeyStates(plat::HWND page, std::span<const KeyCase> cases, SetKeys setKeys) {
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(int(c.keys));
        setKeys(c.keys);
        EXPECT_TRUE(HostedPages::WaitFor([&] {
            return plat::GetDlgItemText(page, 30011) == c.s && plat::GetDlgItemText(page, 30012) == c.m &&
                   plat::GetDlgItemText(page, 30013) == c.z;
        }));
    }
}

}  // namespace pagee2e
