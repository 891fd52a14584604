// The float transmitter's value texts: a value of the review report's
// tables in a column of 12 characters.
#pragma once

#include <string>

namespace soreb {

inline constexpr size_t kValueColumnWidth = 12;

// FormatFloatAuto6's text padded with spaces to 12 characters; a longer
// text stays whole.
std::string FormatFloatColumn(double value);

}  // namespace soreb
