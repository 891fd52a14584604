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
    // A library damaged inside (whatever makes the loader or the library's
    // initialisation crash or hang) is refused too: it is first loaded, and
    // entryPoint resolved when given, by a short-lived helper process
    // (`library-probe` beside libplatform.so; see PrepareLibraryProbe), and
    // only loaded here when that process came through. A missing entry
    // point is not a refusal: Resolve reports it.
    bool Load(const std::string& path, const std::string& entryPoint = "");
    void* Resolve(const std::string& name);
    void Free();
    bool IsLoaded() const { return handle_ != nullptr; }
    const std::string& LastError() const { return error_; }

    // How long the helper process may take before the library is refused.
    static constexpr int kProbeTimeoutMs = 20000;

private:
    void* handle_ = nullptr;
    std::string error_;
};

// Starts the helper process the next Load tries its library in, when none
// waits yet, so that its own start-up is over by the time the library is
// known (a caller that is about to load one calls it ahead). Without it
// Load starts one itself.
void PrepareLibraryProbe();

// Why the file at path (as given, not resolved) is not to be handed to the
// loader: not a regular file (looked at without blocking on a FIFO or a
// device), not a whole library of this machine. Empty when it may.
std::string LibraryFileProblem(const std::string& path);

}  // namespace plat
