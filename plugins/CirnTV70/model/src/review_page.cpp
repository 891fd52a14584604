#include "cirntv70/review_page.h"

#include "cirntv70/device_data.h"
#include "platform/text.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/pages/sensor_config.h"
#include "praxot2v0b/review_page.h"
#include "praxot4/device_data.h"

namespace cirntv70 {

namespace {

using pcore::MakerRequestFrame;

pcore::ReviewReadStep Maker(uint8_t sub, bool progress = true) {
    return pcore::ReviewReadStep{pcore::kCmdMakerRead, MakerRequestFrame::Read(sub), progress, true};
}

pcore::ReviewReads MakeReads(bool currents) {
    pcore::ReviewReads r;
    // The five sensor front-end and flag reads make one progress step.
    r.before = {{1, {}},  {0, {}},  Maker(pcore::kSubEndSession), {2, {}}, {12, {}}, {13, {}}, {14, {}},
                {15, {}}, {16, {}}, {20, {}}, Maker(pcore::kSubSensorGain, false),
                Maker(pcore::kSubExcitationKind, false), Maker(pcore::kSubSensorWorkMode, false),
                Maker(kSubOutputRate, false), Maker(pcore::kSubTrimState), Maker(pcore::kSubExcitationCurrent)};
    // A failed flag or cut-off read ends the read like any other: a report
    // must not print values that were never read.
    r.after = {{162, {}}};
    if (currents) r.after.push_back({189, {}});
    r.after.push_back(Maker(pcore::kSubTrimState));
    r.after.push_back(Maker(praxot4::kSubCutoff));
    r.after.push_back({128, {}});
    // 0x0B per temperature point and 0x0D per row with the one group of
    // three pressures.
    r.tempCompSteps = [](int temperatures, int) { return 2 * temperatures + 3; };
    return r;
}

std::string Field(const char* key, const std::string& value) { return pcore::GetDictText(key) + ": " + value + "\n"; }

std::string Current(const char* key, float milliamps) {
    return plat::SafeFormat("%s: %f mA\n", pcore::GetDictText(key), static_cast<double>(milliamps));
}

// The sensor family's text: the bridge by its excitation, the elements as
// the sensor pages name them; no line for a code without a name.
const char* SensorKey(uint32_t workMode, uint32_t sensorType) {
    switch (workMode) {
    case pcore::kWorkModePressure:
        if (sensorType == pcore::kExcitationVoltage) return "AUTOCONFIG_DLG_STATIC_S6";
        if (sensorType == pcore::kExcitationCurrent) return "AUTOCONFIG_DLG_STATIC_S5";
        return nullptr;
    case pcore::kWorkModePt100: return "AUTOCONFIG_DLG_STATIC_S7";
    case pcore::kWorkModePt1000: return "AUTOCONFIG_DLG_STATIC_S22";
    case pcore::kWorkModeMagnetFlap: return "MONITOR_DLG_STATIC_S9";
    case pcore::kWorkModeOtherPressure: return "AUTOCONFIG_DLG_STATIC_S21";
    default: return nullptr;
    }
}

}  // namespace

const pcore::ReviewReads& ReviewReads(bool currents) {
    static const pcore::ReviewReads with = MakeReads(true);
    static const pcore::ReviewReads without = MakeReads(false);
    return currents ? with : without;
}

std::string SensorConfigSection() {
    const CirnTV70DeviceData& d = Data();
    std::string s = "\n------Sensor Configuration------\n";
    const uint32_t type = d.ExcitationKind.UInt();
    if (const char* key = SensorKey(d.SensorWorkMode.UInt(), type))
        s += Field("AUTOCONFIG_DLG_STATIC_S0", pcore::GetDictText(key));
    s += pcore::GetDictText(type == pcore::kExcitationVoltage   ? "REVIEW_DLG_MSG_S18"
                            : type == pcore::kExcitationCurrent ? "REVIEW_DLG_MSG_S17"
                                                                : "REVIEW_DLG_MSG_S19");
    const auto code = static_cast<uint8_t>(d.ExcitationCurrentCode.UInt());
    s += plat::SafeFormat("%s: %f mA <0x%02X>\n", pcore::GetDictText("REVIEW_DLG_MSG_S20"),
                          static_cast<double>(pcore::ExcitationCodeToMilliamps(code, d)), code);
    s += plat::SafeFormat(pcore::GetDictText("REVIEW_DLG_MSG_S21"), pcore::GetGainText(d), d.SensorGainCode.UInt());
    s += Field("REVIEW_DLG_MSG_S62", d.SensorOption.FormatText());
    return s;
}

std::string BasicSettingSection(bool currents) {
    const CirnTV70DeviceData& d = Data();
    std::string s = "\n------Basic Setting------\n";
    s += plat::SafeFormat(pcore::GetDictText("REVIEW_DLG_MSG_S39"), static_cast<double>(d.Damping.Float()));
    s += Field("REVIEW_DLG_MSG_S40", d.TransferFunction.FormatText());
    s += Field("REVIEW_DLG_MSG_S42", d.FaultCurrentDirection.FormatText());
    if (currents) {
        s += Current("REVIEW_DLG_MSG_S43", d.AlarmLowCurrent.Float());
        s += Current("REVIEW_DLG_MSG_S44", d.AlarmHighCurrent.Float());
        s += Current("REVIEW_DLG_MSG_S45", d.SaturationLowCurrent.Float());
        s += Current("REVIEW_DLG_MSG_S46", d.SaturationHighCurrent.Float());
    }
    const bool cutoff = (d.TrimDirectionFlags.UInt() & praxot4::kSecondFlagCutoffOn) != 0;
    s += Field("REVIEW_DLG_MSG_S63", pcore::GetDictText(cutoff ? "on" : "off"));
    s += Field("REVIEW_DLG_MSG_S54", d.CutoffMode.FormatText());
    s += plat::SafeFormat(pcore::GetDictText("REVIEW_DLG_MSG_S51"), static_cast<double>(d.CutoffValue.Float()));
    s += plat::SafeFormat(pcore::GetDictText("REVIEW_DLG_MSG_S52"), d.TrimFlags.Int());
    s += plat::SafeFormat(pcore::GetDictText("REVIEW_DLG_MSG_S53"), d.TrimDirectionFlags.Int());
    return s;
}

const pcore::ReviewReportForm& ReviewForm(bool currents) {
    static const auto form = [](std::string (*basic)()) {
        pcore::ReviewReportForm f = praxot2v0b::ReviewForm();
        f.sensorSection = SensorConfigSection;
        f.basicSection = basic;
        return f;
    };
    static const pcore::ReviewReportForm with = form([] { return BasicSettingSection(true); });
    static const pcore::ReviewReportForm without = form([] { return BasicSettingSection(false); });
    return currents ? with : without;
}

pcore::PageBase* NewReviewPage(int) { return new pcore::CReviewDialog(ReviewReads(), ReviewForm()); }

}  // namespace cirntv70
