#include <cstdio>

namespace host {
const char* Version();
}

int main() {
    std::printf("MARBOLT %s\n", host::Version());
    return 0;
}
