// The plug-in started in the test process against the recording host:
// probe and init with a dictionary of the program folder, every page closed
// afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "darvex/plugin.h"
#include "darvex/registers.h"
#include "fake_host.h"
#include "marbolt/plugin_abi.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/ui_test.h"

namespace darvextest {

// Runs the plug-in through its entry point DLLFuncControl with a FakeHost member answering its
// calls. The host is built before SetUp passes its callback on and destroyed after TearDown has
// closed the pages, so calls made while closing still find it. SetUp resets the register records
// but does not start the plug-in; a test calls Init for that, and then Tree if it needs the tree
// block.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        plat::test::LimitPauses(0);
        plat::SetProgramDirForTesting(std::string(MARBOLT_APP_DIR) + "/");
        darvex::ResetVariables();
        darvex::DLLFuncControl(0, marbolt::PluginSetHostCallback, reinterpret_cast<void*>(pcore::g_HostCallback), 0,
                               nullptr, 0, nullptr);
    }
    void TearDown() override {
        darvex::DLLFuncControl(0, marbolt::PluginCloseAllPages, nullptr, 0, nullptr, 0, nullptr);
        plat::test::LimitPauses(-1);
    }
    int32_t Init(const std::string& dictName) {
        // The probe reads eight bytes from the device, so its reply must be queued before the
        // call.
        host.ReplyRead({0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(darvex::DLLFuncControl(0, marbolt::PluginProbe, nullptr, 0, nullptr, 0, nullptr), 1);
        marbolt::PluginInitBlock block{};
        block.x = block.y = 30;
        block.width = block.height = -1;
        const std::u16string name = plat::Utf8ToUtf16(dictName);
        std::copy(name.begin(), name.end(), block.dictName);
        return darvex::DLLFuncControl(0, marbolt::PluginInit, &block, 0, nullptr, 0, nullptr);
    }
    std::vector<uint8_t> Tree() {
        // The 0xEE filling lets a test tell bytes the plug-in cleared from bytes it never wrote.
        std::vector<uint8_t> buffer(8192, 0xEE);
        EXPECT_EQ(darvex::DLLFuncControl(0, marbolt::PluginGetTreeMenu, buffer.data(), 8192, nullptr, 0, nullptr), 1);
        return buffer;
    }
    FakeHost host;
};

}  // namespace darvextest
