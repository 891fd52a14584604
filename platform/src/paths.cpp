#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <climits>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace plat {

namespace {

std::mutex g_dirLock;
std::string g_programDir;

std::string ExeDir() {
    std::vector<char> buf(4096);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return "./";
    std::string p(buf.data(), static_cast<size_t>(n));
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? "./" : p.substr(0, slash + 1);
}

bool Exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// The entry of dir whose name equals name ignoring ASCII case; "" if none.
std::string FindNoCase(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.empty() ? "/" : dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = readdir(d)) {
        if (EqualsNoCase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

}  // namespace

std::string ProgramDir() {
    std::lock_guard<std::mutex> lk(g_dirLock);
    if (g_programDir.empty()) g_programDir = ExeDir();
    return g_programDir;
}

void SetProgramDirForTesting(const std::string& dir) {
    std::lock_guard<std::mutex> lk(g_dirLock);
    g_programDir = dir;
    if (!g_programDir.empty() && g_programDir.back() != '/') g_programDir += '/';
}

bool IsPlainAbsolutePath(std::string_view p) {
    if (p.empty() || p[0] != '/' || p.find('\\') != std::string_view::npos) return false;
    // Every component is a name; only the last may be empty (a trailing
    // slash, or the root itself).
    for (size_t at = 1; at < p.size();) {
        size_t end = p.find('/', at);
        if (end == std::string_view::npos) end = p.size();
        const std::string_view name = p.substr(at, end - at);
        if (name.empty() || name == "." || name == "..") return false;
        at = end + 1;
    }
    return true;
}

std::string ResolvePath(const std::string& path) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.empty()) return ProgramDir();
    if (p[0] != '/') p = ProgramDir() + p;
    if (p[0] != '/') {  // a relative program folder: anchor it at the working folder
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) p = std::string(cwd) + "/" + p;
        else p = "/" + p;
    }
    // A plain path that exists as it is spelt resolves to itself: every
    // folder on its way exists under that name too.
    if (IsPlainAbsolutePath(p) && Exists(p)) return p;

    std::string out;  // resolved so far, without trailing '/'
    bool matching = true;  // false once a component matched nothing
    size_t i = 1;
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string comp = p.substr(i, j - i);
        i = j + 1;
        if (comp.empty() || comp == ".") continue;
        if (comp == "..") {
            size_t slash = out.rfind('/');
            out = slash == std::string::npos ? std::string() : out.substr(0, slash);
            continue;
        }
        if (matching && !Exists(out + "/" + comp)) {
            std::string alt = FindNoCase(out, comp);
            if (!alt.empty()) comp = alt;
            else matching = false;
        }
        out += "/" + comp;
    }
    if (out.empty()) out = "/";
    if (p.back() == '/' && out.back() != '/') out += '/';
    return out;
}

std::string AppPath(const std::string& relative) { return ResolvePath(ProgramDir() + relative); }

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(ResolvePath(path).c_str(), &st) == 0;
}

bool ReadFileBytes(const std::string& path, std::string& out) {
    out.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Straight into the string, the file's size and a byte more at first
    // (the end then shows in the next read, into that byte); a file that
    // grows meanwhile, or has no size (a device, a pipe), in a buffer grown
    // only when full.
    struct stat st;
    size_t len = 0;
    out.resize(fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) + 1 : 65536);
    for (;;) {
        if (len == out.size()) out.resize(len + std::max<size_t>(len, 65536));
        ssize_t n = read(fd, out.data() + len, out.size() - len);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int e = errno;
            close(fd);
            out.clear();
            errno = e;
            return false;
        }
        if (n == 0) break;
        len += static_cast<size_t>(n);
    }
    out.resize(len);
    close(fd);
    return true;
}

namespace {

bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The temporary file beside target: its name with ".tmp<pid>_<n>", the name
// cut short (at a character's start) where the whole would pass the
// folder's limit of a name, so a name that fits has a temporary one.
std::string TemporaryName(const std::string& dir, const std::string& target, unsigned n) {
    const std::string suffix = ".tmp" + std::to_string(getpid()) + "_" + std::to_string(n);
    const size_t slash = target.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    long limit = pathconf(dir.c_str(), _PC_NAME_MAX);
    if (limit <= 0) limit = NAME_MAX;
    size_t keep = target.size() - nameStart;
    if (keep + suffix.size() > static_cast<size_t>(limit)) {
        keep = static_cast<size_t>(limit) > suffix.size() ? static_cast<size_t>(limit) - suffix.size() : 0;
        while (keep > 0 && (static_cast<unsigned char>(target[nameStart + keep]) & 0xC0) == 0x80) --keep;
    }
    return target.substr(0, nameStart + keep) + suffix;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
    // Write through a symbolic link to its target, not over the link (a
    // link among the folders on the way leads to the same folder either way).
    std::string target = path;
    struct stat link;
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        if (char* real = realpath(path.c_str(), nullptr)) {
            target = real;
            free(real);
        }
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));

    mode_t mode = 0644;
    struct stat st;
    if (stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;

    static std::atomic<unsigned> counter{0};
    const std::string tmp = TemporaryName(dir, target, counter++);
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    int e = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
        errno = e;
        return false;
    }
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

}  // namespace plat
