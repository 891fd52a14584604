/*
 * Pads a formatted number with trailing spaces to the column width, never cutting longer text.
 */
#include "soreb/formatting.h"

#include "plugincore/page_routines.h"

namespace soreb {

std::string FormatFloatColumn(double value) {
    std::string t = pcore::FormatFloatAuto6(value);
    if (t.size() < kValueColumnWidth) t.resize(kValueColumnWidth, ' ');
    return t;
}

}  // namespace soreb
