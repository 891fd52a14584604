// The service PIN page's operations in the worker without a device: 3
// sends nothing and reports success (the page shown), a code the page does
// not serve sends nothing and reports failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "marbolt/plugin_abi.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/ui_test.h"
#include "plugincore/host_link.h"
#include "plugincore/page_base.h"
#include "plugincore/page_worker.h"
#include "plugincore/plugin_interface.h"

namespace fs = std::filesystem;

namespace {

std::vector<int> g_Sent;

// Takes the host's place: notes the first byte of each send request, the command number, and
// returns 0 without touching the reply arguments.
int32_t Host(int32_t, int32_t code, void* in, int32_t, void*, int32_t, int32_t*) {
    if (code == marbolt::HostSendCommand) g_Sent.push_back(*static_cast<uint8_t*>(in));
    return 0;
}

TEST(TavikServicePinPage, OperationThreeSendsNothingAndSucceeds) {
    plat::EnsureUiApp();
    const fs::path dir = fs::path(plat::test::OutputDir()) / "tavik_pin_operations";
    fs::remove_all(dir);
    fs::create_directories(dir / "Dict");
    std::ofstream(dir / "config.ini") << "[LANGUAGE]\nKEY=EN\n";
    plat::SetProgramDirForTesting(dir.string() + "/");
    const plat::HWND view = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 800, 600, nullptr, 0);
    pcore::g_HostCallback = Host;
    marbolt::PluginInitBlock b{};
    // The braces clear the block, so the name copied in below without its terminator still ends in
    // a zero.
    b.hostWindow = view;
    const std::u16string dictName = u"Tavik_UNICODE";
    std::copy(dictName.begin(), dictName.end(), b.dictName);
    ASSERT_EQ(pcore::InitPlugin(b), 1);
    pcore::PageBase* page = pcore::PageAt({0, 0});
    ASSERT_TRUE(page);

    // Pairs of operation code and expected result: 3 must report 1, while 5 and 16 must report 0.
    for (auto [operation, result] : {std::pair{3, 1}, {5, 0}, {16, 0}}) {
        SCOPED_TRACE(operation);
        g_Sent.clear();
        std::vector<std::pair<int, int>> done;
        // Set before the operation starts, since the worker may post its result before the start
        // call returns.
        plat::test::ObservePostedMessages([&](plat::HWND h, plat::UINT msg, plat::WPARAM w, plat::LPARAM l) {
            if (h == page->GetSafeHwnd() && msg == marbolt::WM_PAGE_OPDONE)
                done.emplace_back(static_cast<int>(w), static_cast<int>(l));
        });
        ASSERT_TRUE(pcore::StartWorkerOperation(page, operation));
        pcore::WaitForWorkerIdle();
        ASSERT_TRUE(plat::test::WaitFor([&] { return !done.empty(); }, 10000));
        // The observer holds a reference to done, which ends with this pass, so it is taken off
        // first.
        plat::test::ObservePostedMessages({});
        // Comparing the whole list also catches a second completion message or one with another
        // operation's code.
        EXPECT_EQ(done, (std::vector<std::pair<int, int>>{{operation, result}}));
        EXPECT_TRUE(g_Sent.empty());
    }
    // The pages close before the window they were given as host, and the callback is cleared last
    // so that it still answers during closing.
    pcore::CloseAllPages();
    plat::DestroyWindow(view);
    plat::SetProgramDirForTesting("");
    pcore::g_HostCallback = nullptr;
}

}  // namespace
