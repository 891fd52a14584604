#include "praxot4/review_page.h"

#include "platform/text.h"
#include "praxot4/device_data.h"
#include "praxot4/maker_operations.h"

namespace praxot4 {

const pcore::ReviewReads& ReviewReads() {
    // The flag and cut-off reads at the end do not decide the report.
    static const pcore::ReviewReads reads = [] {
        using pcore::MakerRequestFrame;
        auto maker = [](uint8_t sub, bool progress = true, bool checked = true) {
            return pcore::ReviewReadStep{pcore::kCmdMakerRead, MakerRequestFrame::Read(sub), progress, checked};
        };
        pcore::ReviewReads r;
        r.before = {{1, {}},  {0, {}},  maker(pcore::kSubEndSession), {2, {}}, {12, {}}, {13, {}}, {14, {}},
                    {15, {}}, {16, {}}, {20, {}}, maker(pcore::kSubSensorGain, false),
                    maker(pcore::kSubExcitationKind, false), maker(pcore::kSubSensorWorkMode, false),
                    maker(pcore::kSubTrimState), maker(pcore::kSubExcitationCurrent)};
        r.after = {{162, {}}, {164, {}}, {kCmdReadOptions, {}}, maker(pcore::kSubTrimState, true, false),
                   maker(pcore::kSubTrimState, false, false), maker(kSubCutoff, true, false), {128, {}}};
        return r;
    }();
    return reads;
}

std::string TempFactorLine() {
    const PraxoT4DeviceData& d = Data();
    const float a = (d.TrimFlags.UInt() & kTrimFlagOwnFactorA) ? d.TempFactorA.Float() : kDefaultTempFactorA;
    return plat::SafeFormat("Temp Factor: A: %f; B: %f\n", static_cast<double>(a),
                            static_cast<double>(d.TempFactorB.Float()));
}

const pcore::ReviewReportForm& ReviewForm(bool sensorLines) {
    static const auto form = [](pcore::ReviewSensorSection sensor) {
        pcore::ReviewReportForm f;
        f.sensor = sensor;
        f.tempCompExtraLine = TempFactorLine;
        f.basicWithoutAlarmBlock = true;
        f.saveTitleKey = "save";
        return f;
    };
    static const pcore::ReviewReportForm withSensor = form(pcore::ReviewSensorSection::WorkMode);
    static const pcore::ReviewReportForm titleOnly = form(pcore::ReviewSensorSection::TitleOnly);
    return sensorLines ? withSensor : titleOnly;
}

pcore::PageBase* NewReviewPage(int) { return new pcore::CReviewDialog(ReviewReads(), ReviewForm(true)); }
pcore::PageBase* NewReviewPageWithoutSensor(int) { return new pcore::CReviewDialog(ReviewReads(), ReviewForm(false)); }

}  // namespace praxot4
