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

// The self-test page of a level model whose page fixture is PageTest.
template <class PageTest>
class SelfTestPageTest : public PageTest {
protected:
    using PageTest::PageTest;
    static constexpr int kRead = 2016, kStart = 3001, kStop = 19044;
    // The page at (group, item), settled; its entry sends nothing.
    plat::HWND OpenSelfTest(int group, int item) {
        const size_t before = this->sim.Requests().size();
        const plat::HWND page = this->Open(group, item);
        if (!page) return nullptr;
        if (!this->WaitFor(this->Settled)) {
            ADD_FAILURE() << "the page does not settle";
            return nullptr;
        }
        EXPECT_TRUE(this->CommandsSince(before).empty()) << "the entry sends nothing";
        return page;
    }
    // A status read sends 48 alone and shows every status normal.
    void ExpectStatusNormal(plat::HWND page) {
        EXPECT_EQ(this->ClickAndSettle(page, kRead), (std::vector<int>{48}));
        for (int id : {15004, 15005, 15006, 2013, 2014})
            EXPECT_EQ(this->Text(page, id), this->Dict("normal")) << id;
    }
    // The key test runs through cases; no status read (48) went out since
    // the request log held since requests.
    template <class SetKeys>
    void ExpectKeyTest(plat::HWND page, size_t since, std::span<const KeyCase> cases, SetKeys setKeys) {
        ExpectKeyStates(page, cases, setKeys);
        EXPECT_EQ(this->Count(this->CommandsSince(since), 48), 0u);
    }
    // No key test pass (244) goes out in ms milliseconds.
    void ExpectNoKeyPasses(int ms) {
        const size_t before = this->sim.Requests().size();
        plat::PumpMessages(ms);
        EXPECT_EQ(this->Count(this->CommandsSince(before), 244), 0u);
    }
};

}  // namespace pagee2e
