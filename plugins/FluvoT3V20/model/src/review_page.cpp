/*
 * Builds the text of the review report for this model. Each section function turns values already
 * held in the device data into text, and none of them talks to the device. ReviewReads names the
 * routine that fetches the data beforehand, and ReviewForm hands the sections to the shared review
 * dialog as callbacks. The bits of BlockTrimState decide whether several trim sections print their
 * values or only say that no trim was done.
 */
#include "fluvot3v20/review_page.h"

#include <initializer_list>

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/maker_operations.h"
#include "platform/text.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"
#include "plugincore/review_report.h"
#include "praxot2v0b/device_data.h"
#include "praxot4/review_page.h"

namespace fluvot3v20 {

namespace {

// Used both by FormatValueArray and by ReviewForm, so the columns of the sections here line up
// with those the shared report prints.
constexpr int kColumnPadBelow = 10, kColumnPadTo = 11;

double D(const pcore::HartVariable& v) { return static_cast<double>(v.Float()); }

std::string Columns(std::initializer_list<double> values) {
    return FormatValueArray(static_cast<int>(values.size()), values.begin());
}

// Only the value 1 counts as on. Any other value, 2 for example, prints as no.
std::string YesNo(const char* label, const pcore::HartVariable& on) {
    return std::string(label) + (on.UInt() == 1 ? ": 是;\n" : ": 否;\n");
}

// The entry text of the gain code in this model's gain list.
std::string GainText(uint32_t code) {
    for (const pcore::EnumEntry& e : g_SensorGains)
        if (static_cast<uint32_t>(e.code) == code) return e.Text();
    // A code missing from the list is shown as bare hexadecimal, so 31 becomes "1F".
    return plat::SafeFormat("%X", code);
}

// Zero points give a short "not calibrated" section.
std::string FlowTrimSection(const FluvoT3V20DeviceData& d) {
    std::string s = "\n------流量修正------\n";
    const std::string unit = d.FlowUnit.FormatText();
    const int n = d.FlowTrimPointCount.Int();
    if (n == 0) return s + "流量修正: 未校准\n" + plat::SafeFormat("流量校准点数: %d\n", 0);
    s += plat::SafeFormat("流量校准点数: %d\n", n);
    // A count above the table size is still printed, but the rows are left out so that the loop
    // cannot run past the arrays.
    if (n > kFlowTrimPoints) return s;
    s += plat::SafeFormat("原始值(%s)    标定值(%s)\n", unit, unit);
    for (int i = 0; i < n; ++i) s += Columns({D(d.FlowTrimRaw[i]), D(d.FlowTrimCalibrated[i])}) + "\n";
    return s;
}

std::string PressureLinearisationSection(const FluvoT3V20DeviceData& d, uint32_t blocks) {
    std::string s = "\n------压力线性化------\n";
    // Stays 0 when the linearisation bit is clear, which makes the row loop below print nothing.
    int n = 0;
    if (blocks & BlockTrimFlags::kGpLinearisation) {
        n = d.GpLinePointCount.Int();
        s += plat::SafeFormat("经过%d点压力线性化\n", n);
    } else {
        s += "未经过压力线性化\n";
    }
    // Unlike the flow trim section, a count that is too large is cut to kTablePoints rows here
    // instead of dropping the table.
    for (int i = 0; i < n && i < kTablePoints; ++i) {
        if (i == 0) s += "采集值      标定值(kPa)\n";
        s += Columns({D(d.GpLineCollected[i]), D(d.GpLineCalibrated[i])}) + "\n";
    }
    return s;
}

std::string PressureZeroSection(const FluvoT3V20DeviceData& d, uint32_t blocks) {
    std::string s = "\n------压力零点校准------\n";
    if (!(blocks & BlockTrimFlags::kGpZeroTrim)) return s + "压力零点校准: 未校准\n";
    return s + "压力零点校准: 已校准\n" + plat::SafeFormat("压力零点校准值: %f kPa\n", D(d.GpZeroTrimValue));
}

// The collected and calibrated pairs are printed in any case, index 0 as the low point and index 1
// as the high point. The kTempShift bit governs only the shift at the end.
std::string TempSensorTrimSection(const FluvoT3V20DeviceData& d, uint32_t blocks) {
    std::string s = "\n------压力温度传感器校准------\n";
    s += "温度传感器校准\n";
    s += "      采集值(ohm)        校准值(ohm)\n";
    s += "低点: " + Columns({D(d.TempTrimCollected[0]), D(d.TempTrimCalibrated[0])}) + "\n";
    s += "高点: " + Columns({D(d.TempTrimCollected[1]), D(d.TempTrimCalibrated[1])}) + "\n";
    s += "\n温度任意点迁移\n";
    if (!(blocks & BlockTrimFlags::kTempShift)) return s + "校准状态: 未校准\n";
    return s + "校准状态: 已校准\n" + plat::SafeFormat("校准值: %f degC\n", D(d.TempShiftValue));
}

std::string PressureTempCompSection(const FluvoT3V20DeviceData& d, uint32_t blocks) {
    std::string s = "\n------压力温度补偿------\n";
    if (!(blocks & BlockTrimFlags::kGpTempCompensation)) return s + "未经过压力温度补偿\n";
    const int t = d.GpCompTempCount.Int(), p = d.GpCompPresCount.Int();
    s += plat::SafeFormat("经过%d点温度%d点压力校准\n", t, p);
    // The indent leaves room for the temperature column, so that the reference pressures stand
    // above the cell columns.
    s += std::string(17, ' ');
    // Only one or two pressure points have a layout. With any other count neither the reference
    // line nor the rows get values.
    if (p == 1) s += Columns({D(d.GpCompReference[0])});
    if (p == 2) s += Columns({D(d.GpCompReference[0]), D(d.GpCompReference[1])});
    s += "\n";
    for (int i = 0; i < t && i < kTablePoints; ++i) {
        if (i == 0) s += "温度传感器值     压力采集值1    压力采集值2\n";
        const double temperature = D(d.GpCompTemperature[i]);
        // The cells are stored two to a temperature even when only one pressure was used.
        // Temperature index 3 therefore reads cell 6 here, and cells 6 and 7 with two pressures.
        if (p == 1) s += Columns({temperature, D(d.GpCompCell[2 * i])}) + "\n";
        if (p == 2) s += Columns({temperature, D(d.GpCompCell[2 * i]), D(d.GpCompCell[2 * i + 1])}) + "\n";
    }
    return s;
}

std::string FlowComputerSection(const FluvoT3V20DeviceData& d) {
    using plat::SafeFormat;
    std::string s = "\n------多参量参数------\n";
    s += SafeFormat("工作模式: %s;\n", d.WorkMode.FormatText());
    s += SafeFormat("介质类型: %s;\n", d.MediumType.FormatText());
    s += YesNo("启动密度补偿", d.DensityCompensationOn);
    s += YesNo("压缩系数补偿", d.CompressibilityCompensationOn);
    s += YesNo("膨胀系数补偿", d.ExpansionCompensationOn);
    s += YesNo("流出系数补偿", d.DischargeCompensationOn);
    // Only this one bit matters, so 0x12 reads as automatic and 0x02 as manual. The temperature
    // source below uses bit 0x01 of its own variable in the same way.
    s += (d.PressureSourceBits.UInt() & 0x10) ? "压力采集方式: 自动;\n" : "压力采集方式: 手动;\n";
    s += SafeFormat("工作压力: %f kPa;\n", D(d.WorkingPressure));
    s += (d.TemperatureSourceBits.UInt() & 0x01) ? "温度采集方式: 自动;\n" : "温度采集方式: 手动;\n";
    s += SafeFormat("工作温度: %.2f degC;\n\n", D(d.WorkingTemperature));
    s += SafeFormat("刻度差压: %f kPa;\n", D(d.ScaleDp));
    s += SafeFormat("流量单位: %s;\n", d.FlowUnit.FormatText());
    s += SafeFormat("刻度流量: %f;\n", D(d.ScaleFlow));
    s += SafeFormat("设计表压: %f kPa;\n", D(d.DesignGaugePressure));
    s += SafeFormat("设计温度: %f degC;\n", D(d.DesignTemperature));
    s += SafeFormat("设计密度: %f kg/m3;\n", D(d.DesignDensity));
    s += SafeFormat("临界压力: %f kPa;\n", D(d.CriticalPressure));
    s += SafeFormat("临界温度: %f Kelvin;\n", D(d.CriticalTemperature));
    s += SafeFormat("压缩系数: %f;\n", D(d.CompressibilityFactor));
    s += SafeFormat("膨胀系数: %f;\n", D(d.ExpansionFactor));
    s += SafeFormat("流出系数: %f;\n", D(d.DischargeCoefficient));
    s += SafeFormat("贝塔值: %f;\n", D(d.BetaRatio));
    s += SafeFormat("等熵系数: %f;\n\n", D(d.IsentropicExponent));
    s += YesNo("启动下限替代", d.LowCutSubstitutionOn);
    // The doubled percent signs print a literal one after each value.
    s += SafeFormat("下限值为%f %%替换为%f %%;\n", D(d.LowCutLimit), D(d.LowCutReplacement));
    s += YesNo("启动上限替代", d.HighCutSubstitutionOn);
    s += SafeFormat("上限值为%f %%替换为%f %%;\n", D(d.HighCutLimit), D(d.HighCutReplacement));
    s += "\n------液体密度系数------\n";
    const int density = d.DensityTablePointCount.Int();
    s += SafeFormat("特征表点数: %d\n", density);
    // The point count above is printed whatever it is. The rows need it to lie between 1 and the
    // table size, which keeps the loop inside the arrays; the discharge table below follows the
    // same rule.
    if (density >= 1 && density <= kTablePoints) {
        s += "介质温度      修正系数\n";
        for (int i = 0; i < density; ++i)
            s += Columns({D(d.DensityTableTemperature[i]), D(d.DensityTableFactor[i])}) + "\n";
    }
    s += "\n------流出系数------\n";
    const int discharge = d.DischargeTablePointCount.Int();
    s += SafeFormat("校准点数: %d\n", discharge);
    if (discharge >= 1 && discharge <= kTablePoints) {
        s += "差压(kPa)      流出系数\n";
        for (int i = 0; i < discharge; ++i)
            s += Columns({D(d.DischargeTableDp[i]), D(d.DischargeTableCoefficient[i])}) + "\n";
    }
    s += YesNo("使能蒸汽限制温度压力值", d.SteamLimitOn);
    s += SafeFormat("蒸汽压力下限: %f kPa;\n", D(d.SteamPressureLowLimit));
    s += SafeFormat("蒸汽温度下限: %f degC;\n", D(d.SteamTemperatureLowLimit));
    return s;
}

}  // namespace

std::string FormatValueArray(int count, const double* values) {
    return pcore::FormatValueColumns(count, values, kColumnPadBelow, kColumnPadTo);
}

// Kind 0 and kind 2 have their own texts and any other kind shares the last one. Only kind 2 has a
// current to show.
std::string ReviewSensorSection() {
    const FluvoT3V20DeviceData& d = Data();
    std::string s = "\n------Sensor Configuration------\n";
    const uint32_t type = d.ExcitationKind.UInt();
    if (type == 0) {
        s += pcore::GetDictText("REVIEW_DLG_MSG_S18");
    } else if (type == 2) {
        // Cut to one byte for the conversion to milliamps and for the two hex digits printed
        // beside the result.
        const auto code = static_cast<uint8_t>(d.ExcitationCurrentCode.UInt());
        s += pcore::GetDictText("REVIEW_DLG_MSG_S17");
        s += plat::SafeFormat("%s: %f mA <0x%02X>\n", pcore::GetDictText("REVIEW_DLG_MSG_S20"),
                              static_cast<double>(praxot2v0b::ExcitationCodeToMilliamps(code)), code);
    } else {
        s += pcore::GetDictText("REVIEW_DLG_MSG_S19");
    }
    const uint32_t gain = d.SensorGainCode.UInt();
    // The dictionary text is itself the format string. A translation must keep a placeholder for
    // the gain text followed by one for the numeric code.
    return s + plat::SafeFormat(pcore::GetDictText("REVIEW_DLG_MSG_S21"), GainText(gain), gain);
}

// The order of the calls is the order in the report. The block bits are read once and passed on,
// so the sections that depend on them judge the same state.
std::string ReviewModelSections() {
    const FluvoT3V20DeviceData& d = Data();
    const uint32_t blocks = d.BlockTrimState.UInt();
    return FlowTrimSection(d) + PressureLinearisationSection(d, blocks) + PressureZeroSection(d, blocks) +
           TempSensorTrimSection(d, blocks) + PressureTempCompSection(d, blocks) + FlowComputerSection(d);
}

std::string ReviewBasicSection() {
    using pcore::GetDictText;
    const FluvoT3V20DeviceData& d = Data();
    const auto field = [](const char* key, const std::string& value) { return GetDictText(key) + ": " + value + "\n"; };
    std::string s = "\n------Basic Setting------\n";
    // S39 and S51 to S53 are used as format strings, so their placeholders must suit the argument:
    // a floating-point number for damping and cutoff, an integer for the two flag values. The
    // texts used through field are plain labels.
    s += plat::SafeFormat(GetDictText("REVIEW_DLG_MSG_S39"), D(d.Damping));
    s += field("REVIEW_DLG_MSG_S40", d.TransferFunction.FormatText());
    s += field("REVIEW_DLG_MSG_S42", d.FaultCurrentDirection.FormatText());
    s += field("REVIEW_DLG_MSG_S47", d.LcdVariable1.FormatText());
    s += field("REVIEW_DLG_MSG_S49", d.LcdVariable2.FormatText());
    s += plat::SafeFormat(GetDictText("REVIEW_DLG_MSG_S51"), D(d.CutoffValue));
    s += plat::SafeFormat(GetDictText("REVIEW_DLG_MSG_S52"), d.TrimFlags.Int());
    s += plat::SafeFormat(GetDictText("REVIEW_DLG_MSG_S53"), d.TrimDirectionFlags.Int());
    return s;
}

// Built once on the first call. The reference stays valid for the life of the program, so a review
// dialog can be handed it at any time.
const pcore::ReviewReads& ReviewReads() {
    static const pcore::ReviewReads reads = [] {
        pcore::ReviewReads r;
        r.readAll = ReadAllDeviceData;
        r.readFailedKey = "FLUVO_REVIEW_READ_FAILED";
        return r;
    }();
    return reads;
}

const pcore::ReviewReportForm& ReviewForm() {
    static const pcore::ReviewReportForm form = [] {
        pcore::ReviewReportForm f;
        f.sensorSection = ReviewSensorSection;
        f.basicSection = ReviewBasicSection;
        // Adds the model's own trim and flow computer sections to the shared report through its
        // hook.
        f.afterZeroTrim = ReviewModelSections;
        f.tempCompExtraLine = praxot4::TempFactorLine;
        f.longTagLine = false;
        f.columnPadBelow = kColumnPadBelow;
        f.columnPadTo = kColumnPadTo;
        f.tempCompIndent = 26;
        return f;
    }();
    return form;
}

// Creates a new dialog on each call and returns it as a raw pointer to the caller. The argument
// has no influence on the page.
pcore::PageBase* NewReviewPage(int) { return new pcore::CReviewDialog(ReviewReads(), ReviewForm()); }

}  // namespace fluvot3v20
