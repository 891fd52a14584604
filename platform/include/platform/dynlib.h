// Dynamic libraries: load by path with local symbols, resolve by name, free.
#pragma once

#include <string>

namespace plat {

class DynLib {
public:
    DynLib() = default;
    ~DynLib();  // does not free: the owner decides when a library goes
    DynLib(const DynLib&) = delete;
    DynLib& operator=(const DynLib&) = delete;

    // path resolved with ResolvePath. A file that is not a whole library of
    // this machine (empty, not ELF, another word size or byte order, a
    // segment reaching past its end) is refused before the loader maps it.
    bool Load(const std::string& path);
    void* Resolve(const std::string& name);
    void Free();
    bool IsLoaded() const { return handle_ != nullptr; }
    const std::string& LastError() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace plat
