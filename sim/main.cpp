#include <cstdio>

namespace sim {
const char* Version();
}

int main() {
    std::printf("fieldsim %s\n", sim::Version());
    return 0;
}
