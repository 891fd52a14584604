#include "pending_page.h"

#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"

namespace praxop {

plat::BOOL PendingPage::OnInitDialog() {
    PageBase::OnInitDialog();
    pcore::SetDlgItemDictText(m_hWnd, pcore::kIdPageTitle, titleKey_);
    pcore::SetDialogFont(m_hWnd);
    return plat::TRUE;
}

pcore::OperationResult PendingPage::RunOperation(int32_t operation) {
    if (operation != pcore::kOpEnterRead && operation != pcore::kOpReadAll) return pcore::Posted(0);
    return pcore::Posted(pcore::RunDeviceRoutine(m_hWnd, 1, true, nullptr));
}

}  // namespace praxop
