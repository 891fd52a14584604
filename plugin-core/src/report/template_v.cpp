// The V1 and V2 report templates: the Normal tab's form with one reading
// cycle. Their tables are the Normal tab's without the controls they lack,
// so the keyword, page-file, example and caption orders stay the Normal
// tab's.
#include "plugincore/report/template_v.h"

#include <algorithm>
#include <set>

#include "plugincore/report/template_layout.h"
#include "plugincore/report/template_normal.h"

namespace pcore {

namespace {

// The Normal grid's columns: pressure, theoretical, upstroke 1,
// downstroke 1, upstroke 2, downstroke 2, error, hysteresis.
enum NormalColumn { kPressure, kTheoretical, kUp1, kDown1, kUp2, kDown2, kError, kHysteresis };

struct Variant {
    int dialogId;
    std::vector<int> columns;         // the Normal grid columns kept, in order
    std::vector<int> readings;        // the Normal reading columns kept (collect buttons)
    bool hysteresis;
    std::set<int> removedControls;    // heads and results the tab lacks
    const char* wordTemplate;
};

Variant VariantOf(TemplateVariant v) {
    if (v == TemplateVariant::V1)
        return {CTemplateV::kDialogIdV1, {kPressure, kTheoretical, kUp1, kUp2, kError}, {0, 2}, false,
                // downstroke heads, the hysteresis column and results
                {18229, 18242, 18233, 18236, 18238, 30194, 3031, 3032, 17088, kIdAllowedHysteresis,
                 kIdLargestHysteresis, 18254, 30188},
                "TemplateV1"};
    return {CTemplateV::kDialogIdV2, {kPressure, kTheoretical, kUp1, kDown1, kError, kHysteresis}, {0, 1}, true,
            // the heads of the second cycle
            {18232, 18242, 18255, 18236}, "TemplateV2"};
}

TemplateTabForm MakeVariantForm(TemplateVariant variant) {
    const Variant v = VariantOf(variant);
    const TemplateTabForm& normal = NormalTabForm();
    TemplateTabForm s = normal;
    s.dialogId = v.dialogId;
    std::set<int> removed = v.removedControls;
    s.gridColumns.clear();
    for (size_t c = 0; c < normal.gridColumns.size(); ++c) {
        const bool kept = std::find(v.columns.begin(), v.columns.end(), static_cast<int>(c)) != v.columns.end();
        if (kept) s.gridColumns.push_back(normal.gridColumns[c]);
        else removed.insert(normal.gridColumns[c].begin(), normal.gridColumns[c].end());
    }
    s.collectButtons.clear();
    for (int r : v.readings) s.collectButtons.push_back(normal.collectButtons[static_cast<size_t>(r)]);
    // The kept columns: 0 pressure, 1 theoretical, 2 and 3 the readings, then
    // the error (and the hysteresis).
    s.deviations = {{2, 1}, {3, 1}};
    s.errorColumn = 4;
    s.hysteresisPairs = v.hysteresis ? std::vector<std::pair<int, int>>{{2, 3}} : std::vector<std::pair<int, int>>{};
    s.hysteresisColumn = v.hysteresis ? 5 : -1;
    s.checksInput = true;
    s.checksTemplateFirst = true;
    s.exampleOnlyInChinese = false;
    s.wordTemplate = v.wordTemplate;
    s.pageExtension = variant == TemplateVariant::V1 ? ".tv1" : ".tv2";
    const auto gone = [&](int id) { return removed.count(id) != 0; };
    std::erase_if(s.keywords, [&](const KeywordRecord& k) { return gone(k.controlId); });
    std::erase_if(s.fieldEdits, gone);
    std::erase_if(s.pageFields, gone);
    std::erase_if(s.example, [&](const ExampleField& f) { return gone(f.controlId); });
    std::erase_if(s.captions, [&](const TabCaption& c) { return gone(c.controlId); });
    return s;
}

}  // namespace

const TemplateTabForm& VariantTabForm(TemplateVariant variant) {
    static const TemplateTabForm v1 = MakeVariantForm(TemplateVariant::V1);
    static const TemplateTabForm v2 = MakeVariantForm(TemplateVariant::V2);
    return variant == TemplateVariant::V1 ? v1 : v2;
}

plat::DialogTemplate CTemplateV::Template(TemplateVariant variant) {
    TemplateTabLook look;
    look.exampleVisible = true;
    look.columns = {{3008, "压力值", 30181, "(kPa)"}, {18226, "理论输出值", 30182, "(mA)"}};
    if (variant == TemplateVariant::V1) {
        look.columns.push_back({18228, "正行程1", 0, "", 18231, "正采集"});
        look.columns.push_back({18232, "正行程2", 0, "", 18255, "正采集"});
        look.columns.push_back({18237, "示值误差", 30192, "(mA)"});
    } else {
        look.columns.push_back({18228, "正行程", 0, "", 18231, "正采集"});
        look.columns.push_back({18229, "反行程", 0, "", 18233, "反采集"});
        look.columns.push_back({18237, "示值误差", 30192, "(mA)"});
        look.columns.push_back({18238, "回差", 30194, "(mA)"});
    }
    return TemplateTabDialog(VariantTabForm(variant), look);
}

}  // namespace pcore
