// What a test can see of a loaded plug-in library from outside: whether it
// is mapped, whether its resource module is registered, the threads it
// started; and a wait that serves the UI meanwhile.
#pragma once

#include <dirent.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "platform/sync.h"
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

}  // namespace e2e
