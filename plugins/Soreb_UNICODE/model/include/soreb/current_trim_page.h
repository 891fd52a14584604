// The float transmitter's loop-current page (12062): the level plug-ins'
// channel-1 trim page with this model's numbers, its read (169 alone),
// the reference chosen while idle and kept through the trim, and the
// loop-test service value 0.5791 fixed. The point list is usable only in
// a trim, so a fixed current is never left behind by an idle page.
#pragma once

#include "plugincore2/loop_current_page.h"

namespace soreb {

const pcore2::LoopChannelForm& SorebLoopForm();

class CCurrentTrimDlg : public pcore2::CLoopCurrentTrimPage {
public:
    static constexpr int kDialogId = 12062;
    CCurrentTrimDlg() : CLoopCurrentTrimPage(SorebLoopForm()) {}
    static plat::DialogTemplate Template() { return TemplateOf(SorebLoopForm()); }
};

}  // namespace soreb
