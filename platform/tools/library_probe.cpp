// Loads one library the way the program is about to, in a process of its
// own: a library damaged inside (a zero-filled dynamic or data segment, a
// broken symbol table) ends this process, not the program. It links the
// platform library as the program does, so the library meets the same
// libraries already loaded.
//
//   library-probe LIBRARY [SYMBOL]
//
// Exit status: 0 loaded (and the symbol found), 2 the loader refused it (its
// message on standard output), 3 loaded but without the symbol, 64 wrong
// arguments. Anything else (a signal included) is a library that cannot be
// loaded safely.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

#include "platform/dynlib.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) return 64;
    // Called on its own too: a FIFO in the library's place must not hold
    // the loader up for good.
    if (const std::string why = plat::LibraryFileProblem(argv[1]); !why.empty()) {
        std::fputs(why.c_str(), stdout);
        std::fflush(stdout);
        _exit(2);
    }
    void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    int status = 0;
    if (!handle) {
        const char* e = dlerror();
        std::fputs(e ? e : "unknown error", stdout);
        status = 2;
    } else if (argc == 3 && !dlsym(handle, argv[2])) {
        status = 3;
    }
    std::fflush(stdout);
    // No destructors or exit handlers of the library run: only loading it
    // is being tried.
    _exit(status);
}
