// What a test can see of a loaded plug-in library from outside: whether it
// is mapped, whether its resource module is registered, the threads it
// started; a wait that serves the UI meanwhile, and how long the UI thread
// was kept from serving.
#pragma once

#include <array>
#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "my_global.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace e2e {

// Threads of this process with the name.
inline int ThreadsNamed(const std::string& name) {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
            std::string line;
            std::getline(comm, line);
            n += line == name;
        }
        closedir(d);
    }
    return n;
}

// The tree of a first-generation plug-in as the host holds it: one group
// per item count, titled by the dictionary texts of TREE_MENU_<k> and
// TREE_MENU_<k>_<i>, k the group's key number (its position unless keys
// are given).
inline void ExpectTree(const host::HostMenuTables& m, const std::function<std::string(const std::string&)>& dict,
                       const std::vector<int>& items, const std::vector<int>& keys = {}) {
    ASSERT_EQ(m.groupCount, static_cast<int>(items.size()));
    for (size_t g = 0; g < items.size(); ++g) {
        const int k = g < keys.size() ? keys[g] : static_cast<int>(g);
        EXPECT_EQ(m.itemCount[g], items[g]) << "group " << g;
        EXPECT_EQ(plat::Utf16ToUtf8(m.groupTitle[g]), dict(plat::SafeFormat("TREE_MENU_%d", k)));
        for (int i = 0; i < items[g]; ++i)
            EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[g][i]), dict(plat::SafeFormat("TREE_MENU_%d_%d", k, i)));
    }
}

// The tree of a first-generation pressure plug-in: eight groups of 3, 3,
// 2, 2, 1, 1, 1, 3 items unless a model has others.
inline void ExpectPressureTree(const host::HostMenuTables& m, const std::function<std::string(const std::string&)>& dict,
                               const std::array<int, 8>& items = {3, 3, 2, 2, 1, 1, 1, 3}) {
    ExpectTree(m, dict, std::vector<int>(items.begin(), items.end()));
}

inline bool LibraryMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

inline bool ModuleRegistered(const std::string& name) {
    for (plat::ModuleId id = 1; id < 256; ++id)
        if (plat::IsModuleRegistered(id) && plat::ModuleName(id) == name) return true;
    return false;
}

// Serves the UI until cond holds; false after ms.
inline bool WaitFor(const std::function<bool()>& cond, uint32_t ms = 30000) {
    const uint32_t start = plat::GetTickCount();
    while (!cond()) {
        if (plat::GetTickCount() - start > ms) return false;
        plat::PumpMessages(10);
    }
    return true;
}

// From its start to Longest(): another thread asks the UI thread to run a
// call, again and again, and keeps the longest it waited for one; while
// the UI thread is held in a wait that serves nothing, no call is served.
class UiStallProbe {
public:
    UiStallProbe() : thread_([this] { Run(); }) {}
    ~UiStallProbe() { Longest(); }
    UiStallProbe(const UiStallProbe&) = delete;
    UiStallProbe& operator=(const UiStallProbe&) = delete;
    // Ends the probe (on the UI thread, which serves the last call).
    uint32_t Longest() {
        stop_ = true;
        if (thread_.joinable()) {
            WaitFor([this] { return ended_.load(); }, 120000);
            thread_.join();
        }
        return longest_;
    }

private:
    void Run() {
        while (!stop_) {
            const uint32_t start = plat::GetTickCount();
            plat::RunOnUiThread([] {});
            longest_ = std::max(longest_.load(), plat::GetTickCount() - start);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ended_ = true;
    }
    std::atomic<bool> stop_{false}, ended_{false};
    std::atomic<uint32_t> longest_{0};
    std::thread thread_;
};

}  // namespace e2e
