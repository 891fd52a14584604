#include "platform/dynlib.h"

#include <dlfcn.h>

#include "platform/paths.h"

namespace plat {

DynLib::~DynLib() = default;

bool DynLib::Load(const std::string& path) {
    if (handle_) Free();
    error_.clear();
    std::string resolved = ResolvePath(path);
    if (!FileExists(resolved)) {
        error_ = "library not found: " + resolved;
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
