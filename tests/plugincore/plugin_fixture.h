// A plug-in framework initialised in this process (the test model of
// test_pages.h) inside a host view window, with a simulated device behind
// the host callback.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/ui_test.h"
#include "../e2e/plugin_probe.h"
#include "language_guard.h"
#include "plugincore/hart_variables.h"
#include "plugincore/page_worker.h"
#include "plugincore/plugin_interface.h"
#include "sim_host.h"
#include "test_pages.h"

namespace pcore_test {

// Runs the plug-in framework inside the test process. SetUp prepares a program folder, an English
// config.ini and a host window; the test then calls Init itself, which sends the block built here,
// and drives the pages through Request and RequestAt. TearDown closes the pages while their window
// still exists.
inline marbolt::PluginInitBlock MakeInitBlock(plat::HWND view, const std::string& dictName) {
    marbolt::PluginInitBlock b{};
    b.hostWindow = view;
    b.x = 30;
    b.y = 30;
    b.width = -1;
    b.height = -1;
    const std::u16string name = plat::Utf8ToUtf16(dictName);
    // Only the characters are copied; the zeroed block supplies the terminator, so the name must
    // leave one unit free.
    std::copy(name.begin(), name.end(), b.dictName);
    return b;
}

// Passes no output buffer, so it suits requests answered by the return value alone.
inline int32_t Request(int32_t code, void* in = nullptr, int32_t inLen = 0) {
    return pcore::DispatchPluginRequest(0, code, in, inLen, nullptr, 0, nullptr);
}

inline int32_t RequestAt(int32_t code, int group, int item) {
    marbolt::PageAddress a{group, item};
    return Request(code, &a, 2);
}

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries suite and test name, so tests do not share files; remains of an
        // earlier run are removed before use.
        dir_ = std::filesystem::path(plat::test::OutputDir()) / "plugincore" /
               (std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "Dict");
        std::ofstream(dir_ / "config.ini") << "[LANGUAGE]\nKEY=EN\n";
        plat::SetProgramDirForTesting(dir_.string() + "/");
        pcore::g_DeviceData.MarkAllStale();
        view = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 900, 700, nullptr, 0);
        ASSERT_TRUE(view);
    }
    void TearDown() override {
        // Must come before the window goes: closing waits for an operation still running on a
        // page.
        Request(marbolt::PluginCloseAllPages);
        plat::DestroyWindow(view);
        plat::SetProgramDirForTesting("");
        pcore::g_DeviceData.MarkAllStale();
    }
    int32_t Init(const std::string& dictName = "TestModel") {
        marbolt::PluginInitBlock b = MakeInitBlock(view, dictName);
        return Request(marbolt::PluginInit, &b, 0);
    }
    // Null if the page is not a TestPage. The pointer is dead once the pages are closed.
    TestPage* Page(int group, int item) {
        return dynamic_cast<TestPage*>(pcore::PageAt({group, item}));
    }
    // Waits (serving the UI) until cond holds.
    static bool WaitFor(const std::function<bool()>& cond, uint32_t ms = 20000) { return e2e::WaitFor(cond, ms); }

    // The language the plug-in's init loads goes with the test.
    marbolt_test::LanguageGuard languageGuard_;
    // As a member it outlives TearDown, so it can still answer host calls while the pages close.
    SimHost host;
    plat::HWND view = nullptr;
    std::filesystem::path dir_;
};

}  // namespace pcore_test
