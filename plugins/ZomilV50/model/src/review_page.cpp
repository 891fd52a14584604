/*
 * Writes the device's parameters as a text report and saves it to a file the user picks. Each
 * section function turns part of the device data into text, and BuildFlowReport joins the sections
 * in a fixed order. They send nothing to the device and print what the shared data hold, so
 * SaveReport reads all parameters first. Texts come partly from the dictionary and partly as fixed
 * Chinese labels.
 */
#include "zomilv50/review_page.h"

#include <vector>

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/language.h"
#include "plugincore/packed_ascii.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "zomilv50/device_data.h"
#include "zomilv50/flow_trim.h"
#include "zomilv50/flow_units.h"
#include "zomilv50/read_all.h"

namespace zomilv50 {

using pcore::GetDictText;
using plat::SafeFormat;

namespace {

// Packed ASCII holds four characters in three bytes, so 6 bytes unpack to 8 characters. The buffer
// is zero-filled with 8 to spare, which leaves a terminator after the text.
std::string Packed(const pcore::HartTextVariable& v) {
    std::vector<char> chars(static_cast<size_t>(v.size) * 4 / 3 + 8, '\0');
    pcore::UnpackPackedAscii(v.TextBytes(), chars.data(), v.size);
    return pcore::AnsiToCString(chars.data());
}

// A choice record's entry name ("" for a code without one).
std::string Choice(const pcore::HartChoiceVariable& v) { return v.FormatText(); }
double F(const HartVariable& v) { return v.Float(); }
// Widened to 64 bits, yet paired with %d in the formats below. That works through SafeFormat; with
// printf, %d would mean an int.
int64_t N(const HartVariable& v) { return v.UInt(); }

// A format of two stages: the key's text into fixed, then the values.
template <typename... A>
std::string TwoStage(const char* fixed, const char* key, A&&... values) {
    // With the label "Unit", "%s: %%s (%%d)" first becomes "Unit: %s (%d)" and then takes the
    // values. The dictionary text becomes part of the second format, so it must not hold a percent
    // sign of its own.
    return SafeFormat(SafeFormat(fixed, GetDictText(key)), std::forward<A>(values)...);
}

// Some keys here are plain labels put into a format, others, such as S5 to S10 and S12, are
// themselves formats. A translation of the latter must keep the same conversions in the same
// order.
std::string DeviceInfoSection(const ZomilV50DeviceData& d) {
    std::string s = GetDictText("REVIEW_DLG_MSG_S4") + "\n";
    s += SafeFormat(GetDictText("REVIEW_DLG_MSG_S5"), N(d.ManufacturerId), N(d.DeviceType)) + "\n";
    s += SafeFormat(GetDictText("REVIEW_DLG_MSG_S6"), N(d.SoftwareRevision)) + "\n";
    s += SafeFormat(GetDictText("REVIEW_DLG_MSG_S7"), N(d.HardwareRevision)) + "\n";
    s += SafeFormat(GetDictText("REVIEW_DLG_MSG_S8"), N(d.MakerVersion1)) + "\n";
    s += SafeFormat(GetDictText("REVIEW_DLG_MSG_S9"), N(d.MakerVersion3)) + "\n";
    s += SafeFormat(GetDictText("REVIEW_DLG_MSG_S10"), N(d.DeviceId)) + "\n";
    s += SafeFormat("\n------%s------\n", GetDictText("REVIEW_DLG_MSG_S11"));
    s += SafeFormat("%s: %s\n", GetDictText("REVIEW_DLG_MSG_S56"), Packed(d.Tag));
    s += SafeFormat("%s: %s\n", GetDictText("REVIEW_DLG_MSG_S61"), d.LongTag.GetAnsiText());
    s += SafeFormat("%s: %d\n", GetDictText("REVIEW_DLG_STATIC_S10"), N(d.FinalAssemblyNumber));
    const pcore::HartDate date = d.Date.Date();
    s += SafeFormat(GetDictText("REVIEW_DLG_MSG_S12"), date.year, date.month, date.day) + "\n";
    s += SafeFormat("产品编号: %s\n", Packed(d.Message));
    s += SafeFormat("仪表型号: %s\n", Packed(d.Descriptor));
    s += SafeFormat("检验员: %s\n", d.Inspector.GetAnsiText());
    s += SafeFormat("浮子号: %s\n", d.FloatNumber.GetAnsiText());
    // Years count from 2000, months and days from 0: stored 23, 4, 8 prints 2023-05-09. The HART
    // date above is printed as it comes.
    s += SafeFormat("出厂日期: %04d-%02d-%02d\n", 2000 + N(d.FactoryYear), N(d.FactoryMonth) + 1, N(d.FactoryDay) + 1);
    s += SafeFormat("安装日期: %04d-%02d-%02d\n", 2000 + N(d.InstallYear), N(d.InstallMonth) + 1, N(d.InstallDay) + 1);
    s += SafeFormat("\n------%s------\n", GetDictText("REVIEW_DLG_MSG_S13"));
    // The code follows the name in brackets, so a unit without a known name can still be
    // identified.
    s += TwoStage("%s: %%s (%%d)\n", "REVIEW_DLG_MSG_S14", Choice(d.RangeUnit), N(d.RangeUnit));
    s += TwoStage("%s: %%f ~ %%f %%s\n", "REVIEW_DLG_MSG_S15", F(d.LowerSensorLimit), F(d.UpperSensorLimit),
                  Choice(d.SensorLimitsUnit));
    s += TwoStage("%s: %%f ~ %%f %%s\n", "REVIEW_DLG_MSG_S16", F(d.LowerRangeValue), F(d.UpperRangeValue),
                  Choice(d.RangeUnit));
    return s;
}

std::string FloatPropertiesSection(const ZomilV50DeviceData& d) {
    std::string s = "\n------浮子特性------\n";
    s += SafeFormat("介质类型: %s\n", Choice(d.MediumType));
    // Every code other than gas is reported as a liquid, with the float's density in place of
    // pressure and temperature.
    if (d.MediumType.UInt() == kMediumGas) {
        s += SafeFormat("被测气体密度: %f kg/m3(0degC, 0.101MPa)\n", F(d.GasDensity));
        s += SafeFormat("被测气体压力: %f MPa\n", F(d.GasPressure));
        s += SafeFormat("被测气体温度: %f Kelvin\n", F(d.GasTemperature));
    } else {
        s += SafeFormat("被测液体密度: %f g/cm3\n", F(d.LiquidDensity));
        s += SafeFormat("浮子密度: %f g/cm3\n", F(d.FloatDensity));
    }
    return s;
}

std::string FlowTrimSection(const ZomilV50DeviceData& d) {
    std::string s = "\n------流量校准------\n";
    // Without the calibration flag the section ends here, and the count and points are not looked
    // at.
    if (!(d.TrimFlags.UInt() & kTrimFlowCalibration)) return s + GetDictText("REVIEW_DLG_MSG_S29");
    const int count = d.FlowTrimPointCount.Int();
    // A count below 2 or above kFlowTrimPoints is replaced by kFlowTrimPoints. A count of 0 or 1
    // therefore lists the full table, and the loop below stays within the arrays.
    const int n = count < 2 || count > kFlowTrimPoints ? kFlowTrimPoints : count;
    s += SafeFormat(GetDictText("REVIEW_DLG_MSG_S30"), n);
    // Converted to UTF-16 so that cutting the last unit removes a character and not one byte of a
    // Chinese one.
    const std::u16string header = plat::Utf8ToUtf16(GetDictText("REVIEW_DLG_MSG_S31"));
    // The last character of the heading gives way to the unit in brackets and a line break:
    // "Flow\n" becomes "Flow(unit)\n". A heading of two units or fewer is written unchanged.
    if (header.size() > 2)
        s += SafeFormat("%s(%s)\n", plat::Utf16ToUtf8(header.substr(0, header.size() - 1)), Choice(d.RangeUnit));
    else
        s += plat::Utf16ToUtf8(header);
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Only the flow goes through PageFlowValue; the sensor value is written as stored.
        s += pcore::FormatValueList({F(d.FlowTrimSensorValue[k]), PageFlowValue(F(d.FlowTrimFlowValue[k]))}) + "\n";
    }
    return s;
}

std::string BasicSettingSection(const ZomilV50DeviceData& d) {
    std::string s = "\n------Basic Setting------\n";
    // No line break is added here, nor after S51, S52 and S53 below, so those dictionary texts
    // must bring their own or the next line runs on.
    s += SafeFormat(GetDictText("REVIEW_DLG_MSG_S39"), F(d.Damping));
    s += SafeFormat("报警电流模式: %s\n", Choice(d.AlarmCurrentMode));
    s += SafeFormat("%s: %s\n", GetDictText("REVIEW_DLG_MSG_S42"), Choice(d.FaultOutput));
    s += SafeFormat("报警下限: %f %%\n", F(d.AlarmLowerLimit));
    s += SafeFormat("报警上限: %f %%\n", F(d.AlarmUpperLimit));
    s += SafeFormat("第1显示变量: %s\n", Choice(d.LcdVariable1));
    s += SafeFormat("第1显示变量小数点: %s\n", Choice(d.LcdDecimals1));
    s += SafeFormat("第2显示变量: %s\n", Choice(d.LcdVariable2));
    s += SafeFormat("第2显示变量小数点: %s\n", Choice(d.LcdDecimals2));
    s += SafeFormat("%s: %s\n", GetDictText("REVIEW_DLG_MSG_S63"),
                    GetDictText(d.FunctionFlags.UInt() & kFunctionCutoffOn ? "on" : "off"));
    s += SafeFormat(GetDictText("REVIEW_DLG_MSG_S51"), F(d.CutoffValue));
    s += SafeFormat("用户单位系数: %f\n", F(d.UserUnitFactor));
    // The two flag words are written as plain numbers, besides the single bits that are spelled
    // out elsewhere in the report.
    s += SafeFormat(GetDictText("REVIEW_DLG_MSG_S52"), N(d.TrimFlags));
    s += SafeFormat(GetDictText("REVIEW_DLG_MSG_S53"), N(d.FunctionFlags));
    return s;
}

std::string MaterialSection(const ZomilV50DeviceData& d) {
    std::string s = "\n------材料信息------\n";
    // Holds pointers into the device data, so the choice names are looked up only when the loop
    // formats them.
    const std::pair<const char*, const pcore::HartChoiceVariable*> lines[] = {
        {"安装形式", &d.InstallationType},     {"工程压力", &d.PressureRating},
        {"被测介质温度", &d.MediumTemperatureRange}, {"接口形式", &d.ProcessConnection},
        {"测量管材质", &d.TubeMaterial},       {"测量管类型", &d.TubeType},
        {"防爆形式", &d.ExplosionProtection},
    };
    for (const auto& [label, record] : lines) s += SafeFormat("%s: %s\n", label, Choice(*record));
    return s;
}

}  // namespace

// The time is a parameter, so the same device data, language and time give the same text.
std::string BuildFlowReport(const pcore::ReportTime& time) {
    const ZomilV50DeviceData& d = Data();
    std::string s = GetDictText("REVIEW_DLG_MSG_S1") + "\n" + GetDictText("REVIEW_DLG_MSG_S2") + "\n";
    s += SafeFormat(GetDictText("REVIEW_DLG_MSG_S3"), time.year, time.month, time.day, time.hour, time.minute) + "\n\n";
    return s + DeviceInfoSection(d) + FloatPropertiesSection(d) + FlowTrimSection(d) + BasicSettingSection(d) +
           MaterialSection(d);
}

// Only saving differs from the shared review page, which handles every other operation.
pcore::OperationResult CReviewDialog::RunOperation(int32_t operation) {
    if (operation == pcore::kOpSaveReport) return pcore::Posted(SaveReport());
    return pcore::CReviewDialog::RunOperation(operation);
}

void CReviewDialog::ShowTrimRow() {
    const ZomilV50DeviceData& d = Data();
    // Shows the count as held, without the replacement FlowTrimSection makes for a count outside
    // its range.
    if (d.TrimFlags.UInt() & kTrimFlowCalibration)
        SetDlgItemText(17083, SafeFormat(GetDictText("REVIEW_DLG_STATIC_S18"), N(d.FlowTrimPointCount)));
    else
        SetDlgItemText(17083, GetDictText("not_trimed"));
}

// Returns 1 only once the file is written; a cancelled dialog, a failed read and a failed write
// all give 0. The path is asked for first, so cancelling costs no device traffic.
int32_t CReviewDialog::SaveReport() {
    plat::FileDialog dialog(false, "inf", pcore::DefaultReportName(), plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                            "(*.inf)|*.inf|", m_hWnd);
    dialog.SetTitle("Save");
    if (dialog.DoModal() != plat::IDOK) return 0;
    const std::string path = dialog.GetPathName();
    // Read after the dialog closes, so the report does not hold values from before the user chose
    // a name. On failure no file is touched.
    if (ReadAllParameters() != 1) {
        pcore::DictMessageBox("错误: 读取变送器参数失败!", "错误", m_hWnd, plat::MB_OK | plat::MB_ICONERROR);
        return 0;
    }
    // Written whole or not at all: a failed write leaves no part of a report.
    if (!plat::WriteFileAtomic(path, pcore::EncodeReviewReport(BuildFlowReport(pcore::ReportTime::Now())))) {
        plat::MessageBox(m_hWnd, SafeFormat(GetDictText("REVIEW_DLG_MSG_S0"), path), GetDictText("error"),
                         plat::MB_OK | plat::MB_ICONERROR);
        return 0;
    }
    return 1;
}

}  // namespace zomilv50
