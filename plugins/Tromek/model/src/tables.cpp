#include "tromek/tables.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "platform/text.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore2/level_lists.h"

namespace tromek {

namespace {

struct Fixed {
    int32_t code;
    const char* text;
};

// Each entry the dictionary text of its literal (the literal itself when
// the dictionary has none), cut to the entry's size.
template <size_t N>
void Fill(std::array<pcore::EnumEntry, N>& list, std::initializer_list<Fixed> entries) {
    size_t i = 0;
    for (const Fixed& f : entries) {
        if (i == N) break;
        pcore::EnumEntry& e = list[i++];
        e = {};
        e.code = f.code;
        const std::u16string text = plat::Utf8ToUtf16(pcore::WithDictUnits(pcore::GetDictText(f.text)));
        text.copy(e.text, std::min(text.size(), std::size(e.text) - 1));
    }
}

}  // namespace

TromekLists& Lists() {
    static TromekLists lists;
    return lists;
}

void FillEnumTables() {
    TromekLists& l = Lists();
    Fill(l.lengthUnits, {{45, "m"}, {48, "cm"}, {49, "mm"}, {44, "feet"}, {47, "inch"}});
    Fill(l.faultCurrents, {{0, "输出最小值(3.8mA)"}, {1, "输出最大值(22.0mA)"}});
    Fill(l.lcdDisplays, {{0, "电流"}, {1, "百分比"}, {2, "主变量"}, {3, "温度"}, {9, "-50%~50%显示"}});
    Fill(l.installationForms,
         {{0, "水平"}, {1, "垂直"}, {2, "底侧"}, {3, "顶侧"}, {4, "侧侧"}, {5, "内装"}, {6, "其他"}});
    Fill(l.nominalPressures,
         {{0, "0.25 MPa"},  {1, "0.6  MPa"},  {2, "1.0  MPa"},  {3, "1.6  MPa"},  {4, "2.0  MPa"},  {5, "2.5  MPa"},
          {6, "4.0  MPa"},  {7, "5.0  MPa"},  {8, "6.3  MPa"},  {9, "10.0 MPa"},  {10, "11.0 MPa"}, {11, "15.0 MPa"},
          {12, "16.0 MPa"}, {13, "25.0 MPa"}, {14, "26.0 MPa"}, {15, "42.0 MPa"}, {16, "Class150"}, {17, "Class300"},
          {18, "Class600"}, {19, "Class900"}, {20, "Class1500"}, {21, "Class2500"}});
    Fill(l.mediumTemperatures,
         {{0, "0℃以下"}, {1, "0～80℃"}, {2, "80～120℃"}, {3, "120～200℃"}, {4, "200～400℃"}, {5, "其他"}});
    Fill(l.connectionTypes, {{0, "法兰连接"}, {1, "螺纹连接"}});
    Fill(l.tubeMaterials, {{0, "304"}, {1, "316"}, {2, "316L"}, {3, "PTFE"}, {4, "HC"}, {5, "Ti"}});
    Fill(l.tubeTypes, {{0, "标准型"}, {1, "高压型"}, {2, "高温型"}, {3, "夹套型"}, {4, "阻尼型"}});
    Fill(l.explosionProtections, {{0, "无要求"}, {1, "本安ExiaIICT6"}, {2, "隔爆ExdIIC6"}});
    Fill(l.measurementTypes, {{kMeasureLevel, "液位"}, {kMeasureInterface, "界位"}, {kMeasureDensity, "密度"}});
    Fill(l.gValueModes, {{0, "G值自动温补"}, {1, "G值人工输入"}});
    Fill(l.torqueTubeMaterials, {{1, "S316"}, {2, "N06600"}, {3, "N05500"}, {4, "N10276"}});
    Fill(l.tubeTemperatureModes, {{0, "自动采集"}, {1, "手动输入"}});
    Fill(l.cutoffStates, {{1, "开启"}, {0, "关闭"}});
}

void InitialiseTables(TromekDeviceData& d) {
    pcore2::BindEnumTables(d);
    FillEnumTables();
    TromekLists& l = Lists();
    for (pcore::HartChoiceVariable* v : {&d.PvUnit, &d.RangeUnit, &d.SensorLimitUnit}) v->Attach(l.lengthUnits);
    for (pcore::HartChoiceVariable* v :
         {&d.DeviceVariable3Unit, &d.DeviceVariable4Unit, &d.DeviceVariable5Unit, &d.DevVar6Unit,
          &d.DevVar7Unit, &d.DeviceVariable8Unit, &d.DeviceVariable15Unit})
        v->Attach(pcore::g_HartUnits);
    d.FaultCurrentSelection.Attach(l.faultCurrents);
    d.LcdDisplayMode.Attach(l.lcdDisplays);
    d.InstallationForm.Attach(l.installationForms);
    d.NominalPressure.Attach(l.nominalPressures);
    d.MediumTemperature.Attach(l.mediumTemperatures);
    d.ConnectionType.Attach(l.connectionTypes);
    d.MeasuringTubeMaterial.Attach(l.tubeMaterials);
    d.MeasuringTubeType.Attach(l.tubeTypes);
    d.ExplosionProtection.Attach(l.explosionProtections);
    d.MeasurementType.Attach(l.measurementTypes);
    d.TorqueTubeMaterial.Attach(l.torqueTubeMaterials);
    d.TorqueTubeTempMode.Attach(l.tubeTemperatureModes);
}

}  // namespace tromek
