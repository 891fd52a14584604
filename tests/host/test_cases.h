// Helpers of the table-driven tests: case names, corrupted frames.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace hosttest {

struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    }
};

// A frame with its last byte (checksum or CRC) spoilt.
inline std::vector<uint8_t> SpoilLastByte(std::vector<uint8_t> f, uint8_t mask = 0x55) {
    f.back() ^= mask;
    return f;
}

}  // namespace hosttest
