#include "quilopva5/review_page.h"

#include "platform/text.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "praxot2pva5/review_page.h"
#include "quilopva5/device_data.h"

namespace quilopva5 {

std::string CoefficientLine() {
    const QuiloPVA5DeviceData& d = Data();
    const auto a = [&d](int i) { return static_cast<double>(d.PolyCoefficient[i].Float()); };
    return plat::SafeFormat("%s: a0=%f;a1=%f;a2=%f;a3=%f;\n", pcore::GetDictText("REVIEW_DLG_MSG_S58"), a(0), a(1),
                            a(2), a(3));
}

const pcore::ReviewReportForm& ReviewForm() {
    static const pcore::ReviewReportForm form = [] {
        pcore::ReviewReportForm f = praxot2pva5::ReviewForm();
        f.afterTransferFunctionLine = CoefficientLine;
        // Every device of this model shows under one name.
        f.modelName = [] { return std::string("PraxoT2NVA5"); };
        return f;
    }();
    return form;
}

CReviewDialog::CReviewDialog() : pcore::CReviewDialog(praxot2pva5::ReviewReads(), ReviewForm()) {}

void CReviewDialog::ShowTrimRow() {
    const QuiloPVA5DeviceData& d = Data();
    if (d.TrimFlags.UInt() & pcore::TrimFlags::kUserTrim)
        SetDlgItemText(17083, plat::SafeFormat(pcore::GetDictText("format_user_calibrate"), d.UserTrimPointCount.Int()));
    else
        SetDlgItemText(17083, pcore::GetDictText("not_trimed"));
}

pcore::PageBase* NewReviewPage(int) { return new CReviewDialog; }

}  // namespace quilopva5
