#include "platform/dynlib.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/paths.h"

extern char** environ;

namespace plat {

namespace {

constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kOwnByteOrder =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

bool ReadAt(int fd, void* to, size_t count, uint64_t offset) {
    auto* p = static_cast<char*>(to);
    while (count > 0) {
        const ssize_t n = pread(fd, p, count, static_cast<off_t>(offset));
        if (n <= 0) return false;
        p += n;
        offset += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
    return true;
}

constexpr const char* kProbeName = "library-probe";

// Where this library was loaded from (the program folder) and its mapped
// ELF header.
bool PlatformLibrary(Dl_info& info) {
    return dladdr(reinterpret_cast<void*>(&PlatformLibrary), &info) != 0 && info.dli_fname && info.dli_fbase;
}

std::string PlatformLibraryDir() {
    Dl_info info{};
    if (!PlatformLibrary(info)) return "";
    const std::string file = info.dli_fname;
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? "./" : file.substr(0, slash + 1);
}

// The machine this program runs on, as its own libraries are marked.
ElfW(Half) OwnMachine() {
    Dl_info info{};
    return PlatformLibrary(info) ? static_cast<const ElfW(Ehdr)*>(info.dli_fbase)->e_machine : EM_NONE;
}

}  // namespace

// The loader maps a library's segments straight from the file; a segment
// that reaches past the end of a file cut short (an interrupted copy) is
// not an error to it but a bus error on first touch, which ends the whole
// program. So the file is checked as the loader will read it first.
std::string LibraryFileProblem(const std::string& path) {
    // Opened without blocking: a FIFO (or a device) in the library's place
    // must not hold the caller up before its type is looked at.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::string("cannot open it: ") + std::strerror(errno);
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return "not a regular file";
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    ElfW(Ehdr) eh{};
    if (size < sizeof eh || !ReadAt(fd, &eh, sizeof eh, 0)) return "not a library (too short)";
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) return "not a library (no ELF header)";
    if (eh.e_ident[EI_CLASS] != kOwnClass || eh.e_ident[EI_DATA] != kOwnByteOrder ||
        (OwnMachine() != EM_NONE && eh.e_machine != OwnMachine()))
        return "a library of another kind of machine";
    if (eh.e_phentsize != sizeof(ElfW(Phdr)) || eh.e_phnum == 0) return "a damaged library (no segment table)";
    const uint64_t tableSize = uint64_t{eh.e_phnum} * sizeof(ElfW(Phdr));
    if (eh.e_phoff > size || tableSize > size - eh.e_phoff) return "a damaged library (file cut short)";
    std::vector<ElfW(Phdr)> segments(eh.e_phnum);
    if (!ReadAt(fd, segments.data(), tableSize, eh.e_phoff)) return "a damaged library (unreadable)";
    for (const ElfW(Phdr)& s : segments)
        if (s.p_offset > size || s.p_filesz > size - s.p_offset) return "a damaged library (file cut short)";
    return {};
}

namespace {

// Reads what the process writes to fd until it closes it, for at most
// timeoutMs; false on a time-out or a read error.
bool ReadUntilClosed(int fd, int timeoutMs, std::string& out) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (out.size() < 4096) out.append(buffer, static_cast<size_t>(got));
    }
}

// A helper process started with --wait: it has loaded what it links (this
// library and the toolkit's) and waits for the library to try.
struct ProbeProcess {
    pid_t pid = -1;
    int request = -1;  // its standard input (a socket: writing to a helper that is gone raises no signal)
    int reply = -1;    // its standard output
};

// Starts one; empty when it runs, else why not.
std::string StartProbe(ProbeProcess& p) {
    const std::string probe = PlatformLibraryDir() + kProbeName;
    if (access(probe.c_str(), X_OK) != 0) return probe + " is missing";
    int request[2], reply[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, request) != 0) return std::strerror(errno);
    if (pipe2(reply, O_CLOEXEC) != 0) {
        const int e = errno;
        close(request[0]);
        close(request[1]);
        return std::strerror(e);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, request[1], 0);
    posix_spawn_file_actions_adddup2(&actions, reply[1], 1);
    // Nothing else of the program (its serial port above all) goes along.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string file = probe, wait = "--wait";
    char* argv[] = {file.data(), wait.data(), nullptr};
    const int spawned = posix_spawn(&p.pid, probe.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close(request[1]);
    close(reply[1]);
    if (spawned != 0) {
        close(request[0]);
        close(reply[0]);
        p = {};
        return probe + ": " + std::strerror(spawned);
    }
    p.request = request[0];
    p.reply = reply[0];
    return "";
}

// Closes its ends and collects its status (killing it first when asked).
int EndProbe(ProbeProcess& p, bool kill) {
    for (int* fd : {&p.request, &p.reply})
        if (*fd >= 0) close(std::exchange(*fd, -1));
    if (p.pid <= 0) return -1;
    if (kill) ::kill(p.pid, SIGKILL);
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(p.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    p.pid = -1;
    return waited < 0 ? -1 : status;
}

// The one started ahead of the next Load, if any.
std::mutex g_spareMutex;
ProbeProcess g_spare;

bool SendAll(int fd, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Loads the library (and resolves entryPoint) in a helper process; empty
// when that came through, else why the library is refused. A library is
// only mapped in the program once a process of its own survived loading it:
// its dynamic segment, relocations and initialisation all run there first.
// The helper started ahead is used when there is one; one that is gone
// before it took the library (it answers "+" when it has) gives way to a
// fresh one.
std::string ProbeInOwnProcess(const std::string& path, const std::string& entryPoint, int timeoutMs) {
    for (int attempt = 0;; ++attempt) {
        ProbeProcess p;
        bool spare = false;
        if (attempt == 0) {
            std::lock_guard<std::mutex> lock(g_spareMutex);
            spare = g_spare.pid > 0;
            p = std::exchange(g_spare, ProbeProcess{});
        }
        if (!spare)
            if (const std::string why = StartProbe(p); !why.empty()) return "cannot check it: " + why;
        // The library's path and the entry point, then the end of the input.
        SendAll(p.request, path + '\0' + entryPoint);
        close(std::exchange(p.request, -1));
        std::string said;
        const bool finished = ReadUntilClosed(p.reply, timeoutMs, said);
        const int status = EndProbe(p, !finished);
        const bool took = !said.empty() && said[0] == '+';
        if (took) said.erase(0, 1);
        if (spare && finished && !took) continue;
        if (!finished) return "a damaged library (loading it did not finish)";
        if (status < 0) return std::string("cannot check it: ") + std::strerror(errno);
        if (WIFSIGNALED(status)) {
            const char* name = strsignal(WTERMSIG(status));
            return std::string("a damaged library (loading it crashed: ") + (name ? name : "signal") + ")";
        }
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 0 || code == 3) return "";  // a missing entry point is Resolve's to report
        if (code == 2) return said.empty() ? "refused by the loader" : said;
        return "a damaged library (loading it failed with status " + std::to_string(code) + ")";
    }
}

}  // namespace

void PrepareLibraryProbe() {
    std::lock_guard<std::mutex> lock(g_spareMutex);
    if (g_spare.pid > 0) {
        int status = 0;
        if (waitpid(g_spare.pid, &status, WNOHANG) == 0) return;  // still waiting
        g_spare.pid = -1;  // ended (and collected): a new one
        EndProbe(g_spare, false);
    }
    StartProbe(g_spare);  // a helper that cannot start is Load's to report
}

DynLib::~DynLib() = default;

bool DynLib::Load(const std::string& path, const std::string& entryPoint) {
    if (handle_) Free();
    error_.clear();
    std::string resolved = ResolvePath(path);
    if (!FileExists(resolved)) {
        error_ = "library not found: " + resolved;
        return false;
    }
    if (const std::string damage = LibraryFileProblem(resolved); !damage.empty()) {
        error_ = "cannot load " + resolved + ": " + damage;
        return false;
    }
    if (const std::string damage = ProbeInOwnProcess(resolved, entryPoint, kProbeTimeoutMs); !damage.empty()) {
        error_ = "cannot load " + resolved + ": " + damage;
        return false;
    }
    dlerror();
    handle_ = dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* e = dlerror();
        error_ = "cannot load " + resolved + ": " + (e ? e : "unknown error");
        return false;
    }
    return true;
}

void* DynLib::Resolve(const std::string& name) {
    if (!handle_) {
        error_ = "no library loaded to resolve " + name;
        return nullptr;
    }
    dlerror();
    void* p = dlsym(handle_, name.c_str());
    if (!p) {
        const char* e = dlerror();
        error_ = "entry point " + name + " not found" + (e ? std::string(": ") + e : std::string());
        return nullptr;
    }
    error_.clear();
    return p;
}

void DynLib::Free() {
    if (!handle_) return;
    if (dlclose(handle_) != 0) {
        const char* e = dlerror();
        error_ = std::string("cannot unload library: ") + (e ? e : "unknown error");
    }
    handle_ = nullptr;
}

}  // namespace plat
