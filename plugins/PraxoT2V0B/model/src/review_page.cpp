/*
 * Opens the review page with PraxoT4's reads and a copy of its report form, changed to a fixed
 * sensor title and no save title.
 */
#include "praxot2v0b/review_page.h"

#include "praxot4/review_page.h"

namespace praxot2v0b {

const pcore::ReviewReportForm& ReviewForm() {
    static const pcore::ReviewReportForm form = [] {
        pcore::ReviewReportForm f = praxot4::ReviewForm();
        f.sensor = pcore::ReviewSensorSection::FixedTitle;
        f.saveTitleKey = nullptr;
        return f;
    }();
    return form;
}

pcore::PageBase* NewReviewPage(int) { return new pcore::CReviewDialog(praxot4::ReviewReads(), ReviewForm()); }

}  // namespace praxot2v0b
