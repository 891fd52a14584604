#include "normal/review_page.h"

#include "platform/text.h"
#include "plugincore/hart_variables.h"
#include "plugincore/page_reads.h"

namespace normal {

namespace {

// The embedded software version and the user trim: the maker's data.
constexpr int kWithoutRows[] = {17081, 17083};

}  // namespace

plat::DialogTemplate CReviewDialog::Template() { return pcore::CReviewDialog::Template({kWithoutRows, false}); }

pcore::OperationResult CReviewDialog::RunOperation(int32_t operation) {
    switch (operation) {
    case pcore::kOpEnterRead: return pcore::Posted(pcore::ReviewReadSettings(pcore::kReadStale, m_hWnd, false));
    case pcore::kOpReadAll: return pcore::Posted(pcore::ReviewReadSettings(pcore::kReadAll, m_hWnd, false));
    default: return pcore::Posted(0);
    }
}

void CReviewDialog::ShowIdentityRows() {
    const pcore::HartDeviceData& d = pcore::g_DeviceData;
    SetDlgItemText(3008, plat::SafeFormat("%04X-%04X-%02X-%06X", d.ManufacturerId.UInt(), d.DeviceType.UInt(),
                                          d.SoftwareRevision.UInt(), d.DeviceId.UInt()));
    SetDlgItemText(3010, "PraxoP");
}

}  // namespace normal
