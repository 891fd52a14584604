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

    bool Load(const std::string& path);  // path resolved with ResolvePath
    void* Resolve(const std::string& name);
    void Free();
    bool IsLoaded() const { return handle_ != nullptr; }
    const std::string& LastError() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace plat
