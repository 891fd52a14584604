// Shared set-up of the window-layer tests: the application, a test module
// with a few dialog templates, and a dialog class that records what it
// receives.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sync.h"
#include "platform/ui.h"
#include "platform/ui_test.h"

namespace uitest {

inline constexpr int kSampleDialog = 100;
inline constexpr int kModalDialog = 101;
inline constexpr int kPopupDialog = 102;

inline constexpr int IDC_NAME = 1001;
inline constexpr int IDC_VALUE = 1002;
inline constexpr int IDC_UNIT = 1003;
inline constexpr int IDC_READ = 1004;
inline constexpr int IDC_CHECK = 1005;
inline constexpr int IDC_COMBO = 1006;
inline constexpr int IDC_STATE = 1007;
inline constexpr int IDC_PROGRESS = 1008;
inline constexpr int IDC_RADIO1 = 1009;
inline constexpr int IDC_RADIO2 = 1010;
inline constexpr int IDC_TREE = 1011;
inline constexpr int IDC_RO = 1012;
inline constexpr int IDC_LIST = 1013;
inline constexpr int IDC_TAB = 1014;
inline constexpr int IDC_END42 = 1020;

plat::ModuleId TestModule();

// A dialog that records the commands and notifications it receives, and on
// which thread its handlers ran.
class RecordingDialog : public plat::Dialog {
public:
    explicit RecordingDialog(int templateId = kSampleDialog) : plat::Dialog(TestModule(), templateId) {}

    struct Cmd {
        int id;
        plat::UINT code;
    };
    std::vector<Cmd> commands;
    std::vector<plat::UINT> userMessages;
    std::vector<plat::UINT_PTR> timers;
    std::atomic<int> sendsOnUiThread{0};
    std::atomic<int> sendsOffUiThread{0};
    bool initCalled = false;

    int CountCommands(int id, plat::UINT code) const {
        int n = 0;
        for (auto& c : commands)
            if (c.id == id && c.code == code) ++n;
        return n;
    }

    plat::BOOL OnInitDialog() override {
        initCalled = true;
        return plat::TRUE;
    }
    bool OnCommand(int id, plat::UINT code, plat::HWND) override {
        commands.push_back({id, code});
        if (id == IDC_END42 && code == plat::BN_CLICKED) {
            EndDialog(42);
            return true;
        }
        return false;
    }
    void OnTimer(plat::UINT_PTR id) override { timers.push_back(id); }
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp) override {
        if (msg >= plat::WM_USER && msg < plat::WM_USER + 100) {
            userMessages.push_back(msg);
            (plat::IsUiThreadNow() ? sendsOnUiThread : sendsOffUiThread)++;
            return static_cast<plat::LRESULT>(wp + 1);
        }
        return plat::Dialog::WindowProc(msg, wp, lp);
    }
};

// Creates the application once and clears the test records.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        TestModule();
        plat::test::ClearRecords();
    }
    void TearDown() override { plat::PumpMessages(0); }
};

}  // namespace uitest
