#include "tromek/review_page.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "tromek/device_data.h"

namespace tromek {

namespace {

using plat::SafeFormat;
using Frame = pcore::MakerRequestFrame;

constexpr pcore2::ReviewRow kRows[] = {
    {17086, "REVIEW_DLG_STATIC_S0", 3008},   {18220, "REVIEW_DLG_STATIC_S1", 3010},
    {18234, "REVIEW_DLG_STATIC_S2", 3017},   {18240, "REVIEW_DLG_STATIC_S3", 3018},
    {18223, "REVIEW_DLG_STATIC_S6", 3013},   {18221, "REVIEW_DLG_STATIC_S4", 3011},
    {18222, "REVIEW_DLG_STATIC_S5", 3012},   {18241, "REVIEW_DLG_STATIC_S19", 3019},
    {18224, "REVIEW_DLG_STATIC_S7", 3014},   {18225, "REVIEW_DLG_STATIC_S8", 15023},
    {18226, "REVIEW_DLG_STATIC_S9", 15024},  {18227, "REVIEW_DLG_STATIC_S10", 15025},
    {18228, "REVIEW_DLG_STATIC_S11", 15026}, {18229, "REVIEW_DLG_STATIC_S12", 17076},
    {18230, "REVIEW_DLG_STATIC_S13", 17077}, {18231, "REVIEW_DLG_STATIC_S14", 17078},
    {18232, "REVIEW_DLG_STATIC_S15", 17079}, {18233, "REVIEW_DLG_STATIC_S16", 17080},
};

constexpr uint8_t kUserTrimBit = 0x04, kUpperTrimBit = 0x08, kLowerTrimBit = 0x10, kFixedPointBit = 0x20;
constexpr uint8_t kVersionSub = 0xFF;

pcore2::ReviewForm MakeForm() {
    pcore2::ReviewForm f;
    f.utf16 = true;
    f.lineFeedOnly = true;
    f.deviceTypeText = "Tromek";
    f.hidesSave = false;
    f.openFailedKey = "REVIEW_DLG_MSG_S0";
    f.openFailedCaptionKey = "error";
    f.labelColons = true;
    return f;
}

// The torque-tube materials as the report names them (codes 1 to 4).
constexpr const char* kReportMaterials[] = {"S316", "N0660", "N1760", "N0550"};

void DisplacerSection(std::string& r, const TromekDeviceData& d) {
    const auto add = [&r](std::string_view format, auto... values) { r += SafeFormat(format, values...); };
    r += "\n------浮筒参数------\n";
    add("低温系数: %f\n", d.LowTempCoefficient.Float());
    add("高温系数: %f\n", d.HighTempCoefficient.Float());
    add("浮筒高度: %f cm\n", d.DisplacerHeight.Float());
    add("满度挂重: %f g\n", d.FullScaleWeight.Float());
    add("零点挂重: %f g\n", d.ZeroWeight.Float());
    switch (d.MeasurementType.UInt()) {
    case kMeasureLevel:
        r += "测量类型: 液位\n";
        add("工作密度: %f g/cm3\n", d.WorkingDensity.Float());
        add("设计密度: %f g/cm3\n", d.DesignDensity.Float());
        break;
    case kMeasureInterface:
        r += "测量类型: 界位\n";
        add("工作重密度: %f g/cm3\n", d.WorkingHeavyDensity.Float());
        add("工作轻密度: %f g/cm3\n", d.WorkingLightDensity.Float());
        add("设计重密度: %f g/cm3\n", d.DesignHeavyDensity.Float());
        add("设计轻密度: %f g/cm3\n", d.DesignLightDensity.Float());
        break;
    default: r += "测量类型: 密度\n"; break;
    }
    add("校准G值: %f\n", d.CalibratedGValue.Float());
    const uint32_t material = d.TorqueTubeMaterial.UInt();
    if (material < 1 || material > 4) {
        r += "G值人工输入\n";
        add("输入G值: %f\n", d.InputGValue.Float());
        return;
    }
    add("G值自动温补\n扭力管材质: %s\n", kReportMaterials[material - 1]);
    if (d.TorqueTubeTempMode.UInt() == 0) {
        r += "扭力管温度: 自动采集\n";
    } else {
        r += "扭力管温度: 手动输入\n";
        add("手动输入温度: %f\n", d.TorqueTubeTemperature.Float());
    }
}

void TrimSections(std::string& r, const TromekDeviceData& d) {
    const uint32_t flags = d.TrimFlags.UInt();
    r += "\n------用户校准------\n";
    if (!(flags & kUserTrimBit)) {
        r += pcore::GetDictText("REVIEW_DLG_MSG_S29");
    } else {
        r += SafeFormat(pcore::GetDictText("REVIEW_DLG_MSG_S30"), d.UserTrimPointCount.UInt());
        r += pcore::GetDictText("REVIEW_DLG_MSG_S31");
        const size_t points = std::min<size_t>(d.UserTrimPointCount.UInt(), kUserTrimPoints);
        for (size_t i = 0; i < points; ++i)
            r += pcore::FormatValueList({d.UserTrimValue1[i].Float(), d.UserTrimValue2[i].Float()}) + "\n";
    }
    struct Pair {
        const char* heading;
        uint8_t bit;
        const char *notTrimmed, *trimmed;
        const pcore::HartVariable &first, &second;
    };
    const Pair pairs[] = {
        {"下限校准", kLowerTrimBit, "REVIEW_DLG_MSG_S32", "REVIEW_DLG_MSG_S33", d.LowerTrimValue1, d.LowerTrimValue2},
        {"上限校准", kUpperTrimBit, "REVIEW_DLG_MSG_S34", "REVIEW_DLG_MSG_S35", d.UpperTrimValue1, d.UpperTrimValue2},
        {"定点校准", kFixedPointBit, "REVIEW_DLG_MSG_S37", "REVIEW_DLG_MSG_S38", d.FixedPointTrimValue1,
         d.FixedPointTrimValue2},
    };
    for (const Pair& p : pairs) {
        r += SafeFormat("\n------%s------\n", p.heading);
        if (!(flags & p.bit)) {
            r += pcore::GetDictText(p.notTrimmed);
            continue;
        }
        r += pcore::GetDictText(p.trimmed);
        r += SafeFormat("%s | %s\n", pcore::FormatFloat(p.first.Float(), -1), pcore::FormatFloat(p.second.Float(), -1));
    }
}

void InformationSections(std::string& r, const TromekDeviceData& d) {
    const auto add = [&r](std::string_view format, auto... values) { r += SafeFormat(format, values...); };
    r += "\n------浮筒信息------\n";
    add("检验员: %s\n", d.Inspector.GetAnsiText());
    add("浮筒号: %s\n", d.DisplacerNumber.GetAnsiText());
    add("出厂日期: %04d-%02d-%02d\n", d.FactoryDateYear.UInt() + 2000, d.FactoryDateMonth.UInt() + 1,
        d.FactoryDateDay.UInt() + 1);
    add("安装日期: %04d-%02d-%02d\n", d.InstallDateYear.UInt() + 2000, d.InstallDateMonth.UInt() + 1,
        d.InstallDateDay.UInt() + 1);

    r += "\n------仪表信息------\n";
    add("工位号: %s\n", pcore::UnpackedText(d.Tag));
    add("装配代码: %d\n", d.FinalAssemblyNumber.UInt());
    const pcore::HartDate date = d.Date.Date();
    add("日期: %04d-%02d-%02d\n", date.year, date.month, date.day);
    add("%s: %d\n", pcore::GetDictText("REVIEW_DLG_STATIC_S10"), d.FinalAssemblyNumber.UInt());
    add("产品编号: %s\n", pcore::UnpackedText(d.Message));
    add("仪表型号: %s\n", pcore::UnpackedText(d.Descriptor));

    r += "\n------材料信息------\n";
    const std::pair<const char*, const pcore::HartChoiceVariable*> materials[] = {
        {"安装形式", &d.InstallationForm},          {"公称压力", &d.NominalPressure},
        {"被测介质温度", &d.MediumTemperature},     {"接口形式", &d.ConnectionType},
        {"测量管材料", &d.MeasuringTubeMaterial}, {"测量管类型", &d.MeasuringTubeType},
        {"防爆形式", &d.ExplosionProtection},
    };
    for (const auto& [label, v] : materials) add("%s: %s\n", label, v->FormatText());
}

}  // namespace

std::string ReviewReportText(const pcore::ReportTime& time) {
    const TromekDeviceData& d = Data();
    std::string r = pcore::ReviewReportOpening(time) + pcore::ReviewIdentityLines() + pcore::ReviewRangeLines();
    DisplacerSection(r, d);
    TrimSections(r, d);
    InformationSections(r, d);
    return r;
}

CReviewDialog::CReviewDialog() : pcore2::CReviewDialog(MakeForm()) {}

plat::DialogTemplate CReviewDialog::Template() { return TemplateOf(kRows); }

std::span<const pcore2::ReviewRow> CReviewDialog::Rows() const { return kRows; }

std::string CReviewDialog::ReportText(const pcore::ReportTime& time) { return ReviewReportText(time); }

int32_t CReviewDialog::ReadSettings(int mode) {
    TromekDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {0, {}, {&d.ManufacturerId, &d.DeviceType, &d.UniversalRevision, &d.DeviceRevision, &d.SoftwareRevision,
                 &d.HardwareRevision, &d.DeviceId, &d.ResponsePreambles}},
        {12, {}, {&d.Message}},
        {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitUnit, &d.UpperSensorLimit, &d.LowerSensorLimit,
                  &d.MinimumSpan}},
        {15, {}, {&d.AlarmSelectionCode, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                  &d.Damping, &d.WriteProtect}},
        {16, {}, {&d.FinalAssemblyNumber}},
        {202, Frame::Read(kVersionSub), {&d.EmbeddedSoftwareVersion}},
    };
    return pcore2::RunLevelRead(m_hWnd, 8, mode, list);
}

int32_t CReviewDialog::ReadAllSettings() {
    using namespace makersub;
    std::vector<std::pair<uint8_t, pcore::HartRequest>> steps;
    const auto maker = [&steps](uint8_t sub, uint8_t argument = 0) { steps.push_back({202, Frame::Read(sub, argument)}); };
    for (uint8_t c : {0, 1}) steps.push_back({c, {}});
    maker(kVersionSub);
    maker(kTrimFlags);
    for (uint8_t c : {12, 13, 14, 15, 16, 128, 172, 162, 164}) steps.push_back({c, {}});
    for (uint8_t sub : {kCutoffValue, kLowTempCoefficient, kHighTempCoefficient}) maker(sub);
    steps.push_back({144, {}});
    for (uint8_t sub : {kCalibratedG, kMaterial, kWeights, kDesignDensities, kTubeTemperature, kTubeTempMode, kSub1A,
                        kPointCount})
        maker(sub);
    for (uint8_t i = 0; i < kUserTrimPoints; ++i) maker(kUserPoint, i);
    for (uint8_t sub : {kLowerTrim, kUpperTrim, kFixedPointTrim}) maker(sub);
    // Every read must come through: the first failure ends the report's
    // read, so no report is written from values of an earlier read.
    return pcore::RunReportedRoutine(static_cast<int32_t>(steps.size()), m_hWnd, [&]() -> int32_t {
        for (const auto& [command, request] : steps)
            if (const int32_t r = pcore::RunPageStep(command, request); r != 1) return r;
        return 1;
    });
}

void CReviewDialog::ShowDeviceInfo() {
    const TromekDeviceData& d = Data();
    const auto set = [this](int id, const std::string& text) { SetDlgItemText(id, text); };
    pcore2::ShowReviewValueRows(m_hWnd, d, message_, tag_, descriptor_);
    set(3010, form_.deviceTypeText);
    set(17077, SafeFormat("%.03f ~ %.03f ", d.LowerSensorLimit.Float(), d.UpperSensorLimit.Float()) +
                   d.SensorLimitUnit.FormatText());
    set(17080, pcore::GetDictText(d.WriteProtect.UInt() == 1 ? "开启" : "关闭"));
}

}  // namespace tromek
