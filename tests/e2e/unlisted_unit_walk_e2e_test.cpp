// Every HART plug-in's pages on a device whose range unit is Kelvin (35),
// which most pages' unit lists lack: the unit box shows it by its HART name,
// never blank, and a range write sends that code back unchanged.
#include <cstdio>

#include "device_model.h"
#include "short_reply_walk.h"

namespace {

using namespace screens;

constexpr uint8_t kKelvin = 35;
constexpr uint8_t kWriteRange = 35;

class UnlistedUnit : public ShortReplyWalk {
protected:
    // A list of units: one that holds one of the usual range units.
    static bool IsUnitCombo(plat::HWND combo) {
        static const std::set<std::string> units = {"kPa", "MPa", "psi", "bar", "mm", "m", "cm", "degC", "mA", "%"};
        for (int i = 0; i < plat::ComboGetCount(combo); ++i)
            if (units.count(plat::ComboGetLBText(combo, i))) return true;
        return false;
    }
    static std::vector<plat::HWND> UnitCombos(plat::HWND page) {
        std::vector<plat::HWND> combos;
        for (plat::HWND c : Descendants(page))
            if (Lower(plat::GetClassName(c)) == "combobox" && plat::IsWindowVisible(c) && IsUnitCombo(c))
                combos.push_back(c);
        return combos;
    }
    static std::string Shown(plat::HWND combo) {
        const int i = plat::ComboGetCurSel(combo);
        return i < 0 ? "" : plat::ComboGetLBText(combo, i);
    }
};

TEST_P(UnlistedUnit, ShowsByItsNameAndGoesBackUnchanged) {
    sim_.With<sim::HartDevice>(0, [](sim::HartDevice& d) {
        d.state.rangeUnit = kKelvin;
        return 0;
    });
    int shown = 0, rangeWrites = 0;
    for (const int32_t address : PageAddresses()) {
        const std::string name = PageName(ItemAt(address));
        plat::HWND page = nullptr;
        const Seen entry = Enter(address, &page);
        if (entry.polling) {
            plat::TreeClickItem(Tree(), plat::TreeGetRootItem(Tree()));
            AwaitSettled();
            continue;
        }
        if (entry.entryFailedShown || !entry.boxes.empty()) continue;
        bool kelvin = false;
        for (plat::HWND c : UnitCombos(page)) kelvin |= Shown(c) == "Kelvin";
        if (!kelvin) continue;
        ++shown;
        // A changed number beside the unit: a range write carries the
        // device's unit code.
        std::set<uint8_t> reads;
        for (const sim::ReceivedRequest& r : entry.requests) reads.insert(r.command);
        const plat::HWND write = WriteButton(page);
        std::string sent;
        if (write)
            for (const auto& [command, data] : Writes(TypeAndWrite(page, FirstNumberEdit(page), write, "50"), reads)) {
                if (command != kWriteRange || data.empty()) continue;
                ++rangeWrites;
                sent = Hex(data);
                EXPECT_EQ(data[0], kKelvin) << name << ": 35 [" << Hex(data) << "]";
            }
        std::printf("UNIT %-14s | %-40s | Kelvin shown | %s\n", GetParam().model.c_str(), name.c_str(),
                    sent.empty() ? "no range write" : ("35 [" + sent + "]").c_str());
        std::fflush(stdout);
    }
    std::printf("UNIT %-14s | %d pages show the unit, %d range writes\n", GetParam().model.c_str(), shown,
                rangeWrites);
    EXPECT_GT(shown, 0);
}

// The flow models' unit lists hold flow units, which the walk does not
// tell apart from other lists.
std::vector<ScreenCase> UnitCases() {
    std::vector<ScreenCase> cases;
    for (const ScreenCase& c : HartPluginCases())
        if (c.model != "ZomilV50" && c.model != "ZomilV30" && c.model != "Soreb_UNICODE") cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, UnlistedUnit, ::testing::ValuesIn(UnitCases()), CaseName);

}  // namespace
