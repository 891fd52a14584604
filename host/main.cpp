#include <cstdio>

#include "my_global.h"

int main() {
    // Without the host dictionary the program cannot show anything: it ends.
    if (!host::Global().Init()) return 1;
    host::ApplyWindowTitle();
    std::printf("%s\n", host::Global().mode.c_str());
    return 0;
}
