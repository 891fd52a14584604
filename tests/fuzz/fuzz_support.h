// Shared pieces of the fuzz targets: the input taken apart front to back,
// a private folder for the files a reader wants on disk, and the report of
// a finding that no sanitizer sees (a wrong result).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ini.h"

namespace fuzz {

// The input read from the front; a value past the end reads as zeros.
class Input {
public:
    Input(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    size_t Left() const { return n_ - at_; }
    uint8_t U8() { return at_ < n_ ? p_[at_++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(U8() | U8() << 8); }
    double Double() {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(U8()) << (8 * i);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    std::string Take(size_t count) {
        const size_t k = count < Left() ? count : Left();
        std::string s(reinterpret_cast<const char*>(p_ + at_), k);
        at_ += k;
        return s;
    }
    std::string Rest() { return Take(Left()); }

private:
    const uint8_t* p_;
    size_t n_;
    size_t at_ = 0;
};

// A folder of this process (under TMPDIR), removed when it ends normally.
inline const std::filesystem::path& WorkDir() {
    struct Dir {
        std::filesystem::path path;
        Dir() {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/marbolt-fuzz-XXXXXX";
            if (!mkdtemp(pattern.data())) {
                std::perror("mkdtemp");
                std::abort();
            }
            path = pattern;
        }
        ~Dir() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static Dir dir;
    return dir.path;
}

// Writes bytes to name inside the work folder (folders created) and
// returns the full path. One open and one write where the folder is there
// already: the targets write a file for every input.
inline std::string WriteFile(const std::string& name, std::string_view bytes) {
    const std::filesystem::path p = WorkDir() / name;
    int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ENOENT) {
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
        fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    bool ok = fd >= 0;
    for (size_t at = 0; ok && at < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) at += static_cast<size_t>(n);
    }
    if (fd >= 0 && close(fd) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", p.c_str());
        std::abort();
    }
    return p.string();
}

// The section and key names an INI text names on its lines (printable
// ASCII only, at most limit of each), so that lookups hit what is there.
struct IniNames {
    std::vector<std::string> sections;
    std::vector<std::string> keys;
};
inline IniNames NamesIn(std::string_view text, size_t limit = 8) {
    IniNames names;
    // Eight characters at a time: a comparison costs a call in a build for
    // fuzzing. (A byte is below 0x20, at or above 0x7F, where its top bit
    // is set in the word minus 0x20, in the word itself or in the word plus
    // one; a borrow or carry between bytes starts only at such a byte.)
    auto printable = [](std::string_view s) {
        constexpr uint64_t kOnes = 0x0101010101010101ULL, kTops = 0x8080808080808080ULL;
        for (size_t at = 0; at < s.size(); at += 8) {
            uint64_t w = 0x20 * kOnes;  // the last word filled up with spaces
            std::memcpy(&w, s.data() + at, s.size() - at < 8 ? s.size() - at : 8);
            if ((((w - 0x20 * kOnes) & ~w) | w | (w + kOnes)) & kTops) return false;
        }
        return true;
    };
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!printable(line)) continue;
        if (!line.empty() && line[0] == '[') {
            const size_t close = line.find(']');
            if (names.sections.size() < limit)
                names.sections.emplace_back(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        } else if (const size_t eq = line.find('='); eq != std::string_view::npos && eq > 0) {
            if (names.keys.size() < limit) names.keys.emplace_back(line.substr(0, eq));
        }
    }
    return names;
}

// A file of the input read through the INI reader (itself or a reader
// built on it), for the time of one input. The reader is told that this
// target alone changes the file, so that it parses each input once instead
// of reading the file, changed moments ago, again at every look-up. At the
// end of the input the reader forgets what it read from the file: no
// input leaves anything behind for the next, so that a finding replays
// alone and libFuzzer's leak check finds each input's memory given back
// (else it runs the input a second time to see).
class InputFile {
public:
    InputFile(const std::string& name, std::string_view bytes) : path_(WriteFile(name, bytes)) {
        plat::IniFileChangedByCaller(path_);
    }
    ~InputFile() { plat::IniFileChangedByCaller(path_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Hands bytes to a receiver in chunks of a size, as the serial port's read
// thread does.
template <typename Receiver>
void FeedInChunks(Receiver& receiver, std::string_view bytes, size_t chunk) {
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        const std::string_view part = bytes.substr(at, chunk);
        receiver.ReceiveBytes(reinterpret_cast<const uint8_t*>(part.data()), part.size());
    }
}

// Keeps a value computed from what a reader returned, so that the reads
// are not optimised away.
inline volatile double g_kept = 0;
inline void Keep(double v) { g_kept = v; }

// A wrong result: ends the run like a sanitizer finding.
[[noreturn]] inline void Finding(const std::string& what) {
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzz
