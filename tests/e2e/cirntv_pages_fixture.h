// What the CirnTV70 and CirnTV60 page tests share: the model's device, the
// basic settings page of a device with its cut-off switched off, a write of
// the page's changes, and the write protection switched off.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "cirntv70_device.h"
#include "praxot4_family_fixture.h"

namespace pagee2e {

template <class CirnDevice>
class CirnPagesTest : public T4FamilyPageTest {
protected:
    using T4FamilyPageTest::T4FamilyPageTest;
    template <class F>
    auto Cirn(F&& f) {
        return DeviceAs<CirnDevice>(std::forward<F>(f));
    }
    // Enters the basic settings (3, 0) of a device in cut-off mode 6 at
    // 1.5 % with the cut-off switched off, the clock stopped, until the
    // cut-off value shows; page is null when it does not. The commands of
    // the entry.
    std::vector<int> EnterBasicSettingsCutoffOff(plat::HWND& page) {
        sim.SetTimeRunning(false);
        Cirn([](CirnDevice& d) {
            d.t4.cutoffMode = 6;
            d.t4.cutoffPercent = 1.5f;
            d.maker.trimFlags = 0x01;
            d.maker.trimDirections = 0x00;  // cut-off off
            return 0;
        });
        const size_t entry = sim.Requests().size();
        page = Open(3, 0);
        if (page && !WaitFor([&] { return Text(page, 2013) == "1.500" && Settled(); })) {
            ADD_FAILURE() << Text(page, 2013);
            page = nullptr;
        }
        return CommandsSince(entry);
    }
    // Writes the page's changes (the requests counted from before): the
    // commands sent, the eight steps announced.
    void ExpectWrite(plat::HWND page, size_t before, const std::vector<int>& sent) {
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= sent.size() && Settled(); }, 20000))
            << ::testing::PrintToString(CommandsSince(before));
        EXPECT_EQ(CommandsSince(before), sent);
        EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 8u);
    }
    // The basic settings of a write-protected device, entered as page: the
    // ids in locked disabled, those in usable (the protection 2017 among
    // them) enabled; switched off, it sends one 169 {0} and the device is
    // open again.
    void ExpectProtectionSwitchedOff(plat::HWND& page, std::initializer_list<int> locked,
                                     std::initializer_list<int> usable, const std::string& shot) {
        Cirn([](CirnDevice& d) {
            d.state.writeProtect = 1;
            return 0;
        });
        page = Open(3, 0);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor([&] { return !Text(page, 15005).empty() && Settled(); }));
        for (int id : locked) EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, id))) << id;
        for (int id : usable) EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, id))) << id;
        Screenshot(page, shot);
        Select(page, 2017, 1);  // off
        const size_t before = sim.Requests().size();
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return !CommandsSince(before).empty() && Settled(); }));
        EXPECT_EQ(CommandsSince(before), (std::vector<int>{169}));
        EXPECT_EQ(sim.Requests()[before].data, (sim::Bytes{0}));
        EXPECT_EQ(Cirn([](CirnDevice& d) { return int(d.state.writeProtect); }), 0);
    }
};

}  // namespace pagee2e
