/*
 * Assembles the review dialog from PraxoT4's reads and PraxoT2V0B's report form.
 */
#include "lurqv30/review_page.h"

#include <string>

#include "praxot2v0b/review_page.h"
#include "praxot4/review_page.h"

namespace lurqv30 {

const pcore::ReviewReads& ReviewReads() { return praxot4::ReviewReads(); }

const pcore::ReviewReportForm& ReviewForm() {
    static const pcore::ReviewReportForm form = [] {
        // Works on a copy, so the family's own form keeps its sensor section; the static then
        // holds the result for later calls.
        pcore::ReviewReportForm f = praxot2v0b::ReviewForm();
        // No section at all, not even its title.
        f.sensorSection = [] { return std::string(); };
        return f;
    }();
    return form;
}

pcore::PageBase* NewReviewPage(int) { return new pcore::CReviewDialog(ReviewReads(), ReviewForm()); }

}  // namespace lurqv30
