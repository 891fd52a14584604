// The trim point files (.ltf, .utf) and the temperature-compensation plan
// (.ttf) on any file, read as their pages read them, each value then taken
// as the number the page would write. Input: the form (line table, user
// table of 5, 11, 15 or 21 rows, plan of the 11 x 15, the 7 x 5 or the 8 x 3
// grid, FluvoT3V20's flow trim file of 2 to 11 points),
// then the file.
#include "fluvot3v20/flow_trim_page.h"
#include "fuzz_support.h"
#include "platform/text.h"
#include "plugincore/calibration/trim_point_file.h"
#include "plugincore/plugin_interface.h"
#include "plugincore/temp_trim_store.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"FuzzTrimFiles", {}, {}, nullptr, nullptr, nullptr};
    return model;
}

namespace {

double Numbers(const std::vector<std::string>& values) {
    double sum = 0;
    for (const std::string& v : values) sum += plat::ParseDouble(v);
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int kUserRows[] = {5, 11, 15, 21};
    fuzz::Input in(data, size);
    const uint8_t form = in.U8() % 9;
    const std::string bytes = in.Rest();
    double sink = 0;
    if (form < 5 || form == 8) {
        const int rows = form == 0 ? 21 : form == 8 ? 11 : kUserRows[form - 1];
        const pcore::TrimPointFileFormat f = form == 0   ? pcore::LineTrimFile()
                                             : form == 8 ? fluvot3v20::FlowTrimFile()
                                                         : pcore::UserTrimFile(rows);
        const fuzz::InputFile file(std::string("points.") + f.extension, bytes);
        const pcore::TrimPointFileData d = pcore::ReadTrimPointFile(file.Path(), f, rows);
        if (d.values.size() > static_cast<size_t>(rows)) fuzz::Finding("more values than rows");
        sink += Numbers(d.values) + d.count;
    } else {
        pcore::TempTrimLayout layout;
        if (form == 6) {
            layout.rows = 7;
            layout.columns = 5;
        } else if (form == 7) {
            layout.rows = 8;
            layout.columns = 3;
        }
        const fuzz::InputFile file("plan.ttf", bytes);
        pcore::TempTrimPlan plan;
        if (pcore::LoadTempTrimPlan(file.Path(), layout, plan) == pcore::TempTrimPlanError::None) {
            if (!layout.RowsInRange(plan.tempPoints) || !layout.ColumnsInRange(plan.presPoints))
                fuzz::Finding("a plan with counts outside the grid was taken");
            sink += Numbers(plan.tempValues) + Numbers(plan.presValues);
        }
    }
    fuzz::Keep(static_cast<double>(sink));
    return 0;
}
