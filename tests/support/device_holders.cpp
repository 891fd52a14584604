/*
 * Finds which processes have a character device open, by walking the descriptors under /proc, and
 * returns them as one line of text. A process whose descriptors can't be listed adds nothing to
 * it.
 */
#include "device_holders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace marbolt_test {

std::string DeviceHolders(const std::string& path) {
    struct stat device {};
    if (stat(path.c_str(), &device) != 0 || !S_ISCHR(device.st_mode)) return path + " is gone";
    namespace fs = std::filesystem;
    std::string holders;
    std::error_code ec;
    for (const auto& proc : fs::directory_iterator("/proc", ec)) {
        const std::string pid = proc.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code fdError;
        for (const auto& fd : fs::directory_iterator(proc.path() / "fd", fdError)) {
            struct stat st {};
            // Following the descriptor's link and comparing device numbers finds the holder even
            // if it opened the device under another name.
            if (stat(fd.path().c_str(), &st) != 0 || !S_ISCHR(st.st_mode) || st.st_rdev != device.st_rdev) continue;
            std::ifstream in(proc.path() / "cmdline", std::ios::binary);
            std::string cmd(std::istreambuf_iterator<char>(in), {});
            // The kernel separates the arguments in cmdline with zero bytes.
            for (char& c : cmd)
                if (c == '\0') c = ' ';
            holders += (holders.empty() ? "" : "; ") + pid + (pid == std::to_string(getpid()) ? " (this test)" : " (" + cmd + ")");
            // One entry per process, however many descriptors it has on the device.
            break;
        }
    }
    return holders.empty() ? "nobody" : holders;
}

}  // namespace marbolt_test
