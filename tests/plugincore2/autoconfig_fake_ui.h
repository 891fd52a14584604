// The operator of the automatic set-up's procedures in tests: every box
// recorded and answered from a script (then Yes / OK), the popups and lamps
// recorded; and the tests' base: the program folder (where "log.txt" goes)
// in a folder of its own, the fixed pauses held, every record stale.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "autoconfig_log_lines.h"
#include "platform/paths.h"
#include "platform/sync.h"
#include "plugincore/hart_variables.h"
#include "plugincore2/auto_config.h"

namespace autoconfig_test {

struct Box {
    std::string text, caption;
    plat::UINT style;
};

class FakeUi : public pcore2::AutoConfigUi {
public:
    std::vector<Box> boxes;
    std::deque<int> answers;  // then IDYES / IDOK
    std::vector<std::array<float, 4>> scores, rodLengths;
    bool rodChecked = true;
    int signals = 0;
    std::function<void(int)> onSignal;  // after the n-th signal update
    int lampChanges = 0;
    bool receiveLit = false;

    void SetLamp(bool send, bool active) override {
        ++lampChanges;
        if (!send && active) receiveLit = true;
    }
    void SignalUpdated() override {
        ++signals;
        if (onSignal) onSignal(signals);
    }
    int MessageBox(const std::string& text, const std::string& caption, plat::UINT style) override {
        boxes.push_back({text, caption, style});
        if (answers.empty()) return (style & plat::MB_TYPEMASK) == plat::MB_YESNO ? plat::IDYES : plat::IDOK;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowScore(int32_t score, float rod, float pos, float dist) override {
        scores.push_back({static_cast<float>(score), rod, pos, dist});
    }
    void ShowRodLength(float rod, float pos, float dist) override { rodLengths.push_back({rod, pos, dist, 0}); }
    bool RodLengthChecked() override { return rodChecked; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const Box& b : boxes) t.push_back(b.text);
        return t;
    }
};

class ProcedureTest : public ::testing::Test {
protected:
    explicit ProcedureTest(const std::string& name) : name_(name) {}
    void SetUp() override {
        plat::test::LimitPauses(0);
        pcore::g_DeviceData.MarkAllStale();
        dir_ = std::filesystem::temp_directory_path() / (name_ + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        oldDir_ = plat::ProgramDir();
        plat::SetProgramDirForTesting(dir_.string() + "/");
    }
    void TearDown() override {
        plat::SetProgramDirForTesting(oldDir_);
        std::filesystem::remove_all(dir_);
        plat::test::LimitPauses(-1);
        pcore::g_DeviceData.MarkAllStale();
    }
    std::vector<std::string> LogLines() { return LogLinesOf((dir_ / "log.txt").string()); }

    std::filesystem::path dir_;

private:
    std::string name_, oldDir_;
};

}  // namespace autoconfig_test
