/*
 * Supplies the shared review dialog with what is particular to this device: the ordered read
 * requests and the form of the report. Each is built on first use and kept, and the factory at the
 * end passes both to the dialog. The form holds a function for the model name, not a finished
 * text, so the name can be looked up once the reads have brought in the identity bytes.
 */
#include "praxot2pva5/review_page.h"

#include "marbolt/maker_values.h"
#include "platform/text.h"
#include "plugincore/maker_commands.h"
#include "plugincore/language.h"
#include "praxot2pva5/device_data.h"

namespace praxot2pva5 {

const pcore::ReviewReads& ReviewReads() {
    static const pcore::ReviewReads reads = [] {
        using pcore::ReviewReadStep;
        const auto maker = [](uint8_t sub) { return ReviewReadStep{pcore::kCmdMakerRead, pcore::MakerRequestFrame::Read(sub)}; };
        const auto sub166 = [](uint8_t sub) { return ReviewReadStep{pcore::kCmdReadAdditional, pcore::HartRequest().Byte(sub)}; };
        namespace mk = marbolt::maker;
        pcore::ReviewReads r;
        // The kSubEndSession read is needed for the report as well: its reply fills VersionByte8,
        // from which ReviewModelName forms its section name.
        r.before = {{1, {}},
                    {0, {}},
                    maker(pcore::kSubEndSession),
                    {2, {}},
                    {12, {}},
                    {13, {}},
                    {14, {}},
                    {15, {}},
                    {16, {}},
                    maker(pcore::kSubSensorGain),
                    maker(pcore::kSubExcitationKind),
                    maker(pcore::kSubSensorWorkMode),
                    maker(pcore::kSubTrimState),
                    maker(pcore::kSubExcitationCurrent)};
        // The reply to 128 sets RangeUnit again from its byte 13, so as the last step it has the
        // final word on that value.
        r.after = {{162, {}},
                   {164, {}},
                   sub166(0x0C),
                   sub166(0x00),
                   sub166(0x0A),
                   {189, {}},
                   {239, pcore::HartRequest().Byte(mk::kGuard238[0]).Byte(mk::kCoefficientBlockSelector)},
                   {128, {}}};
        return r;
    }();
    return reads;
}

// Looked up afresh on each call. Manufacturer 0x00AB, type 0x0012 and version bytes 3 and 0x0C
// give section "00AB0012030C". The path is joined without a separator, so GetAppDirectory has to
// end in one.
std::string ReviewModelName() {
    const PraxoT2PVA5DeviceData& d = Data();
    const std::string section = plat::SafeFormat("%04X%04X%02X%02X", d.ManufacturerId.UInt(), d.DeviceType.UInt(),
                                                 d.MakerVersion3.UInt(), d.VersionByte8.UInt());
    return pcore::ReadIniString(section, "NAME", pcore::GetAppDirectory() + "Driver\\00000001\\device.link");
}

const pcore::ReviewReportForm& ReviewForm() {
    static const pcore::ReviewReportForm form = [] {
        pcore::ReviewReportForm f;
        f.sensor = pcore::ReviewSensorSection::FixedTitle;
        f.longTagLine = false;
        f.blankLineAfterAssembly = true;
        f.excitationAsFormat = true;
        f.sqrtModeKey = "REVIEW_DLG_MSG_S59";
        f.modelName = ReviewModelName;
        return f;
    }();
    return form;
}

pcore::PageBase* NewReviewPage(int) { return new pcore::CReviewDialog(ReviewReads(), ReviewForm()); }

}  // namespace praxot2pva5
