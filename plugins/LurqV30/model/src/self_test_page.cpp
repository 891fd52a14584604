/*
 * Creates the shared self-test dialog with PraxoT2V0B's texts, giving dialog and template the same
 * flag.
 */
#include "lurqv30/self_test_page.h"

#include "plugincore/pages/self_test_dialog.h"
#include "praxot2v0b/page_texts.h"

namespace lurqv30 {

pcore::PageBase* NewSelfTestPage(int) { return new pcore::CSelfTestDlg(praxot2v0b::kSelfTestTexts, true); }

plat::DialogTemplate SelfTestTemplate() { return pcore::CSelfTestDlg::Template(true); }

}  // namespace lurqv30
