// The plug-in model of the framework tests: two pages of a test class at
// {0, 0} and {0, 1}, an empty slot at {1, 0}, a tree of two groups. The
// pages record what the worker ran and can hold an operation until the
// test lets it go.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/sync.h"
#include "plugincore/page_base.h"

namespace pcore_test {

inline constexpr int kTestPageDialog = 30001;
inline constexpr int kLoopPageDialog = 30002;
inline constexpr int kEmptySlotDialog = 30003;
inline constexpr int kTestEditId = 100;
inline constexpr int kTestComboId = 101;
// Operations of the test pages.
inline constexpr int32_t kOpHeld = 90;  // runs until Release()
inline constexpr int32_t kOpLoop = 25;  // runs while the worker is busy
// Ends idle before its completion is posted; the completion starts the next
// one until chainLeft is used up.
inline constexpr int32_t kOpChained = 91;
// A paced loop of a long period while the worker is busy, counting its
// passes and its looks at the run state.
inline constexpr int32_t kOpPacedLoop = 92;
inline constexpr uint32_t kPacedLoopPeriodMs = 600000;
// Throws kThrownCause inside a progress bracket (host busy, progress
// started), as a routine meeting an error of the program would.
inline constexpr int32_t kOpThrows = 93;
inline constexpr const char* kThrownCause = "filesystem error: status: File name too long";

class TestPage : public pcore::PageBase {
public:
    // Counted in g_TestPagesAlive however it is made (through the page
    // table or directly by a test).
    explicit TestPage(int dialogId);
    ~TestPage() override;

    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnStopPage() override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    plat::LRESULT OnEnterKey() override {
        ++enterKeys;
        return 0;
    }
    int ReadButtonId() const override { return 12059; }
    int WriteButtonId() const override { return 12060; }
    bool IsSettingCombo(int id) const override { return id == kTestComboId; }
    bool UsesSharedCursor() const override { return sharedCursor; }

    void Release() { release.Set(); }
    std::vector<int32_t> Ran() {
        std::lock_guard<std::mutex> l(m);
        return ran;
    }
    std::vector<std::pair<int32_t, int32_t>> Done() {
        std::lock_guard<std::mutex> l(m);
        return done;
    }

    std::atomic<int32_t> entryResult{1};
    std::atomic<int> enterKeys{0};
    std::atomic<bool> inOperation{false};
    std::atomic<bool> sharedCursor{false};
    std::atomic<int> chainLeft{0};
    std::atomic<int> chainedRuns{0};
    std::atomic<int> chainedRunsWithoutBusy{0};
    std::atomic<int> chainedStartsRefused{0};
    std::atomic<int> pacedPasses{0};
    std::atomic<int> pacedLooks{0};
    plat::Event release{true, false};

private:
    std::mutex m;
    std::vector<int32_t> ran;
    std::vector<std::pair<int32_t, int32_t>> done;
};

// Set when a test page's destructor ran while its operation was running.
extern std::atomic<bool> g_PageDeletedDuringOperation;
extern std::atomic<int> g_TestPagesAlive;

}  // namespace pcore_test
