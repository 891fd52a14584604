// A compensation page's view that records what the device operations show,
// for tests of the routines without a page.
#pragma once

#include <string>
#include <vector>

#include "platform/text.h"
#include "plugincore/pages/temp_trim_routines.h"

namespace pcore_test {

class RecordingTempTrimView : public pcore::TempTrimView {
public:
    void ResetPage() override { calls.push_back("reset"); }
    void ShowPointCounts(int t, int p, bool st, bool sp) override {
        calls.push_back(plat::SafeFormat("counts %d %d %d %d", t, p, st ? 1 : 0, sp ? 1 : 0));
    }
    void ShowTemperaturePoint(int row) override { calls.push_back(plat::SafeFormat("temp %d", row)); }
    void ShowPressureReferences(int first) override { calls.push_back(plat::SafeFormat("refs %d", first)); }
    void ShowCollectedRow(int row, int first) override { calls.push_back(plat::SafeFormat("row %d %d", row, first)); }
    void FillPointCombos() override { calls.push_back("cursor"); }
    void SetStateText(const std::string& text) override { state = text; }
    std::vector<std::string> calls;
    std::string state = "unset";
};

}  // namespace pcore_test
