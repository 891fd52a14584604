#include "tavik/review_page.h"

#include <vector>

#include "platform/text.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_model.h"
#include "soreb/formatting.h"
#include "tavik/basic_settings_page.h"
#include "tavik/device_data.h"

namespace tavik {

namespace {

using plat::SafeFormat;
using soreb::LineWhen;
using Frame = pcore::MakerRequestFrame;
using Values = std::function<std::string(const std::string&)>;

constexpr uint8_t kLinearisedBit = 0x01, kUpperBit = 0x08, kLowerBit = 0x10, kZeroBit = 0x20;
constexpr int32_t kReportSteps = 16;

constexpr pcore2::ReviewRow kRows[] = {
    {17086, "DIALOG13_STATIC_S0", 3008},   {18220, "DIALOG13_STATIC_S1", 3010},
    {18234, "DIALOG13_STATIC_S2", 3017},   {18240, "DIALOG13_STATIC_S3", 3018},
    {18221, "DIALOG13_STATIC_S4", 3011},   {18222, "DIALOG13_STATIC_S5", 3012},
    {18223, "DIALOG13_STATIC_S6", 3013},   {18224, "DIALOG13_STATIC_S7", 3014},
    {18241, "DIALOG13_STATIC_S23", 3019},  {18225, "DIALOG13_STATIC_S8", 15023},
    {18226, "DIALOG13_STATIC_S9", 15024},  {18227, "DIALOG13_STATIC_S10", 15025},
    {18228, "DIALOG13_STATIC_S11", 15026}, {18229, "DIALOG13_STATIC_S12", 17076},
    {18231, "DIALOG13_STATIC_S14", 17078}, {18232, "DIALOG13_STATIC_S15", 17079},
    {18236, "DIALOG13_STATIC_S22", 17083}, {18237, "DIALOG13_STATIC_S21", 17084},
    {18242, "DIALOG13_STATIC_S19", 17087}, {18238, "DIALOG13_STATIC_S20", 17085},
};
// The save button has a text of its own (not the device revision's label).
const soreb::ReviewPageForm kForm{kRows, "DIALOG13_BUTTON_S0"};

uint32_t Flags() { return Data().TrimFlags.UInt(); }
bool Has(uint8_t bit) { return (Flags() & bit) != 0; }
uint8_t RangeUnitCode() { return static_cast<uint8_t>(Data().RangeUnit.UInt() & 0xFF); }
// A value the device keeps in mm, in the range unit.
double InRangeUnit(const pcore::HartVariable& mm) { return pcore2::ConvertMmToLengthUnit(RangeUnitCode(), mm.Float()); }

// A display line by its variable code: one line per code listed, none for
// another code.
void AddDisplayLines(soreb::ReportTable& t, const pcore::HartVariable& variable,
                     const std::array<const char*, 4>& lines) {
    constexpr uint32_t kCodes[] = {0, 1, 2, 4};
    for (size_t i = 0; i < lines.size(); ++i)
        t.push_back(soreb::Line(lines[i], {}, LineWhen::Ok, [&variable, code = kCodes[i]] { return variable.UInt() == code; }));
}

// A calibrated limit: its state line, and when held the units and the two
// values in the range unit.
void AddLimitLines(soreb::ReportTable& t, uint8_t bit, const char* done, const char* notDone,
                   const pcore::HartVariable& collected, const pcore::HartVariable& standard) {
    const auto held = [bit] { return Has(bit); };
    const TavikDeviceData& d = Data();
    t.push_back(soreb::Line(done, {}, LineWhen::Ok, held));
    t.push_back(soreb::Line("采集值(%s),   标定值(%s)\n",
                            [&d](const std::string& f) {
                                return SafeFormat(f, d.RangeUnit.FormatText(), d.RangeUnit.FormatText());
                            },
                            LineWhen::Ok, held));
    t.push_back(soreb::Literal("%f,   %f\n",
                               LineWhen::Ok,
                               [&collected, &standard](const std::string& f) {
                                   return SafeFormat(f, InRangeUnit(collected), InRangeUnit(standard));
                               },
                               held));
    t.push_back(soreb::Line(notDone, {}, LineWhen::Ok, [bit] { return !Has(bit); }));
    t.push_back(soreb::Literal("\n", LineWhen::Ok));
}

Values Columns(std::function<double()> first, std::function<double()> second) {
    return [first, second](const std::string& f) {
        return SafeFormat(f, soreb::FormatFloatColumn(first()), soreb::FormatFloatColumn(second()));
    };
}

}  // namespace

soreb::ReportTable TavikReportTable(const pcore::ReportTime& time) {
    TavikDeviceData& d = Data();
    soreb::ReportTable t = soreb::ReportHead(time.year, time.month, time.day, time.hour, time.minute);
    const soreb::ReportTable settings = {
        soreb::Line("工作参数1: 0x%02X\n", [&d](const std::string& f) { return SafeFormat(f, d.TrimFlags.UInt()); }),
        soreb::Line("工作参数2: 0x%02X\n", [&d](const std::string& f) { return SafeFormat(f, d.FunctionFlags.UInt()); }),
        soreb::Literal("\n------Basic Setting------\n", LineWhen::Always),
        soreb::Line("阻尼: %f s\n", [&d](const std::string& f) { return SafeFormat(f, d.Damping.Float()); }),
        soreb::Read(162),
        soreb::Line("Fault Alarm: Low: 3.8mA\n", {}, LineWhen::Ok, [&d] { return d.FaultCurrentSelection.UInt() == 0; }),
        soreb::Line("Fault Alarm: High: 22.0mA\n", {}, LineWhen::Ok, [&d] { return d.FaultCurrentSelection.UInt() == 1; }),
        soreb::Line("Fault Alarm: Unknown\n", {}, LineWhen::Ok, [&d] { return d.FaultCurrentSelection.UInt() > 1; }),
        soreb::Read(164),
    };
    t.insert(t.end(), settings.begin(), settings.end());
    AddDisplayLines(t, d.LcdVariable1,
                    {"LCD显示1: 电流值\n", "LCD显示1: 百分比\n", "LCD显示1: 主变量\n", "LCD显示1: 传感器\n"});
    t.push_back(soreb::Literal("LCD显示1小数点: %d\n", LineWhen::Ok,
                               [&d](const std::string& f) { return SafeFormat(f, d.LcdDecimals1.UInt()); }));
    AddDisplayLines(t, d.LcdVariable2,
                    {"LCD显示2: 电流值\n", "LCD显示2: 百分比\n", "LCD显示2: 主变量\n", "LCD显示2: 传感器\n"});
    t.push_back(soreb::Literal("LCD显示2小数点: %d\n", LineWhen::Ok,
                               [&d](const std::string& f) { return SafeFormat(f, d.LcdDecimals2.UInt()); }));
    const soreb::ReportTable units = {
        soreb::Read(144, pcore::HartRequest().Byte(kCutoffParameter)),
        soreb::Line("小信号切除值: %f %%\n",
                    [&d](const std::string& f) { return SafeFormat(f, d.SmallSignalCutoff.Float()); }),
        soreb::Read(239),
        // The label's text, the five characters right after it.
        soreb::Line("自定义单位", [&d](const std::string& label) { return label + UserUnitChars(d) + "\n"; }),
        soreb::Literal("自定义单位系数 : %f\n", LineWhen::Ok,
                       [&d](const std::string& f) { return SafeFormat(f, d.UserUnitValue1.Float()); }),
        soreb::Read(202, Frame::Read(makersub::kCapTrimPointCount)),
        soreb::Read(202, Frame::Read(makersub::kCapTrimPoint, kCapLowPoint)),
        soreb::Read(202, Frame::Read(makersub::kCapTrimPoint, kCapHighPoint)),
        soreb::Literal("\n", LineWhen::Ok),
        soreb::Literal("------%s------\n", LineWhen::Ok,
                       [](const std::string& f) { return SafeFormat(f, pcore::GetDictText("电容校准")); }),
        soreb::Literal("%s   |   %s\n", LineWhen::Ok,
                       Columns([&d] { return d.CapLowCollected.Float(); }, [&d] { return d.CapLowStandard.Float(); })),
        soreb::Literal("%s   |   %s\n", LineWhen::Ok,
                       Columns([&d] { return d.CapHighCollected.Float(); }, [&d] { return d.CapHighStandard.Float(); })),
        soreb::Literal("\n", LineWhen::Ok),
    };
    t.insert(t.end(), units.begin(), units.end());

    soreb::ReportStep linearisation = soreb::Line("------线性化------\n");
    linearisation.startsSection = true;
    t.push_back(linearisation);
    const auto linearised = [] { return Has(kLinearisedBit); };
    t.push_back(soreb::Line("线性化: 未校准\n", {}, LineWhen::Ok, [] { return !Has(kLinearisedBit); }));
    t.push_back(soreb::Line("线性化: 已经过%d点线性化校准.\n",
                            [&d](const std::string& f) { return SafeFormat(f, d.LineTrimPointCount.UInt()); },
                            LineWhen::Ok, linearised));
    t.push_back(soreb::Line("采集值(%s),   标定值(%s)\n",
                            [&d](const std::string& f) { return SafeFormat(f, "pF", d.RangeUnit.FormatText()); },
                            LineWhen::Ok, linearised));
    if (linearised()) {
        // Always the whole table, whatever the point count says.
        for (size_t k = 0; k < kLineTrimPoints; ++k) {
            t.push_back(soreb::Read(202, Frame::Read(makersub::kLineTrimPoint, static_cast<uint8_t>(k))));
            t.push_back(soreb::Literal("%s|   %s\n", LineWhen::Ok,
                                       Columns([&d, k] { return d.LineTrimValue1[k].Float(); },
                                               [&d, k] { return InRangeUnit(d.LineTrimValue2[k]); })));
        }
    }
    t.push_back(soreb::Literal("\n", LineWhen::OkAtSectionStart));

    t.push_back(soreb::Read(202, Frame::Read(makersub::kLowerTrim)));
    t.push_back(soreb::Read(202, Frame::Read(makersub::kUpperTrim)));
    t.push_back(soreb::Line("------上下限校准------\n"));
    AddLimitLines(t, kUpperBit, "上限校准: 已校准\n", "上限校准: 未校准\n", d.UpperTrimValue1, d.UpperTrimValue2);
    AddLimitLines(t, kLowerBit, "下限校准: 已校准\n", "下限校准: 未校准\n", d.LowerTrimValue1, d.LowerTrimValue2);

    t.push_back(soreb::Read(202, Frame::Read(makersub::kZeroShift)));
    t.push_back(soreb::Line("------零点校准------\n"));
    t.push_back(soreb::Line("零点校准: 未校准\n", {}, LineWhen::Ok, [] { return !Has(kZeroBit); }));
    t.push_back(soreb::Line("零点校准: 已校准\n", {}, LineWhen::Ok, [] { return Has(kZeroBit); }));
    t.push_back(soreb::Literal("%s\n", LineWhen::Ok,
                               [&d](const std::string& f) {
                                   return SafeFormat(f, pcore::FormatFloat(d.ZeroTrimValue.Float(), -1));
                               },
                               [] { return Has(kZeroBit); }));
    return t;
}

int32_t TavikReportSteps() {
    int32_t steps = kReportSteps;
    if (Has(kLinearisedBit)) steps += static_cast<int32_t>(kLineTrimPoints);
    if (Has(kZeroBit)) steps += 1;
    return steps;
}

TrimStateTexts TrimStates() {
    const TavikDeviceData& d = Data();
    TrimStateTexts s;
    s.linearisation = Has(kLinearisedBit)
                          ? SafeFormat(pcore::GetDictText("review_trimed_by_points"), d.LineTrimPointCount.UInt())
                          : pcore::GetDictText("review_not_trimed");
    s.capacitance = d.CapTrimPointCount.UInt() == 2 ? SafeFormat(pcore::GetDictText("print73"), d.CapTrimPointCount.UInt())
                                                     : pcore::GetDictText("not_calibrated");
    s.limits = SafeFormat(pcore::GetDictText(Has(kUpperBit) ? "high_trimed" : "high_not_trimed"),
                          pcore::GetDictText(Has(kLowerBit) ? "low_trimed" : "low_not_trimed"));
    s.zero = pcore::GetDictText(Has(kZeroBit) ? "review_trimed" : "review_not_trimed");
    return s;
}

CReviewDialog::CReviewDialog() : soreb::CReviewDialog(kForm) {}

plat::DialogTemplate CReviewDialog::Template() { return soreb::CReviewDialog::Template(kForm); }

int32_t CReviewDialog::ReadSettings(int mode) {
    TavikDeviceData& d = Data();
    std::vector<pcore::ReadStep> list = soreb::ReviewIdentityReads();
    list.push_back(pcore::MakerReadStep(makersub::kTrimFlags, {&d.TrimFlags, &d.FunctionFlags}));
    list.push_back(pcore::MakerReadStep(makersub::kLineTrimPointCount, {&d.LineTrimPointCount}));
    list.push_back(pcore::MakerReadStep(makersub::kCapTrimPointCount, {&d.CapTrimPointCount}));
    return pcore::RunReportedRoutine(10, m_hWnd, [&] { return pcore::RunReadList(mode, list); });
}

int32_t CReviewDialog::SaveReport() {
    soreb::ReportForm form;
    form.preReads = [] {
        const TavikDeviceData& d = Data();
        if (!d.TrimFlags.IsStale() && !d.FunctionFlags.IsStale()) return true;
        return pcore::RunCommandStep(202, Frame::Read(makersub::kTrimFlags)) == 1;
    };
    form.table = TavikReportTable;
    form.steps = TavikReportSteps;
    return soreb::SaveInformationReport(m_hWnd, form);
}

void CReviewDialog::ShowModelRows() {
    const TrimStateTexts s = TrimStates();
    SetDlgItemText(17083, s.linearisation);
    SetDlgItemText(17084, s.capacitance);
    SetDlgItemText(17087, s.limits);
    SetDlgItemText(17085, s.zero);
}

}  // namespace tavik
