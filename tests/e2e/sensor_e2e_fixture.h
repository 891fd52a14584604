// The sensor pages through the real program: what the manual and the
// auto-configuration tests of every model share (radios, procedures run
// with their message boxes answered, the maker sub-commands sent).
#pragma once

#include <algorithm>

#include "page_e2e_fixture.h"

namespace pagee2e {

class SensorPagesTest : public PluginPageTest {
protected:
    static constexpr int kRead = 12059, kWrite = 12060;

    explicit SensorPagesTest(std::string model) : PluginPageTest(std::move(model)) {}

    static bool Checked(plat::HWND page, int id) { return plat::IsDlgButtonChecked(page, id) == plat::BST_CHECKED; }
    static bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }
    static std::vector<std::string> ComboTexts(plat::HWND page, int id) {
        const plat::HWND combo = plat::GetDlgItem(page, id);
        std::vector<std::string> texts;
        for (int i = 0; i < plat::ComboGetCount(combo); ++i) texts.push_back(plat::ComboGetLBText(combo, i));
        return texts;
    }
    template <class F>
    void Set(F&& f) {
        Device([&](sim::MakerHartDevice& d) {
            f(d);
            return 0;
        });
    }
    uint8_t WorkMode() { return Device([](sim::MakerHartDevice& d) { return d.maker.workMode; }); }
    uint8_t RangeUnit() { return Device([](sim::MakerHartDevice& d) { return d.state.rangeUnit; }); }

    // Presses Auto configure after choosing radio, answers the question
    // with answer and every later box with OK, and waits for the boxes
    // expected and the page's refresh. The boxes' texts.
    std::vector<std::string> RunProcedure(plat::HWND page, int radio, size_t boxes, int answer = plat::IDYES) {
        Click(page, radio);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(answer);
        for (size_t i = 1; i < boxes; ++i) plat::test::AnswerMessageBox(plat::IDOK);
        Click(page, kWrite);
        EXPECT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() >= boxes && Settled(); }, 90000));
        std::vector<std::string> texts;
        for (const auto& b : plat::test::MessageBoxes()) texts.push_back(b.text);
        return texts;
    }
    uint8_t Excitation() { return Device([](sim::MakerHartDevice& d) { return d.maker.excitationCode; }); }
    // The dictionary texts of keys, as the boxes show them.
    std::vector<std::string> Keys(std::initializer_list<const char*> keys) {
        std::vector<std::string> texts;
        for (const char* k : keys) texts.push_back(Dict(k));
        return texts;
    }
    // A write from the manual page; the commands it sent.
    std::vector<int> Write(plat::HWND page, size_t commands) {
        const size_t before = sim.Requests().size();
        Click(page, kWrite);
        EXPECT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= commands && Settled(); }));
        return CommandsSince(before);
    }
    // The pairs of maker sub-command and value written since from.
    std::vector<std::pair<int, int>> MakerWritesSince(size_t from) {
        std::vector<std::pair<int, int>> w;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].command == 201 && log[i].data.size() > 3) w.emplace_back(log[i].data[2], log[i].data[3]);
        return w;
    }
    std::vector<int> MakerSubsSince(size_t from, uint8_t command) {
        std::vector<int> subs;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].command == command && log[i].data.size() > 2) subs.push_back(log[i].data[2]);
        return subs;
    }
};

}  // namespace pagee2e
