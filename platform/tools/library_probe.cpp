// Loads one library the way the program is about to, in a process of its
// own: a library damaged inside (a zero-filled dynamic or data segment, a
// broken symbol table) ends this process, not the program. It links the
// platform library as the program does, so the library meets the same
// libraries already loaded.
//
//   library-probe LIBRARY [SYMBOL]
//   library-probe --wait
//
// With --wait it is started ahead of the library it is to try, so that its
// own start-up (loading and relocating what it links) is done by then: it
// reads LIBRARY, a NUL and SYMBOL (empty for none) from standard input up to
// its end, answers "+" on standard output once it has them, and goes on as
// the first form. An input that ends empty (the program needed no library)
// ends it with status 64.
//
// Exit status: 0 loaded (and the symbol found), 2 the loader refused it (its
// message on standard output), 3 loaded but without the symbol, 64 wrong
// arguments. Anything else (a signal included) is a library that cannot be
// loaded safely.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dynlib.h"

namespace {

int Probe(const char* library, const char* symbol) {
    // Called on its own too: a FIFO in the library's place must not hold
    // the loader up for good.
    if (const std::string why = plat::LibraryFileProblem(library); !why.empty()) {
        std::fputs(why.c_str(), stdout);
        std::fflush(stdout);
        return 2;
    }
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    int status = 0;
    if (!handle) {
        const char* e = dlerror();
        std::fputs(e ? e : "unknown error", stdout);
        status = 2;
    } else if (symbol && *symbol && !dlsym(handle, symbol)) {
        status = 3;
    }
    std::fflush(stdout);
    return status;
}

// The request of --wait: the whole of standard input (at most a path's
// worth), split at its first NUL.
bool ReadRequest(std::string& library, std::string& symbol) {
    std::string in;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(0, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        in.append(buffer, static_cast<size_t>(n));
        if (in.size() > 65536) return false;
    }
    const size_t nul = in.find('\0');
    if (in.empty() || nul == 0 || nul == std::string::npos) return false;
    library = in.substr(0, nul);
    symbol = in.substr(nul + 1);
    return symbol.find('\0') == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    // No destructors or exit handlers of the library run: only loading it
    // is being tried.
    if (argc == 2 && std::strcmp(argv[1], "--wait") == 0) {
        std::string library, symbol;
        if (!ReadRequest(library, symbol)) _exit(64);
        std::fputs("+", stdout);
        std::fflush(stdout);
        _exit(Probe(library.c_str(), symbol.c_str()));
    }
    if (argc < 2 || argc > 3) return 64;
    _exit(Probe(argv[1], argc == 3 ? argv[2] : nullptr));
}
