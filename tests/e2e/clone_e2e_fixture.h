// What the clone page tests of every model share: transmitters exchanged on
// the line, the clone folder, and clicks whose operation asks or tells the
// operator.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "page_e2e_fixture.h"

namespace pagee2e {

class CloneFixture : public PluginPageTest {
protected:
    explicit CloneFixture(std::string model = "PraxoP") : PluginPageTest(std::move(model)) {}

    void Exchange(std::unique_ptr<sim::SimDevice> d) { sim.ReplaceDevice(0, std::move(d)); }
    std::string CloneFile(const std::string& name) { return folder.Dir() + "CloneFiles/" + name; }
    // Clicks a button whose operation asks or tells the operator, with the answers queued.
    void ClickAnswering(plat::HWND page, int id, std::initializer_list<int> answers, const char* file = nullptr) {
        AwaitSettled();
        plat::test::ClearRecords();
        if (file) plat::test::AnswerFileDialog(file);
        for (int a : answers) plat::test::AnswerMessageBox(a);
        before_ = sim.Requests().size();
        plat::test::Click(plat::GetDlgItem(page, id));
        plat::PumpMessages(200);
        AwaitSettled();
    }
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& b : plat::test::MessageBoxes()) texts.push_back(b.text);
        return texts;
    }
    std::vector<int> Sent() { return CommandsSince(before_); }
    // A dictionary text as a box shows it: "\n" is a line break.
    std::string Shown(const std::string& key) {
        std::string t = Dict(key);
        for (size_t at = t.find("\\n"); at != std::string::npos; at = t.find("\\n", at)) t.replace(at, 2, "\n");
        return t;
    }
    size_t before_ = 0;
};

}  // namespace pagee2e
