// The lines of a procedure log file (UTF-16LE, CR LF), as UTF-8.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text.h"

namespace autoconfig_test {

// Pairs the bytes low byte first into UTF-16 units and cuts the text at each CR LF. A file that
// cannot be opened gives no lines, an odd last byte is dropped, and text after the last CR LF is
// left out.
inline std::vector<std::string> LogLinesOf(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(f)), {});
    std::u16string u;
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        u.push_back(static_cast<char16_t>(static_cast<uint8_t>(b[i]) | static_cast<uint8_t>(b[i + 1]) << 8));
    std::vector<std::string> lines;
    for (size_t at = 0; at < u.size();) {
        const size_t end = u.find(u"\r\n", at);
        if (end == std::u16string::npos) break;
        lines.push_back(plat::Utf16ToUtf8(u.substr(at, end - at)));
        at = end + 2;
    }
    return lines;
}

}  // namespace autoconfig_test
