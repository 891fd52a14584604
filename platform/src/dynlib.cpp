#include "platform/dynlib.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/paths.h"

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

// The loader maps a library's segments straight from the file; a segment
// that reaches past the end of a file cut short (an interrupted copy) is
// not an error to it but a bus error on first touch, which ends the whole
// program. So the file is checked as the loader will read it first.
std::string CheckLoadableFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
    if (eh.e_ident[EI_CLASS] != kOwnClass || eh.e_ident[EI_DATA] != kOwnByteOrder)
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

}  // namespace

DynLib::~DynLib() = default;

bool DynLib::Load(const std::string& path) {
    if (handle_) Free();
    error_.clear();
    std::string resolved = ResolvePath(path);
    if (!FileExists(resolved)) {
        error_ = "library not found: " + resolved;
        return false;
    }
    if (const std::string damage = CheckLoadableFile(resolved); !damage.empty()) {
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
