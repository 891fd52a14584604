// Who else has a device open: for the failure message of a test whose port
// is in use by another program.
#pragma once

#include <string>

namespace marbolt_test {

// The processes (pid and command line) with a file open on the character
// device at path, this process included; "nobody" when none has.
std::string DeviceHolders(const std::string& path);

}  // namespace marbolt_test
