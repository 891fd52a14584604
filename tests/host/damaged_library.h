// Copies of a real library damaged the ways an installation gets damaged,
// worked out from the file here on its own so a test does not trust the
// code it checks.
#pragma once

#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace hosttest {

// Where the segments of a 64-bit library lie in its file, read here on its
// own so the test does not trust the code it checks.
struct Segment {
    uint32_t type, flags;
    uint64_t offset, size;
};
inline std::vector<Segment> Segments(const std::string& lib, uint32_t type) {
    Elf64_Ehdr eh;
    std::memcpy(&eh, lib.data(), sizeof eh);
    std::vector<Segment> r;
    for (int i = 0; i < eh.e_phnum; ++i) {
        Elf64_Phdr ph;
        std::memcpy(&ph, lib.data() + eh.e_phoff + i * sizeof ph, sizeof ph);
        if (ph.p_type == type) r.push_back({ph.p_type, ph.p_flags, ph.p_offset, ph.p_filesz});
    }
    return r;
}

inline std::string ZeroFilled(std::string lib, const Segment& s) {
    std::fill_n(lib.begin() + static_cast<std::ptrdiff_t>(s.offset), s.size, '\0');
    return lib;
}

// The damaged copies of a library: the whole file there, but the part the
// loader or the library's initialisation works on destroyed.
struct DamagedCopy {
    const char* name;
    std::string bytes;
};
inline std::vector<DamagedCopy> DamagedInside(const std::string& good) {
    const std::vector<Segment> dynamic = Segments(good, PT_DYNAMIC);
    Segment data{};
    for (const Segment& s : Segments(good, PT_LOAD))
        if (s.flags & PF_W) data = s;
    EXPECT_EQ(dynamic.size(), 1u);
    EXPECT_GT(data.size, 0u);
    std::string otherMachine = good;
    uint16_t machine = 0;
    std::memcpy(&machine, good.data() + offsetof(Elf64_Ehdr, e_machine), sizeof machine);
    machine = machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
    std::memcpy(otherMachine.data() + offsetof(Elf64_Ehdr, e_machine), &machine, sizeof machine);
    return {
        {"dynamic segment zero-filled", dynamic.empty() ? good.substr(0, 1) : ZeroFilled(good, dynamic[0])},
        {"data segment zero-filled", ZeroFilled(good, data)},
        {"another machine", otherMachine},
    };
}

}  // namespace hosttest
