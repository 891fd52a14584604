// The LurqV30 self-test page (dialog 12043): the shared page with the key
// test. Read asks HART 48 once; Start runs the key loop on the page worker
// (HART 244 with one attempt per pass, three again after it, the three key
// bytes shown on the switch pictures) until Stop or leaving the page.
#pragma once

#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"

namespace lurqv30 {

pcore::PageBase* NewSelfTestPage(int dialogId);
plat::DialogTemplate SelfTestTemplate();

}  // namespace lurqv30
