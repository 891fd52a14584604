// The loop-current page: the shared page, its "other resistor" radio made
// as wide as its text in the chosen language, the resistance edit and its
// unit label moved along with its right edge.
#pragma once

#include "plugincore/pages/current_trim_dialog.h"

namespace praxowd {

// Widens (or narrows) radio 25002 to its text and returns by how many
// pixels its right edge moved (0 without the radio).
int FitResistorRadio(plat::HWND page);

class CCurrentTrimDlg : public pcore::CCurrentTrimDlg {
public:
    plat::BOOL OnInitDialog() override;
};

}  // namespace praxowd
